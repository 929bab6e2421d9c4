/*
 * Builds a node from a picture, a girl sprite and a stretched bubble whose height follows the
 * picture's.
 */
#include "Order.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/ImageView.h"

namespace {

constexpr float kImageX = -135;
constexpr engine::Vec2 kGirlAt{170, 127};
constexpr float kBubbleX = -315;
constexpr float kBubbleWidth = 460;
// The bubble is this much taller than the order's picture.
constexpr float kBubbleMargin = 50;
const engine::Rect kBubbleInsets{20, 20, 40, 150};

} // namespace

Order* Order::create(const std::string& imagePath)
{
    auto* order = new Order();
    return engine::finishCreate(order, order->initWithImage(imagePath));
}

bool Order::initWithImage(const std::string& imagePath)
{
    if (!Node::init())
        return false;
    _imagePath = imagePath;
    engine::Sprite* image = engine::Sprite::create(imagePath);
    // The bubble's height is derived from this picture, so init cannot go on without it; a missing
    // girl is merely left out.
    if (!image)
        return false;
    image->setPositionX(kImageX);
    addChild(image, 2);
    if (engine::Sprite* girl = engine::Sprite::create(kGirlImage)) {
        girl->setPosition(kGirlAt);
        addChild(girl, 3);
    }
    engine::ui::ImageView* bubble = engine::ui::ImageView::create({kBubbleImage, engine::ui::ImageSource::Kind::File});
    bubble->setScale9Enabled(true);
    bubble->setCapInsets(kBubbleInsets);
    bubble->setAnchorPoint({0, 0.5f});
    // A picture 200 high gets a bubble 250 high; at 460 wide it spans x from -315 to 145.
    bubble->setContentSize({kBubbleWidth, image->getContentSize().height + kBubbleMargin});
    bubble->setPositionX(kBubbleX);
    // Z orders 1, 2 and 3 keep the bubble behind the picture and the girl, although it is added
    // last.
    addChild(bubble, 1);
    return true;
}
