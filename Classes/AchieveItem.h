#pragma once

#include "engine/ui/ImageView.h"

namespace engine {
class Node;
} // namespace engine

/// One achievement row of the achievement window: the enemy to kill, how many, the gold award, and
/// the claim button, the claimed mark or the lock, by the cup's state when the row was built.
class AchieveItem : public engine::ui::ImageView {
public:
    static constexpr const char* kBackground = "achlistbg.png";
    static constexpr int kLocked = -1;
    static constexpr int kReached = 0;
    static constexpr int kClaimed = 1;

    /// Autoreleased; null when the cup is unknown.
    static AchieveItem* create(int cupId, int cupState);

    /// The picture of an enemy kind: its looping frames when its sheet has them, else its single
    /// frame. Autoreleased.
    static engine::Node* createEnemyPicture(int enemyId);
    /// How much a row shrinks an enemy kind's picture so that every kind fits the row.
    static float enemyScale(int enemyId);

    /// Pays a reached cup's award into the profile and marks it claimed; false (and nothing paid) for
    /// an unknown, locked or already claimed cup. The screen's claim button and a campaign's player
    /// between battles both claim through it.
    static bool claim(int cupId);

    /// Claims the cup's award: once, and only for a reached cup.
    void receBtnClick();

    int cupId = 0;
    /// The state the row was built with; claiming does not change it.
    int cupState = kLocked;
    engine::ui::Widget* receButton = nullptr;
    engine::Node* receMark = nullptr;

protected:
    AchieveItem() = default;
    bool loadRes();
};
