#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/content/Texture2D.h"
#include "engine/render/Canvas.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// A bitmap font in the text ".fnt" layout (info, common, page, chars, char and kerning lines).
class BitmapFont : public Ref {
public:
    struct Glyph {
        PixelRect texels;
        int xOffset = 0;
        int yOffset = 0;  ///< from the line's top, down
        int xAdvance = 0;
        int page = 0;
    };

    /// The font loaded once per file name; null when the file or a page image is missing (recorded as a
    /// missing "font" or "image") or the file is not a font.
    static BitmapFont* getOrLoad(std::string_view fntFile);
    /// Reads the text of a ".fnt" file; pages are looked up next to `fntFile`. Null on bad input.
    static BitmapFont* createWithText(std::string_view text, std::string_view fntFile);

    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    const Glyph* findGlyph(char32_t code) const;
    int kerning(char32_t first, char32_t second) const;
    Texture2D* getPage(int page) const;
    std::size_t getPageCount() const { return _pages.size(); }

private:
    BitmapFont() = default;

    int _lineHeight = 0;
    int _base = 0;
    std::map<char32_t, Glyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, int> _kernings;
    Vector<Texture2D*> _pages;
};

} // namespace engine
