#pragma once

#include "engine/platform/PackageSource.h"

#include <map>
#include <string>

/// A package held in memory, as a phone's asset manager serves one: files by name, no folders to list.
/// It hands out no descriptors, as for a compressed asset.
class MemoryPackageSource : public engine::PackageSource {
public:
    explicit MemoryPackageSource(std::map<std::string, std::string> files) : _files(std::move(files)) {}

    bool contains(const std::string& name) const override { return _files.contains(name); }
    bool read(const std::string& name, std::string& data) const override
    {
        auto found = _files.find(name);
        if (found == _files.end())
            return false;
        data = found->second;
        return true;
    }
    engine::PackageDescriptor openDescriptor(const std::string&) const override { return {}; }

private:
    std::map<std::string, std::string> _files;
};
