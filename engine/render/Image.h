#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One pixel: premultiplied RGBA8, red in the lowest byte, so a row is R,G,B,A bytes in memory.
using Pixel = std::uint32_t;

constexpr Pixel packPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return Pixel(r) | Pixel(g) << 8 | Pixel(b) << 16 | Pixel(a) << 24;
}
constexpr std::uint8_t pixelR(Pixel p) { return std::uint8_t(p); }
constexpr std::uint8_t pixelG(Pixel p) { return std::uint8_t(p >> 8); }
constexpr std::uint8_t pixelB(Pixel p) { return std::uint8_t(p >> 16); }
constexpr std::uint8_t pixelA(Pixel p) { return std::uint8_t(p >> 24); }

/// A block of premultiplied pixels, row 0 at the top. Textures and the framebuffer both are one.
class Image {
public:
    Image() = default;
    Image(int width, int height, Pixel fill = 0);

    /// Decodes PNG or JPEG bytes; false (and an empty image) when the bytes are not a picture.
    [[nodiscard]] bool initWithImageData(const std::uint8_t* data, std::size_t size);
    /// The size a PNG or JPEG header gives, without decoding; false when initWithImageData would refuse
    /// the bytes before decoding them.
    [[nodiscard]] static bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

    /// PNG bytes with straight alpha, as image files keep it; empty on failure.
    [[nodiscard]] std::vector<std::uint8_t> encodePNG() const;
    [[nodiscard]] bool saveToPNG(const std::string& fullPath) const;

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _pixels.empty(); }
    Pixel* data() { return _pixels.data(); }
    const Pixel* data() const { return _pixels.data(); }
    Pixel* row(int y) { return _pixels.data() + std::size_t(y) * std::size_t(_width); }
    const Pixel* row(int y) const { return _pixels.data() + std::size_t(y) * std::size_t(_width); }
    Pixel at(int x, int y) const { return row(y)[x]; }
    void set(int x, int y, Pixel p) { row(y)[x] = p; }
    void fill(Pixel p);

private:
    int _width = 0;
    int _height = 0;
    std::vector<Pixel> _pixels;
};

/// True when every pixel has full alpha; worth computing once per texture.
bool isOpaque(const Image& image);

/// Straight-alpha colour to premultiplied pixel.
Pixel premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

} // namespace engine
