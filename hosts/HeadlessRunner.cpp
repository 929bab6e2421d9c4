#include "HeadlessRunner.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <memory>
#include <ostream>
#include <typeinfo>

namespace host {

namespace fs = std::filesystem;

namespace {

// The whole text must be the number.
template <class Number>
bool parseNumber(const std::string& text, Number& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "ironhold").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/ironhold").string();
    return "ironhold-data";
}

std::string defaultPackageDir(const std::string& programPath)
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(programPath, ec);
    return (exe.parent_path().parent_path() / "package").lexically_normal().string();
}

std::string className(const engine::Scene& scene)
{
    const char* mangled = typeid(scene).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

} // namespace

std::string usage()
{
    return "usage: ironhold [--headless] [--frames N] [--dt S] [--data-dir DIR] [--package DIR] [--screenshot PATH]";
}

bool parseArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        bool takesValue =
            arg == "--frames" || arg == "--dt" || arg == "--data-dir" || arg == "--package" || arg == "--screenshot";
        if (!takesValue) {
            error = "unknown argument: " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--frames" && (!parseNumber(value, options.frames) || options.frames < 0)) {
            error = "--frames wants a whole number of frames, 0 or more: " + value;
            return false;
        }
        if (arg == "--dt" && (!parseNumber(value, options.dt) || !std::isfinite(options.dt) || options.dt <= 0)) {
            error = "--dt wants a positive number of seconds: " + value;
            return false;
        }
        if (arg == "--data-dir")
            options.dataDir = value;
        if (arg == "--package")
            options.packageDir = value;
        if (arg == "--screenshot")
            options.screenshot = value;
    }
    return true;
}

int runHeadless(const RunOptions& options, const std::string& programPath, std::ostream& out, std::ostream& err)
{
    std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        err << "ironhold: cannot use data directory " << dataDir << (ec ? ": " + ec.message() : "") << "\n";
        return 1;
    }
    std::string packageDir = options.packageDir.empty() ? defaultPackageDir(programPath) : options.packageDir;
    if (!fs::is_directory(packageDir))
        err << "ironhold: package folder " << packageDir << " not found; assets will be missing\n";

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir);
    files->setPackageRoot(packageDir);

    std::unique_ptr<engine::Application> app = createGameApplication();
    if (!app || !app->applicationDidFinishLaunching()) {
        err << "ironhold: the game did not start\n";
        app.reset();
        engine::Director::resetInstance();
        return 1;
    }

    engine::Director* director = engine::Director::getInstance();
    // On a fixed clock background image loads finish in the frame after they were asked for.
    engine::TextureCache::getInstance()->setWaitForDecodes(true);
    auto dt = static_cast<float>(options.dt);
    for (int frame = 0; frame < options.frames; ++frame)
        director->tick(dt);
    bool screenshotFailed = !options.screenshot.empty() && !engine::saveScreenshot(options.screenshot);
    if (screenshotFailed)
        err << "ironhold: could not write the screenshot " << options.screenshot << "\n";

    engine::Scene* scene = director->getRunningScene();
    out << "ironhold: headless run of " << options.frames << " frames, " << options.frames * options.dt
        << " s simulated, " << director->getTotalFrames() << " frames ticked; running scene "
        << (scene ? className(*scene) + " (tag " + std::to_string(scene->getTag()) + ")" : std::string("none"))
        << "; live refs " << engine::Ref::liveCount() << "\n";
    out << engine::MissingAssets::report() << "\n";

    app.reset();
    engine::Director::resetInstance();
    engine::AutoreleasePool::getInstance().clear();
    return screenshotFailed ? 1 : 0;
}

} // namespace host
