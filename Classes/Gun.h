#pragma once

#include "engine/base/Math.h"
#include "engine/base/Vector.h"
#include "engine/content/Sprite.h"

class BulletBase;

namespace engine {
class FiniteTimeAction;
}

/// The player's cannon at the bottom of the board. It fires on a fixed rhythm in the direction the
/// player points it; each type decides what a shot is. On the upgrade screens it fires at nothing.
class Gun : public engine::Sprite {
public:
    /// Aim limit either side of straight up, in degrees.
    static constexpr int kMaxAngle = 60;
    /// How far every gun reaches; enemies add their own reach to it.
    static constexpr int kRaduis = 106;
    /// A gun's fire sound is this plus its id.
    static constexpr int kFireSoundBase = 20;

    int getId() const { return id; }
    /// Whole degrees clockwise from straight up.
    int getAngle() const { return angle; }
    int getLevel() const { return level; }
    int getVoiceCountdown() const { return voiceCountdown; }
    /// Turns towards a board-space point, unless that is more than 60 degrees from straight up.
    void turnTo(engine::Vec2 point);

    /// The battle rhythm: fire every 60 / getFreq() seconds. Calling it again only changes the interval,
    /// so the double attack uses it on entry and exit.
    void start();
    bool isStarted() const { return started; }
    /// The rhythm of the upgrade screens: demoFire every 60 / freq seconds.
    void demoStart();

    /// One battle shot.
    virtual void fire(float elapsed) = 0;
    /// One shot at nothing, inside the gun's own node.
    virtual void demoFire(float elapsed);

    /// The attack value of the player's level, doubled during a double attack.
    int getAtk() const;
    /// Shots per minute, doubled during a double attack.
    int getFreq() const;
    /// `x` during a double attack, otherwise 1; the types multiply speeds, scales and radii by these.
    float getBulletSpeed(float x) const { return doubled(x); }
    float getBulletScale(float x) const { return doubled(x); }
    float getBulletRaduis(float x) const { return doubled(x); }

    int getRaduis() const { return kRaduis; }
    engine::Vec2 getAtkPos() const { return getPosition(); }

    /// Plays the gun's fire sound (when on) and starts the silent count again.
    void playFireVoice();
    void setSound(bool on) { soundOn = on; }
    bool isSoundOn() const { return soundOn; }

    /// True while the battle scene runs and the board's double attack lasts.
    static bool isDoubleAttack();

protected:
    explicit Gun(int id);
    ~Gun() override;
    /// Copies rate, attack values and splash radius from the gun's record and the level from the
    /// profile; a missing picture leaves an empty sprite that still fires.
    virtual bool initGun();

    /// Plays the fire sound only when the silent count has run out, else counts it down.
    void playFireVoiceByCountdown();
    /// A point of the gun's own space in the space of the board's effect layer.
    engine::Vec2 toBoard(engine::Vec2 local) const;
    /// The aim with the spread of the triple and missile guns: -1, 0 or +1 degrees.
    int jitteredAngle() const;
    /// Sends a configured shot off: into the board in battle, or as a child of the gun in a
    /// demonstration. Null shots are skipped.
    void launch(BulletBase* shot, bool demo);
    /// The muzzle point `local` as a shot's start: unconverted in a demonstration.
    engine::Vec2 shotStart(engine::Vec2 local, bool demo) const { return demo ? local : toBoard(local); }
    /// A sprite of `frames` as a child of the gun at `at`, anchored in the middle, that plays them once
    /// at `secondsPerFrame` and then runs `then`. Null, and `then` never runs, without frames.
    engine::Sprite* playFramesOnce(const engine::Vector<engine::SpriteFrame*>& frames, engine::Vec2 at,
                                   float secondsPerFrame, engine::FiniteTimeAction* then);
    float width() const { return getContentSize().width; }
    float height() const { return getContentSize().height; }
    /// The sheet of the explosion frames, loaded when needed.
    static constexpr const char* kBlastSheet = "res/effect_die_xpl.plist";

    int id;
    int angle = 0;
    int freq = 0;
    int atk1 = 0;
    int atk2 = 0;
    int atk3 = 0;
    int atk4 = 0;
    int atk5 = 0;
    int xplRaduis = 0;
    int level = 0;
    bool soundOn = true;
    int voiceCountdown = 0;

private:
    float doubled(float x) const { return isDoubleAttack() ? x : 1.0f; }

    bool started = false;
};
