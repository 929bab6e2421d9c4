#pragma once

#include "engine/scene/Node.h"

class MapGrid;

/// A tower standing on a board cell. For now it holds only what the board needs to place it; its
/// search, firing, upgrades and sale come with the fort types.
class Fort : public engine::Node {
public:
    /// A fort of `typeId` at `level`. Autoreleased; null when init fails.
    static Fort* create(int typeId, int level);

    int getTypeId() const { return _typeId; }
    int getLevel() const { return _level; }
    /// The cell the fort stands on; not owned, null outside a battle.
    MapGrid* getGrid() const { return _grid; }
    void setGrid(MapGrid* grid) { _grid = grid; }

    /// Begins the battle rhythm.
    virtual void start();
    bool isStarted() const { return _started; }

protected:
    Fort(int typeId, int level) : _typeId(typeId), _level(level) {}
    bool init() override;

private:
    int _typeId;
    int _level;
    MapGrid* _grid = nullptr;
    bool _started = false;
};
