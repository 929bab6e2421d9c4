/*
 * Shows one of three pictures according to the enabled and highlighted state, with a title drawn
 * over it. The load methods fill the pictures, and the normal one may also set the widget's size,
 * which in turn moves the title. Title settings are stored as they come and passed on to the title
 * object once there is one, so they can be made before or after the text.
 */
#include "engine/ui/Button.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Button* Button::create()
{
    return create(ImageSource{});
}

Button* Button::create(const ImageSource& normal, const ImageSource& pressed, const ImageSource& disabled)
{
    auto* button = new Button();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->loadTextures(normal, pressed, disabled);
    button->autorelease();
    return button;
}

Button::Button() = default;

bool Button::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

std::string_view Button::ownerName() const
{
    return getName().empty() ? std::string_view("Button") : std::string_view(getName());
}

bool Button::loadTextureNormal(const ImageSource& image)
{
    bool found = _normal.load(image, ownerName());
    // A plain button takes its picture's size at each load, whatever size it had, and shrinks to
    // zero if the picture is not found. A nine-slice takes it only while it has no size yet, so
    // set the insets first to keep a given size.
    if (!_normal.isNineSlice() || getContentSize() == Size())
        setContentSize(_normal.size());
    return found;
}

bool Button::loadTexturePressed(const ImageSource& image)
{
    return _pressed.load(image, ownerName());
}

bool Button::loadTextureDisabled(const ImageSource& image)
{
    return _disabled.load(image, ownerName());
}

bool Button::loadTextures(const ImageSource& normal, const ImageSource& pressed, const ImageSource& disabled)
{
    bool found = loadTextureNormal(normal);
    // The load stands left of && so that it runs even after an earlier picture was missing.
    found = loadTexturePressed(pressed) && found;
    return loadTextureDisabled(disabled) && found;
}

void Button::setCapInsets(const Rect& insets)
{
    for (ImageRenderer* image : {&_normal, &_pressed, &_disabled})
        image->setCapInsets(insets);
}

const ImageRenderer& Button::currentImage() const
{
    // Without a disabled picture a disabled button goes on to the highlight test, not straight to
    // the normal picture.
    if (!isEnabled() && !_disabled.empty())
        return _disabled;
    if (isHighlighted() && !_pressed.empty())
        return _pressed;
    return _normal;
}

void Button::setTitleText(const std::string& text)
{
    _titleText = text;
    refreshTitle();
}

void Button::setTitleFontName(const std::string& fontFile)
{
    _titleFont = fontFile;
    if (_title)
        _title->setFontName(fontFile);
}

void Button::setTitleFontSize(float size)
{
    _titleFontSize = size;
    if (_title)
        _title->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color)
{
    _titleColor = color;
    if (_title)
        _title->setColor(color);
}

void Button::refreshTitle()
{
    if (!_title) {
        // No title is made for an empty text; an existing one is kept and merely emptied.
        if (_titleText.empty())
            return;
        _title = Text::create(_titleText, _titleFont, _titleFontSize);
        _title->setColor(_titleColor);
    }
    _title->setString(_titleText);
    const Size size = getContentSize();
    _title->setPosition(Vec2(size.width / 2, size.height / 2));
}

void Button::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    // The title has to be centred again with each new size: 200 x 80 puts it at (100, 40).
    if (_title)
        _title->setPosition(Vec2(size.width / 2, size.height / 2));
}

void Button::draw(Renderer& renderer, const AffineTransform& transform)
{
    currentImage().draw(renderer, transform, Rect(Vec2(), getContentSize()), drawColor(), getDisplayedOpacity());
    if (_title) {
        // The title is not a child: it keeps its own colour and takes the button's opacity by hand.
        _title->setOpacity(getDisplayedOpacity());
        _title->visit(renderer, transform);
    }
}

} // namespace engine::ui
