/*
 * Holds the state of one board cell and puts its fort, obstacle and cover pictures on the board's
 * layers. The obstacle and cover kinds, the fort and two flags together decide whether the cell
 * can be walked or built on. setFort checks that state, replaces a standing fort of the same type,
 * then links, places and starts the new one. All cells share one count of fort changes, raised by
 * setFort and clearFort.
 */
#include "MapGrid.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "Common.h"
#include "Fort.h"
#include "Forts.h"
#include "MapBoard.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <string>

namespace {

// The guided first battle: the player's first fort goes on this cell of map 21.
constexpr int kGuideMapId = 21;
constexpr int kGuideCell = 69;

// The first index is the cover kind, the second a Direction: entries 0 and 2 are up and down, 1
// and 3 left and right.
constexpr std::array<std::array<bool, kDirectionCount>, 4> kCoverSides{{
    {true, true, true, true},   // none
    {true, false, true, false}, // 1: only up and down
    {false, true, false, true}, // 2: only left and right
    {true, true, true, true},   // 3
}};

bool isGuidedFirstBattle(const MapBoard* board)
{
    if (board->getMapId() != kGuideMapId)
        return false;
    if (!runningSceneHasTag(BoardView::kSceneTag))
        return false;
    UserData* profile = UserData::getInstance();
    return profile->getNextSceneId() == 2 && profile->getNextMapId(2) == 1;
}

std::uint64_t fortChangeCount = 0;
const engine::ProcessStatic restoreFortChanges("MapGrid fort changes", [] { fortChangeCount = 0; });

} // namespace

MapGrid* MapGrid::create(int index)
{
    auto* grid = new MapGrid(index);
    return engine::finishCreate(grid, grid->init());
}

engine::Vec2 MapGrid::centreOf(int index)
{
    int column = index % MapBoard::kColumns;
    int row = index / MapBoard::kColumns;
    // Row 0 is the top one, so y falls from kTop as the row grows. 37 is half of kSize rounded
    // down: column 2 has its centre at x = 75 * 2 + 37 = 187.
    return {kSize * static_cast<float>(column) + 37, MapBoard::kTop - (kSize * static_cast<float>(row) + 37)};
}

bool MapGrid::init()
{
    if (!Sprite::init())
        return false;
    engine::Vec2 xy = getXY();
    // Neighbouring cells differ in parity, which gives the checkerboard: (2, 0) takes grid_1, (2,
    // 1) takes grid_0.
    bool sameParity = (static_cast<int>(xy.x) % 2) == (static_cast<int>(xy.y) % 2);
    const char* frameName = sameParity ? "grid_1.png" : "grid_0.png";
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
    setPosition(centreOf(_index));
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});
    // The fort and the pictures are children of the board's layers, not of this node, so hiding
    // the background leaves them in sight.
    setVisible(false);
    return true;
}

MapGrid::MapGrid(int index) : _index(index) {}

MapGrid::~MapGrid()
{
    // A fort that already belongs to another cell keeps its link; only a pointer back to this cell
    // is cleared.
    if (_fort && _fort->getGrid() == this)
        _fort->setGrid(nullptr);
}

engine::Vec2 MapGrid::getXY() const
{
    return {static_cast<float>(_index % MapBoard::kColumns), static_cast<float>(_index / MapBoard::kColumns)};
}

bool MapGrid::enablePass() const
{
    // A cover does not count here: it closes sides, which enablePassSide answers.
    return _passable && !_fort && _block <= 0;
}

bool MapGrid::enablePassSide(Direction side) const
{
    return side >= 0 && side < kDirectionCount && _sideOpen[static_cast<std::size_t>(side)];
}

bool MapGrid::enableBuild() const
{
    return _buildable && _block <= 0 && _cover <= 0;
}

int MapGrid::getFortId() const
{
    return _fort ? _fort->getTypeId() : 0;
}

std::uint64_t MapGrid::fortChanges()
{
    return fortChangeCount;
}

void MapGrid::clearFort()
{
    _fort.reset();
    ++fortChangeCount;
}

bool MapGrid::setFort(int fortId)
{
    if (!enableBuild())
        return false;
    if (_fort) {
        if (_fort->getTypeId() != fortId)
            return false;
        // The same type is rebuilt fresh, at level 1. The old one goes as a sold one does, taking
        // what it put on the board (a laser's beam) and freeing the cell.
        const engine::RefPtr<Fort> old = _fort;
        // The local reference keeps the old fort alive while its own remove() runs, even when
        // _fort is reset on the way.
        old->remove();
    }
    if (fortId <= 0)
        return true;
    MapBoard* board = MapBoard::getInstance();
    if (!board) {
        engine::log("setFort: cell %d is not on a board", _index);
        return false;
    }
    Fort* fort = Forts::create(fortId, 1);
    if (!fort) {
        engine::log("setFort: no fort of type %d", fortId);
        return false;
    }
    fort->setGrid(this);
    fort->setPosition(getPosition());
    _fort = fort;
    ++fortChangeCount;
    // The index as z order draws forts of lower rows over those of the rows above.
    board->groundLayer->addChild(fort, _index);
    if (_index == kGuideCell && isGuidedFirstBattle(board))
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("onGuideDone");
    fort->start();
    BattleTrace::build(fortId, _index);
    return true;
}

void MapGrid::setBlock(int kind)
{
    dropPicture(_blockSprite);
    _block = kind < 1 ? 0 : kind;
    if (_block == 0)
        return;
    if (MapBoard* board = MapBoard::getInstance())
        _blockSprite = placePicture("res/block_" + std::to_string(_block) + ".png", board->groundLayer);
}

void MapGrid::setCover(int kind)
{
    dropPicture(_coverSprite);
    _cover = kind < 1 ? 0 : kind;
    // A kind beyond the table opens every side but still bars building: kind 5 reads row 0 while
    // _cover stays 5.
    _sideOpen = kCoverSides[_cover < static_cast<int>(kCoverSides.size()) ? static_cast<std::size_t>(_cover) : 0];
    if (_cover == 0)
        return;
    if (MapBoard* board = MapBoard::getInstance())
        _coverSprite = placePicture("res/cover_" + std::to_string(_cover) + ".png", board->coverLayer);
}

engine::Sprite* MapGrid::placePicture(const std::string& file, engine::Node* layer)
{
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture)
        return nullptr;
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(getPosition());
    layer->addChild(picture, 0);
    return picture;
}

void MapGrid::dropPicture(engine::RefPtr<engine::Sprite>& picture)
{
    if (picture)
        picture->removeFromParent();
    picture.reset();
}

void MapGrid::showBg()
{
    setVisible(true);
}

void MapGrid::hideBg()
{
    setVisible(false);
}
