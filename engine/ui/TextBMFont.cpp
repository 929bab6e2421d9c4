/*
 * Shows text through an inner LabelBMFont, made only when a font file is named. A new font
 * replaces the label, new text changes it in place, and both then copy its size to the widget.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/content/LabelBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    auto* label = new TextBMFont();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    // Stored first, because setFntFile builds the label from it.
    label->_text = text;
    label->setFntFile(fntFile);
    label->autorelease();
    return label;
}

TextBMFont::TextBMFont() = default;
TextBMFont::~TextBMFont() = default;

void TextBMFont::rebuild()
{
    // With no file the label is null and the size below becomes zero.
    _label = _fntFile.empty() ? nullptr : LabelBMFont::create(_text, _fntFile);
    pinInnerNode(_label.get());
    setContentSize(_label ? _label->getContentSize() : Size());
}

void TextBMFont::setString(const std::string& text)
{
    _text = text;
    // The stored text waits for the next setFntFile.
    if (!_label)
        return;
    _label->setString(text);
    setContentSize(_label->getContentSize());
}

void TextBMFont::setFntFile(const std::string& fntFile)
{
    _fntFile = fntFile;
    rebuild();
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& transform)
{
    drawInnerNode(_label.get(), renderer, transform);
}

} // namespace engine::ui
