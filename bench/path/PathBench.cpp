/*
 * Times a route search from {0, 0} to {3, 11}, once on an open board and once through a maze. Both
 * benchmarks pass their rows to one routine, which builds the board before the timed loop and then
 * makes a new search for each iteration. The autorelease pool is shared state here: it is emptied
 * after setup, after each search and at the end.
 */
#include "AStar.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "SysMap.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

#include "../common/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// '#' is a cell enemies cannot walk.
const std::vector<std::string> kOpen(MapBoard::kRows, "........");

// Walls across the board with the gap at alternate ends: the longest route the board allows.
const std::vector<std::string> kMaze = {
    "........", "#######.", "........", ".#######", "........", "#######.",
    "........", ".#######", "........", "#######.", "........", "........",
};

engine::RefPtr<MapBoard> makeBoard(const std::vector<std::string>& rows, const bench::TempFolder& profile)
{
    // The board's gun reads its record from the package built next to the benchmark, and the player's
    // profile from a folder of its own.
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the package root stays as it was.
    if (!error)
        engine::FileUtils::getInstance()->setPackageRoot((exe.parent_path().parent_path() / "package").string());
    engine::FileUtils::getInstance()->setWritablePath(profile.path());
    engine::RefPtr<MapBoard> board(MapBoard::createWithMap(SysMap::create(), 1, 1, 1, 1, {1, 0, 0}, {}));
    // Cells are numbered row by row, eight to a row: index 15 is row 1, column 7, the gap in the
    // maze's first wall.
    for (int index = 0; index < MapBoard::kGridCount; ++index)
        board->getGridByIndex(index)->setPassable(rows[static_cast<std::size_t>(index / 8)][index % 8] != '#');
    // Drops what the setup autoreleased, so the first timed search does not pay for it. The board
    // survives because the RefPtr holds a reference of its own.
    engine::AutoreleasePool::getInstance().clear();
    return board;
}

void findPath(benchmark::State& state, const std::vector<std::string>& rows, engine::Vec2 from)
{
    // Discards log lines, so writing them does not count in the timing.
    engine::setLogSink([](std::string_view) {});
    const bench::TempFolder profile;
    engine::RefPtr<MapBoard> board = makeBoard(rows, profile);
    std::size_t length = 0;
    for (auto _ : state) {
        AStar* search = AStar::create(board.get());
        std::vector<int> route = search->findPath(from, {3, 11});
        length = route.size();
        benchmark::DoNotOptimize(route.data());
        // Releases this round's search; otherwise they would pile up with the iteration count. The
        // cost of this is part of the measured time.
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["cells"] = static_cast<double>(length);
    // The board goes first, so the last clear also takes whatever its destruction autoreleases,
    // while the profile folder still exists.
    board.reset();
    engine::AutoreleasePool::getInstance().clear();
}

void BM_FindPathOpenBoard(benchmark::State& state)
{
    findPath(state, kOpen, {0, 0});
}

void BM_FindPathMaze(benchmark::State& state)
{
    findPath(state, kMaze, {0, 0});
}

} // namespace

BENCHMARK(BM_FindPathOpenBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathMaze)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
