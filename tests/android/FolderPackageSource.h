#pragma once

#include "engine/platform/PackageSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

/// The package folder served by name, as a phone's asset manager serves the application's assets, with
/// a note of every file read (from any thread: textures load on threads of their own).
class FolderPackageSource final : public engine::PackageSource {
public:
    explicit FolderPackageSource(std::filesystem::path folder) : _folder(std::move(folder)) {}

    bool contains(const std::string& name) const override
    {
        std::error_code ec;
        return std::filesystem::is_regular_file(_folder / name, ec);
    }
    bool read(const std::string& name, std::string& data) const override
    {
        std::ifstream in(_folder / name, std::ios::binary);
        if (!in)
            return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::lock_guard lock(_mutex);
        _read.insert(name);
        return true;
    }
    engine::PackageDescriptor openDescriptor(const std::string&) const override { return {}; }

    std::set<std::string> read() const
    {
        std::lock_guard lock(_mutex);
        return _read;
    }

private:
    std::filesystem::path _folder;
    mutable std::mutex _mutex;
    mutable std::set<std::string> _read;
};
