#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class LabelTTF;
}

namespace engine::ui {

/// A line of text drawn with a TrueType font; its size follows the text.
class Text : public Widget {
public:
    /// The font the engine uses when a layout or a button names none.
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

    /// An empty font file means the engine's own font.
    static Text* create(const std::string& text = {}, const std::string& fontFile = {}, float fontSize = 24.0f);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Text();
    ~Text() override;

private:
    void rebuild();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 24.0f;
    RefPtr<LabelTTF> _label;
};

} // namespace engine::ui
