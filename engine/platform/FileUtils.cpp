/*
 * Finds, reads and writes files for the game. A relative name is tried under each search path
 * until a file turns up, and the full path found is cached. Reads go to the package source when
 * the path starts with its root, and to the disk otherwise; property lists take the same road and
 * are then parsed. Writes go to a temporary file that is synced and renamed over the target, after
 * which stale temporaries beside it are removed. The mutex covers the cache, so the root, source
 * and search paths must not change while other threads look files up.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/platform/Plist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

// mkstemp's pattern: it puts six letters or digits in place of the X's.
constexpr std::string_view kTempSuffix = ".XXXXXX";
// A write takes milliseconds; a temporary file untouched this long belongs to a write that died.
constexpr std::chrono::minutes kUnfinishedWriteAge{1};

/// Whether `name` is `stem` (the target's name and a dot) followed by what mkstemp puts for the X's.
bool isTempNameOf(std::string_view name, std::string_view stem)
{
    // The suffix's dot is already the last character of `stem`, so only the six letters are
    // counted: for "save.dat." the name "save.dat.a1B2c3" matches, while "save.dat.bak" has the
    // wrong length.
    const std::size_t letters = kTempSuffix.size() - 1;
    if (name.size() != stem.size() + letters || !name.starts_with(stem))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool isAbsolute(std::string_view name) { return !name.empty() && name.front() == '/'; }

std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

/// A package name must stay inside the package; the package is ours, so this only catches slips.
bool leavesPackage(std::string_view name)
{
    std::size_t start = 0;
    // Compares whole pieces between slashes, so "UI/../a.png" is caught while "a..b/c.png" passes.
    // The loop ends once `start` has moved past the end of the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

bool isRegularFile(const std::string& path)
{
    // With an error code instead of an exception, a path that cannot be examined simply counts as
    // no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, std::string_view data)
{
    // One write may take only part of the data, or be interrupted by a signal before taking any;
    // the loop drops what was taken and goes on with the rest.
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int FileSyncCalls::syncFile(int fd) { return ::fsync(fd); }

int FileSyncCalls::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

void FileSyncCalls::syncDirectory(const std::string& dir)
{
    // An empty `dir` comes from a target named without a slash, which lies in the working
    // directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

FileUtils* FileUtils::getInstance()
{
    static ProcessSlot<FileUtils> instanceSlot("FileUtils");
    return instanceSlot.get([] { return std::make_unique<FileUtils>(); });
}

namespace {

/// Resolved once, so a later change of the working directory cannot move the folder, and a relative
/// name is never taken for a package file.
std::string absoluteFolder(std::string path)
{
    // An empty path stays empty instead of becoming the working directory; if no absolute path can
    // be worked out, the given one is kept.
    if (!path.empty() && !isAbsolute(path)) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        if (!ec)
            path = absolute.string();
    }
    return withSlash(std::move(path));
}

} // namespace

void FileUtils::setPackageRoot(std::string root)
{
    _packageRoot = absoluteFolder(std::move(root));
    _source.reset();
    forgetFound();
}

void FileUtils::setPackageSource(std::unique_ptr<PackageSource> source, std::string root)
{
    // Unlike a folder, this root is not made absolute: it is only the prefix by which sourceFor()
    // tells the source's files from those on disk.
    _source = std::move(source);
    _packageRoot = withSlash(std::move(root));
    forgetFound();
}

// Fills `name` only when the source answers for the path: with the root "pkg/", "pkg/UI/a.png"
// gives "UI/a.png".
const PackageSource* FileUtils::sourceFor(const std::string& fullPath, std::string& name) const
{
    if (!_source || !fullPath.starts_with(_packageRoot))
        return nullptr;
    name = fullPath.substr(_packageRoot.size());
    return _source.get();
}

bool FileUtils::isFileAt(const std::string& fullPath) const
{
    std::string name;
    if (const PackageSource* source = sourceFor(fullPath, name))
        return source->contains(name);
    return isRegularFile(fullPath);
}

void FileUtils::addSearchPath(std::string path, bool front)
{
    // A new path, above all one put in front, can change which file a name leads to, so cached
    // matches no longer hold.
    forgetFound();
    path = withSlash(std::move(path));
    if (front)
        _searchPaths.insert(_searchPaths.begin(), std::move(path));
    else
        _searchPaths.push_back(std::move(path));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    forgetFound();
    // This drops the initial "" entry as well, so the package root itself is searched afterwards
    // only if `paths` contains "".
    _searchPaths.clear();
    for (std::string& path : paths)
        _searchPaths.push_back(withSlash(std::move(path)));
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const
{
    if (filename.empty())
        return {};
    // Absolute names bypass both the search paths and the cache, so their existence is checked on
    // every call.
    if (isAbsolute(filename)) {
        std::string path(filename);
        return isFileAt(path) ? path : std::string();
    }
    if (leavesPackage(filename)) {
        log("FileUtils: refusing \"%.*s\", it leaves the package", static_cast<int>(filename.size()), filename.data());
        return {};
    }
    // Held through the whole search, so threads asking for the same file wait for the first one's
    // match instead of repeating its system calls. A cached path is returned without checking that
    // the file is still there.
    std::lock_guard lock(_foundMutex);
    if (auto found = _found.find(filename); found != _found.end())
        return found->second;
    for (const std::string& searchPath : _searchPaths) {
        // With the root "/game/" and the search path "UI/", "a.png" becomes "/game/UI/a.png"; an
        // absolute search path leaves the root out.
        std::string path = isAbsolute(searchPath) ? searchPath : _packageRoot + searchPath;
        path += filename;
        if (isFileAt(path)) {
            _found.emplace(filename, path);
            return path;
        }
    }
    return {};
}

void FileUtils::forgetFound()
{
    std::lock_guard lock(_foundMutex);
    _found.clear();
}

bool FileUtils::isFileExist(std::string_view filename) const { return !fullPathForFilename(filename).empty(); }

namespace {

/// Reads a file already resolved to its full path.
std::string readResolvedFile(const std::string& path)
{
    // One read of the whole file (by its size) rather than a character at a time, which showed up in
    // profiles of whole battles.
    std::string data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Type and size are asked of the open descriptor, so they belong to the very file being read.
    // A folder can be opened read-only too, hence the check for a regular file.
    bool ok = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        data.resize(std::size_t(info.st_size));
        std::size_t got = 0;
        while (ok && got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n >= 0;
            // Zero means the file ended before the size seen earlier, for instance because it was
            // cut short meanwhile; that is no error, and the bytes read so far are returned.
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        data.resize(got);
    }
    if (fd >= 0)
        ::close(fd);
    if (!ok) {
        // A file that could not be opened gives an empty string without a log line; only trouble
        // after opening is reported here.
        if (fd >= 0)
            log("FileUtils: cannot read \"%s\"", path.c_str());
        return {};
    }
    return data;
}

} // namespace

std::string FileUtils::readAt(const std::string& fullPath) const
{
    std::string name;
    const PackageSource* source = sourceFor(fullPath, name);
    if (!source)
        return readResolvedFile(fullPath);
    std::string data;
    if (!source->read(name, data)) {
        log("FileUtils: cannot read \"%s\" from the package", name.c_str());
        // Makes a failed read give an empty string, whatever the source had put in `data`.
        data.clear();
    }
    return data;
}

std::string FileUtils::getStringFromFile(std::string_view filename) const
{
    std::string path = fullPathForFilename(filename);
    return path.empty() ? std::string() : readAt(path);
}

PackageDescriptor FileUtils::openDescriptor(const std::string& fullPath) const
{
    std::string name;
    if (const PackageSource* source = sourceFor(fullPath, name))
        return source->openDescriptor(name);
    PackageDescriptor file;
    file.fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Opening a folder succeeds, so the type is checked as well; a refused file ends with -1, just
    // like one that failed to open.
    if (file.fd >= 0 && (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file.fd);
        file.fd = -1;
    }
    if (file.fd >= 0)
        file.length = static_cast<long>(info.st_size);
    return file;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(std::string_view filename) const
{
    std::string data = getStringFromFile(filename);
    return {data.begin(), data.end()};
}

namespace {

/// Reads a plist file and reports trouble once, with the file's name.
Value readPlistFile(const FileUtils& files, std::string_view filename, Value::Type wanted, const char* wantedName)
{
    std::string name(filename);
    // Resolved first so that the log can tell a missing file from one that is there but does not
    // parse.
    std::string path = files.fullPathForFilename(filename);
    if (path.empty()) {
        log("Plist: \"%s\" not found", name.c_str());
        return {};
    }
    std::string error;
    Value value = parsePlist(files.getStringFromFile(path), &error);
    if (!error.empty())
        log("Plist: \"%s\": %s", name.c_str(), error.c_str());
    if (value.getType() != wanted) {
        // A parse error has been logged above, so this line is kept for text that parsed but has
        // the wrong kind of root.
        if (error.empty())
            log("Plist: \"%s\": the root is not %s", name.c_str(), wantedName);
        return {};
    }
    return value;
}

} // namespace

ValueMap FileUtils::getValueMapFromFile(std::string_view filename) const
{
    Value value = readPlistFile(*this, filename, Value::Type::Map, "a dictionary");
    return std::move(value.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(std::string_view filename) const
{
    Value value = readPlistFile(*this, filename, Value::Type::Vector, "an array");
    return std::move(value.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const
{
    return writeStringToFile(writePlist(Value(map)), fullPath);
}

bool FileUtils::writeStringToFile(std::string_view data, const std::string& fullPath) const
{
    // Written beside the target and renamed over it, so a crash or a full disk never leaves half a file.
    std::string temp = fullPath + std::string(kTempSuffix);
    // mkstemp writes the chosen name into `temp` itself, which the rename and the unlink below
    // rely on. Being in the target's folder keeps the rename within one file system.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), errnoText().c_str());
        return false;
    }
    FileSyncCalls systemCalls;
    FileSyncCalls& calls = _syncCalls ? *_syncCalls : systemCalls;
    // mkstemp makes the file private; the target is an ordinary file.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data) && calls.syncFile(fd) == 0;
    // The text is taken at once, because the close and unlink that follow may overwrite errno.
    std::string reason = ok ? std::string() : errnoText();
    // A delayed write error may only show up at close, so a failed close fails the write too; an
    // earlier failure keeps its own reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errnoText();
    }
    // Must come after the sync: renamed earlier, the target's name could survive a power loss
    // while its data did not.
    if (ok && calls.rename(temp, fullPath) != 0) {
        ok = false;
        reason = errnoText();
    }
    // The target has not been touched on any way to this point, so deleting the temporary file is
    // the whole clean-up.
    if (!ok) {
        ::unlink(temp.c_str());
        log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), reason.c_str());
        return false;
    }
    std::size_t slash = fullPath.rfind('/');
    // The slash is kept so that "/a.txt" syncs "/"; without it the folder would be "", which
    // syncDirectory() takes for the working directory.
    calls.syncDirectory(slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1));
    removeUnfinishedWrites(fullPath);
    return true;
}

int FileUtils::removeUnfinishedWrites(const std::string& fullPath) const
{
    namespace fs = std::filesystem;
    const fs::path target(fullPath);
    const std::string stem = target.filename().string() + ".";
    // Taken from the file system's own clock so that it can be compared with last_write_time().
    const auto before = fs::file_time_type::clock::now() - kUnfinishedWriteAge;
    std::error_code ec;
    fs::directory_iterator entries(target.has_parent_path() ? target.parent_path() : fs::path("."), ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // is_regular_file() follows links, so a link to an ordinary file has to be ruled out
        // separately.
        if (!isTempNameOf(name, stem) || !entry.is_regular_file(ec) || entry.is_symlink(ec))
            continue;
        const fs::file_time_type written = entry.last_write_time(ec);
        // The error is tested first: for a file that vanished meanwhile last_write_time() returns
        // the smallest possible time, which would pass as old.
        if (!ec && written <= before && fs::remove(entry.path(), ec))
            ++removed;
    }
    if (removed > 0)
        log("FileUtils: removed %d unfinished write(s) of \"%s\"", removed, fullPath.c_str());
    return removed;
}

void FileUtils::setWritablePath(std::string path)
{
    _writablePath = absoluteFolder(std::move(path));
    if (_writablePath.empty())
        return;
    // Missing parent folders are created too, and an existing folder is no error. On failure the
    // path stays set and only a log line tells of it.
    std::error_code ec;
    std::filesystem::create_directories(_writablePath, ec);
    if (ec)
        log("FileUtils: cannot create the writable directory \"%s\": %s", _writablePath.c_str(), ec.message().c_str());
}

} // namespace engine
