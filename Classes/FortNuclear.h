#pragma once

#include "Fort.h"

#include <functional>

class Enemy;

/// The nuclear fort: each shot charges the barrel, launches one shell at the target and lets the
/// charge die down again. Without its charge frames it never fires.
class FortNuclear : public Fort {
public:
    static constexpr int kShellArt = 9;

    /// Autoreleased; null when init fails.
    static FortNuclear* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;
    /// At level 3 the barrel gets its extra part.
    void upgrade() override;

    /// The enemy held from the shot until the shell takes it over.
    Enemy* getTarget() const { return target.get(); }
    engine::Sprite* getChargeSprite() const { return chargeSprite; }

private:
    FortNuclear(int typeId, int level);
    bool init() override;

    /// The charge frames, `launch` a moment later, then the frames backwards.
    void charge(std::function<void()> launch);
    void launch();
    void launchInDemo();
    void showLaunchFlash();
    engine::Vec2 muzzle() const;
    engine::Vec2 barrelCentre() const;
    std::string chargePrefix() const;

    engine::RefPtr<Enemy> target;
    engine::Sprite* chargeSprite = nullptr;
};
