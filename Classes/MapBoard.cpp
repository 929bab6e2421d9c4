/*
 * Builds the battle field and handles its cells, pause state, lock and aiming; waves, damage and
 * results run in the clock code on the same object. Both create methods end in initWithMap, which
 * makes the layers first, since the build steps hang their nodes on them, then the wall,
 * background, gun base, cells, touch listener and first gun. Cells are numbered row by row from
 * the top left, and the lookups by position end in getGridByIndex. Pausing and locking are
 * counters, so callers must pair their calls.
 */
#include "MapBoard.h"

#include "BulletBase.h"
#include "Common.h"
#include "Fort.h"
#include "Gun.h"
#include "Guns.h"
#include "MapGrid.h"
#include "Sys.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Assert.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/content/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <string>

namespace {

MapBoard* s_instance = nullptr;

constexpr engine::Vec2 kWallPosition{300, 151};
constexpr engine::Vec2 kGunBasePosition{300, 161};
constexpr int kGunBaseTag = 1;
// The missile gun aims by itself, so the board leaves touches to others while it is up.
constexpr int kSelfAimingGunId = 4;

struct WallLevel {
    int hp;
    const char* fence;
};

constexpr WallLevel kWallLevels[] = {
    {1000, "fence1.png"}, {1600, "fence1.png"}, {2200, "fence2.png"}, {3000, "fence2.png"}, {4000, "fence3.png"},
};
constexpr int kUnknownWallHp = 1000;

// The guided second scene starts with one fort of type 2 already standing.
constexpr int kGuideMapId = 21;
constexpr int kGuideFortCell = 66;
constexpr int kGuideFortType = 2;

int slotAt(const std::vector<int>& ids, std::size_t i)
{
    return i < ids.size() ? ids[i] : 0;
}

} // namespace

MapBoard* MapBoard::create(int scene, int stage, int difficulty, int wallLevel, const std::vector<int>& gunIds,
                           const std::vector<int>& fortIds)
{
    // Scene 2, stage 1 becomes map 21; the end of the battle takes the two apart again with / 10
    // and % 10, so stage has to stay within 0 to 9.
    SysMap* map = Sys::getMapInfoById(scene * 10 + stage);
    ENGINE_ASSERT(map, "sys data not found");
    return createWithMap(map, scene, stage, difficulty, wallLevel, gunIds, fortIds);
}

MapBoard* MapBoard::createWithMap(SysMap* map, int scene, int stage, int difficulty, int wallLevel,
                                  const std::vector<int>& gunIds, const std::vector<int>& fortIds)
{
    auto* board = new MapBoard();
    bool initialised = board->initWithMap(map, scene, stage, difficulty, wallLevel, gunIds, fortIds);
    return engine::finishCreate(board, initialised);
}

MapBoard* MapBoard::getInstance()
{
    return s_instance;
}

const SysEnemy* MapBoard::getEnemyRecord(int id)
{
    // operator[] inserts an empty entry for a new id, which is filled here once; if creation
    // yields null the entry stays empty and the next call tries again.
    engine::RefPtr<SysEnemy>& record = enemyRecords[id];
    if (!record)
        record = SysEnemy::create(id);
    return record.get();
}

const engine::ValueMap& MapBoard::getFortLayout()
{
    if (!fortLayout)
        fortLayout = engine::FileUtils::getInstance()->getValueMapFromFile(Fort::kLayoutFile);
    return *fortLayout;
}

bool MapBoard::initWithMap(SysMap* map, int scene, int stage, int difficulty_, int wallLevel,
                           const std::vector<int>& gunIds, const std::vector<int>& fortIds)
{
    if (!map || !Layer::init())
        return false;
    createLayers();
    s_instance = this;
    mapId = scene * 10 + stage;
    difficulty = difficulty_;
    sysMap = map;
    enemyLevel = map->enemyLevel;
    copySlots(gunIds, fortIds);
    buildWall(wallLevel);
    buildBackground(scene);
    buildGunBase();
    buildGrids();
    listenForTouches();
    setGun(gunSlots[static_cast<std::size_t>(gunSlotIndex)]);
    presetGuideFort();
    return true;
}

MapBoard::MapBoard() = default;

MapBoard::~MapBoard()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void MapBoard::createLayers()
{
    engine::Layer** layers[] = {&bgLayer, &gridLayer, &groundLayer, &coverLayer, &airLayer, &gunLayer, &effectLayer};
    int z = 1;
    for (engine::Layer** layer : layers) {
        *layer = engine::Layer::create();
        addChild(*layer, z++);
    }
}

void MapBoard::copySlots(const std::vector<int>& gunIds, const std::vector<int>& fortIds)
{
    for (std::size_t i = 0; i < gunSlots.size(); ++i)
        gunSlots[i] = slotAt(gunIds, i);
    for (std::size_t i = 0; i < fortSlots.size(); ++i)
        fortSlots[i] = slotAt(fortIds, i);
    // The battle starts with the first filled slot: {0, 3, 5} gives index 1. With all slots empty
    // the index stays 0 and setGun is asked for id 0.
    gunSlotIndex = 0;
    for (std::size_t i = 0; i < gunSlots.size(); ++i) {
        if (gunSlots[i] != 0) {
            gunSlotIndex = static_cast<int>(i);
            break;
        }
    }
}

void MapBoard::buildWall(int wallLevel)
{
    // Levels start at 1, so level 3 reads entry 2: 2200 hit points and fence2.png. Any other level
    // gets 1000 points and no wall sprite, yet the base can still be hurt.
    bool known = wallLevel >= 1 && wallLevel <= static_cast<int>(std::size(kWallLevels));
    hp = maxHp = known ? kWallLevels[wallLevel - 1].hp : kUnknownWallHp;
    if (!known)
        return;
    engine::Sprite* wall = engine::Sprite::createWithSpriteFrameName("wall.png");
    if (!wall)
        return;
    wall->setPosition(kWallPosition);
    groundLayer->addChild(wall, -2);
    if (engine::Sprite* fence = engine::Sprite::createWithSpriteFrameName(kWallLevels[wallLevel - 1].fence)) {
        fence->setPosition(wall->getAnchorPointInPoints());
        wall->addChild(fence, -1);
    }
}

void MapBoard::buildBackground(int scene)
{
    engine::Sprite* background = engine::Sprite::create("main/choosebg" + std::to_string(scene) + ".jpg");
    if (!background)
        return;
    background->setAnchorPoint({0.5f, 1.0f});
    background->setPosition({300, kTop + kCellSize});
    bgLayer->addChild(background);
}

void MapBoard::buildGunBase()
{
    gunBase = engine::Sprite::create("res/gun_base.png");
    if (!gunBase)
        return;
    gunBase->setAnchorPoint({0.5f, 0.5f});
    gunBase->setPosition(kGunBasePosition);
    groundLayer->addChild(gunBase, -1, kGunBaseTag);
}

void MapBoard::buildGrids()
{
    for (int index = 0; index < kGridCount; ++index) {
        MapGrid* grid = MapGrid::create(index);
        // Plain pointers for lookup; the cells are kept alive by gridLayer, so none may be removed
        // from it while the board is in use.
        grids[static_cast<std::size_t>(index)] = grid;
        gridLayer->addChild(grid, 1, index);
        SysMapGrid* record = sysMap->getGridByIndex(index);
        if (!record)
            continue;
        grid->setBuildable(record->build);
        grid->setPassable(record->pass);
        if (record->block > 0)
            grid->setBlock(record->block);
        if (record->cover > 0)
            grid->setCover(record->cover);
    }
}

void MapBoard::listenForTouches()
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MapBoard::presetGuideFort()
{
    if (mapId != kGuideMapId)
        return;
    UserData* profile = UserData::getInstance();
    // Holds only while this stage is the player's next one, so a replay after clearing it starts
    // without the fort.
    if (profile->getNextSceneId() == 2 && profile->getNextMapId(2) == 1)
        grids[kGuideFortCell]->setFort(kGuideFortType);
}

MapGrid* MapBoard::getGridByIndex(int index) const
{
    if (index < 0 || index >= kGridCount)
        return nullptr;
    return grids[static_cast<std::size_t>(index)];
}

MapGrid* MapBoard::getGridByXY(engine::Vec2 xy) const
{
    // Written so that a NaN falls outside too.
    if (!(xy.x >= 0 && xy.x < kColumns && xy.y >= 0 && xy.y < kRows))
        return nullptr;
    return getGridByIndex(static_cast<int>(xy.y) * kColumns + static_cast<int>(xy.x));
}

MapGrid* MapBoard::getGridByCoord(engine::Vec2 point) const
{
    // Board y grows upwards while rows count down from kTop. A point at x 160, 200 below the top,
    // gives column 2 and row 2, index 18. Just left of the grid, trunc yields -0, which passes the
    // >= 0 test; a full cell left yields -1 and null.
    float column = std::trunc(point.x / kCellSize);
    float row = std::trunc((kTop - point.y) / kCellSize);
    return getGridByXY({column, row});
}

engine::Vec2 MapBoard::convertToBoardSpace(engine::Vec2 worldPoint) const
{
    return effectLayer->convertToNodeSpace(worldPoint);
}

void MapBoard::showGridsBg()
{
    for (MapGrid* grid : grids)
        if (grid->enableBuild())
            grid->showBg();
}

void MapBoard::hideGridsBg()
{
    for (MapGrid* grid : grids)
        grid->hideBg();
}

void MapBoard::pauseBoard()
{
    if (++pauseCount != 1)
        return;
    engine::AudioEngine::getInstance()->pauseAllEffects();
    pauseNode(this);
}

void MapBoard::resumeBoard()
{
    // An unmatched resume is ignored; a negative count would make the next pause miss its test for
    // 1.
    if (pauseCount == 0)
        return;
    if (--pauseCount != 0)
        return;
    engine::AudioEngine::getInstance()->resumeAllEffects();
    resumeNode(this);
    // setGun only places a gun, so one swapped in during the pause has to be started here; before
    // the battle starts it must stay quiet.
    if (started && gun)
        gun->start();
}

void MapBoard::setLock()
{
    ++lockCount;
}

void MapBoard::unLock()
{
    // Kept from going below 0, because the clock ends the battle only at exactly 0 and a count of
    // -1 would hold it open.
    if (lockCount > 0)
        --lockCount;
}

void MapBoard::setGun(int gunId)
{
    if (gun)
        gun->removeFromParent();
    // An unknown id leaves no gun at all, since the old one is already gone, so users of gun test
    // it for null. The slots are not touched.
    gun = Guns::create(gunId);
    if (!gun) {
        engine::log("setGun: no gun %d", gunId);
        return;
    }
    gun->setPosition(kGunPosition);
    gunLayer->addChild(gun);
}

bool MapBoard::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Returning false declines the touch, so no move or end for it arrives here and other
    // listeners may take it.
    if (isPaused() || !gun || gun->getId() == kSelfAimingGunId)
        return false;
    gun->turnTo(convertToBoardSpace(touch->getLocation()));
    return true;
}

void MapBoard::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    // Tested again because the gun can be replaced during a drag, and setGun may leave none.
    if (gun)
        gun->turnTo(convertToBoardSpace(touch->getLocation()));
}

void MapBoard::onTouchEnded(engine::Touch*, engine::Event*) {}
