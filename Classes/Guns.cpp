/*
 * Maps an id to the create of the gun class that owns it; a new gun needs a case here and a
 * matching kMaxId.
 */
#include "Guns.h"

#include "GunGrenade.h"
#include "GunLaser.h"
#include "GunMissile.h"
#include "GunParticle.h"
#include "GunSonic.h"
#include "GunTriple.h"

Gun* Guns::create(int id)
{
    switch (id) {
    case GunTriple::kId: return GunTriple::create();
    case GunGrenade::kId: return GunGrenade::create();
    case GunSonic::kId: return GunSonic::create();
    case GunMissile::kId: return GunMissile::create();
    case GunLaser::kId: return GunLaser::create();
    case GunParticle::kId: return GunParticle::create();
    default: return nullptr;
    }
}
