#pragma once

#include "engine/base/Value.h"
#include "engine/platform/PackageSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// The system calls that make a write durable. A test installs its own (FileUtils::setSyncCalls) to see
/// their order; these defaults are the system's.
class FileSyncCalls {
public:
    virtual ~FileSyncCalls() = default;
    /// fsync: 0 or -1 with errno.
    virtual int syncFile(int fd);
    /// rename: 0 or -1 with errno.
    virtual int rename(const std::string& from, const std::string& to);
    /// Makes a rename in `dir` durable; a failure here is not worth failing the write over.
    virtual void syncDirectory(const std::string& dir);
};

/// Access to the game's package (read-only assets) and to the writable directory set by the host.
///
/// A relative name is looked up under each search path in order ("" first, the package root itself,
/// then paths added with addSearchPath, e.g. "UI/"); an absolute name is used as it is. The package is
/// a folder, or a PackageSource whose files have full paths below a root that names no folder.
class FileUtils {
public:
    static FileUtils* getInstance();

    /// The package is this folder (and no longer a source).
    void setPackageRoot(std::string root);
    const std::string& getPackageRoot() const { return _packageRoot; }
    /// The package is read from `source`; the full path of its file "UI/a.png" is `root` + "UI/a.png".
    void setPackageSource(std::unique_ptr<PackageSource> source, std::string root);

    /// Adds a search path relative to the package root; appended unless `front` is true.
    void addSearchPath(std::string path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    /// Full path of the first match along the search paths, or "" when there is none. A match is kept
    /// until the package root or the search paths change; a miss is looked for again every time.
    std::string fullPathForFilename(std::string_view filename) const;
    bool isFileExist(std::string_view filename) const;

    /// Whole-file reads; empty when the file is missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(std::string_view filename) const;
    std::string getStringFromFile(std::string_view filename) const;
    /// A file given by its full path (fullPathForFilename), opened for a player that streams it.
    PackageDescriptor openDescriptor(const std::string& fullPath) const;

    /// Reads a property list whose root is a dictionary (or an array); empty on any error, with a log line.
    ValueMap getValueMapFromFile(std::string_view filename) const;
    ValueVector getValueVectorFromFile(std::string_view filename) const;

    /// Writes a dictionary as an XML property list to a full path, atomically (temporary file + rename).
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    /// Writes raw bytes to a full path, atomically: the data is synced to disk before the rename, the
    /// folder after it, so a power loss leaves the old file or the new one, never an empty one.
    bool writeStringToFile(std::string_view data, const std::string& fullPath) const;
    /// Removes what writes of `fullPath` killed before their rename left beside it: regular files named
    /// as the path plus "." and six letters or digits (the writes' temporary names) that nobody has
    /// written for a minute, so a live write of another process keeps its file. How many went.
    int removeUnfinishedWrites(const std::string& fullPath) const;
    /// Replaces the sync and rename calls of the writes (null: the system's). Not owned.
    void setSyncCalls(FileSyncCalls* calls) { _syncCalls = calls; }

    /// The writable directory, made absolute when set and always ending in '/'.
    const std::string& getWritablePath() const { return _writablePath; }
    void setWritablePath(std::string path);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    /// The source and the name in it when `fullPath` is one of its files' paths, else null.
    const PackageSource* sourceFor(const std::string& fullPath, std::string& name) const;
    bool isFileAt(const std::string& fullPath) const;
    std::string readAt(const std::string& fullPath) const;
    void forgetFound();

    std::string _packageRoot;
    std::unique_ptr<PackageSource> _source;
    std::vector<std::string> _searchPaths{""};
    std::string _writablePath;
    FileSyncCalls* _syncCalls = nullptr;
    // The game asks for the same package files over and over (a sprite's picture for every shot), and
    // each miss along the search paths is a system call. Loader threads ask too.
    mutable std::mutex _foundMutex;
    mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> _found;
};

} // namespace engine
