#pragma once

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Text;

/// A touchable picture with a normal, a pressed and a disabled image (the last two fall back to the
/// normal one) and an optional title. It does not scale itself when pressed: press feedback belongs
/// to the screen that owns the button. Its size is the normal image's size unless it is a nine-slice.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const ImageSource& normal, const ImageSource& pressed = {},
                          const ImageSource& disabled = {});

    /// Each returns false (with a log line) when its image cannot be found.
    bool loadTextureNormal(const ImageSource& image);
    bool loadTexturePressed(const ImageSource& image);
    bool loadTextureDisabled(const ImageSource& image);
    bool loadTextures(const ImageSource& normal, const ImageSource& pressed, const ImageSource& disabled);

    void setCapInsets(const Rect& insets);
    bool isScale9Enabled() const { return _normal.isNineSlice(); }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    /// The title, or null while the button has none.
    Text* getTitleRenderer() const { return _title.get(); }

    /// The image the button shows now: disabled, pressed or normal.
    const ImageRenderer& currentImage() const;

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Button();
    bool init() override;

private:
    std::string_view ownerName() const;
    void refreshTitle();

    ImageRenderer _normal;
    ImageRenderer _pressed;
    ImageRenderer _disabled;
    std::string _titleText;
    std::string _titleFont;
    float _titleFontSize = 24.0f;
    Color3B _titleColor = Color3B::WHITE;
    RefPtr<Text> _title;
};

} // namespace engine::ui
