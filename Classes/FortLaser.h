#pragma once

#include "Fort.h"

class Enemy;

/// The laser fort: it holds a beam on one enemy, hurting it and, a little, everything around it, until
/// the enemy dies or leaves the range; then it searches again.
class FortLaser : public Fort {
public:
    /// Height of the muzzle on the barrel.
    static constexpr float kMuzzleY = 85;

    /// Autoreleased; null when init fails.
    static FortLaser* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;
    /// Takes the beam and the impact glow, which live on the effect layer, away with the fort.
    void remove() override;
    /// One tick of the beam on the held target.
    void hitEnemy(float elapsed);

    Enemy* getTarget() const { return target.get(); }
    engine::Sprite* getBeam() const { return beam.get(); }
    engine::Sprite* getImpactGlow() const { return impactGlow.get(); }
    engine::Sprite* getMuzzleGlow() const { return muzzleGlow.get(); }

private:
    FortLaser(int typeId, int level);
    ~FortLaser() override;
    bool init() override;

    void releaseTarget();
    void dropBeam();
    engine::Vec2 muzzle() const;
    /// A glow that pulses for ever; null without its frame.
    engine::Sprite* makeGlow() const;
    /// The looping beam hung from its top; null without its frames.
    engine::Sprite* makeBeam() const;
    /// Points a beam hung at `from` to `to`.
    void aimBeam(engine::Vec2 from, engine::Vec2 to);

    engine::RefPtr<Enemy> target;
    engine::RefPtr<engine::Sprite> muzzleGlow;
    engine::RefPtr<engine::Sprite> idleSprite;
    engine::RefPtr<engine::Sprite> impactGlow;
    engine::RefPtr<engine::Sprite> beam;
};
