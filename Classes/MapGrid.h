#pragma once

#include "Direction.h"

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Sprite.h"

#include <array>
#include <cstdint>

class Fort;

/// One cell of the battle board: whether enemies may walk it and cross each of its sides, whether a fort
/// may be built on it, and what stands on it (a fort, an obstacle, a cover). Its own picture is the
/// checkerboard background shown while the player builds.
class MapGrid : public engine::Sprite {
public:
    static constexpr float kSize = 75;

    /// The cell of board index 0 .. 95. Autoreleased; null when init fails.
    static MapGrid* create(int index);
    /// Centre of a cell in board space.
    static engine::Vec2 centreOf(int index);

    bool init() override;

    int getIndex() const { return _index; }
    /// (column, row).
    engine::Vec2 getXY() const;

    /// Walkable: passable, and neither a fort nor an obstacle on it.
    bool enablePass() const;
    bool enablePassSide(Direction side) const;
    /// Buildable, and neither an obstacle nor a cover on it (a standing fort is handled by setFort).
    bool enableBuild() const;

    bool isPassable() const { return _passable; }
    void setPassable(bool passable) { _passable = passable; }
    bool isBuildable() const { return _buildable; }
    void setBuildable(bool buildable) { _buildable = buildable; }

    Fort* getFort() const { return _fort.get(); }
    /// Counts every fort put on or taken off any cell since the process (re)started: whoever keeps
    /// something worked out from the forts on the board knows by it when to look again.
    static std::uint64_t fortChanges();
    /// The type id of the standing fort, 0 when none.
    int getFortId() const;
    /// Forgets the fort without touching its node (the fort takes itself off the board).
    void clearFort();
    /// Builds a fresh fort of `fortId` at level 1; rebuilds a standing fort of the same type. False
    /// (nothing changed) on a cell that cannot be built on or over a fort of another type.
    bool setFort(int fortId);

    /// Obstacle picture 1 .. 31 on the cell; below 1 removes it.
    void setBlock(int kind);
    int getBlock() const { return _block; }
    /// Cover kind 1 .. 3 on the cell (1 closes left and right, 2 up and down, 3 nothing); below 1
    /// removes it and reopens every side.
    void setCover(int kind);
    int getCover() const { return _cover; }
    engine::Sprite* getBlockSprite() const { return _blockSprite.get(); }
    engine::Sprite* getCoverSprite() const { return _coverSprite.get(); }

    void showBg();
    void hideBg();

protected:
    explicit MapGrid(int index);
    ~MapGrid() override;

private:
    engine::Sprite* placePicture(const std::string& file, engine::Node* layer);
    void dropPicture(engine::RefPtr<engine::Sprite>& picture);

    int _index;
    bool _passable = true;
    bool _buildable = false;
    std::array<bool, kDirectionCount> _sideOpen{true, true, true, true};
    // The kinds, not the pictures, decide the cell's state, so a missing picture changes nothing.
    int _block = 0;
    int _cover = 0;
    engine::RefPtr<Fort> _fort;
    engine::RefPtr<engine::Sprite> _blockSprite;
    engine::RefPtr<engine::Sprite> _coverSprite;
};
