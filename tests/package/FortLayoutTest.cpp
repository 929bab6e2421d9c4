// The fort layout the art generator writes beside the fort pictures: every type has the positions
// the game needs, and each turning barrel's pivot lands on its own picture and on its base.

#include "FortTypes.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Value.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Taken from the game's own count, so a new fort type fails here until the layout has an entry for
// it.
constexpr int kFortTypes = FortTypes::kCount;
constexpr int kLevels = 3;

// Loads the layout and the tower sheet together, so that positions can be checked against the
// sizes of the pictures they refer to.
class FortLayoutFile : public testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        engine::FileUtils::getInstance()->setPackageRoot(std::string(IRONHOLD_PACKAGE_DIR) + "/");
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/towers1.plist"));
        entries = engine::valueAt(engine::FileUtils::getInstance()->getValueMapFromFile("res/fort_pos.plist"), "fort")
                      .asValueVector();
        // The game finds a type by its place in the array, so every type needs its place.
        ASSERT_EQ(entries.size(), std::size_t(kFortTypes)) << "res/fort_pos.plist";
    }
    void TearDown() override { engine::resetProcess(); }

    // A missing frame gives an empty size. Callers check that the area is above zero, so a wrong
    // name is reported as such and not as a bad pivot.
    static engine::Size frameSize(const std::string& name)
    {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
        return frame ? frame->getOriginalSize() : engine::Size();
    }

    // The types whose barrel is drawn apart from its base. The pivot test below repeats the same
    // three numbers, so keep both in step.
    static bool turnsOnBase(int type) { return type == 1 || type == 3 || type == 7; }

    // Types count from 1 and the array from 0: type 7 is entries[6]. The size check in SetUp keeps
    // types 1 to kFortTypes in range.
    const engine::ValueMap& entryOf(int type) const
    {
        return entries[static_cast<std::size_t>(type - 1)].asValueMap();
    }

    engine::ValueVector entries;
};

void expectNumbers(const engine::ValueMap& entry, std::initializer_list<const char*> keys, int type)
{
    for (const char* key : keys) {
        // Looks at the stored type instead of a converted number, so a value held as text fails
        // too.
        const engine::Value& value = engine::valueAt(entry, key);
        EXPECT_TRUE(value.getType() == engine::Value::Type::Integer || value.getType() == engine::Value::Type::Real)
            << "type " << type << " key " << key;
    }
}

TEST_F(FortLayoutFile, EveryTypeHasTheEntryItsFortReads)
{
    for (int type = 1; type <= kFortTypes; ++type) {
        const engine::ValueMap& entry = entryOf(type);
        // The game goes by position, so an id that differs from it means the entries are out of
        // order.
        EXPECT_EQ(engine::valueAt(entry, "id").asInt(), type);
        expectNumbers(entry, {"gunX", "gunY"}, type);
        if (turnsOnBase(type))
            expectNumbers(entry, {"baseX", "baseY", "gunAnchorX", "gunAnchorY"}, type);
    }
}

TEST_F(FortLayoutFile, BarrelPivotsLieInsideTheirPicturesAndOverTheirBase)
{
    for (int type : {1, 3, 7}) {
        const engine::ValueMap& entry = entryOf(type);
        auto number = [&entry](const char* key) { return engine::valueAt(entry, key).asFloat(); };
        // Anchors are fractions of the barrel's picture, not points: 0.5 on a picture 80 wide puts
        // the pivot at 40. An anchor of 0 or 1 lies on the edge and fails.
        const float anchorX = number("gunAnchorX"), anchorY = number("gunAnchorY");
        for (int level = 1; level <= kLevels; ++level) {
            const std::string name = "fort_" + std::to_string(type) + "_" + std::to_string(level) + ".png";
            const engine::Size barrel = frameSize(name);
            ASSERT_GT(barrel.width * barrel.height, 0) << name;
            const float pivotX = anchorX * barrel.width, pivotY = anchorY * barrel.height;
            EXPECT_GT(pivotX, 0) << name;
            EXPECT_LT(pivotX, barrel.width) << name;
            EXPECT_GT(pivotY, 0) << name;
            EXPECT_LT(pivotY, barrel.height) << name;

            const std::string baseName = "fort_base_" + std::to_string(type) + "_" + std::to_string(level) + ".png";
            const engine::Size base = frameSize(baseName);
            ASSERT_GT(base.width * base.height, 0) << baseName;
            // Gun and base positions share one space, so their difference is the pivot's place on
            // the base, measured from the base's own corner. With gunX 40 and baseX 10 it is 30,
            // and the base must be wider than 30. The layout has one position per type, so the
            // smallest base of the three levels sets the limit.
            const float onBaseX = number("gunX") - number("baseX"), onBaseY = number("gunY") - number("baseY");
            EXPECT_GT(onBaseX, 0) << baseName;
            EXPECT_LT(onBaseX, base.width) << baseName;
            EXPECT_GT(onBaseY, 0) << baseName;
            EXPECT_LT(onBaseY, base.height) << baseName;
        }
    }
}

} // namespace
