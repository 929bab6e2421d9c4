/*
 * Runs one part of a boss as a target of its own. A hit lowers the part's own hit points and is
 * also passed to the boss, which shows the flash; restarting movement goes to the boss as well.
 * Firing makes one bullet per stored launch offset. The boss pointer is not retained, so the
 * methods test it before use and the boss has to clear it through forgetBoss when it leaves.
 */
#include "EnemyBossPart.h"

#include "EnemyArt.h"
#include "EnemyBoss.h"
#include "EnemyBossBullet.h"
#include "Enemys.h"
#include "MapBoard.h"

#include "engine/actions/Actions.h"

namespace {

constexpr int kPulses = 6;

} // namespace

EnemyBossPart* EnemyBossPart::create(EnemyBoss* boss, engine::Vec2 position, int bulletId, int bossId)
{
    auto* part = new EnemyBossPart(boss, bossId, bulletId);
    if (!part->init()) {
        part->release();
        return nullptr;
    }
    if (boss) {
        const engine::Size size = boss->getContentSize();
        // The offset counts from the boss's centre but a child's position from its corner: on a
        // boss of 200 by 100, an offset of (10, -20) becomes (110, 30).
        part->setPosition(engine::Vec2(size.width / 2, size.height / 2) + position);
    }
    part->autorelease();
    return part;
}

EnemyBossPart::EnemyBossPart(EnemyBoss* owner, int bossId, int bullet) : Enemy(bossId), bulletId(bullet), boss(owner)
{
    isAir = true;
    kind = kBossPart;
}

bool EnemyBossPart::init()
{
    if (!Enemy::init())
        return false;
    if (boss)
        baseSpeed = speed = boss->speed;
    return true;
}

void EnemyBossPart::setBulletAttri(engine::Vec2 launchOffset, float launchAngle)
{
    offsets.push_back(launchOffset);
    angle = launchAngle;
}

engine::Vec2 EnemyBossPart::getPos()
{
    MapBoard* board = MapBoard::getInstance();
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // Without a board or a parent there is no layer to convert to, so the plain position is
    // returned.
    if (!board || !getParent())
        return getPosition();
    return EnemyArt::convert(this, board->airLayer, centre);
}

void EnemyBossPart::fire(float)
{
    for (const engine::Vec2& launch : offsets) {
        engine::RefPtr<Enemy> made(Enemys::createBullet(bulletId));
        auto* bullet = dynamic_cast<EnemyBossBullet*>(made.get());
        // An id that yields no boss bullet ends the whole volley, since each offset uses the same
        // id.
        if (!bullet)
            return;
        bullet->setBullet(launch, getPos(), angle);
        bullet->start();
    }
}

bool EnemyBossPart::hurt(int damage)
{
    // A part that has already fallen reports so again without charging the boss a second time.
    if (hp <= 0)
        return true;
    hp -= damage;
    // The boss is passed the whole hit, not just what the part had left: with 5 points left and a
    // hit of 20, it is still passed 20.
    if (boss)
        boss->takePartDamage(damage);
    hurt();
    if (hp > 0)
        return false;
    remove();
    return true;
}

void EnemyBossPart::hurt()
{
    if (boss)
        boss->hurt();
}

void EnemyBossPart::removeSelf()
{
    isDead = true;
    removeAim();
    unschedule("setAim");
    EnemyBoss* owner = boss;
    if (!owner) {
        removeFromParent();
        return;
    }
    if (engine::Sprite* debris = EnemyArt::addFrame(owner, brokenRes, getPosition()))
        debris->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // This comes last because the boss owns its parts and may drop the last reference here; the
    // debris above still needed the part's position.
    owner->removePart(this);
}

void EnemyBossPart::restartMove()
{
    if (boss)
        boss->restartMove();
}

void EnemyBossPart::setAim()
{
    // Clearing first keeps a repeated call from stacking a second pair of markers.
    removeAim();
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    pulse = EnemyArt::addFrame(this, "aim.png", centre, 2);
    aim = EnemyArt::addFrame(this, "aim.png", centre, 1);
    if (!pulse || !aim) {
        removeAim();
        return;
    }
    pulse->setVisible(false);
    aim->setVisible(false);
    pulseAction = engine::Sequence::create(engine::ScaleTo::create(0, 1), engine::FadeTo::create(0, 173),
                                           engine::Show::create(),
                                           engine::Spawn::create(engine::ScaleTo::create(0.6f, 1.9f), engine::FadeOut::create(0.6f)),
                                           engine::Hide::create());
    // The callback holds its own references instead of reading the members, which removeAim
    // resets. Each beat runs a fresh clone, so the stored action stays an unused template.
    engine::RefPtr<engine::Sprite> pulseSprite = pulse;
    engine::RefPtr<engine::Action> pulseOnce = pulseAction;
    auto* beat = engine::Sequence::create(
        engine::CallFunc::create([pulseSprite, pulseOnce] { pulseSprite->runAction(pulseOnce->clone().get()); }),
        engine::DelayTime::create(1.0f));
    // One round lasts about 9.3 s: 3 s hidden, 0.3 s shrinking from four times the size while the
    // half turn brings it upright, then six beats of 1 s.
    aim->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(3.0f), engine::RotateTo::create(0, 180), engine::Show::create(),
        engine::FadeTo::create(0, 51), engine::ScaleTo::create(0, 4),
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 1), engine::RotateBy::create(0.3f, 180),
                              engine::FadeTo::create(0.3f, 255)),
        engine::Repeat::create(beat, kPulses), engine::Hide::create())));
}

void EnemyBossPart::removeAim()
{
    if (aim)
        aim->removeFromParent();
    if (pulse)
        pulse->removeFromParent();
    aim.reset();
    pulse.reset();
    pulseAction.reset();
}
