#pragma once

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A picture from a sprite frame or an image file. Plain, it takes the picture's size (a size set
/// afterwards stretches it); as a nine-slice (cap insets set) it keeps the size it is given and only
/// stretches the middle parts.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const ImageSource& image);

    /// False (with a log line) when the image cannot be found; the view then draws nothing.
    bool loadTexture(const ImageSource& image);
    const ImageSource& getImage() const { return _image.source(); }
    Size getImageSize() const { return _image.size(); }

    void setCapInsets(const Rect& insets);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _image.isNineSlice(); }
    /// The pieces drawn, in the view's own space.
    std::vector<ImageRenderer::Slice> getSlices() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ImageView() = default;

private:
    ImageRenderer _image;
};

} // namespace engine::ui
