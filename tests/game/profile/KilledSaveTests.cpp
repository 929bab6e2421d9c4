// A real process saving the profile, killed at any moment or stopped by a full disk: the profile on
// disk is always the one before the save or the one after it, whole.
#include "ProfileFixture.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace profile_test {
namespace {

using KilledSaveTest = ProfileTest;

constexpr int kStartGold = 1000;

/// How many kills: IRONHOLD_KILLED_SAVES (scripts/soak.sh asks for a thousand), else a hundred.
int killCount()
{
    const char* asked = std::getenv("IRONHOLD_KILLED_SAVES");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 100;
}

/// Starts a process that saves the profile over and over, one gold more each time, and writes the
/// number of each finished save to `report`. It runs until it is killed.
pid_t startSaver(int report)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    UserData* user = UserData::getInstance();
    for (int n = 1;; ++n) {
        user->addGold(1);
        if (!user->saveData())
            ::_exit(3);
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            ::_exit(4);
    }
}

/// Reads one save number; false once the saver is gone and the pipe is empty.
bool readReport(int fd, int& n) { return ::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n); }

/// The names in `folder`, sorted.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Dates every file in `folder` but the profile back by `age`, as if they had lain there that long.
void ageCopies(const fs::path& folder, std::chrono::seconds age)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "user.xml")
            fs::last_write_time(entry.path(), entry.last_write_time() - age);
}

TEST_F(KilledSaveTest, AProfileKilledWhileSavingIsTheOldOrTheNewOne)
{
    UserData* user = UserData::getInstance();
    user->addGold(kStartGold - user->getGold());
    ASSERT_TRUE(user->saveData());
    std::mt19937 random(27);
    int newer = 0;
    for (int kill = 0; kill < killCount(); ++kill) {
        const int before = UserData::getInstance()->getGold();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t saver = startSaver(fds[1]);
        ASSERT_GT(saver, 0);
        ::close(fds[1]);
        // A few saves, then a little more of the saver's time, so the kill lands anywhere in a save.
        int done = 0;
        for (int wanted = std::uniform_int_distribution<int>(0, 3)(random); done < wanted;)
            ASSERT_TRUE(readReport(fds[0], done)) << "the saver stopped by itself";
        for (int yields = std::uniform_int_distribution<int>(0, 40)(random); yields > 0; --yields)
            ::sched_yield();
        ASSERT_EQ(::kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended with " << WEXITSTATUS(status);
        for (int n = 0; readReport(fds[0], n);)
            done = n;
        ::close(fds[0]);

        restartProcess();
        engine::LogCapture log;
        const int gold = UserData::getInstance()->getGold();
        ASSERT_TRUE(gold == before + done || gold == before + done + 1)
            << "kill " << kill << ": " << done << " saves reported from " << before << " gold, the file has " << gold;
        ASSERT_FALSE(log.contains("cannot be read")) << "kill " << kill;
        ASSERT_FALSE(fs::exists(root / "data" / "user.xml.damaged-1")) << "kill " << kill;
        newer += gold == before + done + 1 ? 1 : 0;
    }
    RecordProperty("killedMidSave", newer);

    // The copies the kills left are cleared by a later launch once they are a minute old.
    ageCopies(root / "data", std::chrono::minutes(2));
    restartProcess();
    UserData::getInstance();
    EXPECT_EQ(namesIn(root / "data"), std::vector<std::string>{"user.xml"});
}

TEST_F(KilledSaveTest, ALaunchOrASaveRemovesOnlyItsOwnUnfinishedCopies)
{
    // What killed saves leave (the profile's name, a dot and six letters or digits), and what only
    // looks like it: every one of those stays.
    const std::vector<std::string> unfinished = {"user.xml.Ab3dE9", "user.xml.zzzzzz", "user.xml.000000"};
    const std::vector<std::string> others = {"user.xml.damaged-1", "user.xml.bak12",  "user.xml.ABCDEFG",
                                             "user.xml.AB-DEF",    "user.xml.AB DEF", "other.xml.ABCDEF",
                                             "user.xml.ABCDEF.x",  "xuser.xml.ABCDEF"};
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "a save" : "a launch");
        fs::remove_all(root / "data");
        fs::create_directories(root / "data" / "user.xml.DIRDIR");
        UserData::getInstance()->addGold(kStartGold - UserData::getInstance()->getGold());
        ASSERT_TRUE(UserData::getInstance()->saveData());
        restartProcess();
        // The save finds the copies when the launch has loaded the profile before they came.
        if (bySave) {
            ASSERT_EQ(UserData::getInstance()->getGold(), kStartGold);
        }
        for (const std::vector<std::string>* names : {&unfinished, &others})
            for (const std::string& name : *names)
                std::ofstream(root / "data" / name) << "<plist";
        ageCopies(root / "data", std::chrono::minutes(2));
        // A copy written a moment ago may be another process's save under way.
        std::ofstream(root / "data" / "user.xml.Live42") << "<plist";

        engine::LogCapture log;
        if (bySave) {
            ASSERT_TRUE(UserData::getInstance()->saveData());
        } else {
            EXPECT_EQ(UserData::getInstance()->getGold(), kStartGold);
        }
        EXPECT_TRUE(log.contains("removed 3 unfinished write(s)"));
        std::vector<std::string> left = others;
        left.insert(left.end(), {"user.xml", "user.xml.DIRDIR", "user.xml.Live42"});
        std::sort(left.begin(), left.end());
        EXPECT_EQ(namesIn(root / "data"), left);
    }
}

TEST_F(KilledSaveTest, AFullDiskLeavesTheOldProfile)
{
    UserData* user = UserData::getInstance();
    user->addGold(kStartGold - user->getGold());
    ASSERT_TRUE(user->saveData());
    std::ifstream in(userFile(), std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(old.size(), 100u);

    // Room for half the profile: the disk is full halfway through the save. With the signal a full
    // file sends, the process dies there; without it the write fails and the save says so.
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "killed by the file-size signal" : "the write fails");
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            const rlimit limit{old.size() / 2, old.size() / 2};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, dies ? SIG_DFL : SIG_IGN);
            UserData::getInstance()->addGold(1);
            ::_exit(UserData::getInstance()->saveData() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        if (dies) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1) << "the save said it had saved";
        }
        std::ifstream now(userFile(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), std::istreambuf_iterator<char>()), old);
        restartProcess();
        EXPECT_EQ(UserData::getInstance()->getGold(), kStartGold);
    }
}

/// How the saves on a full small disk went, from the process that ran them.
enum FullDiskStep : int {
    kFullDiskPassed = 0,
    kNoOwnDisk = 77,
    kFirstSaveFailed = 10,
    kDiskNotFilled,
    kFullSaveClaimedSuccess,
    kProfileChanged,
    kCopyLeftBehind,
    kOldProfileLost,
    kSaveAfterRoomFailed,
    kNewProfileLost,
};

/// A disk of its own for this process: a small tmpfs over the writable folder, in a mount namespace
/// of its own (the folder stays as it was for everyone else, and the disk goes with the process).
bool mountSmallDisk(const fs::path& folder)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Nothing mounted here may reach the mounts of other processes.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount("ironhold-full", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}

/// Saves onto a small disk, fills it, saves again; the step that went wrong, or kFullDiskPassed.
FullDiskStep saveOnAFullDisk(const fs::path& folder, const std::function<void()>& relaunch)
{
    if (!mountSmallDisk(folder))
        return kNoOwnDisk;
    relaunch();
    UserData::getInstance()->addGold(kStartGold - UserData::getInstance()->getGold());
    if (!UserData::getInstance()->saveData())
        return kFirstSaveFailed;
    const fs::path profile = folder / "user.xml";
    std::ifstream in(profile, std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Every block left goes to a filler file.
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i)
            filler.flush();
    }
    std::error_code ec;
    if (fs::space(folder, ec).available > 0 && !ec)
        return kDiskNotFilled;

    UserData::getInstance()->addGold(1);
    if (UserData::getInstance()->saveData())
        return kFullSaveClaimedSuccess;
    std::ifstream now(profile, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(now), std::istreambuf_iterator<char>()) != old)
        return kProfileChanged;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "user.xml" && entry.path().filename() != "filler")
            return kCopyLeftBehind;
    relaunch();
    if (UserData::getInstance()->getGold() != kStartGold)
        return kOldProfileLost;

    // Room again: the next save goes through.
    fs::remove(folder / "filler", ec);
    UserData::getInstance()->addGold(1);
    if (!UserData::getInstance()->saveData())
        return kSaveAfterRoomFailed;
    relaunch();
    return UserData::getInstance()->getGold() == kStartGold + 1 ? kFullDiskPassed : kNewProfileLost;
}

TEST_F(KilledSaveTest, AFullSmallDiskLeavesTheOldProfileAndNoCopy)
{
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0)
        ::_exit(saveOnAFullDisk(root / "data", [this] { restartProcess(); }));
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status)) << "the saver died with signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kNoOwnDisk)
        GTEST_SKIP() << "this machine lets no process mount a disk of its own (no mount namespace)";
    EXPECT_EQ(WEXITSTATUS(status), kFullDiskPassed) << "the step that went wrong (FullDiskStep)";
}

} // namespace
} // namespace profile_test
