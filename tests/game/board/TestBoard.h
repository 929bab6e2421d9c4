#pragma once

// Small boards drawn as text, one string per row from the top, for the board and path tests.
//   '.' walkable      '#' not walkable      'B' obstacle         'b' buildable, empty
//   '|' cover 1 (crossed only vertically)   '-' cover 2 (only horizontally)   '+' cover 3
//   'F' a fort of type 1 (the cell is made buildable for it)
// Rows left out are walkable.

#include "MapBoard.h"
#include "MapGrid.h"
#include "SysMap.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testboard {

/// Owns a board for one test and makes sure the singleton is gone afterwards.
class BoardScope {
public:
    explicit BoardScope(MapBoard* board) : _board(board) { engine::AutoreleasePool::getInstance().clear(); }
    ~BoardScope()
    {
        if (_board)
            _board->removeFromParent();
        _board.reset();
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(MapBoard::getInstance(), nullptr);
    }
    BoardScope(const BoardScope&) = delete;
    BoardScope& operator=(const BoardScope&) = delete;

    MapBoard* operator->() const { return _board.get(); }
    MapBoard* get() const { return _board.get(); }

private:
    engine::RefPtr<MapBoard> _board;
};

inline MapBoard* createEmptyBoard(int scene = 1, int stage = 1, int wallLevel = 1)
{
    return MapBoard::createWithMap(SysMap::create(), scene, stage, 1, wallLevel, {1, 0, 0}, {1, 2, 0, 0});
}

inline void drawCell(MapGrid* grid, char c)
{
    grid->setPassable(c != '#');
    grid->setBuildable(c == 'b' || c == 'F');
    switch (c) {
    case 'B': grid->setBlock(1); break;
    case '|': grid->setCover(1); break;
    case '-': grid->setCover(2); break;
    case '+': grid->setCover(3); break;
    case 'F': ASSERT_TRUE(grid->setFort(1)) << "cell " << grid->getIndex(); break;
    default: break;
    }
}

inline MapBoard* createBoard(const std::vector<std::string>& rows)
{
    MapBoard* board = createEmptyBoard();
    for (int row = 0; row < static_cast<int>(rows.size()) && row < MapBoard::kRows; ++row)
        for (int column = 0; column < MapBoard::kColumns; ++column)
            drawCell(board->getGridByIndex(row * MapBoard::kColumns + column), rows[row].at(column));
    return board;
}

} // namespace testboard
