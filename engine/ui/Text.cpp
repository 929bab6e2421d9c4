/*
 * Shows text through an inner LabelTTF. A new font or size replaces the label, while new text is
 * set on the existing one; either way the widget then takes over the label's size.
 */
#include "engine/ui/Text.h"

#include "engine/content/LabelTTF.h"

namespace engine::ui {

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize)
{
    auto* label = new Text();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    // The fields are set directly so that the label is built once, not once per setter.
    label->_text = text;
    label->_fontFile = fontFile;
    label->_fontSize = fontSize;
    label->rebuild();
    label->autorelease();
    return label;
}

Text::Text() = default;
Text::~Text() = default;

void Text::rebuild()
{
    const std::string& font = _fontFile.empty() ? std::string(kDefaultFont) : _fontFile;
    _label = LabelTTF::create(_text, font, _fontSize);
    pinInnerNode(_label.get());
    // If no label could be made, the size becomes zero.
    setContentSize(_label ? _label->getContentSize() : Size());
}

void Text::setString(const std::string& text)
{
    _text = text;
    // Without a label the text is only stored, and the next rebuild picks it up.
    if (!_label)
        return;
    _label->setString(text);
    setContentSize(_label->getContentSize());
}

void Text::setFontName(const std::string& fontFile)
{
    _fontFile = fontFile;
    rebuild();
}

void Text::setFontSize(float size)
{
    _fontSize = size;
    rebuild();
}

void Text::draw(Renderer& renderer, const AffineTransform& transform)
{
    drawInnerNode(_label.get(), renderer, transform);
}

} // namespace engine::ui
