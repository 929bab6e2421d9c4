/*
 * Implements the "path" command, which prints the route the game's search finds between two cells
 * of a map. parseOptions() gathers the map, both cells and the forts, handing each flag to
 * parseOption(). run() then loads the map, builds a board, places the forts and searches. The
 * forts must stand before the search starts, or the route would ignore them. The result is a JSON
 * array of integers on standard output, while errors go to standard error.
 */
#include "Command.h"
#include "MapArgument.h"
#include "PathBoard.h"
#include "ToolArgs.h"

#include "AStar.h"
#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr int kFortType = 1;

const char* const kUsage = "path MAP --from C,R --to C,R [--fort CELL]... [--package DIR]";

struct Options {
    std::string map;
    // Negative means "not given"; parseCell() never returns a negative column, so testing x alone
    // is enough later.
    engine::Vec2 from{-1, -1};
    engine::Vec2 to{-1, -1};
    std::vector<int> forts;
    std::string packageDir;
};

/// "C,R" with the column 0 .. 7 and the row 0 .. 11.
std::optional<engine::Vec2> parseCell(std::string_view text)
{
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    std::optional<int> column = parseInt(text.substr(0, comma));
    std::optional<int> row = parseInt(text.substr(comma + 1));
    if (!column || !row || *column < 0 || *column >= MapBoard::kColumns || *row < 0 || *row >= MapBoard::kRows)
        return std::nullopt;
    return engine::Vec2(static_cast<float>(*column), static_cast<float>(*row));
}

// Always returns false, so that parseOption() can report and fail in one statement.
bool usageError(const char* what)
{
    std::fprintf(stderr, "path: %s\nusage: ironhold-tool %s\n", what, kUsage);
    return false;
}

// A repeated --from, --to or --package replaces the earlier value, while each --fort adds a cell.
bool parseOption(const std::string& flag, const std::string& value, Options& options)
{
    if (flag == "--from" || flag == "--to") {
        std::optional<engine::Vec2> cell = parseCell(value);
        if (!cell)
            return usageError("a cell is a column 0 .. 7 and a row 0 .. 11, written C,R");
        (flag == "--from" ? options.from : options.to) = *cell;
    } else if (flag == "--fort") {
        std::optional<int> cell = parseInt(value);
        if (!cell || *cell < 0 || *cell >= MapBoard::kGridCount)
            return usageError("--fort takes a cell index 0 .. 95");
        options.forts.push_back(*cell);
    } else if (flag == "--package") {
        options.packageDir = value;
    } else {
        return usageError("unknown option");
    }
    return true;
}

// A word without leading dashes is the map, and only one is allowed. Every option takes the next
// word as its value, whatever it looks like.
std::optional<Options> parseOptions(const std::vector<std::string>& args)
{
    Options options;
    options.packageDir = defaultPackageDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) {
            if (!options.map.empty()) {
                usageError("one map only");
                return std::nullopt;
            }
            options.map = args[i];
            continue;
        }
        if (i + 1 >= args.size()) {
            usageError("an option lacks its value");
            return std::nullopt;
        }
        if (!parseOption(args[i], args[i + 1], options))
            return std::nullopt;
        // Steps over the value just used, which would otherwise be read as a map or an option.
        ++i;
    }
    if (options.map.empty() || options.from.x < 0 || options.to.x < 0) {
        usageError("MAP, --from and --to are needed");
        return std::nullopt;
    }
    return options;
}

int run(const Options& options)
{
    // Must come before loading, because a map given by id is read from the package's data
    // directory.
    engine::FileUtils::getInstance()->setPackageRoot(options.packageDir);
    SysMap* map = loadMapArgument(options.map, 0);
    if (!map) {
        std::fprintf(stderr, "path: no map '%s' (an id looks in %s/data)\n", options.map.c_str(),
                     options.packageDir.c_str());
        return kExitError;
    }
    // Holds a reference of its own, so the board does not depend on the autorelease pool while it
    // is in use.
    engine::RefPtr<MapBoard> board(createRouteBoard(map));
    for (int cell : options.forts) {
        // Forts are placed in the order given; the first one refused ends the command before any
        // route is printed.
        if (!board->getGridByIndex(cell)->setFort(kFortType)) {
            std::fprintf(stderr, "path: no fort can stand on cell %d\n", cell);
            return kExitError;
        }
    }
    // The route is a separate list of numbers. An empty one is printed as [] and still exits with
    // 0.
    std::vector<int> route = AStar::create(board.get())->findPath(options.from, options.to);
    std::printf("%s\n", nlohmann::json(route).dump().c_str());
    // Gives up this reference first, so that emptying the pool afterwards can release the board.
    board.reset();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}

const Command::Registration reg{"path", kUsage, [](const std::vector<std::string>& args) {
                                    // The engine's own log lines (missing pictures) would mix with the route.
                                    engine::setLogSink([](std::string_view) {});
                                    std::optional<Options> options = parseOptions(args);
                                    return options ? run(*options) : kExitUsage;
                                }};

} // namespace
