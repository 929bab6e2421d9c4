/*
 * Runs FileUtils against real temporary folders and an in-memory package, covering lookup,
 * reading, plist parsing and replacing files on disk. Lookups go through a search list below the
 * package root, whereas writes take a full path. The write tests make a step fail, with a file
 * size limit, a failing sync or a folder without write permission, and then check that the old
 * file is whole and no temporary file remains. Log captures confirm what is reported. Process
 * state is reset around each test because FileUtils is a shared instance.
 */
#include "engine/platform/FileUtils.h"

#include "MemoryPackageSource.h"
#include "TempDir.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace {

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Gives each test an empty package folder that is already set as the root. TearDown resets the
// process while that folder object still exists, since gtest destroys the fixture's members only
// afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        files = FileUtils::getInstance();
        files->setPackageRoot(package.path());
    }
    void TearDown() override { engine::resetProcess(); }

    /// Names of the files in a directory, to see that no temporary file was left behind.
    static std::vector<std::string> listing(const std::string& dir)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to make comparisons
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir package;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBelowThePackageRoot)
{
    package.write("both.txt", "root");
    package.write("UI/both.txt", "ui");
    package.write("UI/only-ui.txt", "ui");
    package.write("res/only-res.txt", "res");

    files->addSearchPath("UI");
    files->addSearchPath("res/");
    // The empty entry stands for the package root itself and is there from the start. A missing
    // trailing slash is added, so "UI" and "res/" end up in the same form.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"", "UI/", "res/"}));

    struct Case {
        const char* name;
        std::string expected;
    };
    // The first row exists in two places and the root wins because it is first in the list. The
    // fourth names its folder itself and is found through the empty entry. An empty expected path
    // means not found.
    const Case appended[] = {
        {"both.txt", package.path() + "both.txt"},
        {"only-ui.txt", package.path() + "UI/only-ui.txt"},
        {"only-res.txt", package.path() + "res/only-res.txt"},
        {"UI/only-ui.txt", package.path() + "UI/only-ui.txt"},
        {"nowhere.txt", ""},
    };
    for (const Case& c : appended) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty());
    }

    files->addSearchPath("UI/", true);
    EXPECT_EQ(files->getStringFromFile("both.txt"), "ui") << "a path added in front wins";
    // Replaces the whole list. "res/" is asked first but has no both.txt, so the root answers, and
    // only-ui.txt can't be found any more because UI has left the list.
    files->setSearchPaths({"res", ""});
    EXPECT_EQ(files->getStringFromFile("both.txt"), "root");
    EXPECT_FALSE(files->isFileExist("only-ui.txt"));
}

TEST_F(FileUtilsTest, AFileThatAppearsIsFoundAndAnotherPackageRootIsSearchedAfresh)
{
    // This first miss must not be remembered, or the file written next would stay invisible.
    // Changing the root later must likewise drop the path already found for the same name, or the
    // old folder's "here" would be read again.
    EXPECT_FALSE(files->isFileExist("late.txt"));
    package.write("late.txt", "here");
    EXPECT_EQ(files->getStringFromFile("late.txt"), "here") << "a miss is looked for again";
    TempDir other;
    other.write("late.txt", "other");
    files->setPackageRoot(other.path());
    EXPECT_EQ(files->fullPathForFilename("late.txt"), other.path() + "late.txt");
    EXPECT_EQ(files->getStringFromFile("late.txt"), "other");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsTheyAre)
{
    TempDir elsewhere;
    std::string outside = elsewhere.write("x.plist", "abc");
    files->addSearchPath("UI/");
    // An absolute name skips the search paths and may lie outside the package, but the file still
    // has to exist: the missing one gives an empty path.
    EXPECT_EQ(files->fullPathForFilename(outside), outside);
    EXPECT_EQ(files->getStringFromFile(outside), "abc");
    EXPECT_EQ(files->fullPathForFilename(elsewhere.path() + "missing"), "");
}

TEST_F(FileUtilsTest, MissingOddAndDirectoryNamesFindNothing)
{
    package.write("data/gun_1.xml", "x");
    package.write("secret.txt", "x");
    // With this search path, "../secret.txt" would lead from data/ back to a file that really
    // exists inside the package. It finds nothing, so names with a parent step are turned down for
    // their form and not merely because no file is there.
    files->addSearchPath("data/");
    engine::LogCapture quiet;
    for (const char* name : {"", "data", "data/", "gun_2.xml", "../secret.txt", "data/../secret.txt", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_TRUE(files->getStringFromFile(name).empty());
        EXPECT_TRUE(files->getDataFromFile(name).empty());
    }
    // A fresh capture, so the refusal looked for below belongs to the next call and not to the
    // loop above.
    engine::LogCapture capture;
    EXPECT_FALSE(files->isFileExist("../data/gun_1.xml"));
    EXPECT_TRUE(capture.contains("FileUtils: refusing \"../data/gun_1.xml\", it leaves the package"));
    EXPECT_TRUE(files->isFileExist("gun_1.xml"));
}

TEST_F(FileUtilsTest, APackageSourceServesTheSearchPathsPlistsAndAbsoluteNames)
{
    TempDir writable;
    std::string profile = writable.write("user.xml", "on disk");
    // The source knows its files by names relative to the package, while callers see paths below
    // the mount point "/assets". A full path returned by a lookup therefore has to lose that
    // prefix again before the source is asked.
    files->setPackageSource(std::make_unique<MemoryPackageSource>(std::map<std::string, std::string>{
                                {"both.txt", "root"},
                                {"UI/both.txt", "ui"},
                                {"UI/only-ui.txt", "ui only"},
                                {"about/about.plist", "<plist><dict><key>n</key><integer>3</integer></dict></plist>"},
                            }),
                            "/assets");
    files->addSearchPath("UI/");
    EXPECT_EQ(files->getPackageRoot(), "/assets/");

    EXPECT_EQ(files->fullPathForFilename("only-ui.txt"), "/assets/UI/only-ui.txt");
    EXPECT_EQ(files->getStringFromFile("only-ui.txt"), "ui only");
    EXPECT_EQ(files->getStringFromFile("both.txt"), "root") << "the package root comes first";
    EXPECT_EQ(files->getStringFromFile("/assets/UI/both.txt"), "ui") << "a full path reads back";
    EXPECT_EQ(engine::valueAt(files->getValueMapFromFile("about/about.plist"), "n").asInt(), 3);
    EXPECT_EQ(files->getStringFromFile(profile), "on disk") << "files outside the package stay on disk";
    EXPECT_FALSE(files->isFileExist("nowhere.txt"));
    EXPECT_FALSE(files->isFileExist("/assets/nowhere.txt"));
    // The in-memory source hands out no descriptors, so even a file that can be read gives -1
    // here. A caller must be ready to read the bytes instead.
    EXPECT_EQ(files->openDescriptor("/assets/both.txt").fd, -1);

    // The temporary folder holds no both.txt, so a hit here would mean the old source was still
    // being asked.
    files->setPackageRoot(package.path());
    EXPECT_FALSE(files->isFileExist("both.txt")) << "a folder replaces the source";
}

TEST_F(FileUtilsTest, AFolderFileOpensAsAWholeDescriptor)
{
    package.write("music/a.mp3", "12345");
    engine::PackageDescriptor file = files->openDescriptor(files->fullPathForFilename("music/a.mp3"));
    // Stops the test on failure, so that the close below never gets a negative descriptor. The
    // caller owns the descriptor and has to close it.
    ASSERT_GE(file.fd, 0);
    EXPECT_EQ(file.offset, 0);
    EXPECT_EQ(file.length, 5);
    ::close(file.fd);
    EXPECT_EQ(files->openDescriptor(package.path() + "music").fd, -1) << "a folder is no file";
    EXPECT_EQ(files->openDescriptor(package.path() + "missing.mp3").fd, -1);
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte)
{
    // The length is given explicitly because the leading zero byte would otherwise end the literal
    // and leave an empty string. The zero, the byte above 0x7f and the CR LF pair would each show
    // a read that treats the file as text.
    std::string bytes("\x00\x01\xff\r\n end", 8);
    package.write("res/blob.bin", bytes);
    EXPECT_EQ(files->getStringFromFile("res/blob.bin"), bytes);
    std::vector<std::uint8_t> data = files->getDataFromFile("res/blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(FileUtilsTest, PlistFilesReadWithOneLogLineOnTrouble)
{
    package.write("data/ok.xml", "<plist><dict><key>id</key><integer>3</integer></dict></plist>");
    package.write("data/list.xml", "<plist><array><integer>1</integer></array></plist>");
    package.write("data/broken.xml", "<plist><dict><key>id</key><integer>3</integer><key>x</key></dict></plist>");
    package.write("data/junk.xml", "not a plist at all");

    // One row is read both as a map and as a vector. A null log means that this read must stay
    // silent.
    struct Case {
        const char* name;
        ValueMap map;
        ValueVector vector;
        const char* mapLog;
        const char* vectorLog;
    };
    // A broken file keeps what was read before the trouble: id stays 3 and only x is lost. Reading
    // that same file as a vector meets two problems, a key without a value and a root that is no
    // array, yet only the first is logged.
    const Case cases[] = {
        {"data/ok.xml", {{"id", Value(3)}}, {}, nullptr, "Plist: \"data/ok.xml\": the root is not an array"},
        {"data/list.xml", {}, {Value(1)}, "Plist: \"data/list.xml\": the root is not a dictionary", nullptr},
        {"data/broken.xml", {{"id", Value(3)}}, {}, "Plist: \"data/broken.xml\": key \"x\" has no value", "Plist: \"data/broken.xml\": key \"x\""},
        {"data/junk.xml", {}, {}, "Plist: \"data/junk.xml\": not XML", "Plist: \"data/junk.xml\": not XML"},
        {"data/none.xml", {}, {}, "Plist: \"data/none.xml\" not found", "Plist: \"data/none.xml\" not found"},
    };
    auto expectLog = [](const engine::LogCapture& capture, const char* expected) {
        if (!expected) {
            // The message after the check is evaluated only when the check fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
            return;
        }
        // An ASSERT inside a lambda leaves only the lambda. Here that keeps the next line from
        // indexing an empty list, while the loop goes on to the next read.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(expected), std::string::npos) << capture.lines()[0];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each read has its own capture, so the limit of one line counts per read and not per
            // file.
            engine::LogCapture capture;
            EXPECT_EQ(files->getValueMapFromFile(c.name), c.map);
            expectLog(capture, c.mapLog);
        }
        {
            engine::LogCapture capture;
            EXPECT_EQ(files->getValueVectorFromFile(c.name), c.vector);
            expectLog(capture, c.vectorLog);
        }
    }
}

TEST_F(FileUtilsTest, ARelativePackageRootReadsPlistsAndSurvivesAChangeOfDirectory)
{
    package.write("data/ok.xml", "<plist><dict><key>id</key><integer>3</integer></dict></plist>");
    std::filesystem::path previous = std::filesystem::current_path();
    // The working directory is the package only while the root is being set and is put back before
    // anything is read. The root must therefore be made absolute when it is set, because "." would
    // mean another folder by the time of the lookup.
    std::filesystem::current_path(package.path());
    files->setPackageRoot(".");
    std::filesystem::current_path(previous);

    EXPECT_EQ(valueAt(files->getValueMapFromFile("data/ok.xml"), "id").asInt(), 3);
    EXPECT_EQ(files->fullPathForFilename("data/ok.xml").front(), '/');
}

TEST_F(FileUtilsTest, WrittenMapReadsBackAndLeavesNoTemporaryFile)
{
    TempDir data;
    files->setWritablePath(data.path());
    std::string path = files->getWritablePath() + "user.xml";
    ValueMap profile{{"gold", Value(100)}, {"name", Value("炮塔🚀")}, {"kills", Value(ValueVector{Value(0), Value(2)})}};
    ASSERT_TRUE(files->writeValueMapToFile(profile, path));
    EXPECT_EQ(files->getValueMapFromFile(path), profile);

    profile["gold"] = Value(5);
    ASSERT_TRUE(files->writeValueMapToFile(profile, path));
    EXPECT_EQ(files->getValueMapFromFile(path), profile) << "a second write replaces the first";
    // Exactly one name after two writes: the temporary file of each write has been renamed or
    // removed.
    EXPECT_EQ(listing(data.path()), std::vector<std::string>{"user.xml"});
    // A rename keeps the mode of the temporary file, so that file already has to be readable by
    // others before it takes the final name.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read, std::filesystem::perms::others_read);
}

/// Lowers the largest file this process may write, so a write fails halfway as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write call returns an error instead, and that error is what the test needs.
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved values so that the hard limit stays as it was. Only the soft limit
        // drops, which an ordinary process may raise again later.
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes both steps in reverse: the limit goes back up before the old signal handler returns,
    // so no write can meet the low limit with the default action in place.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _previousHandler);
    }
    // A copy would restore the process-wide limit a second time, at the wrong moment.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_previousHandler)(int) = nullptr;
};

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFileWhole)
{
    TempDir data;
    std::string path = data.path() + "user.xml";
    ValueMap old{{"gold", Value(100)}};
    ASSERT_TRUE(files->writeValueMapToFile(old, path));
    std::string before = readWholeFile(path);

    ValueMap large{{"padding", Value(std::string(64 * 1024, 'x'))}};
    engine::LogCapture capture;
    {
        // The padding alone is 65536 bytes against a limit of 4096, so the write can't complete.
        // The limit ends with this block, before the results are checked.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(files->writeValueMapToFile(large, path));
    }
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_EQ(listing(data.path()), std::vector<std::string>{"user.xml"});
    EXPECT_TRUE(capture.contains("FileUtils: cannot write \"" + path + "\"")) << (capture.lines().empty() ? "" : capture.lines()[0]);
}

/// Writes down the durability calls of a write, with what the files hold at that moment.
class SyncRecorder final : public engine::FileSyncCalls {
public:
    explicit SyncRecorder(std::string target) : _target(std::move(target)) {}

    // Gets only a descriptor, so it finds the file's name through the link Linux keeps under
    // /proc/self/fd. The entry is recorded before the real call and shows both files at that
    // moment. With failSync set, it reports EIO and skips the real sync.
    int syncFile(int fd) override
    {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        calls.push_back("sync " + file.filename().string() + " holding " + readWholeFile(file.string()) +
                        ", target holding " + readWholeFile(_target));
        if (failSync) {
            errno = EIO;
            return -1;
        }
        return FileSyncCalls::syncFile(fd);
    }
    int rename(const std::string& from, const std::string& to) override
    {
        // Only the last part of each path is recorded, so the entry doesn't depend on where the
        // temporary folder lies.
        calls.push_back("rename " + std::filesystem::path(from).filename().string() + " to " +
                        std::filesystem::path(to).filename().string());
        return FileSyncCalls::rename(from, to);
    }
    void syncDirectory(const std::string& dir) override
    {
        calls.push_back("sync folder " + dir + ", target holding " + readWholeFile(_target));
        FileSyncCalls::syncDirectory(dir);
    }

    std::vector<std::string> calls;
    bool failSync = false;

private:
    std::string _target;
};

// Pins the order that protects a file against a crash: the new bytes reach the disk under a
// temporary name, the rename swaps them in, and the folder is synced so that the rename itself
// lasts. Renaming first could leave the final name pointing at data that was never stored.
TEST_F(FileUtilsTest, TheDataIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    TempDir data;
    const std::string path = data.path() + "user.xml";
    // Written before the recorder is installed, so its own sync and rename don't appear in the
    // list.
    ASSERT_TRUE(files->writeStringToFile("old", path));
    SyncRecorder recorder(path);
    files->setSyncCalls(&recorder);
    ASSERT_TRUE(files->writeStringToFile("new", path));
    ASSERT_EQ(recorder.calls.size(), 3u);
    // Cuts the temporary name out of the first entry, since it isn't known in advance. "sync "
    // takes 5 characters, so for "sync ab holding" the next space is at 7 and 7 - 5 = 2 characters
    // remain: "ab".
    const std::string temp = recorder.calls[0].substr(5, recorder.calls[0].find(' ', 5) - 5);
    EXPECT_NE(temp, "user.xml");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"sync " + temp + " holding new, target holding old",
                                                        "rename " + temp + " to user.xml",
                                                        "sync folder " + data.path() + ", target holding new"}));

    recorder.calls.clear();
    recorder.failSync = true;
    engine::LogCapture capture;
    EXPECT_FALSE(files->writeStringToFile("lost", path));
    // The single entry is the failed sync itself. Neither the rename nor the folder sync may
    // follow, and the temporary file has to be removed, as the listing below shows.
    EXPECT_EQ(recorder.calls.size(), 1u) << "nothing is renamed over the file after a failed sync";
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(listing(data.path()), std::vector<std::string>{"user.xml"});
    EXPECT_TRUE(capture.contains("FileUtils: cannot write \"" + path + "\": " + std::strerror(EIO)));
}

TEST_F(FileUtilsTest, WriteIntoReadOnlyOrMissingDirectoryFails)
{
    TempDir data;
    std::string path = data.path() + "user.xml";
    ASSERT_TRUE(files->writeStringToFile("old", path));
    engine::LogCapture capture;
    // Missing parent folders are not created for a write, unlike in setWritablePath. The failure
    // is reported in a single log line.
    EXPECT_FALSE(files->writeStringToFile("new", data.path() + "no/such/dir/user.xml"));
    EXPECT_EQ(capture.lines().size(), 1u);
    if (::geteuid() != 0) { // permissions do not bind the superuser
        // Without the write bit on the folder no new file can be created in it, although user.xml
        // itself stays writable. A write that went straight into the old file would succeed here
        // and fail the test. The permissions are given back right after the attempt.
        std::filesystem::permissions(data.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(files->writeStringToFile("new", path));
        std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(readWholeFile(path), "old");
}

TEST_F(FileUtilsTest, WritablePathEndsInSlashAndIsCreated)
{
    TempDir data;
    // Neither level of this path exists yet, so both have to be created. Setting it again with a
    // slash must not double the slash.
    std::string dir = data.path() + "profile/deeper";
    files->setWritablePath(dir);
    EXPECT_EQ(files->getWritablePath(), dir + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    files->setWritablePath(dir + "/");
    EXPECT_EQ(files->getWritablePath(), dir + "/");
}

TEST_F(FileUtilsTest, AProcessResetForgetsEverything)
{
    files->addSearchPath("UI/");
    files->setWritablePath(package.path() + "w");
    engine::resetProcess();
    // The instance is fetched again after the reset, so the old pointer isn't used for the checks.
    // The search list goes back to the single empty entry, not to an empty list.
    files = FileUtils::getInstance();
    EXPECT_EQ(files->getPackageRoot(), "");
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{""});
    EXPECT_EQ(files->getWritablePath(), "");
}

} // namespace
