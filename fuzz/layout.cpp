// Damaged layout files must never crash the reader: it either refuses them or builds a tree whose
// timeline plays and whose widgets take a touch, and everything it built goes away with the tree.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A small package of nested files, so that inputs naming them reach the nesting and cycle checks.
std::filesystem::path& packageRoot()
{
    // Built on the first call, which writePackage makes before it registers the exit handler; exit
    // work runs in reverse order, so the handler still finds a live path.
    static std::filesystem::path root;
    return root;
}

void writePackage()
{
    // mkdtemp overwrites the trailing X characters in place, so afterwards the string holds the
    // name of the directory it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-layout-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const std::filesystem::path root(pattern);
    packageRoot() = root;
    std::atexit([] { std::filesystem::remove_all(packageRoot()); });
    std::filesystem::create_directories(root / "UI");
    // The first file nests the second and merges its timeline, which takes opacity from 0 at frame
    // 0 to 255 at frame 30. The third includes itself, and the last names a kind that does not
    // exist.
    const std::pair<const char*, const char*> files[] = {
        {"UI/a.csb", R"({"root": {"children": [{"kind": "File", "file": "UI/b.csb", "mergeTimeline": true}]}})"},
        {"UI/b.csb", R"({"root": {"kind": "ImageView", "keys": {"opacity": [[0, 0], [30, 255]]}}})"},
        {"UI/self.csb", R"({"root": {"kind": "File", "file": "UI/self.csb"}})"},
        {"UI/bad.csb", R"({"root": {"kind": "Gizmo"}})"},
    };
    for (const auto& [name, text] : files)
        std::ofstream(root / name) << text;
}

void exercise(engine::ui::SceneFile scene)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* stage = engine::Scene::create();
    stage->addChild(scene.root);
    director->replaceScene(stage);
    director->tick(0);
    scene.timeline->gotoFrameAndPlay(0, true);
    stage->runAction(scene.timeline);
    // Three steps of 0.25 advance the clock by 0.75 in total.
    for (int frame = 0; frame < 3; ++frame)
        director->tick(0.25f);
    // All three calls carry touch id 1, so they form one gesture that starts at (320, 568) and is
    // released at (100, 300).
    director->handleTouchBegan(1, {320, 568});
    director->handleTouchMoved(1, {100, 300});
    director->handleTouchEnded(1, {100, 300});
    // Ranges are named by the input, so "idle" may well be absent here.
    scene.timeline->play("idle", false);
    director->tick(0.1f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::setLogSink([](std::string_view) {});
    writePackage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::FileUtils::getInstance()->setPackageRoot(packageRoot().string() + "/");
    // Counted before anything is built from the input, as the baseline for the check at the end.
    std::size_t before = engine::Ref::liveCount();
    {
        // Refusal is a valid outcome, so a false scene is just skipped; the same text then goes
        // through the widget entry point as well.
        if (engine::ui::SceneFile scene = engine::ui::LayoutReader::sceneFromText(text, "fuzz"))
            exercise(scene);
        engine::RefPtr<engine::ui::Widget> widget = engine::ui::LayoutReader::widgetFromText(text, "fuzz");
        // Drops this reference before the reset, so that the widget is not held from here when the
        // objects are counted.
        widget = nullptr;
        engine::resetProcess();
    }
    if (engine::Ref::liveCount() != before)
        std::abort();
    return 0;
}
