/*
 * Checks how sheet descriptions become named frames, and how lookups and failures are reported.
 * Most tests write a plist next to a 32x32 image in the temporary package, load it through the
 * cache and look the frames up by name. Two kinds of lookup matter throughout:
 * getSpriteFrameByName() records a miss in MissingAssets, while findSpriteFrame() just probes.
 * Problems inside a sheet are checked through the log, so a LogCapture has to exist before the
 * load.
 */
#include "TestPackage.h"

#include "engine/base/Log.h"
#include "engine/content/SpriteFrameCache.h"

#include <string>
#include <vector>

namespace {

using engine::MissingAssets;
using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;

// Both arguments are pasted in as they are, so they must be well-formed runs of keys and values.
// Keeping frames and metadata apart lets the same frames be tried with different formats and
// texture names.
std::string plistOf(const std::string& frames, const std::string& metadata)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// Two good frames and two that must be dropped from a 32x32 texture: outside.png would end at 60 +
// 8 = 68, and garbled.png has a letter where its width should be.
const char* kFormat2Frames =
    "<key>up.png</key><dict><key>frame</key><string>{{2,3},{10,6}}</string><key>offset</key><string>{0,0}</string>"
    "<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{10,6}}</string>"
    "<key>sourceSize</key><string>{10,6}</string></dict>"
    "<key>turned.png</key><dict><key>frame</key><string>{{20,1},{8,5}}</string><key>offset</key><string>{1,-2}</string>"
    "<key>rotated</key><true/><key>sourceColorRect</key><string>{{2,3},{8,5}}</string>"
    "<key>sourceSize</key><string>{10,13}</string></dict>"
    "<key>outside.png</key><dict><key>frame</key><string>{{60,60},{8,8}}</string></dict>"
    "<key>garbled.png</key><dict><key>frame</key><string>{{1,2},{x,4}}</string></dict>";

class SpriteFrameCacheTest : public TestPackage {
protected:
    void SetUp() override
    {
        TestPackage::SetUp();
        // Gives the tests a real texture of 32x32 texels, the size against which the frame
        // rectangles are judged.
        writeImage("sheets/pack.png", coordinateImage(32, 32));
    }
};

TEST_F(SpriteFrameCacheTest, Format2FramesKeepRectOffsetRotationAndSize)
{
    // The texture name is relative to the sheet's own folder, so pack.png is found as
    // sheets/pack.png.
    writeFile("sheets/pack.plist", plistOf(kFormat2Frames, "<key>format</key><integer>2</integer>"
                                                           "<key>textureFileName</key><string>pack.png</string>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    engine::LogCapture log;
    // Two damaged frames do not fail the sheet: the load still succeeds with the good ones.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/pack.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/pack.plist"));

    engine::SpriteFrame* up = cache->getSpriteFrameByName("up.png");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getRect(), Rect(2, 3, 10, 6));
    EXPECT_FALSE(up->isRotated());
    EXPECT_EQ(up->getOriginalSize(), Size(10, 6));

    engine::SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(20, 1, 8, 5));
    // getRect() keeps the upright 8x5, while the texel rectangle swaps the sides because the frame
    // is stored turned.
    EXPECT_EQ(turned->getTexelRect(), Rect(20, 1, 5, 8));
    EXPECT_EQ(turned->getOffset(), Vec2(1, -2));
    EXPECT_EQ(turned->getOriginalSize(), Size(10, 13));
    // Half of the trimmed space plus the offset: (10 - 8) / 2 + 1 = 2 across and (13 - 5) / 2 - 2
    // = 2 up.
    EXPECT_EQ(turned->getTrimOrigin(), Vec2(2, 2));
    EXPECT_EQ(up->getTexture(), turned->getTexture());

    // Probed with findSpriteFrame(), which leaves no missing-asset entry. The log must name each
    // dropped frame.
    EXPECT_EQ(cache->findSpriteFrame("outside.png"), nullptr);
    EXPECT_EQ(cache->findSpriteFrame("garbled.png"), nullptr);
    EXPECT_TRUE(log.contains("\"outside.png\""));
    EXPECT_TRUE(log.contains("\"garbled.png\""));
}

TEST_F(SpriteFrameCacheTest, Format3FramesAndAliases)
{
    // Format 3 uses its own key names for the offset, sizes, rectangle and rotation, and takes the
    // texture from realTextureFileName.
    writeFile("sheets/pack.plist",
              plistOf("<key>a.png</key><dict><key>aliases</key><array><string>b.png</string></array>"
                      "<key>spriteOffset</key><string>{-1,1}</string><key>spriteSize</key><string>{4,6}</string>"
                      "<key>spriteSourceSize</key><string>{8,8}</string>"
                      "<key>textureRect</key><string>{{5,7},{4,6}}</string><key>textureRotated</key><true/></dict>",
                      "<key>format</key><integer>3</integer><key>realTextureFileName</key><string>pack.png</string>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/pack.plist"));
    engine::SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(5, 7, 4, 6));
    EXPECT_TRUE(a->isRotated());
    EXPECT_EQ(a->getOffset(), Vec2(-1, 1));
    EXPECT_EQ(a->getOriginalSize(), Size(8, 8));
    // An alias leads to the same frame object, not to an equal copy.
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), a);
}

TEST_F(SpriteFrameCacheTest, CallerGivenTextureIsUsedInsteadOfTheMetadataName)
{
    // The metadata names a file that does not exist, so the load can succeed only with the texture
    // passed in. The empty list of missing assets also shows that the absent name left no trace.
    writeFile("sheets/pack.plist", plistOf(kFormat2Frames, "<key>format</key><integer>2</integer>"
                                                           "<key>textureFileName</key><string>absent.png</string>"));
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("sheets/pack.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/pack.plist", texture));
    EXPECT_EQ(cache->getSpriteFrameByName("up.png")->getTexture(), texture);
    EXPECT_TRUE(MissingAssets::entries().empty());
}

TEST_F(SpriteFrameCacheTest, MissesAreRecordedOnceAndProbingRecordsNothing)
{
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("sheets/none.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("sheets/none.plist"));
    // With no texture name in the metadata, the cache falls back to the sheet's own path with the
    // extension .png, hence the sheets/orphan.png entry below.
    writeFile("sheets/orphan.plist", plistOf(kFormat2Frames, "<key>format</key><integer>2</integer>"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("sheets/orphan.plist"));
    // This probe must not show up among the expected entries.
    EXPECT_EQ(cache->findSpriteFrame("enemy_1_u_9.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("nothing.png"), nullptr);
    // Entries stand in the order of the first miss. The sheet and the frame were each asked for
    // twice but appear once.
    std::vector<MissingAssets::Entry> expected = {
        {"sheet", "sheets/none.plist"}, {"image", "sheets/orphan.png"}, {"frame", "nothing.png"}};
    EXPECT_EQ(MissingAssets::entries(), expected);
}

TEST_F(SpriteFrameCacheTest, NumberedFramesRunToTheFirstGapAndFollowEveryChange)
{
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("sheets/pack.png");
    ASSERT_NE(texture, nullptr);
    // The frames share one rectangle, so the checks below tell them apart by pointer.
    auto add = [&](const char* name) { cache->addSpriteFrame(engine::SpriteFrame::create(texture, Rect(0, 0, 4, 4)), name); };
    // Copies the frames into a vector, so that a result can be compared as a whole and each call
    // asks the cache afresh.
    auto names = [&](const char* prefix) {
        std::vector<engine::SpriteFrame*> frames;
        for (engine::SpriteFrame* frame : cache->getNumberedFrames(prefix))
            frames.push_back(frame);
        return frames;
    };
    // Number 3 is left out on purpose: the run has to stop after spark_2 although spark_4 exists.
    for (const char* name : {"spark_1.png", "spark_2.png", "spark_4.png"})
        add(name);
    EXPECT_EQ(names("spark_"), (std::vector{cache->findSpriteFrame("spark_1.png"), cache->findSpriteFrame("spark_2.png")}));
    add("spark_3.png");
    EXPECT_EQ(names("spark_").size(), 4u) << "a frame added later closes the gap";
    EXPECT_EQ(names("spark_").back(), cache->findSpriteFrame("spark_4.png"));
    // Opens a new gap at 2, which must cut a run that was already asked for and found to be 4
    // long.
    cache->removeSpriteFrameByName("spark_2.png");
    EXPECT_EQ(names("spark_").size(), 1u);
    cache->removeSpriteFrames();
    EXPECT_TRUE(names("spark_").empty());
    EXPECT_TRUE(names("none_").empty());
    // The gaps at 3 and later at 2 leave no entry, because they merely end a run. An entry appears
    // when number 1 itself is absent, as after removing all frames.
    std::vector<MissingAssets::Entry> expected = {{"frame", "spark_1.png"}, {"frame", "none_1.png"}};
    EXPECT_EQ(MissingAssets::entries(), expected) << "only a missing first frame is a missing asset";
}

TEST_F(SpriteFrameCacheTest, Format0FramesNeedFiniteNumbers)
{
    // Format 0 stores each number under its own key. The frames share the rectangle (1,2,6,4), and
    // the extra text adds the one value under test.
    auto frame = [](const char* name, const char* extra) {
        return std::string("<key>") + name + "</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2" +
               "</integer><key>width</key><integer>6</integer><key>height</key><integer>4</integer>" + extra +
               "</dict>";
    };
    // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it cannot be kept as
    // a finite float. One frame has it in the original size, the other, negated, in the offset.
    const std::string frames = frame("plain.png", "<key>offsetX</key><real>1.5</real>") +
                               frame("wide.png", "<key>originalWidth</key><real>1e39</real>") +
                               frame("far.png", "<key>offsetY</key><real>-1e39</real>");
    writeFile("sheets/old.plist", plistOf(frames, "<key>format</key><integer>0</integer>"));
    engine::LogCapture log;
    // The metadata names no texture, so its path is passed in. The sheet loads even though two of
    // its three frames are refused.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/old.plist", "sheets/pack.png"));
    engine::SpriteFrame* plain = SpriteFrameCache::getInstance()->findSpriteFrame("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(1, 2, 6, 4));
    EXPECT_EQ(plain->getOffset(), Vec2(1.5f, 0));
    // Without original size keys the frame's own 6x4 is used, just as the absent offsetY counted
    // as 0.
    EXPECT_EQ(plain->getOriginalSize(), Size(6, 4));
    for (const char* name : {"wide.png", "far.png"}) {
        EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame(name), nullptr) << name;
        EXPECT_TRUE(log.contains(std::string("frame \"") + name + "\" of \"sheets/old.plist\" is damaged")) << name;
    }
}

TEST_F(SpriteFrameCacheTest, DamagedSheetsLoadNothingAndSayWhy)
{
    struct Case {
        const char* content;
        const char* logged;
    };
    // Three depths of damage with the same outcome: no XML, a root that is not a dictionary, and a
    // frames entry that is not one.
    const Case cases[] = {
        {"not xml at all", "has no frames"},
        {"<plist><array/></plist>", "has no frames"},
        {"<plist><dict><key>frames</key><string>x</string></dict></plist>", "has no frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile("sheets/bad.plist", c.content);
        // A new capture in each round, so that a message from an earlier case cannot satisfy this
        // one. The path is reused without a restart, so a failed load must not keep the file from
        // being read again.
        engine::LogCapture log;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/bad.plist"));
        EXPECT_TRUE(log.contains(c.logged));
    }
    // The frames and the texture are usable here, which leaves the format number as the reason for
    // the refusal.
    writeFile("sheets/bad.plist", plistOf(kFormat2Frames, "<key>format</key><integer>9</integer>"));
    engine::LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/bad.plist", "sheets/pack.png"));
    EXPECT_TRUE(log.contains("unknown format 9"));
}

} // namespace
