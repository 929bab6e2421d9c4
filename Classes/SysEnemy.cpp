/*
 * Turns an enemy file into an autoreleased record; a RefPtr holds the object while its fields are
 * read, and a missing file or key raises the enemy message.
 */
#include "SysEnemy.h"

#include "SysDataFile.h"

#include <string>

SysEnemy* SysEnemy::create(int id)
{
    SysDataFile file("data/enemy_" + std::to_string(id) + ".xml", "enemy data not found");
    auto enemy = engine::adopt(new SysEnemy());
    enemy->id = id;
    enemy->hp = file.getInt("hp");
    enemy->freq = file.getInt("freq");
    enemy->atk = file.getInt("atk");
    enemy->raduis = file.getInt("raduis");
    enemy->atkRaduis = file.getInt("atkRaduis");
    enemy->speed = file.getInt("speed");
    enemy->gold = file.getInt("gold");
    return autoreleased(enemy);
}
