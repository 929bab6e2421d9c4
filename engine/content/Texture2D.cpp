/*
 * Builds textures from ready pixels or from the bytes of a picture file, and turns the latter into
 * pixels on demand. Both factories turn unusable input away before constructing anything, so
 * callers get null or an autoreleased object. getImage() and isOpaque() both go through decode(),
 * which changes mutable members behind a const interface and takes no lock, so calls on one
 * texture must not overlap.
 */
#include "engine/content/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/platform/MissingAssets.h"

namespace engine {

Texture2D::Texture2D(Image image, std::string name)
    : _image(std::move(image)), _width(_image.width()), _height(_image.height()), _name(std::move(name)),
      _opaque(engine::isOpaque(_image))
{
}

Texture2D::Texture2D(std::vector<std::uint8_t> encoded, int width, int height, std::string name)
    : _encoded(std::move(encoded)), _width(width), _height(height), _name(std::move(name))
{
}

Texture2D* Texture2D::create(Image image, std::string name)
{
    if (image.empty())
        return nullptr;
    auto* texture = new Texture2D(std::move(image), std::move(name));
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImageData(std::vector<std::uint8_t> encoded, std::string name)
{
    int width = 0, height = 0;
    if (encoded.empty() || !Image::readImageSize(encoded.data(), encoded.size(), width, height))
        return nullptr;
    auto* texture = new Texture2D(std::move(encoded), width, height, std::move(name));
    texture->autorelease();
    return texture;
}

void Texture2D::decode() const
{
    // An empty _encoded doubles as the mark that decoding is done; textures made from pixels start
    // out that way.
    if (_encoded.empty())
        return;
    Image image;
    if (!image.initWithImageData(_encoded.data(), _encoded.size()) || image.width() != _width ||
        image.height() != _height) {
        // The header was sound but the body is not: the texture draws nothing rather than garbage, and
        // the picture is as good as missing from the package.
        log("Texture2D: \"%s\" could not be decoded; it draws nothing", _name.c_str());
        MissingAssets::record("image", _name);
        image = Image();
    }
    _image = std::move(image);
    _opaque = engine::isOpaque(_image);
    // Swapping with a temporary frees the storage, which clear() would keep. It happens after a
    // failed decode too, so a damaged body is not tried again.
    std::vector<std::uint8_t>().swap(_encoded);
}

const Image& Texture2D::getImage() const
{
    decode();
    return _image;
}

bool Texture2D::isOpaque() const
{
    decode();
    return _opaque;
}

} // namespace engine
