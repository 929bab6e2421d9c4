#pragma once

#include "engine/content/GlyphRun.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Plain text drawn from a TrueType font, white, so the node's colour gives the text colour.
///
/// The font file is looked up in the package first, then among the system's DejaVu fonts by its file
/// name (e.g. "fonts/DejaVuSans.ttf" finds DejaVuSans.ttf).
class LabelTTF : public Node {
public:
    /// `dimensions` of zero fit the text; otherwise the text is aligned inside them. Null when the font
    /// is missing (recorded as a missing "font") or unreadable.
    static LabelTTF* create(std::string_view text, std::string_view fontFile, float fontSize,
        const Size& dimensions = {}, TextHAlignment alignment = TextHAlignment::Left);

    void setString(std::string_view text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    float getFontSize() const { return _fontSize; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    struct Font;

protected:
    LabelTTF() = default;
    bool initWithFont(std::string_view text, std::string_view fontFile, float fontSize, const Size& dimensions,
                      TextHAlignment alignment);

private:
    void layout();

    std::shared_ptr<const Font> _font;
    std::string _text;
    float _fontSize = 0;
    Size _dimensions;
    TextHAlignment _alignment = TextHAlignment::Left;
    GlyphRun _glyphs;
};

} // namespace engine
