// Damaged sprite-sheet plists must never crash the frame cache nor the drawing of its frames: every
// frame it keeps lies inside its texture, and drawing one (plain, flipped, scaled, turned) stays in
// the framebuffer and the texture whatever the numbers said (outside, negative, NaN, huge).
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Sprite.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/platform/MissingAssets.h"
#include "engine/platform/Plist.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kTextureWidth = 32;
constexpr int kTextureHeight = 24;
constexpr int kTarget = 48;
// Sheets may name thousands of frames; drawing a few of them finds what drawing all of them would.
constexpr int kFramesDrawn = 6;

/// A texture with some clear texels, so both the copying and the blending paths run.
engine::Texture2D* sheetTexture()
{
    static engine::RefPtr<engine::Texture2D> texture = [] {
        engine::Image image(kTextureWidth, kTextureHeight);
        for (int y = 0; y < kTextureHeight; ++y)
            for (int x = 0; x < kTextureWidth; ++x)
                image.set(x, y, engine::premultiply(std::uint8_t(8 * x), std::uint8_t(10 * y), 90,
                                                    std::uint8_t((x + y) % 5 == 0 ? 0 : 255)));
        return engine::RefPtr<engine::Texture2D>(engine::Texture2D::create(std::move(image), "sheet.png"));
    }();
    return texture.get();
}

bool insideTexture(const engine::SpriteFrame& frame)
{
    engine::Rect r = frame.getTexelRect();
    return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= float(kTextureWidth) &&
           r.getMaxY() <= float(kTextureHeight);
}

void drawFrame(engine::SpriteFrame* frame, int variant)
{
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createWithSpriteFrame(frame));
    if (!sprite)
        std::abort();
    sprite->setPosition(kTarget / 2.0f, kTarget / 2.0f);
    sprite->setFlippedX(variant & 1);
    sprite->setFlippedY(variant & 2);
    if (variant & 4)
        sprite->setScale(1.5f, 0.75f);
    if (variant & 8)
        sprite->setRotation(35);
    engine::Image target(kTarget, kTarget);
    engine::Renderer renderer(target);
    renderer.render(sprite.get(), {1, 0, 0, -1, 0, float(kTarget)});
}

/// The names to look up: every frame and alias the sheet lists, and one it does not.
std::vector<std::string> namesIn(const engine::ValueMap& sheet)
{
    std::vector<std::string> names{"missing.png"};
    for (const auto& [name, value] : engine::valueAt(sheet, "frames").asValueMap()) {
        names.push_back(name);
        for (const engine::Value& alias : engine::valueAt(value.asValueMap(), "aliases").asValueVector())
            names.push_back(alias.asString());
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::setLogSink([](std::string_view) {});
    sheetTexture();
    // The fork-mode parent never runs an input, so nothing else would drain the texture's autorelease.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t before = engine::Ref::liveCount();
    {
        engine::Value parsed = engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
        const engine::ValueMap& sheet = parsed.asValueMap();
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        (void)cache->addSpriteFramesWithDictionary(sheet, sheetTexture(), "fuzz.plist");
        int drawn = 0;
        for (const std::string& name : namesIn(sheet)) {
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame)
                continue;
            if (frame->getTexture() != sheetTexture() || !insideTexture(*frame))
                std::abort();
            if (drawn < kFramesDrawn)
                drawFrame(frame, int(size) + drawn++);
        }
        engine::resetProcess();
    }
    if (engine::Ref::liveCount() != before)
        std::abort();
    return 0;
}
