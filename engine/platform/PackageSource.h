#pragma once

#include <string>

namespace engine {

/// A file of the package opened for a player that streams it: the bytes from `offset` on, `length` of
/// them, of the open descriptor `fd` (the caller closes it). `fd` is -1 when the file cannot be opened so.
struct PackageDescriptor {
    int fd = -1;
    long offset = 0;
    long length = 0;
};

/// Where the package's files come from when they are not a folder of the file system: on a phone, the
/// application's own assets. Names are relative to the package ("UI/main.csb"). The texture loader's
/// threads read at the same time as the main thread, so every call must be safe from any thread.
class PackageSource {
public:
    virtual ~PackageSource() = default;

    virtual bool contains(const std::string& name) const = 0;
    /// The whole file; false when it is missing or unreadable.
    virtual bool read(const std::string& name, std::string& data) const = 0;
    /// The file as a descriptor range; fd -1 when it is missing or stored so that it cannot be streamed.
    virtual PackageDescriptor openDescriptor(const std::string& name) const = 0;
};

} // namespace engine
