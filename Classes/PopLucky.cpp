#include "PopLucky.h"

#include "BattleTrace.h"
#include "Common.h"
#include "GameEvent.h"
#include "Pay.h"
#include "PopAward.h"
#include "PublicPopWin.h"
#include "UserData.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

struct PrizeSlot {
    /// The highest draw of random(1, 255) that still gives this prize.
    int lastDraw;
    /// Where the prize sits on the wheel, as the turn past whole rounds that brings it under the pointer.
    float rotation;
};

// Prizes 1 .. 6: chances of 1, 2, 3, 5, 10 and 234 in 255.
constexpr std::array<PrizeSlot, 6> kPrizes = {{
    {1, 180},
    {3, 120},
    {6, 240},
    {11, 60},
    {21, 300},
    {255, 0},
}};

constexpr std::array<int, 5> kSpinPrices = {0, 2500, 5000, 8000, 10000};
constexpr int kPriceSteps = static_cast<int>(kSpinPrices.size()) - 1;
constexpr int kDrawHigh = 255;

constexpr int kFirstGunOffered = 6;
constexpr int kLastGunOffered = 2;
constexpr int kFirstFortOffered = 5;
constexpr int kLastFortOffered = 8;

bool isLocked(const std::vector<int>& levels, int id)
{
    const auto index = static_cast<std::size_t>(id - 1);
    return index < levels.size() && levels[index] == 0;
}

} // namespace

PopLucky* PopLucky::create()
{
    auto* window = new PopLucky();
    return engine::finishCreate(window, window->init());
}

bool PopLucky::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopLucky", 2, 0);
    return loadRes() && openPOP(true);
}

bool PopLucky::loadRes()
{
    wheel = find<engine::ui::Widget>("btnStart");
    startMark = find<engine::Node>("start_25");
    gunImage = find<engine::ui::ImageView>("gun_6");
    fortImage = find<engine::ui::ImageView>("pop_3_20");
    if (!wheel || !startMark || !gunImage || !fortImage || !bindCloseWin("btnClose"))
        return false;
    for (int i = 0; i <= kPriceSteps; ++i)
        if (!find<engine::Node>("luckyNum" + std::to_string(i)))
            return false;
    bindButton(wheel, [this] { spin(); });
    listenForEvent(GameEvent::DC_Lucky, [this] { drawPrize(); });
    drawPrize();
    return true;
}

int PopLucky::prizeForDraw(int draw)
{
    for (std::size_t i = 0; i < kPrizes.size(); ++i)
        if (draw <= kPrizes[i].lastDraw)
            return static_cast<int>(i) + 1;
    return static_cast<int>(kPrizes.size());
}

float PopLucky::prizeRotation(int prize)
{
    const auto index = static_cast<std::size_t>(std::clamp(prize, 1, static_cast<int>(kPrizes.size())) - 1);
    return kPrizes[index].rotation;
}

int PopLucky::spinPrice(int spinCount)
{
    return kSpinPrices[static_cast<std::size_t>(std::clamp(spinCount, 0, kPriceSteps))];
}

bool PopLucky::canPay(int spinCount, long long gold)
{
    return spinCount <= 0 || (gold > kPaidSpinFloor && gold > spinPrice(spinCount));
}

void PopLucky::drawPrize()
{
    prize = prizeForDraw(random(1, kDrawHigh));
    // A damaged profile may hold a negative count: it spins as a new player's wheel.
    spinCount = std::max(0, UserData::getInstance()->getLucky());
    for (int i = 0; i <= kPriceSteps; ++i)
        find<engine::Node>("luckyNum" + std::to_string(i))->setVisible(i == std::min(spinCount, kPriceSteps));
    showPrizeItems();
}

void PopLucky::showPrizeItems()
{
    UserData* user = UserData::getInstance();
    const std::vector<int> guns = user->getGuns();
    prizeGun = kFirstGunOffered;
    for (int id = kFirstGunOffered; id >= kLastGunOffered; --id)
        if (isLocked(guns, id)) {
            prizeGun = id;
            break;
        }
    const std::vector<int> forts = user->getForts();
    prizeFort = kLastFortOffered;
    for (int id = kFirstFortOffered; id <= kLastFortOffered; ++id)
        if (isLocked(forts, id)) {
            prizeFort = id;
            break;
        }
    // The pictures always show what would be granted, also after a redraw in the same window.
    gunImage->loadTexture({"res/gun_" + std::to_string(prizeGun) + ".png", engine::ui::ImageSource::Kind::File});
    fortImage->loadTexture(
        {"strengthen/forts_icons_" + std::to_string(prizeFort) + ".png", engine::ui::ImageSource::Kind::File});
}

void PopLucky::setReady(bool ready)
{
    wheel->setTouchEnabled(ready);
    startMark->setVisible(ready);
}

void PopLucky::spin()
{
    if (spinning)
        return;
    setReady(false);
    wheel->setRotation(0);
    const int price = spinPrice(spinCount);
    UserData* user = UserData::getInstance();
    // The free spin takes nothing, so it tells the host of no payment either.
    const bool paid = canPay(spinCount, user->getGold()) &&
                      (price == 0 || user->subGold(price, Pay::kReasonPropsOrGunUnlock));
    BattleTrace::spin(spinCount + 1, price, prize, !paid);
    if (!paid) {
        // The drawn prize stays; only what is offered may have changed.
        setReady(true);
        showPrizeItems();
        return;
    }
    spinning = true;
    const float turn = static_cast<float>(kSpinTurns * 360) + prizeRotation(prize);
    engine::Action* rotation = engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::RotateBy::create(kSpinSeconds, turn)),
        engine::CallFunc::create([this] { finishSpin(); }));
    rotation->setTag(kSpinTag);
    wheel->runAction(rotation);
}

void PopLucky::finishSpin()
{
    if (!spinning)
        return;
    spinning = false;
    engine::RefPtr<PopLucky> self(this);
    const int won = prize;
    const int gun = prizeGun;
    const int fort = prizeFort;
    // Without a prize window the prize still reaches the profile.
    if (!PublicPopWin::showAward(won, gun, fort, {}))
        PopAward::queueGrant(won, gun, fort, false);
    setReady(true);
    UserData::getInstance()->setLucky(spinCount + 1);
    closePopWin();
}

void PopLucky::btBackCallBack()
{
    if (!spinning) {
        closePopWin();
        return;
    }
    wheel->stopActionByTag(kSpinTag);
    wheel->setRotation(prizeRotation(prize));
    finishSpin();
}

void PopLucky::onExit()
{
    // Taken off the stage mid-spin (the scene changed): the paid spin still counts and its prize is owed.
    if (spinning) {
        spinning = false;
        PopAward::queueGrant(prize, prizeGun, prizeFort, false);
        UserData::getInstance()->setLucky(spinCount + 1);
    }
    PopBase::onExit();
}
