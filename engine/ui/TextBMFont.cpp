#include "engine/ui/TextBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    auto* label = new TextBMFont();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->_fntFile = fntFile;
    label->setString(text);
    label->autorelease();
    return label;
}

void TextBMFont::setString(const std::string& text)
{
    _text = text;
}

void TextBMFont::setFntFile(const std::string& fntFile)
{
    _fntFile = fntFile;
}

} // namespace engine::ui
