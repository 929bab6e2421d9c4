#pragma once

#include "BaseUI.h"

#include "engine/base/Math.h"

#include <functional>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// The aiming marker of a skill dragged from its HUD button onto the board, and then the strike it
/// carries out where the finger let go: 1 a nuclear bomb, 2 a freeze, 3 a barrage of five shells. It
/// lives on the board's ground layer with the tag skill x 11 and goes once its strike has finished.
class SkillControl : public BaseUI {
public:
    static constexpr int kSkillCount = 3;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kShellTag = 2;
    /// A release closer than this to the button cancels the skill.
    static constexpr float kArmDistance = 50;
    /// Strike pieces a finished control counts to before it goes.
    static constexpr int kClearAt = 5;
    static constexpr int kBarrageShells = 5;
    static constexpr int kBombRadius = 200;
    static constexpr int kFreezeRadius = 160;
    static constexpr int kShellRadius = 120;

    /// A marker for skill 1 .. 3; null for any other number. Autoreleased.
    static SkillControl* create(int skill);

    /// The skill record behind HUD button `skill`: 1 the bomb (3), 2 the freeze (2), 3 the barrage (1).
    static int abilityOf(int skill);
    /// Energy the skill costs; 0 when its record is missing.
    static int energyCost(int skill);
    /// Reach of the skill's strike around the release point.
    static int radiusOf(int skill);
    /// Damage of the bomb or of a barrage shell at the player's level.
    static int damageOf(int skill);
    /// Seconds the freeze holds enemies: the player's freeze level + 4.
    static int freezeSeconds();
    /// Plays the explosion once on `layer` at `at`, then removes it; null when its frames are missing.
    static engine::Sprite* playExplosion(engine::Node* layer, engine::Vec2 at, float scale, int z);
    /// A crater on `parent` at `at`: hidden for `showAfter` s, shown `stay` s, faded out over `fade` s,
    /// removed; `finished` runs as it goes. Without its picture the timing still runs.
    static void addCrater(engine::Node* parent, engine::Vec2 at, int z, float scale, float showAfter, float stay,
                          float fade, std::function<void()> finished = {});

    /// Armed shows the background at full opacity, else faint.
    void setCanFire(bool armed);
    /// The finger let go at `point` (screen space): unarmed, the skill is called off and nothing spent;
    /// armed, the energy is spent and the strike starts there.
    void starFire(engine::Vec2 point);
    /// One piece of the strike has finished; with enough finished the control goes, the strike's list
    /// of struck enemies is emptied and the HUD's skill buttons return.
    void clearFromParent();

    // Strike steps.
    void Fire1();
    void Fire2();
    void Fire3(int shell);
    void bomb1(engine::Sprite* bomb);
    void bomb3(engine::Sprite* shell, int k);
    /// Where barrage shell `k` (1 .. 5) lands, in the effect layer's space.
    engine::Vec2 retPos3(int k) const;

    int skill = 0;
    /// Fired: it no longer follows the finger.
    bool busy = false;
    int clearCount = 10;
    bool canFire = false;
    /// Where the finger let go, in screen space.
    engine::Vec2 target;

protected:
    SkillControl() = default;
    bool init() override;

private:
    /// The control's position in the space of the board's effect layer.
    engine::Vec2 onEffectLayer() const;
    /// The release point in board space, where the strike hurts.
    engine::Vec2 strikePoint() const;
    /// The board's effect layer and this control's parent, or null when either is gone.
    engine::Node* effectLayer() const;
};
