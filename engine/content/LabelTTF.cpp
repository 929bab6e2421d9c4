/*
 * Renders a UTF-8 string with stb_truetype into one image, turns that into a single texture and
 * draws it as one glyph run. Parsed fonts are shared between labels through a cache keyed by the
 * requested file name. Creation loads the font first and sets the text last, because layout()
 * reads the font, size, dimensions and alignment without checking them. A change of text or
 * alignment rebuilds the whole image, while colour and opacity are applied at draw time and need
 * no rebuild.
 */
#include "engine/content/LabelTTF.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

struct LabelTTF::Font {
    std::vector<unsigned char> bytes;
    // stb_truetype keeps a pointer into `bytes` rather than a copy, so the vector must not be
    // resized or freed while `info` is in use.
    stbtt_fontinfo info{};
};

namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr float kMaxFontSize = 512;

std::vector<unsigned char> readFontBytes(std::string_view fontFile)
{
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fontFile);
    if (!bytes.empty())
        return bytes;
    // A name without a slash is used whole; otherwise only the part after the last slash is kept.
    auto slash = fontFile.rfind('/');
    // An absolute path, read whole (a plain file only, so an empty name is no folder).
    return FileUtils::getInstance()->getDataFromFile(
        std::string(kSystemFontDir) + std::string(fontFile.substr(slash == std::string_view::npos ? 0 : slash + 1)));
}

std::map<std::string, std::shared_ptr<const LabelTTF::Font>, std::less<>>& fontCache()
{
    // std::less<> lets find() take a string_view without building a std::string.
    static std::map<std::string, std::shared_ptr<const LabelTTF::Font>, std::less<>> fonts;
    return fonts;
}

// Clearing drops only the cache's own references; a label that holds a font keeps it alive through
// its shared_ptr.
const ProcessStatic fontCacheRestore("TrueType font cache", [] { fontCache().clear(); });

std::shared_ptr<const LabelTTF::Font> loadFont(std::string_view fontFile)
{
    auto& fonts = fontCache();
    if (auto it = fonts.find(fontFile); it != fonts.end())
        return it->second;
    auto font = std::make_shared<LabelTTF::Font>();
    font->bytes = readFontBytes(fontFile);
    if (font->bytes.empty()) {
        if (MissingAssets::record("font", fontFile))
            log("LabelTTF: font \"%.*s\" not found", int(fontFile.size()), fontFile.data());
        return nullptr;
    }
    // The offset is negative when the data is not a recognised font; index 0 picks the first font
    // of a collection.
    int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
        log("LabelTTF: \"%.*s\" is not a TrueType font", int(fontFile.size()), fontFile.data());
        return nullptr;
    }
    // Only a font that parsed is cached, so a failed name is read again on the next request.
    fonts.emplace(std::string(fontFile), font);
    return font;
}

} // namespace

LabelTTF* LabelTTF::create(std::string_view text, std::string_view fontFile, float fontSize, const Size& dimensions,
                           TextHAlignment alignment)
{
    auto* label = new LabelTTF();
    return finishCreate(label, label->initWithFont(text, fontFile, fontSize, dimensions, alignment));
}

bool LabelTTF::initWithFont(std::string_view text, std::string_view fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment alignment)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(fontSize > 0) || fontSize > kMaxFontSize) {
        log("LabelTTF: font size %g is not usable", double(fontSize));
        return false;
    }
    _font = loadFont(fontFile);
    if (!_font || !init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    _fontSize = fontSize;
    _dimensions = dimensions;
    _alignment = alignment;
    // Must come last: it runs layout(), which needs all the fields set above.
    setString(text);
    return true;
}

void LabelTTF::setString(std::string_view text)
{
    _text = text;
    layout();
}

void LabelTTF::setAlignment(TextHAlignment alignment)
{
    _alignment = alignment;
    layout();
}

void LabelTTF::layout()
{
    const stbtt_fontinfo& info = _font->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, _fontSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The descent is negative, so subtracting it adds to the height. With ascent 1900, descent
    // -500, gap 0 and size 24 the scale is 24 / 2400 = 0.01 and a line is 24 pixels high.
    const float lineHeight = float(ascent - descent + gap) * scale;

    // Starting with one line gives empty text the height of a line; a trailing newline adds
    // another empty one.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t code : decodeUtf8(_text)) {
        if (code == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(code);
    }
    // Adds up advances and kerning exactly as the pen does in the drawing loop below; if the two
    // differed, centred and right-aligned lines would be misplaced.
    auto lineWidth = [&](const std::vector<char32_t>& line) {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, int(line[i]), &advance, &bearing);
            w += float(advance) * scale;
            if (i + 1 < line.size())
                w += float(stbtt_GetCodepointKernAdvance(&info, int(line[i]), int(line[i + 1]))) * scale;
        }
        return w;
    };
    float textWidth = 0;
    for (const auto& line : lines)
        textWidth = std::max(textWidth, lineWidth(line));
    // Each axis is fixed or fitted on its own. Text is not wrapped to a fixed width; what sticks
    // out is cut off pixel by pixel below.
    const int width = int(std::ceil(_dimensions.width > 0 ? _dimensions.width : textWidth));
    const int height = int(std::ceil(_dimensions.height > 0 ? _dimensions.height : lineHeight * float(lines.size())));
    setContentSize({float(width), float(height)});
    // The old picture is dropped before the early return, so a label set to empty text shows
    // nothing.
    _glyphs.clear();
    _glyphs.setTexture(nullptr);
    if (width <= 0 || height <= 0)
        return;

    Image image(width, height);
    const float share = _alignment == TextHAlignment::Left ? 0.0f : _alignment == TextHAlignment::Center ? 0.5f : 1.0f;
    std::vector<unsigned char> coverage;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        // A 60 pixel line in a width of 100 starts at 0, 20 or 40 for left, centre and right. A
        // line wider than the image gets a negative start unless it is left-aligned.
        float pen = (float(width) - lineWidth(line)) * share;
        const float baseline = float(l) * lineHeight + float(ascent) * scale;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int code = int(line[i]);
            // The pen's fraction goes into the rasteriser and its whole part into `left`: a pen at
            // 10.25 draws with a shift of 0.25 from pixel 10.
            const float shiftX = pen - std::floor(pen);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&info, code, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box and draws nothing, but still moves the pen further down.
            if (gw > 0 && gh > 0) {
                coverage.assign(std::size_t(gw) * std::size_t(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(&info, coverage.data(), gw, gh, gw, scale, scale, shiftX, 0, code);
                const int left = int(std::floor(pen)) + x0, top = int(std::lround(baseline)) + y0;
                for (int y = 0; y < gh; ++y)
                    for (int x = 0; x < gw; ++x) {
                        int px = left + x, py = top + y;
                        if (px < 0 || py < 0 || px >= width || py >= height)
                            continue;
                        // Boxes of neighbouring glyphs can overlap, so the stronger coverage wins;
                        // plain overwriting would let one glyph's empty corner erase its
                        // neighbour.
                        auto a = std::max<std::uint8_t>(pixelA(image.at(px, py)), coverage[std::size_t(y * gw + x)]);
                        image.set(px, py, packPixel(a, a, a, a));
                    }
            }
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, code, &advance, &bearing);
            pen += float(advance) * scale;
            if (i + 1 < line.size())
                pen += float(stbtt_GetCodepointKernAdvance(&info, code, int(line[i + 1]))) * scale;
        }
    }
    _glyphs.setTexture(Texture2D::create(std::move(image), "text"));
    _glyphs.add({0, 0, width, height}, {0, 0});
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& transform)
{
    _glyphs.draw(renderer, transform, getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
