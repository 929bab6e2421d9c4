#pragma once

#include "AppDelegate.h"
#include "Enemy.h"
#include "SysEnemy.h"
#include "SysMap.h"

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Layer.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace engine {
class Event;
class Sprite;
class Touch;
} // namespace engine

class BulletBase;
class Gun;
class MapGrid;

/// The playing field of a battle: seven stacked layers, the 8 x 12 cells, the background, the wall with
/// its fence, the gun base and the current gun, and the lists of live enemies and shots. While it exists
/// it is the singleton that enemies, forts, shots and the HUD reach.
class MapBoard : public engine::Layer {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 12;
    static constexpr int kGridCount = kColumns * kRows;
    static constexpr float kCellSize = 75;
    /// Board-space y of the top edge of row 0.
    static constexpr float kTop = AppDelegate::kDesignSize.height;
    static constexpr int kGunSlotCount = 3;
    static constexpr int kFortSlotCount = 4;
    /// Where the gun stands, and the point it turns about.
    static constexpr engine::Vec2 kGunPosition{296, 161};

    /// The board of map scene x 10 + stage, read from the package; a missing map is the fatal data error
    /// "sys data not found". Autoreleased; becomes the singleton.
    static MapBoard* create(int scene, int stage, int difficulty, int wallLevel, const std::vector<int>& gunIds,
                            const std::vector<int>& fortIds);
    /// As create, on a map already read (a test fixture, a map file given to a tool).
    static MapBoard* createWithMap(SysMap* map, int scene, int stage, int difficulty, int wallLevel,
                                   const std::vector<int>& gunIds, const std::vector<int>& fortIds);
    /// The live board, or null when there is none.
    static MapBoard* getInstance();

    int getMapId() const { return mapId; }
    int getDifficulty() const { return difficulty; }
    int getEnemyLevel() const { return enemyLevel; }
    SysMap* getSysMap() const { return sysMap.get(); }

    /// Null outside 0 .. 95.
    MapGrid* getGridByIndex(int index) const;
    /// The cell at (column, row); null off the board.
    MapGrid* getGridByXY(engine::Vec2 xy) const;
    /// The cell under a board-space point. Column and row are truncated toward zero, so a point less
    /// than one cell left of or above the grid still falls in column or row 0.
    MapGrid* getGridByCoord(engine::Vec2 point) const;
    /// A world point in the space of the effect layer, where shots and effects are placed.
    engine::Vec2 convertToBoardSpace(engine::Vec2 worldPoint) const;

    /// Shows the background of every cell a fort could be built on.
    void showGridsBg();
    void hideGridsBg();

    /// Nested: only the first pause stops the board's whole tree (and the sound effects), only the
    /// matching last resume starts it again.
    void pauseBoard();
    void resumeBoard();
    bool isPaused() const { return pauseCount > 0; }

    /// While locked the battle cannot be won (a boss holds it).
    void setLock();
    void unLock();
    bool isLocked() const { return lockCount > 0; }

    bool isStarted() const { return started; }

    /// Replaces the current gun with a new one of `gunId`, placed but not firing.
    void setGun(int gunId);
    Gun* getGun() const { return gun.get(); }
    // Gun slots (MapBoardGuns.cpp). A new gun fires at once when the battle runs and the board is not
    // paused.
    /// The gun of the next non-empty slot, wrapping from the last slot to the first.
    void setNextGun();
    /// The gun of the previous non-empty slot, wrapping from the first slot to the last.
    void setPrevGun();
    /// The gun of slot `index`; nothing for an empty slot or an index outside 0 .. 2. The current index
    /// stays as it is.
    void setGunByIndex(int index);
    /// Puts `gunId` into the current slot and shows it; an id no gun has is refused.
    void setValidGuns(int gunId);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Layers, bottom to top.
    engine::Layer* bgLayer = nullptr;
    engine::Layer* gridLayer = nullptr;
    /// Wall, fence, gun base, obstacles, forts and ground enemies.
    engine::Layer* groundLayer = nullptr;
    engine::Layer* coverLayer = nullptr;
    /// Flying enemies, drops and boss shots.
    engine::Layer* airLayer = nullptr;
    engine::Layer* gunLayer = nullptr;
    /// Shots, explosions, floating labels.
    engine::Layer* effectLayer = nullptr;

    int mapId = 0;
    int difficulty = 0;
    int enemyLevel = 0;
    engine::RefPtr<SysMap> sysMap;
    std::array<MapGrid*, kGridCount> grids{};
    int hp = 0;
    int maxHp = 0;
    engine::RefPtr<Gun> gun;
    engine::Sprite* gunBase = nullptr;
    std::array<int, kGunSlotCount> gunSlots{};
    int gunSlotIndex = 0;
    std::array<int, kFortSlotCount> fortSlots{};

    int pauseCount = 0;
    int lockCount = 0;

    // Battle state, all zero until the battle clock runs.
    bool started = false;
    int waveIndex = 0;
    int countedEnemies = 0;
    int killCount = 0;
    int goldEarned = 0;
    int energy = 0;
    int combo = 0;
    int comboTicks = 0;
    int tickKills = 0;
    int invincibleTicks = 0;
    int bombLimitTicks = 0;
    int doubleAtkTicks = 0;
    bool absDefence = false;
    bool bannerPlaying = false;
    int resultSceneId = 0;
    int resultStageId = 0;

    // Battle clock, base hit points, energy, combo and the end of the battle (MapBoardClock.cpp).
    /// Starts the gun, the 0.1 s clock and the 2 s clearance check.
    void start();
    void timer(float elapsed);
    void checkEnemys(float elapsed);
    void playNextWaveBanner();
    void onPlayBannerDone();
    /// The base takes damage, unless it is down, shielded or invincible.
    void hurt(int damage);
    /// Capped at 100.
    void addEnergy(int n);
    /// False, and nothing spent, when there is less than n.
    bool subEnergy(int n);
    int getEnergy() const { return energy; }
    void setCombo(int n);
    int getWaveIndex() const { return waveIndex; }
    /// Ignored for 0 or less.
    void setInvincible(int ticks);
    void setBombLimit(int ticks) { bombLimitTicks = ticks; }
    int getBombLimit() const { return bombLimitTicks; }
    /// Sounds an explosion unless one sounded in the last second of the battle clock.
    void playBombSound();
    void showGameDone();
    void waitGameDone(float elapsed);
    /// `baseFell` is false when a boss got through.
    void showGameOver(bool baseFell);
    /// 3, 2 or 1 stars from the product of the hit-point and kill ratios; 1 without a counted enemy.
    /// The one rule for the stars booked at a win and the grade the results window shows: the ratio and
    /// its comparisons with 0.95 and 0.85 are in single precision, so a ratio of exactly 0.85 (or 0.95)
    /// earns the lower grade in both places.
    static int starsFor(int hp, int maxHp, int killCount, int countedEnemies);
    /// Where enemies aim and how far the gun reaches.
    engine::Vec2 getGunAtkPos() const;
    int getGunRaduis() const;
    /// The gun in use becomes the first equipped gun of the next battle.
    void changeGunByGame();

    // Battle props the supply crates use too, and the skills' area strikes (MapBoardProps.cpp).
    /// The base back to full hit points at once; the HUD shows it with its refill animation.
    void useFullHP();
    /// Six seconds of doubled gun fire; during one already running the six seconds start again and the
    /// indicator stays the one it was.
    void beginGunDoubleAtk();
    /// Ends the doubled fire at once; the next clock tick takes the indicator away.
    void endGunDoubleAtk();
    /// While the shield is up the base takes no damage and enemy fire bursts in front of the gun.
    void beginAbsDfs();
    void endAbsDfs();
    /// Hurts by `damage` every enemy within `radius` (plus its own) of `point` in board space that the
    /// current strike has not struck yet; enemies under a cover are out of reach.
    void useBombHurt(engine::Vec2 point, int radius, int damage);
    /// Slows every enemy in reach to `value` percent of its speed for `period` ticks.
    void useBombSlow(engine::Vec2 point, int radius, int period, int value);
    /// Seven strikes of radius 75 along the band of board row `row` (0 at the bottom).
    void useBombRow(int row, int damage);
    /// The current strike is over: the enemies it struck may be struck by the next one.
    void useBombClear();
    /// Moves the board by `offset` and back, `times` times, each way taking `seconds`.
    void shake(engine::Vec2 offset, float seconds, int times);

    // Records every spawned enemy and built fort reads, from their files once per battle: a file changed
    // on disk shows in the next battle.
    /// The record of enemy type `id`.
    const SysEnemy* getEnemyRecord(int id);
    /// The fort layout file (Fort::kLayoutFile).
    const engine::ValueMap& getFortLayout();

    /// Enemies of the current wave, dead and escaped ones included until the clearance check.
    engine::Vector<Enemy*> enemies;
    /// Live supply crates set aside by the clearance check until the next wave.
    engine::Vector<Enemy*> parkedEnemies;
    /// Live shots; each adds itself when fired and removes itself when done.
    engine::Vector<BulletBase*> bullets;
    /// Enemies the current strike has already struck.
    engine::Vector<Enemy*> bombHitEnemies;
    engine::RefPtr<engine::Sprite> doubleAtkEffect;

protected:
    MapBoard();
    ~MapBoard() override;
    bool initWithMap(SysMap* map, int scene, int stage, int difficulty, int wallLevel, const std::vector<int>& gunIds,
                     const std::vector<int>& fortIds);

private:
    void createLayers();
    void copySlots(const std::vector<int>& gunIds, const std::vector<int>& fortIds);
    void buildWall(int wallLevel);
    void buildBackground(int scene);
    void buildGunBase();
    void buildGrids();
    void listenForTouches();
    void presetGuideFort();

    std::map<int, engine::RefPtr<SysEnemy>> enemyRecords;
    std::optional<engine::ValueMap> fortLayout;
};
