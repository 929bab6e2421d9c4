#include "MapBoard.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "Enemy.h"
#include "Enemys.h"
#include "Gun.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "SysEnemyTeam.h"
#include "SysEnemyWave.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kClockInterval = 0.1f;
constexpr float kClearanceInterval = 2.0f;
constexpr float kClearanceDelay = 3.0f;
constexpr float kBannerSeconds = 1.0f;
constexpr float kResultDelay = 2.5f;
constexpr int kVictoryInvincibleTicks = 30;
// Explosions keep quiet for this many ticks after one has sounded.
constexpr int kBombSoundTicks = 10;
constexpr int kMaxEnergy = 100;
constexpr int kLaneWidth = MapBoard::kColumns;
// Every gun reaches as far; an enemy adds its own attack reach to it.
constexpr int kGunReach = 106;
constexpr const char* kTimerKey = "timer";
constexpr const char* kCheckEnemysKey = "checkEnemys";
constexpr const char* kWaitGameDoneKey = "waitGameDone";

struct LaneEntry {
    int cell;
    Direction direction;
};

/// Entry of the k-th enemy of a team; false when the lane has no k-th cell (the top lane has eight).
bool laneEntry(int lane, int k, LaneEntry& entry)
{
    switch (lane) {
    case 1: entry = {kLaneWidth * k, Right}; return true;
    case 2: entry = {k, Down}; return k < kLaneWidth;
    case 3: entry = {kLaneWidth * k + kLaneWidth - 1, Left}; return true;
    default: return false;
    }
}

SysEnemyWave* waveAt(const MapBoard& board, int index)
{
    const SysMap* map = board.getSysMap();
    if (!map || index < 0 || static_cast<std::size_t>(index) >= map->waves.size())
        return nullptr;
    return map->waves.at(static_cast<std::size_t>(index));
}

void countDownEffects(MapBoard& board)
{
    if (board.invincibleTicks > 0)
        --board.invincibleTicks;
    if (board.bombLimitTicks > 0)
        --board.bombLimitTicks;
    if (board.doubleAtkTicks > 0) {
        --board.doubleAtkTicks;
        return;
    }
    if (!board.doubleAtkEffect)
        return;
    board.doubleAtkEffect->removeFromParent();
    board.doubleAtkEffect.reset();
    if (Gun* gun = board.getGun()) {
        gun->setColor(engine::Color3B::WHITE);
        // Back to the normal rhythm.
        gun->start();
    }
}

void releaseTeam(MapBoard& board, const SysEnemyTeam& team)
{
    for (int k = 0; k < SysEnemyTeam::kIdCount; ++k) {
        LaneEntry entry{};
        if (!laneEntry(team.lane, k, entry))
            return;
        // Held for the call: a refused enemy is dropped by its last owner, not under our feet.
        engine::RefPtr<Enemy> enemy(Enemys::create(team.enemyIds[static_cast<std::size_t>(k)]));
        if (!enemy)
            continue;
        enemy->start(entry.cell, entry.direction);
        if (enemy->isCounted)
            ++board.countedEnemies;
    }
}

/// Whether every team of the current wave is out (a team's delay goes negative once it has left).
bool waveReleasedAll(const MapBoard& board)
{
    const SysEnemyWave* wave = waveAt(board, board.waveIndex);
    return !wave || std::all_of(wave->teams.begin(), wave->teams.end(), [](const SysEnemyTeam* team) { return team->delay < 0; });
}

/// Releases the teams whose delay has run out; true when every team of the wave is out.
bool releaseTeams(MapBoard& board)
{
    if (SysEnemyWave* wave = waveAt(board, board.waveIndex)) {
        // A retained snapshot, so nothing an entering enemy does to the map can disturb the walk.
        const engine::Vector<SysEnemyTeam*> teams(wave->teams);
        for (SysEnemyTeam* team : teams) {
            if (team->delay == 0)
                releaseTeam(board, *team);
            --team->delay;
        }
    }
    return waveReleasedAll(board);
}

BoardView* hud() { return UIGlobal::boardView; }

} // namespace

int MapBoard::starsFor(int hp, int maxHp, int killCount, int countedEnemies)
{
    // Without a counted enemy (or without a wall) a ratio has no value; such a battle earns 1 star.
    if (countedEnemies <= 0 || maxHp <= 0)
        return 1;
    const float ratio = (static_cast<float>(hp) / static_cast<float>(maxHp)) *
                        (static_cast<float>(killCount) / static_cast<float>(countedEnemies));
    // Compared as floats: widened to double, a ratio of exactly 0.85f would pass 0.85.
    if (ratio > 0.95f)
        return 3;
    return ratio > 0.85f ? 2 : 1;
}

void MapBoard::start()
{
    started = true;
    if (gun)
        gun->start();
    schedule([this](float dt) { timer(dt); }, kTimerKey, kClockInterval);
    schedule([this](float dt) { checkEnemys(dt); }, kCheckEnemysKey, kClearanceInterval, engine::REPEAT_FOREVER,
             kClearanceDelay);
    BattleTrace::wave(1);
    if (BoardView* view = hud())
        view->UpdateWaveFight(1);
}

void MapBoard::timer(float)
{
    BattleTrace::clockTick();
    countDownEffects(*this);
    const bool allOut = releaseTeams(*this);
    // Transports and falling cargo are not in the list yet: what is in the air holds the wave open.
    if (!bannerPlaying && allOut && enemies.empty() && airLayer->getChildrenCount() == 0) {
        if (waveAt(*this, waveIndex + 1)) {
            playNextWaveBanner();
        } else {
            absDefence = true;
            // A boss holding the lock keeps the battle open; the test repeats every tick.
            if (lockCount == 0) {
                unschedule(kTimerKey);
                showGameDone();
            }
        }
    }
    if (comboTicks > 0 && --comboTicks == 0)
        setCombo(0);
    if (tickKills > 2)
        if (BoardView* view = hud())
            view->CallMkillFunc();
    tickKills = 0;
}

void MapBoard::checkEnemys(float)
{
    if (enemies.empty())
        return;
    for (Enemy* enemy : enemies)
        if (!enemy->isGone() && enemy->kind != Enemy::kSupply)
            return;
    if (airLayer->getChildrenCount() > 0)
        return;
    // Only crates are left alive; in a gap between teams they stay where forts and shots look for them.
    const bool cratesLeft = std::any_of(enemies.begin(), enemies.end(), [](const Enemy* enemy) { return !enemy->isGone(); });
    if (cratesLeft && !waveReleasedAll(*this))
        return;
    for (Enemy* enemy : enemies)
        if (!enemy->isGone())
            parkedEnemies.pushBack(enemy);
    enemies.clear();
}

void MapBoard::playNextWaveBanner()
{
    bannerPlaying = true;
    for (Enemy* enemy : parkedEnemies)
        enemies.pushBack(enemy);
    parkedEnemies.clear();
    engine::Sprite* banner = engine::Sprite::create();
    effectLayer->addChild(banner);
    banner->runAction(engine::Sequence::create(engine::DelayTime::create(kBannerSeconds),
                                               engine::CallFunc::create([this] { onPlayBannerDone(); }),
                                               engine::RemoveSelf::create()));
}

void MapBoard::onPlayBannerDone()
{
    ++waveIndex;
    bannerPlaying = false;
    BattleTrace::wave(waveIndex + 1);
    if (waveAt(*this, waveIndex))
        if (BoardView* view = hud())
            view->UpdateWaveFight(waveIndex + 1);
}

void MapBoard::hurt(int damage)
{
    if (hp < 1 || absDefence || invincibleTicks > 0)
        return;
    hp -= damage;
    BattleTrace::baseHurt(damage, hp);
    if (BoardView* view = hud())
        view->RefreshHp(static_cast<float>(hp) / static_cast<float>(maxHp) * 100);
    if (hp <= 0) {
        hp = 0;
        showGameOver(true);
    }
}

void MapBoard::addEnergy(int n)
{
    energy = std::min(energy + n, kMaxEnergy);
    if (BoardView* view = hud())
        view->RefreshEnergy(static_cast<float>(energy));
}

bool MapBoard::subEnergy(int n)
{
    if (energy < n)
        return false;
    energy -= n;
    if (BoardView* view = hud())
        view->RefreshEnergy(static_cast<float>(energy));
    return true;
}

void MapBoard::setCombo(int n)
{
    combo = n;
    if (BoardView* view = hud())
        view->setCombNum(n);
}

void MapBoard::setInvincible(int ticks)
{
    if (ticks > 0)
        invincibleTicks = ticks;
}

void MapBoard::playBombSound()
{
    if (bombLimitTicks != 0)
        return;
    SoundMgr::getInstance()->playSound(SoundBomb);
    bombLimitTicks = kBombSoundTicks;
}

void MapBoard::showGameDone()
{
    setInvincible(kVictoryInvincibleTicks);
    engine::log("show game win");
    if (BoardView* view = hud()) {
        view->battleEnded = true;
        SoundMgr::getInstance()->playBgMusic(MusicVictory);
    }
    changeGunByGame();
    scheduleOnce([this](float dt) { waitGameDone(dt); }, kWaitGameDoneKey, kResultDelay);
}

void MapBoard::waitGameDone(float)
{
    const int sceneId = mapId / 10;
    const int stageId = mapId % 10;
    const int stars = starsFor(hp, maxHp, killCount, countedEnemies);
    BattleTrace::end(true, stars);
    UserData* profile = UserData::getInstance();
    if (profile->getMapStar(sceneId, stageId) < stars) {
        const int bonus = static_cast<int>(goldEarned * 0.1 * stars);
        profile->addGold(bonus);
        goldEarned += bonus;
    }
    if (sceneId <= 2) {
        // Read before this result is stored: the pair is this stage exactly when it is cleared first.
        resultSceneId = profile->getNextSceneId();
        resultStageId = profile->getNextMapId(resultSceneId);
    } else {
        resultSceneId = sceneId;
        resultStageId = stageId;
    }
    profile->setMapStar(sceneId, stageId, stars);
    profile->saveData();
    PublicPopWin::showGainView(1, goldEarned);
}

void MapBoard::showGameOver(bool)
{
    engine::log("game over");
    BattleTrace::end(false, 0);
    // A lost battle stays lost whatever its window does: should the window fail to open or resume the
    // board on closing, the clock could otherwise clear the last wave and book a victory.
    unschedule(kTimerKey);
    unschedule(kCheckEnemysKey);
    changeGunByGame();
    PublicPopWin::showFailedWin(mapId / 10);
}

engine::Vec2 MapBoard::getGunAtkPos() const
{
    return gun ? gun->getPosition() : kGunPosition;
}

int MapBoard::getGunRaduis() const
{
    return kGunReach;
}

void MapBoard::changeGunByGame()
{
    std::vector<int> order;
    for (int i = 0; i < kGunSlotCount; ++i) {
        const int id = gunSlots[static_cast<std::size_t>((gunSlotIndex + i) % kGunSlotCount)];
        order.push_back(id > 0 ? id : 0);
    }
    UserData::getInstance()->setGunsEquips(std::move(order));
}
