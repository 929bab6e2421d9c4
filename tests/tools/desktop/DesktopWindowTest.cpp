// The game's window on a virtual X server: it opens at its size, follows a resize with the no-border
// fit, and the window manager's close saves and ends it with 0. Nothing here sleeps: the test waits
// on the X server's start, on files the game writes (inotify) and on the game's exit (pidfd), each
// with a deadline.
#include "FrameLimit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// After the test library: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kDeadlineMs = 60000;
constexpr const char* kXvfb = "/usr/bin/Xvfb";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& path)
{
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto word = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(word(16)), static_cast<int>(word(20))};
}

/// Blocks until `path` has been written and closed (or already exists); false at the deadline.
bool waitForFile(const fs::path& path)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0)
        return false;
    ::inotify_add_watch(watch, path.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    bool seen = fs::exists(path);
    while (!seen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{watch, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && path.filename() == event->name)
                seen = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return seen;
}

/// A child process; stdout and stderr go to files.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& environment, const fs::path& out,
          const fs::path& err)
    {
        _pid = ::fork();
        if (_pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, STDOUT_FILENO);
            ::dup2(e, STDERR_FILENO);
            for (const std::string& setting : environment)
                ::putenv(const_cast<char*>(setting.c_str()));
            std::vector<char*> argv;
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Child()
    {
        if (_pid > 0 && !_exitCode) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The exit code, or nothing when the child is still running at the deadline (it is then killed).
    std::optional<int> waitForExit()
    {
        const int handle = static_cast<int>(::syscall(SYS_pidfd_open, _pid, 0));
        if (handle >= 0) {
            pollfd ready{handle, POLLIN, 0};
            const int got = ::poll(&ready, 1, kDeadlineMs);
            ::close(handle);
            if (got <= 0)
                return std::nullopt;
        }
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return _exitCode;
    }

    pid_t pid() const { return _pid; }

private:
    pid_t _pid = -1;
    std::optional<int> _exitCode;
};

/// An X server of our own that no one else draws on, and a connection to it.
class VirtualScreen {
public:
    VirtualScreen()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            ::execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        pollfd wait{ready[0], POLLIN, 0};
        while (::poll(&wait, 1, kDeadlineMs) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (number.empty())
            return;
        _name = ":" + number;
        _display = XOpenDisplay(_name.c_str());
    }
    ~VirtualScreen()
    {
        if (_display)
            XCloseDisplay(_display);
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    Display* display() const { return _display; }
    const std::string& name() const { return _name; }

    /// The top-level window with that title, or 0.
    Window find(const std::string& title) const
    {
        Window root = DefaultRootWindow(_display);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(_display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(_display, children[i], &name) && name) {
                    if (title == name)
                        found = children[i];
                    XFree(name);
                }
            }
            XFree(children);
        }
        return found;
    }

    std::pair<int, int> size(Window window) const
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(_display, window, &attributes);
        return {attributes.width, attributes.height};
    }

    void resize(Window window, int width, int height) const
    {
        XResizeWindow(_display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(_display, False);
    }

    /// What a window manager sends when the player clicks the close button.
    void close(Window window) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(_display, window, False, NoEventMask, &event);
        XSync(_display, False);
    }

private:
    pid_t _pid = -1;
    std::string _name;
    Display* _display = nullptr;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kXvfb))
            GTEST_SKIP() << "no virtual X server (Debian's xvfb) installed";
        screen = std::make_unique<VirtualScreen>();
        ASSERT_TRUE(screen->display()) << "the virtual X server did not start";
        dir = fs::temp_directory_path() / ("ironhold-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override
    {
        screen.reset();
        fs::remove_all(dir);
    }

    std::unique_ptr<Child> start(const std::vector<std::string>& extra, const std::string& audioDriver = "dummy")
    {
        std::vector<std::string> args = {std::string(IRONHOLD_BINARY_DIR) + "/bin/ironhold", "--data-dir",
                                         (dir / "data").string(), "--package", IRONHOLD_PACKAGE_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        // The window system's drivers, loaded and let go at run time, leave stale entries of dynamic
        // thread-local storage that the leak check at exit trips over ("Tracer caught signal 11"), now
        // and then even without intercepting their lookups, failing a window that ran well. That storage
        // is theirs, not the game's; the game's leaks are checked in every headless run of the suite.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string sanitizer =
            "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":intercept_tls_get_addr=0:detect_leaks=0";
        return std::make_unique<Child>(args,
                                       std::vector<std::string>{"DISPLAY=" + screen->name(), "SDL_AUDIODRIVER=" + audioDriver,
                                                                "WAYLAND_DISPLAY=", sanitizer},
                                       dir / "out", dir / "err");
    }

    /// Closes the game's window the way a window manager does; its exit code.
    std::optional<int> closeGame(Child& game)
    {
        const Window window = screen->find("Ironhold");
        EXPECT_NE(window, 0u) << "no window titled Ironhold";
        screen->close(window);
        return game.waitForExit();
    }

    std::unique_ptr<VirtualScreen> screen;
    fs::path dir;
};

TEST_F(DesktopWindowTest, OpensAtItsSizeAndTheWindowManagersCloseSavesAndExitsZero)
{
    const fs::path shot = dir / "start.png";
    const fs::path dump = dir / "start.json";
    auto game = start({"--stage", "1-1", "--screenshot", "0.5:" + shot.string(), "--ui-dump", "0.5:" + dump.string()},
                      "nosuchdriver");
    ASSERT_TRUE(waitForFile(dump)) << readFile(dir / "err");
    const Window window = screen->find("Ironhold");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(screen->size(window), std::make_pair(540, 960));
    EXPECT_EQ(pngSize(shot), std::make_pair(540, 960));
    const json ui = json::parse(readFile(dump));
    EXPECT_EQ(ui["frame"], json::parse(R"({"w":540,"h":960})"));
    EXPECT_EQ(ui["scene"], "BoardView");

    // The launch saved the profile already; take it away, so only a save on the way out brings it back
    // (file times are too coarse to tell two saves a moment apart).
    ASSERT_TRUE(fs::remove(dir / "data" / "user.xml"));
    const std::optional<int> code = closeGame(*game);
    ASSERT_TRUE(code) << "the game did not end after the close";
    EXPECT_EQ(*code, 0) << readFile(dir / "err");
    EXPECT_TRUE(fs::exists(dir / "data" / "user.xml")) << "the profile is saved on the way out";
    const json placement = json::parse(readFile(dir / "data" / "window.json"));
    EXPECT_EQ(placement["width"], 540);
    EXPECT_EQ(placement["height"], 960);

    // No sound device: one line says so, and nothing else about sound reaches the terminal.
    const std::string err = readFile(dir / "err");
    int audioLines = 0;
    for (std::size_t at = err.find("Audio:"); at != std::string::npos; at = err.find("Audio:", at + 1))
        ++audioLines;
    EXPECT_EQ(audioLines, 1) << err;
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
}

TEST_F(DesktopWindowTest, AResizeKeepsTheFitAndTheNextRunOpensAtTheNewSize)
{
    const fs::path before = dir / "before.json";
    const fs::path after = dir / "after.json";
    const fs::path shot = dir / "after.png";
    auto game = start({"--stage", "1-1", "--ui-dump", "0.25:" + before.string(), "--ui-dump", "3:" + after.string(),
                       "--screenshot", "3:" + shot.string()});
    ASSERT_TRUE(waitForFile(before)) << readFile(dir / "err");
    // Wider than the design: the fit covers the width, so the whole board shows and the top and
    // bottom are cropped.
    screen->resize(screen->find("Ironhold"), 800, 900);
    ASSERT_TRUE(waitForFile(after)) << readFile(dir / "err");
    const json ui = json::parse(readFile(after));
    EXPECT_EQ(ui["frame"], json::parse(R"({"w":800,"h":900})"));
    EXPECT_EQ(pngSize(shot), std::make_pair(800, 900));
    ASSERT_EQ(ui["cells"].size(), 96u);
    // The board spans design x 20 .. 620 of 640; at 1.25 pixels a point that is 25 .. 775.
    const json& left = ui["cells"][0];
    const json& right = ui["cells"][7];
    EXPECT_NEAR(left["x"].get<int>(), 25, 1);
    EXPECT_NEAR(right["x"].get<int>() + right["w"].get<int>(), 775, 1);
    EXPECT_NEAR(left["w"].get<int>(), 94, 1);
    ASSERT_EQ(closeGame(*game), std::optional<int>(0)) << readFile(dir / "err");

    const fs::path again = dir / "again.json";
    auto second = start({"--ui-dump", "0.25:" + again.string()});
    ASSERT_TRUE(waitForFile(again)) << readFile(dir / "err");
    EXPECT_EQ(json::parse(readFile(again))["frame"], json::parse(R"({"w":800,"h":900})"));
    EXPECT_EQ(closeGame(*second), std::optional<int>(0)) << readFile(dir / "err");
}

TEST_F(DesktopWindowTest, SqueezedToOnePixelAndStretchedPastTenThousandTheBattlePlaysOn)
{
    struct Case {
        int width;
        int height;
        host::FrameSize frame;
    };
    // No window manager here holds the window to its smallest size or to the screen: the game gets
    // every size asked for. Up to an 8K screen's pixels it draws the window's own size; past that, or
    // past the largest texture (a side of 16384 here, none for a software renderer), a frame of the
    // window's shape that the window stretches.
    const std::vector<Case> cases = {
        {1, 1, {1, 1}},           {10000, 10000, {5760, 5760}}, {1, 10000, {1, 10000}},
        {10000, 1, {10000, 1}},   {20000, 10, {16384, 8}},      {540, 960, {540, 960}},
    };
    // Each dump comes 0.4 s of game time after the last, the resize in between.
    std::vector<std::string> args = {"--stage", "1-1"};
    const auto dumpAt = [&](std::size_t k) { return dir / ("dump-" + std::to_string(k) + ".json"); };
    for (std::size_t k = 0; k <= cases.size(); ++k) {
        args.push_back("--ui-dump");
        args.push_back(std::to_string(0.25 + 0.4 * static_cast<double>(k)) + ":" + dumpAt(k).string());
    }
    auto game = start(args);
    ASSERT_TRUE(waitForFile(dumpAt(0))) << readFile(dir / "err");
    const Window window = screen->find("Ironhold");
    ASSERT_NE(window, 0u);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case c = cases[k];
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        screen->resize(window, c.width, c.height);
        EXPECT_EQ(screen->size(window), std::make_pair(c.width, c.height)) << "the window's own size";
        ASSERT_TRUE(waitForFile(dumpAt(k + 1))) << "the game stopped: " << readFile(dir / "err");
        const json ui = json::parse(readFile(dumpAt(k + 1)));
        EXPECT_EQ(ui["scene"], "BoardView");
        const host::FrameSize frame{ui["frame"]["w"].get<int>(), ui["frame"]["h"].get<int>()};
        const host::FrameSize unlimited = host::frameFor(c.width, c.height, 0);
        EXPECT_TRUE(frame == c.frame || frame == unlimited) << frame.width << " x " << frame.height;
        EXPECT_EQ(ui["cells"].size(), 96u);
    }
    ASSERT_EQ(closeGame(*game), std::optional<int>(0)) << readFile(dir / "err");
    EXPECT_EQ(readFile(dir / "err").find("Window:"), std::string::npos) << readFile(dir / "err");
}

TEST_F(DesktopWindowTest, AScriptedClickOnAHudButtonReachesTheGame)
{
    // Where the settings button is in this window, from a dump of it.
    const fs::path look = dir / "look.json";
    auto first = start({"--stage", "1-1", "--ui-dump", "0.5:" + look.string()});
    ASSERT_TRUE(waitForFile(look)) << readFile(dir / "err");
    ASSERT_EQ(closeGame(*first), std::optional<int>(0)) << readFile(dir / "err");
    const json ui = json::parse(readFile(look));
    const json* button = nullptr;
    for (const json& entry : ui["widgets"])
        if (entry["name"] == "btSetting")
            button = &entry;
    ASSERT_TRUE(button) << ui.dump(1);
    const int x = (*button)["x"].get<int>() + (*button)["w"].get<int>() / 2;
    const int y = (*button)["y"].get<int>() + (*button)["h"].get<int>() / 2;

    // The click goes through the window's mouse events; the game opens its settings window.
    const fs::path script = dir / "click.txt";
    std::ofstream(script) << "1 tap " << x << " " << y << "\n";
    const fs::path trace = dir / "trace.jsonl";
    const fs::path after = dir / "after.json";
    auto game = start({"--stage", "1-1", "--script", script.string(), "--trace", trace.string(), "--ui-dump",
                       "2:" + after.string()});
    ASSERT_TRUE(waitForFile(after)) << readFile(dir / "err");
    ASSERT_EQ(closeGame(*game), std::optional<int>(0)) << readFile(dir / "err");
    bool opened = false;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line);
        opened = opened || (event["ev"] == "popup" && event["open"] == true);
    }
    EXPECT_TRUE(opened) << readFile(trace);
    EXPECT_FALSE(json::parse(readFile(after))["popups"].empty());
}

} // namespace
