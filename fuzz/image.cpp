// Damaged or hostile picture bytes must never crash the decoder nor make it allocate beyond the size
// limits; whatever it accepts is a well-formed premultiplied image that survives a PNG round trip.
//
// The decoder is compiled into this target from the same Debian header the engine links against, so
// it is instrumented and the fuzzer can steer through its branches; this copy stands in for the
// shared library's at link time.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The limits the engine promises (kept in Image.cpp); an accepted picture beyond them is a fault.
constexpr int kMaxSide = 8192;
constexpr long long kMaxPixels = 4096LL * 4096LL;
// Round trips of big pictures would only slow the search down.
constexpr long long kRoundTripPixels = 256 * 256;

bool wellFormed(const engine::Image& image)
{
    if (image.width() <= 0 || image.height() <= 0 || image.width() > kMaxSide || image.height() > kMaxSide ||
        (long long)image.width() * image.height() > kMaxPixels)
        return false;
    // One pass over the buffer, not a call a pixel: a small file may declare millions of pixels, and
    // the check must stay well inside the time limit an input has.
    const engine::Pixel* end = image.data() + std::size_t(image.width()) * std::size_t(image.height());
    return std::none_of(image.data(), end, [](engine::Pixel p) {
        const std::uint8_t a = engine::pixelA(p);
        return engine::pixelR(p) > a || engine::pixelG(p) > a || engine::pixelB(p) > a;
    });
}

bool survivesRoundTrip(const engine::Image& image)
{
    std::vector<std::uint8_t> png = image.encodePNG();
    engine::Image back;
    if (png.empty() || !back.initWithImageData(png.data(), png.size()))
        return false;
    if (back.width() != image.width() || back.height() != image.height())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (engine::pixelA(back.at(x, y)) != engine::pixelA(image.at(x, y)))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::Image image(3, 3);
    if (!image.initWithImageData(data, size)) {
        if (!image.empty())
            std::abort();
        return 0;
    }
    if (!wellFormed(image))
        std::abort();
    if ((long long)image.width() * image.height() <= kRoundTripPixels && !survivesRoundTrip(image))
        std::abort();
    return 0;
}
