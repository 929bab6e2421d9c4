/*
 * Each real shot chooses its targets afresh: live enemies are sorted by distance from the gun
 * base, cut to three and spread over the three muzzles. Each missile is then given its enemy and
 * started on the board. With no live enemy only the sound plays. The demo needs no targets and
 * launches its missiles with the demo flag set.
 */
#include "GunMissile.h"

#include "BulletMissile.h"
#include "Enemy.h"
#include "MapBoard.h"

#include "engine/base/Create.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr std::array<float, 3> kMuzzleXs{33, 54, 75};
constexpr std::array<float, 3> kDemoMuzzleXs{33, 55, 77};
constexpr float kMuzzleAbove = 10;
constexpr int kArtId = 3;
constexpr int kHitRadius = 5;
constexpr int kSpeed = 800;
constexpr int kGunBaseTag = 1;

engine::Vec2 gunBasePosition(const MapBoard& board)
{
    // Without a tagged child in the ground layer, distances are measured from the board's attack
    // position.
    const engine::Node* base = board.groundLayer->getChildByTag(kGunBaseTag);
    return base ? base->getPosition() : board.getGunAtkPos();
}

} // namespace

GunMissile* GunMissile::create()
{
    auto* gun = new GunMissile();
    return engine::finishCreate(gun, gun->initGun());
}

GunMissile::GunMissile() : Gun(kId) {}

engine::Vector<Enemy*> GunMissile::chooseTargets()
{
    engine::Vector<Enemy*> targets;
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return targets;
    const engine::Vec2 base = gunBasePosition(*board);
    std::vector<std::pair<float, Enemy*>> live;
    for (Enemy* enemy : board->enemies)
        if (!enemy->isGone())
            live.emplace_back(enemy->getPos().distance(base), enemy);
    // Comparing the distance alone matters: the pairs' own order would settle ties by pointer
    // value.
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < live.size() && i < kMaxTargets; ++i)
        targets.pushBack(live[i].second);
    return targets;
}

engine::Vector<Enemy*> GunMissile::missileTargets(const engine::Vector<Enemy*>& targets)
{
    engine::Vector<Enemy*> chosen;
    const std::size_t count = targets.size();
    if (count == 0)
        return chosen;
    // Targets A, B, C give A, B, C; A, B give A, A, B; a lone A gets all three missiles. The test
    // for two keeps the unsigned count - 2 from wrapping round when there is one.
    chosen.pushBack(targets.at(0));
    chosen.pushBack(targets.at(count >= 2 ? count - 2 : 0));
    chosen.pushBack(targets.at(count - 1));
    return chosen;
}

void GunMissile::fire(float)
{
    playFireVoice();
    const engine::Vector<Enemy*> targets = missileTargets(chooseTargets());
    if (targets.empty())
        return;
    const float h = height();
    // The target list is either empty or three long, so each muzzle index has an entry. More
    // muzzles would need a longer list from missileTargets.
    for (std::size_t i = 0; i < kMuzzleXs.size(); ++i) {
        const engine::Vec2 muzzle = toBoard({kMuzzleXs[i], h + kMuzzleAbove});
        BulletMissile* missile = BulletMissile::create(kArtId, muzzle, jitteredAngle());
        // A missile that could not be made is skipped; the others keep their own muzzle and
        // target.
        if (!missile)
            continue;
        missile->setBullet(getAtk(), kHitRadius, kSpeed, xplRaduis, targets.at(i));
        missile->start();
    }
}

void GunMissile::demoFire(float)
{
    playFireVoice();
    const float h = height();
    for (float x : kDemoMuzzleXs) {
        BulletMissile* missile = BulletMissile::create(kArtId, engine::Vec2(x, h + kMuzzleAbove), jitteredAngle());
        if (!missile)
            continue;
        missile->setScale(getBulletScale(1.3f));
        missile->setBullet(getAtk(), kHitRadius, static_cast<int>(getBulletSpeed(1.5f) * kSpeed),
                           static_cast<int>(static_cast<float>(xplRaduis) * getBulletRaduis(1.2f)));
        launch(missile, true);
    }
}
