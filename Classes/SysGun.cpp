/*
 * Builds a gun record from the XML file for its id, then derives the power bar from the attack
 * list just read.
 */
#include "SysGun.h"

#include "SysDataFile.h"
#include "SysPowerBar.h"

#include <string>

namespace {

// The particle gun hits far harder than the rest; its bar is drawn on its own scale.
constexpr int kParticleGunId = 6;
// With 3600 as the full scale an attack of 900 gives sqrt(0.25) x 100 = 50; on the 10800 scale the
// same attack gives about 29.
constexpr float kFullAtk = 3600.0f;
constexpr float kParticleFullAtk = 10800.0f;

} // namespace

SysGun* SysGun::create(int id)
{
    SysDataFile file("data/gun_" + std::to_string(id) + ".xml", "gun data not found");
    auto gun = engine::adopt(new SysGun());
    gun->id = id;
    gun->freq = file.getInt("freq");
    gun->unlockStar = file.getInt("unlockStar");
    gun->xplRaduis = file.getInt("xplRaduis");
    gun->atks = file.getIntList("atk", kLevels);
    gun->costs = file.getIntList("cost", kLevels);
    gun->atk1 = gun->atks[0];
    gun->atk2 = gun->atks[1];
    gun->atk3 = gun->atks[2];
    gun->atk4 = gun->atks[3];
    gun->atk5 = gun->atks[4];
    gun->cost1 = gun->costs[0];
    gun->cost2 = gun->costs[1];
    gun->cost3 = gun->costs[2];
    gun->cost4 = gun->costs[3];
    gun->cost5 = gun->costs[4];
    // This needs atks to be filled already, and yields one bar value per attack level.
    gun->powerBar = makePowerBar(gun->atks, id == kParticleGunId ? kParticleFullAtk : kFullAtk);
    return autoreleased(gun);
}
