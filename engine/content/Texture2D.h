#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Pixels that sprites draw from; shared through the texture cache.
///
/// A texture made from an image file knows its size from the file's header and decodes its pixels
/// the first time they are asked for (a frame drawn, a screenshot taken), then lets go of the file's
/// bytes: a battle that is never drawn decodes nothing.
class Texture2D : public Ref {
public:
    /// An autoreleased texture holding `image`; null when the image is empty.
    static Texture2D* create(Image image, std::string name = {});
    /// An autoreleased texture of PNG or JPEG bytes, decoded on first use; null when the header is not
    /// one of a picture.
    static Texture2D* createWithImageData(std::vector<std::uint8_t> encoded, std::string name = {});

    /// The pixels, decoded now if need be; empty when the file's body turns out to be damaged.
    const Image& getImage() const;
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {float(_width), float(_height)}; }
    /// Every texel has full alpha, so untinted draws can copy instead of blend (decodes).
    bool isOpaque() const;
    /// Whether the pixels are in memory yet.
    bool isDecoded() const { return _encoded.empty(); }
    /// The name it was loaded under (for logs and the cache).
    const std::string& getName() const { return _name; }

private:
    Texture2D(Image image, std::string name);
    Texture2D(std::vector<std::uint8_t> encoded, int width, int height, std::string name);
    void decode() const;

    mutable Image _image;
    mutable std::vector<std::uint8_t> _encoded;
    int _width;
    int _height;
    std::string _name;
    mutable bool _opaque = false;
};

} // namespace engine
