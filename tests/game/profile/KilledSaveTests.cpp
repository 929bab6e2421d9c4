// A real process saving the profile, killed at any moment or stopped by a full disk: the profile on
// disk is always the one before the save or the one after it, whole.
#include "ProfileFixture.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace
} // namespace profile_test
