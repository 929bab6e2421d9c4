/*
 * Boss with art 22, two mirrored single-shot guns and a central fan part. init builds the art and
 * sets the flames behind the body; the parts wait until start calls loadParts.
 */
#include "EnemyBoss2.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

EnemyBoss2* EnemyBoss2::create(int id)
{
    auto* boss = new EnemyBoss2(id);
    return engine::finishCreate(boss, boss->init());
}

bool EnemyBoss2::init()
{
    if (!EnemyBoss::init())
        return false;
    buildArt(90);
    addFlames();
    return true;
}

void EnemyBoss2::loadParts()
{
    addParts({
        PartSpec{{-171, 35}, 20, false, {-70, -88}, 12},
        PartSpec{{171, 35}, 20, false, {70, -88}, -12},
        PartSpec{{0, -45}, 39, true, {}, 0},
    });
}

void EnemyBoss2::addFlames()
{
    struct Flame {
        engine::Vec2 position;
        float rotation;
    };
    // Left and right flames of a pair share a height and take opposite rotations.
    static const Flame kFlames[] = {{{-131, -64}, 45}, {{131, -64}, -45}, {{-75, 85}, 135}, {{75, 85}, -135}};
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    for (const Flame& f : kFlames) {
        engine::Sprite* flame = engine::Sprite::create();
        // The four flames use the same frames, so once one fails the others would fail too.
        if (!EnemyArt::loopFrames(flame, {}, "bullet_3_effect_"))
            return;
        flame->setPosition(centre + f.position);
        flame->setRotation(f.rotation);
        flame->setScale(3);
        addChild(flame, -1);
    }
}
