// Damaged layout files must never crash the reader: it either refuses them or builds a tree whose
// timeline plays and whose widgets take a touch, and everything it built goes away with the tree.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void exercise(engine::ui::SceneFile scene)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* stage = engine::Scene::create();
    stage->addChild(scene.root);
    director->replaceScene(stage);
    director->tick(0);
    scene.timeline->gotoFrameAndPlay(0, true);
    stage->runAction(scene.timeline);
    for (int frame = 0; frame < 3; ++frame)
        director->tick(0.25f);
    director->handleTouchBegan(1, {320, 568});
    director->handleTouchMoved(1, {100, 300});
    director->handleTouchEnded(1, {100, 300});
    scene.timeline->play("idle", false);
    director->tick(0.1f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = (engine::setLogSink([](std::string_view) {}), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t before = engine::Ref::liveCount();
    {
        if (engine::ui::SceneFile scene = engine::ui::LayoutReader::sceneFromText(text, "fuzz"))
            exercise(scene);
        engine::RefPtr<engine::ui::Widget> widget = engine::ui::LayoutReader::widgetFromText(text, "fuzz");
        widget = nullptr;
        engine::Director::resetInstance();
        engine::AutoreleasePool::getInstance().clear();
    }
    if (engine::Ref::liveCount() != before)
        std::abort();
    return 0;
}
