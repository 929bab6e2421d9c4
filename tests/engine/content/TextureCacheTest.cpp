/*
 * Checks how image files become shared textures, both at once and through queued requests. A
 * direct load reads just the header and leaves the pixels until they are needed, so damage behind
 * the header shows up later than a bad file does. Queued requests are answered by
 * deliverAsyncLoads(), called directly or by a Director tick. Tests that expect answers first call
 * setWaitForDecodes(true), so that the outcome does not depend on decoding speed.
 */
#include "TestPackage.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/content/TextureCache.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

namespace {

using engine::MissingAssets;
using engine::TextureCache;

class TextureCacheTest : public TestPackage {};

TEST_F(TextureCacheTest, LoadsOnceAndKeepsPremultipliedPixels)
{
    engine::Image image(2, 1);
    // White at alpha 128 is stored as 255 * 128 / 255 = 128 per channel, and the loaded texel must
    // still hold that value.
    image.set(0, 0, engine::premultiply(255, 255, 255, 128));
    writeImage("res/a.png", image);
    TextureCache* cache = TextureCache::getInstance();
    engine::Texture2D* first = cache->addImage("res/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("res/a.png"), first);
    EXPECT_EQ(first->getPixelsWide(), 2);
    EXPECT_EQ(engine::pixelR(first->getImage().at(0, 0)), 128);
    EXPECT_EQ(engine::pixelA(first->getImage().at(0, 0)), 128);
}

TEST_F(TextureCacheTest, PixelsAreDecodedOnFirstUseOnly)
{
    writeImage("res/big.png", coordinateImage(40, 30));
    engine::Texture2D* texture = TextureCache::getInstance()->addImage("res/big.png");
    ASSERT_NE(texture, nullptr);
    // The size comes from the file's header: nothing is decoded until the pixels are asked for.
    EXPECT_EQ(texture->getPixelsWide(), 40);
    EXPECT_EQ(texture->getPixelsHigh(), 30);
    // Has to come before isOpaque(), which needs the pixels and so triggers the decoding that the
    // next check sees.
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_TRUE(texture->isDecoded());
    EXPECT_EQ(texture->getImage().at(7, 5), engine::packPixel(7, 5, 99, 255));
}

TEST_F(TextureCacheTest, APictureDamagedPastItsHeaderDrawsNothing)
{
    std::vector<std::uint8_t> png = coordinateImage(8, 8).encodePNG();
    // Guards the resize below, which would pad a shorter file with zeros instead of cutting it.
    ASSERT_GT(png.size(), 40u);
    png.resize(40);  // the header and a piece of the pixel data
    writeFile("res/cut.png", std::string(png.begin(), png.end()));
    engine::LogCapture log;
    engine::Texture2D* texture = TextureCache::getInstance()->addImage("res/cut.png");
    // The PNG signature and header chunk fill the first 33 bytes, so the size is still readable
    // and a texture is created. The failure surfaces when getImage() asks for the pixels: the
    // image is empty, and the file is then listed as missing.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_TRUE(texture->getImage().empty());
    EXPECT_FALSE(texture->isOpaque());
    EXPECT_TRUE(log.contains("res/cut.png\" could not be decoded"));
    EXPECT_EQ(MissingAssets::entries(), (std::vector<MissingAssets::Entry>{{"image", "res/cut.png"}}));
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesAreNullAndRecordedOnce)
{
    writeFile("res/broken.png", "this is not a png");
    TextureCache* cache = TextureCache::getInstance();
    engine::LogCapture log;
    // The second round must return null again without adding entries. A file that exists but is no
    // PNG is listed like an absent one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cache->addImage("res/none.png"), nullptr);
        EXPECT_EQ(cache->addImage("res/broken.png"), nullptr);
    }
    std::vector<MissingAssets::Entry> expected = {{"image", "res/none.png"}, {"image", "res/broken.png"}};
    EXPECT_EQ(MissingAssets::entries(), expected);
    EXPECT_TRUE(log.contains("res/broken.png\" is not a PNG"));
}

TEST_F(TextureCacheTest, AsyncCallbacksRunInALaterFrameInRequestOrder)
{
    for (const char* name : {"a.png", "b.png", "c.png"})
        writeImage(name, coordinateImage(8, 8));
    TextureCache* cache = TextureCache::getInstance();
    cache->setWaitForDecodes(true);
    std::vector<std::string> order;
    // The tag is captured by value because the callback outlives this call. A null texture is
    // marked in the text, so order and outcome are checked together.
    auto note = [&](std::string tag) {
        return [&order, tag](engine::Texture2D* t) { order.push_back(tag + (t ? "" : " (null)")); };
    };
    cache->addImageAsync("c.png", note("c"));
    cache->addImageAsync("missing.png", note("missing"));
    cache->addImageAsync("a.png", note("a"));
    // A repeat of the first file. Its callback must still wait its turn behind a.png rather than
    // run together with the first one.
    cache->addImageAsync("c.png", note("c again"));
    EXPECT_TRUE(order.empty());
    cache->deliverAsyncLoads();
    EXPECT_EQ(order, (std::vector<std::string>{"c", "missing (null)", "a", "c again"}));
    EXPECT_NE(cache->getTextureForKey("c.png"), nullptr);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);

    // A request made from inside a call-back waits for the next frame, and a cached file is not
    // decoded again.
    order.clear();
    engine::Texture2D* cached = cache->getTextureForKey("a.png");
    cache->addImageAsync("a.png", [&](engine::Texture2D* t) {
        EXPECT_EQ(t, cached);
        cache->addImageAsync("b.png", note("b"));
    });
    // The first delivery runs the a.png callback, which adds nothing to the list but queues b.png.
    // The second delivery answers that request.
    cache->deliverAsyncLoads();
    EXPECT_TRUE(order.empty());
    cache->deliverAsyncLoads();
    EXPECT_EQ(order, (std::vector<std::string>{"b"}));
}

TEST_F(TextureCacheTest, SameFileAskedTwiceWhileDecodingIsOneTexture)
{
    writeImage("a.png", coordinateImage(4, 4));
    TextureCache* cache = TextureCache::getInstance();
    cache->setWaitForDecodes(true);
    std::vector<engine::Texture2D*> got;
    // The requests are queued before any delivery, so none of them can find a finished texture in
    // the cache. They must still end up sharing one.
    for (int i = 0; i < 3; ++i)
        cache->addImageAsync("a.png", [&](engine::Texture2D* t) { got.push_back(t); });
    cache->deliverAsyncLoads();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0], nullptr);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(got[2], got[0]);
}

TEST_F(TextureCacheTest, DirectorFramesDeliverAsyncLoads)
{
    writeImage("a.png", coordinateImage(4, 4));
    TextureCache::getInstance()->setWaitForDecodes(true);
    int calls = 0;
    TextureCache::getInstance()->addImageAsync("a.png", [&](engine::Texture2D* t) {
        EXPECT_NE(t, nullptr);
        ++calls;
    });
    engine::Director::getInstance()->tick(0.1f);
    EXPECT_EQ(calls, 1);
    // A second frame must not repeat a callback that has already run.
    engine::Director::getInstance()->tick(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, ResetWithLoadsInFlightIsSafe)
{
    writeImage("a.png", coordinateImage(64, 64));
    int calls = 0;
    // Waiting for decodes is not switched on here, so the reset may meet unfinished work. The
    // pending callbacks must be dropped, not run.
    for (int i = 0; i < 4; ++i)
        TextureCache::getInstance()->addImageAsync("a.png", [&](engine::Texture2D*) { ++calls; });
    engine::resetProcess();
    EXPECT_EQ(calls, 0);
}

} // namespace
