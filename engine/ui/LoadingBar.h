#pragma once

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A bar that shows a share of its picture: `percent` (0..100) of the width, filled from the left or
/// from the right.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const ImageSource& image, float percent = 100.0f);

    bool loadTexture(const ImageSource& image);
    const ImageSource& getImage() const { return _image.source(); }
    void setCapInsets(const Rect& insets) { _image.setCapInsets(insets); }

    /// Clamped to 0..100; anything that is not a number counts as 0.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    /// The pieces drawn for the current percent, in the bar's own space.
    std::vector<ImageRenderer::Slice> getSlices() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LoadingBar() = default;

private:
    ImageRenderer _image;
    float _percent = 100.0f;
    Direction _direction = Direction::Left;
};

} // namespace engine::ui
