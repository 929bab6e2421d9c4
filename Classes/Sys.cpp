/*
 * Holds the static tables in one process-wide object and hands out records by id. The first
 * getInstance() call fills the tables in id order, which lets recordAt() turn an id into a
 * position; maps are read on demand and not kept here.
 */
#include "Sys.h"

#include "engine/base/ProcessState.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

#include <string>

namespace {

engine::ProcessSlot<Sys> instanceSlot("Sys");

template <class T>
T* recordAt(const engine::Vector<T*>& table, int id)
{
    // Id 1 sits at index 0, so with six guns id 6 gives index 5 and id 7 gives null. Id 0 needs
    // the first test: it isn't past the size, yet id - 1 would be negative.
    if (id <= 0 || static_cast<std::size_t>(id) > table.size())
        return nullptr;
    return table.at(static_cast<std::size_t>(id - 1));
}

template <class T>
void fillTable(engine::Vector<T*>& table, int count)
{
    // Lookup relies on there being no gaps, so a count must cover only ids that the type's
    // create() accepts, such as 1 to 5 for abilities.
    for (int id = 1; id <= count; ++id)
        table.pushBack(T::create(id));
}

} // namespace

Sys* Sys::getInstance()
{
    // Published only once every table has loaded, so a failed load leaves no half-filled singleton.
    return instanceSlot.get([] {
        engine::RefPtr<Sys> sys = engine::adopt(new Sys());
        sys->load();
        return sys;
    });
}

void Sys::load()
{
    fillTable(_props, SysProps::kCount);
    fillTable(_guns, kGunCount);
    fillTable(_forts, kFortCount);
    fillTable(_abilitys, kAbilityCount);
    fillTable(_cups, kCupCount);
}

SysMap* Sys::getMapInfoById(int mapId)
{
    const std::string name = "data/map_" + std::to_string(mapId) + ".dat";
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(name))
        return nullptr;
    const std::vector<std::uint8_t> data = files->getDataFromFile(name);
    return SysMap::createWithData(mapId, data.data(), data.size());
}

SysGun* Sys::getGunById(int id) const { return recordAt(_guns, id); }
SysFort* Sys::getFortById(int id) const { return recordAt(_forts, id); }
SysAbility* Sys::getAbilityById(int id) const { return recordAt(_abilitys, id); }
SysCup* Sys::getCupById(int id) const { return recordAt(_cups, id); }
SysProps* Sys::getPropById(int id) const { return recordAt(_props, id); }
