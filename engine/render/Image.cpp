#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <fstream>

static_assert(std::endian::native == std::endian::little, "pixels are packed for little-endian hosts");

namespace engine {

namespace {

// Far beyond any sheet the game ships; a damaged header must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;
constexpr long long kMaxPixels = 4096LL * 4096LL;

std::uint8_t mulDiv255(unsigned a, unsigned b)
{
    unsigned t = a * b + 128;
    return std::uint8_t((t + (t >> 8)) >> 8);
}

// Three JPEG faults of the decoder: it builds each Huffman table in a 257-entry array without checking
// that the code counts add up to at most 256, it decodes a scan with a Huffman table that was never
// defined, reading past its arrays, and it scales by a quantisation table that was never defined,
// whose values are whatever its fresh memory held (pixels that differ from run to run, products that
// overflow). Walks the segments the way the decoder reads them (a byte past the end reads as 0) and
// refuses such files.
bool jpegTablesAreSafe(const std::uint8_t* data, std::size_t size)
{
    auto byteAt = [&](std::size_t i) -> std::size_t { return i < size ? data[i] : 0; };
    bool defined[2][4] = {};  // [DC, AC][table]
    bool quantised[4] = {};
    std::size_t frameQuant[256] = {};  // the frame's quantisation table of each component id, +1
    bool progressive = false;
    std::size_t i = 2;
    while (i + 1 < size) {
        const std::size_t marker = data[i + 1];
        if (data[i] != 0xFF || marker == 0xFF) {
            ++i;  // scan data, or fill before a marker
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const std::size_t end = i + 2 + (byteAt(i + 2) << 8 | byteAt(i + 3));
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            progressive = marker == 0xC2;
            for (std::size_t c = 0, at = i + 10; c < byteAt(i + 9); ++c, at += 3)
                frameQuant[byteAt(at)] = byteAt(at + 2) + 1;
        }
        // 8-bit tables take 1 + 64 bytes, 16-bit ones 1 + 128; slots above 3 the decoder refuses.
        for (std::size_t table = i + 4; marker == 0xDB && table < end; table += byteAt(table) >> 4 ? 129 : 65)
            if (const std::size_t slot = byteAt(table) & 15; slot < 4)
                quantised[slot] = true;
        for (std::size_t table = i + 4; marker == 0xC4 && table < end;) {
            std::size_t codes = 0;
            for (std::size_t k = 1; k <= 16; ++k)
                codes += byteAt(table + k);
            if (codes > 256)
                return false;
            if (const std::size_t kind = byteAt(table) >> 4, slot = byteAt(table) & 15; kind < 2 && slot < 4)
                defined[kind][slot] = true;
            table += 17 + codes;
        }
        if (marker == 0xDA) {
            // Progressive scans use one kind of table: DC for the first pass over DC, AC for AC bands.
            const std::size_t components = byteAt(i + 4), bands = i + 5 + 2 * components;
            const bool dc = !progressive || (byteAt(bands) == 0 && byteAt(bands + 2) >> 4 == 0);
            const bool ac = !progressive || byteAt(bands) > 0;
            for (std::size_t c = 0; c < components; ++c) {
                const std::size_t dcSlot = byteAt(i + 6 + 2 * c) >> 4, acSlot = byteAt(i + 6 + 2 * c) & 15;
                if ((dc && dcSlot < 4 && !defined[0][dcSlot]) || (ac && acSlot < 4 && !defined[1][acSlot]))
                    return false;
                const std::size_t quant = frameQuant[byteAt(i + 5 + 2 * c)];
                if (quant >= 1 && quant <= 4 && !quantised[quant - 1])
                    return false;
            }
        }
        i = end;
    }
    return true;
}

// Two PNG faults of the decoder: it grows its buffer for the compressed pixels to the length each
// data chunk declares before reading the chunk (a hundred bytes claiming a gigabyte chunk asked for
// a gigabyte), and an empty first data chunk has it copy nothing into a buffer it never made.
// Refuses files whose chunks run past their end, or whose first data chunk is empty.
bool pngChunksAreSafe(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t end[] = {'I', 'E', 'N', 'D'};
    static constexpr std::uint8_t pixels[] = {'I', 'D', 'A', 'T'};
    bool firstPixels = true;
    for (std::size_t at = 8; at + 8 <= size;) {
        const std::size_t length = std::size_t(data[at]) << 24 | std::size_t(data[at + 1]) << 16 |
                                   std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length > size - at - 8)
            return false;
        if (std::equal(std::begin(end), std::end(end), data + at + 4))
            return true;
        if (std::equal(std::begin(pixels), std::end(pixels), data + at + 4)) {
            if (firstPixels && length == 0)
                return false;
            firstPixels = false;
        }
        at += 8 + length + 4;  // length, type, data, CRC
    }
    return true;
}

// The decoder knows many more formats, and some of its readers overrun their buffers on damaged
// files (16-bit netpbm, for one); the game ships only PNG and JPEG, so nothing else reaches it.
enum class Format { Other, Png, Jpeg };

Format formatOf(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    auto startsWith = [&](const auto& signature) {
        return size >= sizeof signature && std::equal(std::begin(signature), std::end(signature), data);
    };
    return startsWith(png) ? Format::Png : startsWith(jpeg) ? Format::Jpeg : Format::Other;
}

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

Pixel premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    // Most texels of a sheet are fully clear or fully opaque.
    if (a == 255)
        return packPixel(r, g, b, a);
    if (a == 0)
        return 0;
    return packPixel(mulDiv255(r, a), mulDiv255(g, a), mulDiv255(b, a), a);
}

bool isOpaque(const Image& image)
{
    Pixel all = 0xFF000000u;
    for (int i = 0, n = image.width() * image.height(); i < n; ++i)
        all &= image.data()[i];
    return !image.empty() && (all >> 24) == 255;
}

Image::Image(int width, int height, Pixel fill)
    : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
      _pixels(std::size_t(_width) * std::size_t(_height), fill)
{
}

void Image::fill(Pixel p)
{
    std::fill(_pixels.begin(), _pixels.end(), p);
}

bool Image::readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    const Format format = data && size <= std::size_t(INT_MAX) ? formatOf(data, size) : Format::Other;
    if (format == Format::Other)
        return false;
    if (format == Format::Jpeg && !jpegTablesAreSafe(data, size)) {
        log("Image: a JPEG Huffman or quantisation table is damaged or missing");
        return false;
    }
    if (format == Format::Png && !pngChunksAreSafe(data, size)) {
        log("Image: a PNG chunk is damaged: it runs past the end of the file, or the first data chunk is empty");
        return false;
    }
    int channels = 0;
    if (!stbi_info_from_memory(data, int(size), &width, &height, &channels))
        return false;
    if (width > kMaxSide || height > kMaxSide || (long long)width * height > kMaxPixels) {
        log("Image: %d x %d pixels is more than a picture may have", width, height);
        return false;
    }
    return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size)
{
    *this = Image();
    int w = 0, h = 0, channels = 0;
    if (!readImageSize(data, size, w, h))
        return false;
    stbi_uc* decoded = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!decoded)
        return false;
    *this = Image(w, h);
    const stbi_uc* p = decoded;
    for (Pixel& out : _pixels) {
        out = premultiply(p[0], p[1], p[2], p[3]);
        p += 4;
    }
    stbi_image_free(decoded);
    return true;
}

std::vector<std::uint8_t> Image::encodePNG() const
{
    std::vector<std::uint8_t> out;
    if (empty())
        return out;
    std::vector<std::uint8_t> straight(_pixels.size() * 4);
    std::uint8_t* q = straight.data();
    for (Pixel p : _pixels) {
        unsigned a = pixelA(p);
        auto unmul = [a](unsigned c) { return std::uint8_t(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a)); };
        q[0] = unmul(pixelR(p));
        q[1] = unmul(pixelG(p));
        q[2] = unmul(pixelB(p));
        q[3] = std::uint8_t(a);
        q += 4;
    }
    if (!stbi_write_png_to_func(appendBytes, &out, _width, _height, 4, straight.data(), _width * 4))
        out.clear();
    return out;
}

bool Image::saveToPNG(const std::string& fullPath) const
{
    std::vector<std::uint8_t> png = encodePNG();
    if (png.empty()) {
        log("Image: nothing to write to %s", fullPath.c_str());
        return false;
    }
    std::ofstream file(fullPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!file) {
        log("Image: could not write %s", fullPath.c_str());
        return false;
    }
    return true;
}

} // namespace engine
