/*
 * Draws text through an inner LabelAtlas but works out the widget's size itself, from glyph size
 * and text length, so the size is right even without a label. Creation and later changes share
 * setProperty, which ends in setString.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/content/LabelAtlas.h"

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

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() = default;

void TextAtlas::setString(const std::string& text)
{
    _text = text;
    if (_label)
        _label->setString(text);
    // Four characters with glyphs of 20 by 30 give 80 by 30.
    setContentSize(Size(_glyphSize.width * static_cast<float>(_text.size()), _glyphSize.height));
}

void TextAtlas::setProperty(const std::string& text, const std::string& atlasFile, const Size& glyphSize,
                            char firstChar)
{
    _atlasFile = atlasFile;
    _glyphSize = glyphSize;
    _firstChar = firstChar;
    // The cast keeps character codes above 127 from turning negative where char is signed.
    _label = LabelAtlas::create(text, atlasFile, static_cast<int>(glyphSize.width),
                                static_cast<int>(glyphSize.height), static_cast<unsigned char>(firstChar));
    pinInnerNode(_label.get());
    // Comes last because it reads the glyph size and the label set above.
    setString(text);
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& transform)
{
    drawInnerNode(_label.get(), renderer, transform);
}

} // namespace engine::ui
