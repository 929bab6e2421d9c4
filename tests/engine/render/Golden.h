#pragma once

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/// Compares a rendered picture with tests/engine/render/golden/<name>.png: a pixel differs when any
/// channel is more than `channelTolerance` away, and at most `maxDiffering` pixels may differ (rounding at
/// edges). Run with IRONHOLD_UPDATE_GOLDEN=1 to write the pictures anew on purpose; a failing picture is
/// written next to the build for a look.
inline void expectMatchesGolden(const engine::Image& actual, const std::string& name, int channelTolerance = 2,
                                int maxDiffering = 0)
{
    const std::string goldenPath = std::string(IRONHOLD_TEST_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("IRONHOLD_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
        ASSERT_TRUE(actual.saveToPNG(goldenPath));
        GTEST_SKIP() << "wrote " << goldenPath;
    }
    std::ifstream in(goldenPath, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::Image golden;
    ASSERT_TRUE(golden.initWithImageData(bytes.data(), bytes.size())) << "no golden picture " << goldenPath;
    ASSERT_EQ(golden.width(), actual.width());
    ASSERT_EQ(golden.height(), actual.height());
    int differing = 0;
    for (int y = 0; y < golden.height(); ++y)
        for (int x = 0; x < golden.width(); ++x) {
            engine::Pixel g = golden.at(x, y), a = actual.at(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((g >> shift) & 0xFF) - int((a >> shift) & 0xFF)) > channelTolerance) {
                    ++differing;
                    break;
                }
        }
    if (differing > maxDiffering) {
        const std::string failed = std::string(IRONHOLD_BINARY_DIR) + "/golden-failures/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(failed).parent_path());
        (void)actual.saveToPNG(failed);
        ADD_FAILURE() << differing << " pixels differ from " << goldenPath << " (allowed " << maxDiffering
                      << "); the rendered picture is " << failed;
    }
}
