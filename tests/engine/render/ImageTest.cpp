#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using engine::Image;

TEST(Image, PngRoundTripKeepsPremultipliedPixels)
{
    Image image(3, 2);
    image.set(0, 0, engine::premultiply(255, 0, 0, 255));
    image.set(1, 0, engine::premultiply(10, 200, 30, 128));
    image.set(2, 0, engine::premultiply(255, 255, 255, 1));
    image.set(0, 1, engine::premultiply(0, 0, 0, 0));
    image.set(1, 1, engine::premultiply(90, 60, 30, 254));
    image.set(2, 1, engine::premultiply(1, 2, 3, 64));
    std::vector<std::uint8_t> png = image.encodePNG();
    ASSERT_FALSE(png.empty());
    Image back;
    ASSERT_TRUE(back.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            engine::Pixel a = image.at(x, y), b = back.at(x, y);
            EXPECT_EQ(engine::pixelA(a), engine::pixelA(b));
            EXPECT_NEAR(engine::pixelR(a), engine::pixelR(b), 1) << x << "," << y;
            EXPECT_NEAR(engine::pixelG(a), engine::pixelG(b), 1) << x << "," << y;
            EXPECT_NEAR(engine::pixelB(a), engine::pixelB(b), 1) << x << "," << y;
        }
}

TEST(Image, JpegDecodesOpaque)
{
    std::vector<std::uint8_t> rgb(8 * 8 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200;
        rgb[i + 1] = 40;
        rgb[i + 2] = 90;
    }
    std::vector<std::uint8_t> jpeg;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, 8, 8, 3, rgb.data(), 95));
    Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));
    ASSERT_EQ(image.width(), 8);
    engine::Pixel p = image.at(3, 3);
    EXPECT_EQ(engine::pixelA(p), 255);
    EXPECT_NEAR(engine::pixelR(p), 200, 6);
    EXPECT_NEAR(engine::pixelG(p), 40, 6);
    EXPECT_NEAR(engine::pixelB(p), 90, 6);
}

TEST(Image, BytesThatAreNoPictureLeaveAnEmptyImage)
{
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},  // truncated header
        // Other formats the decoder knows are no picture for the game: a netpbm of no pixels decodes
        // to nothing, a 16-bit one overran the decoder's buffer.
        {'P', '6', '\n', '0', ' ', '0', '\n', '2', '5', '5', '\n'},
        {'P', '6', '\n', '2', ' ', '2', '\n', '2', '5', '2', '5', '\n', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
         0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0},  // a good BMP
    };
    for (const auto& bytes : inputs) {
        Image image(2, 2);
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
        EXPECT_TRUE(image.empty());
    }
}

TEST(Image, JpegsWithDamagedOrMissingTablesAreRefused)
{
    std::vector<std::uint8_t> rgb(8 * 8 * 3, 120);
    std::vector<std::uint8_t> jpeg;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, 8, 8, 3, rgb.data(), 90));
    Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));

    // An extra table in a slot the picture never uses: 2 + 255 codes of 15 and 16 bits are valid
    // lengths, but the decoder keeps at most 256 codes and wrote the rest past its table.
    std::vector<std::uint8_t> oversized = {0xFF, 0xC4, 0x01, 0x14, 0x03};
    oversized.resize(oversized.size() + 14, 0);
    oversized.push_back(2);
    oversized.push_back(255);
    oversized.resize(oversized.size() + 257, 7);
    std::vector<std::uint8_t> tooManyCodes = jpeg;
    tooManyCodes.insert(tooManyCodes.begin() + 2, oversized.begin(), oversized.end());
    // The scan names tables 2 and 3, which no segment defines; the decoder read past its arrays.
    std::vector<std::uint8_t> undefinedTable = jpeg;
    const std::uint8_t scanMarker[] = {0xFF, 0xDA};
    auto scan = std::search(undefinedTable.begin(), undefinedTable.end(), std::begin(scanMarker), std::end(scanMarker));
    ASSERT_NE(scan, undefinedTable.end());
    for (int c = 0; c < scan[4]; ++c)
        scan[6 + 2 * c] = 0x23;
    // The frame scales every component by quantisation table 3, which no segment defines: the decoder
    // used whatever its fresh memory held.
    std::vector<std::uint8_t> undefinedQuantisation = jpeg;
    const std::uint8_t frameMarker[] = {0xFF, 0xC0};
    auto frame = std::search(undefinedQuantisation.begin(), undefinedQuantisation.end(), std::begin(frameMarker),
                             std::end(frameMarker));
    ASSERT_NE(frame, undefinedQuantisation.end());
    for (int c = 0; c < frame[9]; ++c)
        frame[12 + 3 * c] = 3;

    for (const std::vector<std::uint8_t>* damaged : {&tooManyCodes, &undefinedTable, &undefinedQuantisation}) {
        engine::LogCapture log;
        EXPECT_FALSE(image.initWithImageData(damaged->data(), damaged->size()));
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(log.contains("JPEG Huffman or quantisation table is damaged or missing"));
    }
}

TEST(Image, PngsWithChunksPastTheEndOrAnEmptyFirstDataChunkAreRefused)
{
    Image image(4, 2);
    std::vector<std::uint8_t> png = image.encodePNG();
    ASSERT_TRUE(Image().initWithImageData(png.data(), png.size()));
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    const auto chunk = std::search(png.begin(), png.end(), std::begin(idat), std::end(idat)) - 4;
    ASSERT_GT(chunk, png.begin());
    auto withLength = [&](std::uint32_t length) {
        std::vector<std::uint8_t> damaged = png;
        const auto at = damaged.begin() + (chunk - png.begin());
        for (int i = 0; i < 4; ++i)
            at[i] = std::uint8_t(length >> (24 - 8 * i));
        return damaged;
    };
    // A data chunk claiming a gigabyte or just more than the file: the decoder once grew its buffer
    // to that before reading. An empty one: it once copied into a buffer it never made.
    std::vector<std::uint8_t> empty = withLength(0);
    const std::uint8_t emptyChunk[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    std::vector<std::uint8_t> emptyFirst = png;
    emptyFirst.insert(emptyFirst.begin() + (chunk - png.begin()), std::begin(emptyChunk), std::end(emptyChunk));
    for (const std::vector<std::uint8_t>& damaged : {withLength(0x40000000), withLength(0x1049), empty, emptyFirst}) {
        engine::LogCapture log;
        EXPECT_FALSE(image.initWithImageData(damaged.data(), damaged.size()));
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(log.contains("PNG chunk is damaged"));
    }
}

TEST(Image, HugeDeclaredSizesAreRefusedBeforeDecoding)
{
    // A PNG header claiming 10000 x 10000 pixels (400 MB), with nothing behind it.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                       0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    engine::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(log.contains("10000 x 10000"));
}

TEST(Image, StraightAlphaIsPremultipliedOnDecode)
{
    EXPECT_EQ(engine::premultiply(255, 128, 0, 128), engine::packPixel(128, 64, 0, 128));
    EXPECT_EQ(engine::premultiply(255, 255, 255, 0), 0u);
}

} // namespace
