/*
 * Holds what the guns share: the record's numbers, the aim, the firing rhythm and the helpers for
 * building shots. initGun() fills the numbers first; start() or demoStart() then schedules fire()
 * or demoFire() at an interval worked out from the rate. launch() sends a finished shot into the
 * board or hangs it on the gun. The double attack is not stored here: isDoubleAttack() asks the
 * board on each call, so attack values follow it at once, while the rhythm changes only when
 * start() runs again.
 */
#include "Gun.h"

#include "BoardView.h"
#include "BulletBase.h"
#include "Common.h"
#include "MapBoard.h"
#include "Res.h"
#include "SoundMgr.h"
#include "SysGun.h"
#include "UserData.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/content/Animate.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kFireKey = "fire";
constexpr const char* kDemoFireKey = "demoFire";
const engine::Color3B kDoubleAttackTint{255, 0, 0};

// 120 shots a minute give 1 / (120 / 60) = 0.5 s. The rate must be above zero, so both callers
// test it first.
float intervalOf(int shotsPerMinute)
{
    return 1.0f / (static_cast<float>(shotsPerMinute) / 60.0f);
}

} // namespace

Gun::Gun(int id_) : id(id_) {}

Gun::~Gun()
{
    unschedule(kFireKey);
    unschedule(kDemoFireKey);
}

bool Gun::initGun()
{
    if (!initWithSpriteFrame(nullptr))
        return false;
    // Read again rather than taken from the tables, as the upgrade screens expect.
    const SysGun* record = SysGun::create(id);
    freq = record->freq;
    atk1 = record->atk1;
    atk2 = record->atk2;
    atk3 = record->atk3;
    atk4 = record->atk4;
    atk5 = record->atk5;
    xplRaduis = record->xplRaduis;
    level = UserData::getInstance()->getGunLevel(id);
    const std::string picture = "res/gun_" + std::to_string(id) + ".png";
    if (engine::FileUtils::getInstance()->isFileExist(picture))
        setTexture(picture);
    else
        engine::log("gun picture %s missing", picture.c_str());
    // The point the gun turns about.
    setAnchorPoint({0.5f, 0.3f});
    return true;
}

void Gun::turnTo(engine::Vec2 point)
{
    // The cast cuts towards zero, so 60.9 degrees becomes 60 and is still accepted, while 61
    // leaves the old aim in place.
    const int a = static_cast<int>(::getAngle(getPosition(), point));
    if (std::abs(a) > kMaxAngle)
        return;
    angle = a;
    setRotation(static_cast<float>(a));
}

void Gun::start()
{
    started = true;
    if (MapBoard* board = MapBoard::getInstance(); board && board->doubleAtkTicks > 0)
        setColor(kDoubleAttackTint);
    const int shotsPerMinute = getFreq();
    if (shotsPerMinute <= 0) {
        engine::log("gun %d has no rate of fire", id);
        return;
    }
    schedule([this](float dt) { fire(dt); }, kFireKey, intervalOf(shotsPerMinute));
}

void Gun::demoStart()
{
    // Tests and uses the plain freq, not getFreq(), so the demonstration rhythm never doubles.
    if (freq <= 0) {
        engine::log("gun %d has no rate of fire", id);
        return;
    }
    schedule([this](float dt) { demoFire(dt); }, kDemoFireKey, intervalOf(freq));
}

void Gun::demoFire(float) {}

int Gun::getAtk() const
{
    int atk = atk1;
    // Level 1 and any level outside 2 to 5 use atk1.
    switch (level) {
    case 2: atk = atk2; break;
    case 3: atk = atk3; break;
    case 4: atk = atk4; break;
    case 5: atk = atk5; break;
    default: break;
    }
    return isDoubleAttack() ? atk * 2 : atk;
}

int Gun::getFreq() const
{
    return isDoubleAttack() ? freq * 2 : freq;
}

bool Gun::isDoubleAttack()
{
    if (!runningSceneHasTag(BoardView::kSceneTag))
        return false;
    const MapBoard* board = MapBoard::getInstance();
    return board && board->doubleAtkTicks != 0;
}

void Gun::playFireVoice()
{
    if (soundOn)
        SoundMgr::getInstance()->playSound(kFireSoundBase + id, false);
    // At freq 180 the count is 3: playFireVoiceByCountdown() stays silent for three calls and
    // plays on the fourth. Below 60 it is 0 and every call plays. The count is set even with the
    // sound off.
    voiceCountdown = freq / 60;
}

void Gun::playFireVoiceByCountdown()
{
    if (voiceCountdown == 0)
        playFireVoice();
    else
        --voiceCountdown;
}

engine::Vec2 Gun::toBoard(engine::Vec2 local) const
{
    const engine::Vec2 world = convertToWorldSpace(local);
    const MapBoard* board = MapBoard::getInstance();
    return board ? board->convertToBoardSpace(world) : world;
}

int Gun::jitteredAngle() const
{
    return angle + random(0, 2) - 1;
}

void Gun::launch(BulletBase* shot, bool demo)
{
    if (!shot)
        return;
    if (demo) {
        addChild(shot);
        shot->demoStart();
    } else {
        shot->start();
    }
}

engine::Sprite* Gun::playFramesOnce(const engine::Vector<engine::SpriteFrame*>& frames, engine::Vec2 at,
                                    float secondsPerFrame, engine::FiniteTimeAction* then)
{
    engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, secondsPerFrame, 1);
    if (!sprite || !play)
        return nullptr;
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(at);
    addChild(sprite);
    sprite->runAction(engine::Sequence::create(play, then));
    return sprite;
}
