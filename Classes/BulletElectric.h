#pragma once

#include "BulletBase.h"

class Enemy;

/// The electric fort's bolt: it flies to where its target stood when it was fired and strikes there.
class BulletElectric : public BulletBase {
public:
    static constexpr float kStepInterval = 0.01f;

    /// Autoreleased; null when init fails.
    static BulletElectric* create(int id, engine::Vec2 start, engine::Vec2 end);
    static BulletElectric* create(int id, engine::Vec2 start, int angle);

    using BulletBase::setBullet;
    /// A target is held and the bolt aims at where it stands now.
    void setBullet(int atk, int hitRadius, int speed, int splashRadius, Enemy* target);

    void start() override;
    void demoStart() override;

    void updatePos(float elapsed);
    void check();
    void hit(Enemy* enemy);
    void remove();

private:
    BulletElectric(int id, engine::Vec2 start, engine::Vec2 end);
    std::string hitPrefix() const;
};
