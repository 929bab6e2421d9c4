#pragma once

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

#include <optional>

namespace engine::ui {

/// A container widget with an optional background (a colour, an image or both; the image may be a
/// nine-slice stretched to the layout's size). It can clip its children to its rectangle.
class Layout : public Widget {
public:
    static Layout* create();

    /// An empty source removes the image. Returns false (with a log line) when it cannot be found.
    bool setBackGroundImage(const ImageSource& image);
    const ImageSource& getBackGroundImage() const { return _background.source(); }
    void setBackGroundImageCapInsets(const Rect& insets);
    void setBackGroundColor(const Color3B& color);
    void removeBackGroundColor();
    std::optional<Color3B> getBackGroundColor() const { return _backgroundColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { _backgroundOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }

    void setClippingEnabled(bool clip) { _clipping = clip; }
    bool isClippingEnabled() const override { return _clipping; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Layout();

private:
    ImageRenderer _background;
    std::optional<Color3B> _backgroundColor;
    std::uint8_t _backgroundOpacity = 255;
    bool _clipping = false;
};

} // namespace engine::ui
