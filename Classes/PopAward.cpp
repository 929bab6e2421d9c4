/*
 * Shows one of six prizes and grants it through Channel messages. create stores the prize before
 * init, because loadRes needs it to choose what to show. confirm queues the grant and an event
 * request, and the order event that comes back makes onOrderDone close the window and show the
 * lucky window again. confirm and onExit share the granted flag, so whichever runs first queues
 * the grant and the other does not.
 */
#include "PopAward.h"

#include "Channel.h"
#include "GameEvent.h"
#include "PopLucky.h"
#include "PublicPopWin.h"

#include "engine/base/Create.h"
#include "engine/ui/ImageView.h"

#include <string>

namespace {

constexpr int kPrizeCount = 6;
constexpr std::intptr_t kGunUnlock = 10;
constexpr std::intptr_t kFortUnlock = 20;
constexpr std::intptr_t kBigGold = 500000;
constexpr std::intptr_t kStars = 20;
constexpr std::intptr_t kSmallGold = 100000;
// Prop kind 1 (the shield) × 10000 + a count of 2.
constexpr std::intptr_t kShields = 10002;

std::string numbered(const char* stem, int n)
{
    return stem + std::to_string(n);
}

} // namespace

PopAward* PopAward::create(int prize, int prizeGun, int prizeFort)
{
    auto* window = new PopAward();
    window->prize = prize;
    window->prizeGun = prizeGun;
    window->prizeFort = prizeFort;
    return engine::finishCreate(window, window->init());
}

bool PopAward::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopAward", 2, 0);
    return loadRes() && openPOP(true);
}

bool PopAward::loadRes()
{
    confirmButton = find<engine::ui::Widget>("btnConfirm");
    // A prize outside 1 to 6 is refused here, so an opened window does not fall back on the
    // default case of grantOf.
    if (prize < 1 || prize > kPrizeCount || !confirmButton || !showPrize())
        return false;
    bindButton(confirmButton, [this] { confirm(); });
    listenForEvent(GameEvent::OrderSuccess, [this] { onOrderDone(); });
    listenForEvent(GameEvent::OrderFailed, [this] { onOrderDone(); });
    return true;
}

bool PopAward::showPrize()
{
    for (int n = 1; n <= kPrizeCount; ++n) {
        engine::Node* title = find<engine::Node>(numbered("titel_", n));
        engine::Node* group = find<engine::Node>(numbered("Node_", n));
        // Every title and group must be present, even those about to be hidden; one missing node
        // fails the whole window.
        if (!title || !group)
            return false;
        title->setVisible(n == prize);
        group->setVisible(n == prize);
    }
    // Only the gun and fort prizes depend on an id, so only they load a picture; it stays empty
    // for the others, which keep the layout's own.
    std::string picture;
    if (prize == PopLucky::kGunPrize)
        picture = "res/gun_" + std::to_string(prizeGun) + ".png";
    else if (prize == PopLucky::kFortPrize)
        picture = "strengthen/forts_icons_" + std::to_string(prizeFort) + ".png";
    if (picture.empty())
        return true;
    auto* image = dynamic_cast<engine::ui::ImageView*>(
        seekNodeByName(find<engine::Node>(numbered("Node_", prize)), "img"));
    return image && image->loadTexture({picture, engine::ui::ImageSource::Kind::File});
}

PopAward::Grant PopAward::grantOf(int prize, int prizeGun, int prizeFort)
{
    switch (prize) {
    // Kind and id share one number: gun 3 is sent as 13, and fort 3 in case 4 as 23.
    case 1: return {ChannelDataType::UnlockGrant, kGunUnlock + prizeGun};
    case 2: return {ChannelDataType::GoldGrant, kBigGold};
    case 3: return {ChannelDataType::StarGrant, kStars};
    case 4: return {ChannelDataType::UnlockGrant, kFortUnlock + prizeFort};
    case 5: return {ChannelDataType::GoldGrant, kSmallGold};
    default: return {ChannelDataType::PropGrant, kShields};
    }
}

void PopAward::queueGrant(int prize, int prizeGun, int prizeFort, bool announce)
{
    const Grant grant = grantOf(prize, prizeGun, prizeFort);
    Channel::send(grant.type, grant.value);
    // The save request is queued after the grant and the event request last, so the messages stand
    // in the order they are meant to take effect.
    Channel::send(ChannelDataType::SaveRequest, 1);
    if (announce)
        Channel::send(ChannelDataType::EventRequest, 0, GameEvent::OrderSuccess);
}

void PopAward::confirm()
{
    if (granted)
        return;
    // Set before anything is queued, so a second release or a back key finds the prize already
    // taken.
    granted = true;
    confirmButton->setTouchEnabled(false);
    queueGrant(prize, prizeGun, prizeFort, true);
}

// Replaces the base's immediate close: the window stays up until an order event arrives.
void PopAward::btBackCallBack() { confirm(); }

void PopAward::onOrderDone()
{
    // A window without a parent has already left the scene; it must neither close again nor open
    // another lucky window.
    if (!getParent())
        return;
    // This may release the last reference to the window, so the code after it must not touch a
    // member.
    closePopWin();
    PublicPopWin::showLucky({});
}

void PopAward::onExit()
{
    // Gone without a confirm (closed from outside, or the scene changed): the prize is still the player's.
    if (!granted) {
        granted = true;
        // Nothing is announced, since the window that would answer the event is leaving.
        queueGrant(prize, prizeGun, prizeFort, false);
    }
    PopBase::onExit();
}
