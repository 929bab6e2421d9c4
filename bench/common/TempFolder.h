#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

/// A folder of its own under the temporary directory, gone with the object: where a benchmark's game
/// keeps its profile, so that nothing lands in the folder it was started from.
class TempFolder {
public:
    TempFolder() : _path((std::filesystem::temp_directory_path() / "ironhold-bench-XXXXXX").string())
    {
        if (!::mkdtemp(_path.data()))
            _path.clear();
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// Empty when the folder could not be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

} // namespace bench
