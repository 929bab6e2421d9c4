#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>

namespace engine {
class Event;
class Touch;
} // namespace engine

class Enemy;
class MapGrid;
class SysFort;

/// Where a fort's column lies, so its panel keeps its buttons on the board.
enum PosType : int {
    PosLeft = 1,
    PosInner = 2,
    PosRight = 3,
};

/// A tower on one cell of the battle board. It searches the board's enemies on its own rhythm, takes
/// the first one in range, may turn its barrel towards it, and fires; what a shot does is up to each
/// type. Forts are also shown outside the battle: as a still picture in the fort panel and firing at
/// nothing on the upgrade screens.
class Fort : public engine::Node {
public:
    /// The highest rate a fort keeps in battle, in shots per minute: it keeps the search interval
    /// longer than the barrel's turn.
    static constexpr int kMaxFreq = 540;
    static constexpr int kMaxLevel = 3;
    static constexpr float kSize = 75;
    static constexpr float kTurnSeconds = 0.1f;
    static constexpr float kFrameDelay = 0.05f;
    /// Where the barrel and the base of each type sit in the fort's space.
    static constexpr const char* kLayoutFile = "res/fort_pos.plist";

    int getTypeId() const { return typeId; }
    int getLevel() const { return level; }
    /// The cell the fort stands on; not owned, null outside a battle.
    MapGrid* getGrid() const { return grid; }
    void setGrid(MapGrid* cell) { grid = cell; }
    engine::Sprite* getGunSprite() const { return gunSprite; }
    engine::Sprite* getBaseSprite() const { return baseSprite; }

    /// Begins the battle rhythm: a search every 60 / freq seconds, freq capped first.
    void start();
    bool isStarted() const { return started; }
    /// Begins the rhythm of the upgrade screens: a shot at nothing every 60 / freq seconds, uncapped.
    void demoStart();

    /// The attack value of the current level.
    int getAtk() const;
    int getRaduis() const { return raduis; }
    /// Copies rate, attack values and radii from the fort's record again.
    void loadData();

    /// Takes the fort off the board and frees its cell.
    virtual void remove();
    /// One battle shot at `enemy`.
    virtual void fire(Enemy* enemy) = 0;
    /// One shot at nothing, with its sound.
    virtual void demoFire(float elapsed) = 0;
    /// One search step: the first live enemy in range, in the board's order, is shot.
    virtual void findEnemy(float elapsed);
    /// Raises the level by one and changes the art; the caller pays.
    virtual void upgrade();

    /// Turns the barrel towards `enemy`, then plays the fire sound and fires. The enemy is held until
    /// the shot has been made.
    void turnAndFire(Enemy* enemy);

    /// The upgrade the player pays for from the fort panel; nothing when the gold is not there.
    void onTouchUpgrade();
    /// Sells the fort for 30 % of what its levels cost, rounded up.
    void onTouchSell();
    /// Gold the next level costs, 0 at the last level.
    int getUpgradeCost() const;
    /// Gold a sale pays back.
    int getSellGold() const;
    /// What going up from `level` costs a fort of that record; 0 at the last level or without a price.
    static int upgradeCostOf(const SysFort* data, int level);
    /// 30 % of what the levels up to `level` cost, rounded up.
    static int sellGoldOf(const SysFort* data, int level);
    /// The panel position of the fort's column.
    PosType getPosType() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /// How a burst scatters: each axis offset from the centre is drawn from [low, high] points, each
    /// start delayed by 0 to maxDelayTenths tenths of a second.
    struct BurstSpread {
        int low;
        int high;
        int maxDelayTenths;
    };
    /// Sparks fall from -35 to +5 around the centre.
    static constexpr BurstSpread kFallingBurst{-35, 5, 5};

    /// `count` sprites of the frame sequence `prefix` bursting around `centre` on the board's effect
    /// layer. Nothing without a board or without the frames.
    static void showHitBurst(std::string_view prefix, engine::Vec2 centre, int count,
                             BurstSpread spread = kFallingBurst);

protected:
    Fort(int typeId, int level, bool turnsBeforeFiring);
    ~Fort() override;
    /// Reads the record and the art layout and builds barrel and base; false when the layout has no
    /// usable entry for the type or the record is missing.
    bool init() override;

    /// A point given in the barrel's own space, in the space of the board's effect layer.
    engine::Vec2 barrelPointToBoard(engine::Vec2 point) const;
    /// The barrel's size, or the fort's when the barrel art is missing.
    engine::Size barrelSize() const;
    /// The barrel, or the fort itself when the barrel art is missing.
    engine::Node* barrelNode();
    void playFireSound() const;
    void scheduleSearch();
    /// Builds the ring of the heat and frost forts from the type's ring frame on first use, as a child
    /// of `parent` at `position`, and starts its pulse again.
    void pulseRing(engine::RefPtr<engine::Sprite>& ring, engine::Node* parent, engine::Vec2 position, int z,
                   float initialScale) const;
    /// The barrel's centre in the space of the board's cover layer, where the battle rings pulse.
    engine::Vec2 barrelCentreOn(const engine::Node* layer) const;
    /// Every enemy of the board, dead ones included, that passes the contact test at `point`.
    static engine::Vector<Enemy*> enemiesAround(engine::Vec2 point, int radius);
    SysFort* record() const;

    int typeId;
    int level;
    int freq = 0;
    int atk1 = 0;
    int atk2 = 0;
    int atk3 = 0;
    int raduis = 0;
    int xplRaduis = 0;
    int angle = 0;
    MapGrid* grid = nullptr;
    engine::Sprite* gunSprite = nullptr;
    engine::Sprite* baseSprite = nullptr;
    bool turnsBeforeFiring;

private:
    bool placeArt();
    void listenForTouches();
    void showUpgradeFlash() const;
    std::string barrelFrameName() const;
    std::string baseFrameName() const;

    bool started = false;
};
