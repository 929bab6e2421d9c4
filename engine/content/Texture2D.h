#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <string>

namespace engine {

/// Decoded pixels that sprites draw from; shared through the texture cache.
class Texture2D : public Ref {
public:
    /// An autoreleased texture holding `image`; null when the image is empty.
    static Texture2D* create(Image image, std::string name = {});

    const Image& getImage() const { return _image; }
    int getPixelsWide() const { return _image.width(); }
    int getPixelsHigh() const { return _image.height(); }
    Size getContentSize() const { return {float(_image.width()), float(_image.height())}; }
    /// Every texel has full alpha, so untinted draws can copy instead of blend.
    bool isOpaque() const { return _opaque; }
    /// The name it was loaded under (for logs and the cache).
    const std::string& getName() const { return _name; }

private:
    Texture2D(Image image, std::string name)
        : _image(std::move(image)), _name(std::move(name)), _opaque(engine::isOpaque(_image))
    {
    }

    Image _image;
    std::string _name;
    bool _opaque;
};

} // namespace engine
