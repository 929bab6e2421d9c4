#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Texture2D.h"
#include "engine/render/Canvas.h"

#include <string_view>
#include <vector>

namespace engine {

class Renderer;

/// Pieces of one texture placed in a node's space: the glyphs of a label.
class GlyphRun {
public:
    struct Glyph {
        PixelRect texels;
        Vec2 bottomLeft;  ///< in node space, y up
    };

    void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    void clear() { _glyphs.clear(); }
    void add(const PixelRect& texels, Vec2 bottomLeft) { _glyphs.push_back({texels, bottomLeft}); }
    /// Moves the glyphs [first, last) by `dx` (line alignment).
    void shift(std::size_t first, std::size_t last, float dx);
    std::size_t size() const { return _glyphs.size(); }

    void draw(Renderer& renderer, const AffineTransform& transform, const Color3B& color, std::uint8_t opacity) const;

private:
    RefPtr<Texture2D> _texture;
    std::vector<Glyph> _glyphs;
};

/// Code points of UTF-8 text; a broken sequence becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

enum class TextHAlignment { Left, Center, Right };

} // namespace engine
