#include "ChannelMsgDispatcher.h"

#include "BattleTrace.h"
#include "Channel.h"
#include "GameEvent.h"
#include "MapBoard.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/Log.h"

namespace {

constexpr int kPropGrantFactor = 10000;

bool isLocked(const std::vector<int>& levels, int id)
{
    return id >= 1 && id <= static_cast<int>(levels.size()) && levels[static_cast<std::size_t>(id - 1)] == 0;
}

// Only what is still locked is granted, so a second grant of the same item changes nothing.
void grantUnlock(std::intptr_t value)
{
    UserData* user = UserData::getInstance();
    const int id = static_cast<int>(value % 10);
    const std::intptr_t kind = value / 10;
    if (kind == 1 && isLocked(user->getGuns(), id)) {
        user->addGuns(id, false);
        user->equipGuns(1, id);
        // In a battle the board takes the gun into its current slot; the bar outside refreshes itself.
        if (!UIGlobal::boardView)
            GameEvent::dispatch(GameEvent::Refresh_BottomView, static_cast<int>(value));
        else if (MapBoard* board = MapBoard::getInstance())
            board->setValidGuns(id);
    } else if (kind == 2 && isLocked(user->getForts(), id)) {
        user->addForts(id);
        user->equipForts(1, id);
        GameEvent::dispatch(GameEvent::Refresh_BottomView, static_cast<int>(value));
    }
}

} // namespace

void ChannelMsgDispatcher::loop(float)
{
    while (std::unique_ptr<ChannelData> message = Channel::recv())
        handle(*message);
}

void ChannelMsgDispatcher::handle(const ChannelData& message)
{
    switch (message.type) {
    case ChannelDataType::SaveRequest:
        UserData::getInstance()->saveData();
        break;
    case ChannelDataType::GoldGrant:
        BattleTrace::grant("gold", message.value);
        UserData::getInstance()->addGold(static_cast<int>(message.value));
        break;
    case ChannelDataType::PropGrant:
        BattleTrace::grant("props", message.value);
        UserData::getInstance()->addProps(static_cast<int>(message.value / kPropGrantFactor),
                                          static_cast<int>(message.value % kPropGrantFactor));
        break;
    case ChannelDataType::EventRequest:
        GameEvent::dispatch(message.text, static_cast<int>(message.value));
        break;
    case ChannelDataType::UnlockGrant:
        BattleTrace::grant("unlock", message.value);
        grantUnlock(message.value);
        break;
    case ChannelDataType::VersionName:
        UIGlobal::versionName = message.text;
        engine::log("UIGlobal::versionName:%s", UIGlobal::versionName.c_str());
        break;
    case ChannelDataType::StarGrant:
        BattleTrace::grant("stars", message.value);
        UserData::getInstance()->addStars(static_cast<int>(message.value));
        break;
    }
}
