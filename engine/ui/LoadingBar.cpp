/*
 * Draws a share of one picture as a horizontal bar. The picture, percent and fill side are stored
 * separately, and drawing and the slice query both pass them to the image renderer with the
 * current content size, so changing one needs no other update.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create()
{
    return create(ImageSource{}, 100.0f);
}

LoadingBar* LoadingBar::create(const ImageSource& image, float percent)
{
    auto* bar = new LoadingBar();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->loadTexture(image);
    bar->setPercent(percent);
    bar->autorelease();
    return bar;
}

bool LoadingBar::loadTexture(const ImageSource& image)
{
    bool found = _image.load(image, getName().empty() ? std::string_view("LoadingBar") : getName());
    // A plain picture resizes the bar on each load; a nine-slice one only while the bar has no
    // size, so a size set earlier survives.
    if (!_image.isNineSlice() || getContentSize() == Size())
        setContentSize(_image.size());
    return found;
}

void LoadingBar::setPercent(float percent)
{
    // NaN is tested first because its comparisons are all false and clamp would let it through.
    _percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

std::vector<ImageRenderer::Slice> LoadingBar::getSlices() const
{
    return _image.slices(Rect(Vec2(), getContentSize()), _percent / 100.0f, _direction == Direction::Right);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform)
{
    _image.draw(renderer, transform, Rect(Vec2(), getContentSize()), drawColor(), getDisplayedOpacity(),
                _percent / 100.0f, _direction == Direction::Right);
}

} // namespace engine::ui
