#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

/// A line of text drawn with a TrueType font; its size follows the text.
class Text : public Widget {
public:
    /// An empty font file means the engine's own font.
    static Text* create(const std::string& text = {}, const std::string& fontFile = {}, float fontSize = 24.0f);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

protected:
    Text() = default;

private:
    std::string _text;
    std::string _fontFile;
    float _fontSize = 24.0f;
};

} // namespace engine::ui
