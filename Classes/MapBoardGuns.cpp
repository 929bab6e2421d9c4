/*
 * Switches the board's gun among a fixed set of slots where 0 means empty: stepping moves
 * gunSlotIndex to the next filled slot, and setGunByIndex then puts that slot's gun in place.
 */
#include "MapBoard.h"

#include "Gun.h"
#include "Guns.h"

#include "engine/base/Log.h"

#include <cstddef>

namespace {

/// Steps the current slot by `step` until a slot holds a gun; the slot stays when none does.
void stepToFilledSlot(MapBoard& board, int step)
{
    for (int tried = 0; tried < MapBoard::kGunSlotCount; ++tried) {
        // Adding the slot count keeps the remainder from going negative: with n slots, stepping by
        // -1 from slot 0 gives n - 1.
        board.gunSlotIndex = (board.gunSlotIndex + step + MapBoard::kGunSlotCount) % MapBoard::kGunSlotCount;
        if (board.gunSlots[static_cast<std::size_t>(board.gunSlotIndex)] != 0)
            return;
    }
}

} // namespace

void MapBoard::setNextGun()
{
    stepToFilledSlot(*this, 1);
    setGunByIndex(gunSlotIndex);
}

void MapBoard::setPrevGun()
{
    stepToFilledSlot(*this, -1);
    setGunByIndex(gunSlotIndex);
}

void MapBoard::setGunByIndex(int index)
{
    if (index < 0 || index >= kGunSlotCount)
        return;
    const int gunId = gunSlots[static_cast<std::size_t>(index)];
    if (gunId == 0)
        return;
    setGun(gunId);
    if (gun && started && !isPaused())
        gun->start();
}

void MapBoard::setValidGuns(int gunId)
{
    if (gunId < 1 || gunId > Guns::kMaxId) {
        engine::log("setValidGuns: no gun %d", gunId);
        return;
    }
    gunSlots[static_cast<std::size_t>(gunSlotIndex)] = gunId;
    setGunByIndex(gunSlotIndex);
}
