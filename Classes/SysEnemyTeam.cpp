/*
 * Builds team records, either zero-filled or copied from a raw word array, which must hold at
 * least kWordCount readable words.
 */
#include "SysEnemyTeam.h"

SysEnemyTeam* SysEnemyTeam::create()
{
    auto* team = new SysEnemyTeam();
    team->autorelease();
    return team;
}

SysEnemyTeam* SysEnemyTeam::createWithWords(const std::int32_t* words)
{
    SysEnemyTeam* team = create();
    team->wave = words[0];
    team->delay = words[1];
    team->lane = words[2];
    for (int k = 0; k < kIdCount; ++k)
        team->enemyIds[static_cast<std::size_t>(k)] = words[3 + k];
    return team;
}
