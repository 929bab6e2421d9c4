/*
 * Draws a list of texture pieces in node space and, separately, decodes UTF-8 into code points for
 * text layout.
 */
#include "engine/content/GlyphRun.h"

#include "engine/render/Renderer.h"

namespace engine {

void GlyphRun::shift(std::size_t first, std::size_t last, float dx)
{
    for (std::size_t i = first; i < last && i < _glyphs.size(); ++i)
        _glyphs[i].bottomLeft.x += dx;
}

void GlyphRun::draw(Renderer& renderer, const AffineTransform& transform, const Color3B& color,
                    std::uint8_t opacity) const
{
    if (!_texture)
        return;
    for (const Glyph& g : _glyphs) {
        // Texel rows run down, node y runs up: the glyph's top texel row sits at bottomLeft.y + height.
        AffineTransform toNode{1, 0, 0, -1, g.bottomLeft.x - float(g.texels.x),
                               g.bottomLeft.y + float(g.texels.height) + float(g.texels.y)};
        // With texels.y 8, height 10 and bottomLeft.y 0 the offset is 18, so texel row 8 lands at
        // y 10 and row 18 at y 0.
        renderer.drawTexture(*_texture, g.texels, transform.after(toNode), color, opacity);
    }
}

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
        // sequence. For C3 A9 one byte follows, and 0x03 shifted by 6 joined with 0x29 gives 0xE9.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
        bool ok = extra >= 0 && i + std::size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            ok = (next >> 6) == 2;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next one; a cut-off E2 82
            // yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

} // namespace engine
