#include "engine/ui/TextAtlas.h"

namespace engine::ui {

TextAtlas* TextAtlas::create(const std::string& text, const std::string& atlasFile, const Size& glyphSize,
                             char firstChar)
{
    auto* label = new TextAtlas();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->setProperty(text, atlasFile, glyphSize, firstChar);
    label->autorelease();
    return label;
}

void TextAtlas::setString(const std::string& text)
{
    _text = text;
    setContentSize(Size(_glyphSize.width * static_cast<float>(_text.size()), _glyphSize.height));
}

void TextAtlas::setProperty(const std::string& text, const std::string& atlasFile, const Size& glyphSize,
                            char firstChar)
{
    _atlasFile = atlasFile;
    _glyphSize = glyphSize;
    _firstChar = firstChar;
    setString(text);
}

} // namespace engine::ui
