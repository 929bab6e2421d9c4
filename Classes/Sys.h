#pragma once

#include "FortTypes.h"
#include "SysAbility.h"
#include "SysCup.h"
#include "SysFort.h"
#include "SysGun.h"
#include "SysMap.h"
#include "SysProps.h"

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

/// The static game tables, loaded once at start and kept for the whole process.
class Sys : public engine::Ref {
public:
    static constexpr int kGunCount = 6;
    static constexpr int kFortCount = FortTypes::kCount;
    static constexpr int kAbilityCount = 5;
    static constexpr int kCupCount = 51;

    /// The tables, loaded from the package on first use (a missing file is a fatal data error).
    static Sys* getInstance();

    /// Reads "data/map_<id>.dat" afresh; null when the file is missing or shorter than its cell table.
    /// Autoreleased.
    static SysMap* getMapInfoById(int mapId);

    /// Records by id, 1-based; null when the id is 0 or less or past the table.
    SysGun* getGunById(int id) const;
    SysFort* getFortById(int id) const;
    SysAbility* getAbilityById(int id) const;
    SysCup* getCupById(int id) const;
    SysProps* getPropById(int id) const;

    int getMaxGunsId() const { return static_cast<int>(_guns.size()); }
    int getMaxFortsId() const { return static_cast<int>(_forts.size()); }
    int getMaxAbilitysId() const { return static_cast<int>(_abilitys.size()); }
    int getMaxCupsId() const { return static_cast<int>(_cups.size()); }
    int getMaxPropsId() const { return static_cast<int>(_props.size()); }

    /// A copy of the ability list; each element is retained by the copy.
    engine::Vector<SysAbility*> getAbility() const { return _abilitys; }

private:
    Sys() = default;
    void load();

    engine::Vector<SysProps*> _props;
    engine::Vector<SysGun*> _guns;
    engine::Vector<SysFort*> _forts;
    engine::Vector<SysAbility*> _abilitys;
    engine::Vector<SysCup*> _cups;
};
