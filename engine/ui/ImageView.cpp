/*
 * Shows one picture over the widget's whole rectangle. Loading, setting insets and switching
 * nine-slice mode also decide whether the widget takes the picture's size, while drawing and
 * getSlices() read the current content size.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create()
{
    return create(ImageSource{});
}

ImageView* ImageView::create(const ImageSource& image)
{
    auto* view = new ImageView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->loadTexture(image);
    view->autorelease();
    return view;
}

bool ImageView::loadTexture(const ImageSource& image)
{
    bool found = _image.load(image, getName().empty() ? std::string_view("ImageView") : getName());
    if (!_image.isNineSlice() || getContentSize() == Size())
        setContentSize(_image.size());
    return found;
}

void ImageView::setCapInsets(const Rect& insets)
{
    bool wasPlain = !_image.isNineSlice();
    _image.setCapInsets(insets);
    if (wasPlain && getContentSize() == Size())
        setContentSize(_image.size());
}

void ImageView::setScale9Enabled(bool enabled)
{
    if (enabled == _image.isNineSlice())
        return;
    if (enabled) {
        // Insets as large as the picture leave no borders, so the single centre piece stretches as
        // a plain picture would until setCapInsets() gives other ones.
        _image.setCapInsets(Rect(Vec2(), _image.size()));
    } else {
        _image.setCapInsets(std::nullopt);
        // Back to plain, a size given to the nine-slice is dropped.
        setContentSize(_image.size());
    }
}

std::vector<ImageRenderer::Slice> ImageView::getSlices() const
{
    return _image.slices(Rect(Vec2(), getContentSize()));
}

void ImageView::draw(Renderer& renderer, const AffineTransform& transform)
{
    _image.draw(renderer, transform, Rect(Vec2(), getContentSize()), drawColor(), getDisplayedOpacity());
}

} // namespace engine::ui
