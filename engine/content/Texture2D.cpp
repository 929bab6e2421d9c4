#include "engine/content/Texture2D.h"

namespace engine {

Texture2D* Texture2D::create(Image image, std::string name)
{
    if (image.empty())
        return nullptr;
    auto* texture = new Texture2D(std::move(image), std::move(name));
    texture->autorelease();
    return texture;
}

} // namespace engine
