#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

/// Text drawn from a character map: one image of equal glyphs in character order from `firstChar`.
class TextAtlas : public Widget {
public:
    static TextAtlas* create(const std::string& text, const std::string& atlasFile, const Size& glyphSize,
                             char firstChar);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setProperty(const std::string& text, const std::string& atlasFile, const Size& glyphSize, char firstChar);

protected:
    TextAtlas() = default;

private:
    std::string _text;
    std::string _atlasFile;
    Size _glyphSize;
    char _firstChar = '0';
};

} // namespace engine::ui
