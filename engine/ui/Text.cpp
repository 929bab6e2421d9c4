#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize)
{
    auto* label = new Text();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->_fontFile = fontFile;
    label->_fontSize = fontSize;
    label->setString(text);
    label->autorelease();
    return label;
}

void Text::setString(const std::string& text)
{
    _text = text;
}

void Text::setFontName(const std::string& fontFile)
{
    _fontFile = fontFile;
}

void Text::setFontSize(float size)
{
    _fontSize = size;
}

} // namespace engine::ui
