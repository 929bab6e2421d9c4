#pragma once

#include "Gun.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
}

/// A continuous beam along the aim. The first shot builds the beam: a glow at the muzzle, a scrolling
/// strip of segments seen only above the gun, and a column of probe points that turns with the gun.
/// Every shot then hurts each enemy that one of the probes touches.
class GunLaser : public Gun {
public:
    static constexpr int kId = 5;
    static constexpr int kProbeCount = 38;
    static constexpr float kProbeStep = 26;
    /// A probe touches an enemy within its radius plus this much.
    static constexpr int kProbeRadius = 26;

    /// Autoreleased; null when init fails.
    static GunLaser* create();

    void fire(float elapsed) override;
    void demoFire(float elapsed) override;

    const engine::Vector<engine::Node*>& getProbes() const { return probes; }
    engine::Node* getStrip() const { return strip.get(); }

private:
    GunLaser();
    void buildBeam();
    void buildDemoBeam();
    /// The muzzle glow, pulsing between 0.8 x `scale` and `scale`; null without its frame.
    void addGlow(int z, float scale);
    /// Hurts every live enemy a probe touches; the lowest probe that does marks where the sparks fly.
    void hurtAlongBeam();

    bool built = false;
    bool demoBuilt = false;
    engine::RefPtr<engine::Node> strip;
    engine::Vector<engine::Node*> probes;
};
