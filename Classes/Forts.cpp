#include "Forts.h"

#include "Fort.h"
#include "FortElectric.h"
#include "FortFrozen.h"
#include "FortGun.h"
#include "FortHeat.h"
#include "FortLaser.h"
#include "FortMissile.h"
#include "FortNuclear.h"
#include "FortPulse.h"

Fort* Forts::create(int typeId, int level)
{
    switch (typeId) {
    case 1: return FortGun::create(typeId, level);
    case 2: return FortHeat::create(typeId, level);
    case 3: return FortMissile::create(typeId, level);
    case 4: return FortFrozen::create(typeId, level);
    case 5: return FortLaser::create(typeId, level);
    case 6: return FortPulse::create(typeId, level);
    case 7: return FortElectric::create(typeId, level);
    case 8: return FortNuclear::create(typeId, level);
    default: return nullptr;
    }
}
