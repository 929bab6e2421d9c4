#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class LabelAtlas;
}

namespace engine::ui {

/// Text drawn from a character map: one image of equal glyphs in character order from `firstChar`.
/// Its size is one glyph high and a glyph wide per character.
class TextAtlas : public Widget {
public:
    static TextAtlas* create(const std::string& text, const std::string& atlasFile, const Size& glyphSize,
                             char firstChar);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setProperty(const std::string& text, const std::string& atlasFile, const Size& glyphSize, char firstChar);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    TextAtlas();
    ~TextAtlas() override;

private:
    std::string _text;
    std::string _atlasFile;
    Size _glyphSize;
    char _firstChar = '0';
    RefPtr<LabelAtlas> _label;
};

} // namespace engine::ui
