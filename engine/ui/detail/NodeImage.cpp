/*
 * Puts the picture an ImageSource names onto a node: a file goes through the texture cache, any
 * other source is looked up by name as a sprite frame. Creating a sprite and changing one share
 * the same helper, while an image view loads the source itself.
 */
#include "engine/ui/detail/NodeImage.h"

#include "engine/base/Log.h"
#include "engine/content/Sprite.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/ui/ImageView.h"

namespace engine::ui {

namespace {

// A failed lookup leaves the sprite's current picture in place, because the setters run only on a
// non-null result.
bool showOnSprite(Sprite* sprite, const ImageSource& image)
{
    if (image.isFile()) {
        Texture2D* texture = TextureCache::getInstance()->addImage(image.name);
        if (texture)
            sprite->setTexture(texture);
        return texture != nullptr;
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image.name);
    if (frame)
        sprite->setSpriteFrame(frame);
    return frame != nullptr;
}

} // namespace

RefPtr<Node> createImageNode(const ImageSource& image)
{
    RefPtr<Sprite> sprite = Sprite::create();
    // Testing for an empty source first gives a blank sprite without a lookup or a log line.
    if (!image.empty() && !showOnSprite(sprite.get(), image))
        log("ui: sprite: no %s \"%s\"", image.isFile() ? "image file" : "sprite frame", image.name.c_str());
    return sprite;
}

bool setNodeImage(Node* node, const ImageSource& image)
{
    if (auto* view = dynamic_cast<ImageView*>(node))
        return view->loadTexture(image);
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        return showOnSprite(sprite, image);
    return false;
}

} // namespace engine::ui
