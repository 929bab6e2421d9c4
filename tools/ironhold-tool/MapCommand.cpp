/*
 * Implements the "map" command, with its actions compile, dump and check. run() takes the action
 * word off the arguments, parseOptions() splits --package from the rest, and runAction() picks the
 * function. Compile turns source text into map-file words and writes them out; dump prints one
 * loaded map as JSON; check collects MapRefs, asks problemsOf() for sentences and prints them. The
 * exit code is the functions' return value, passed back through run(), which empties the
 * autorelease pool last.
 */
#include "Command.h"
#include "MapArgument.h"
#include "MapCheck.h"
#include "MapSource.h"
#include "ToolArgs.h"

#include "Sys.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Covers failed reads and writes as well as problems found in a map.
constexpr int kExitProblems = 1;
// Covers wrong arguments, and also a dump that finds no map.
constexpr int kExitUsage = 2;

const char* const kUsage = "map compile SRC OUT | map dump ID|FILE | map check [ID|FILE ...]  [--package DIR]";

struct Options {
    std::string packageDir;
    std::vector<std::string> args;
};

// Keeps every word other than --package and its value in order, so a misspelled option is passed
// on as a plain argument. A repeated --package replaces the earlier one.
std::optional<Options> parseOptions(const std::vector<std::string>& args)
{
    Options options{defaultPackageDir(), {}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--package") {
            options.args.push_back(args[i]);
        } else if (i + 1 < args.size()) {
            options.packageDir = args[++i];
        } else {
            std::fprintf(stderr, "map: --package needs a directory\n");
            return std::nullopt;
        }
    }
    return options;
}

/// The id of a file named "map_<id>.dat", or none.
std::optional<int> idFromFileName(const fs::path& path)
{
    std::string name = path.filename().string();
    if (!name.starts_with("map_") || !name.ends_with(".dat"))
        return std::nullopt;
    // Takes off the 4 characters in front and the 4 behind: "map_12.dat" has 10, so substr(4, 2)
    // gives "12". The two checks above cannot both match in a name under 8 characters, so the
    // length never wraps below zero.
    std::string digits = name.substr(4, name.size() - 8);
    return isMapId(digits) ? std::optional(std::stoi(digits)) : std::nullopt;
}

/// A map argument: an id means "data/map_<id>.dat" in the package, anything else a file path.
struct MapRef {
    std::string label;
    std::string path;
    int id = 0;
};

// With package directory "pkg", "12" becomes label "12", path "pkg/data/map_12.dat" and id 12.
// Anything else is its own label and path, with id 0 unless the file name carries one.
MapRef resolve(const std::string& arg, const std::string& packageDir)
{
    if (isMapId(arg))
        return {arg, (fs::path(packageDir) / "data" / ("map_" + arg + ".dat")).string(), std::stoi(arg)};
    return {arg, arg, idFromFileName(arg).value_or(0)};
}

int compile(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ironhold-tool map compile SRC OUT\n");
        return kExitUsage;
    }
    std::optional<std::string> text = readFile(args[0]);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read\n", args[0].c_str());
        return kExitProblems;
    }
    MapCompileResult result = compileMapSource(*text, args[0]);
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    if (!result.ok())
        return kExitProblems;
    // The words go to a temporary file beside the target and are renamed over it only once fully
    // written, so a failed write leaves an existing target as it was.
    const std::string tmp = args[1] + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << encodeMapWords(result.words);
        // Flushing pushes buffered bytes out so that a write error shows here; a stream that
        // failed to open fails this test too.
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", args[1].c_str());
            return kExitProblems;
        }
    }
    std::error_code error;
    fs::rename(tmp, args[1], error);
    if (error) {
        std::fprintf(stderr, "%s: cannot write: %s\n", args[1].c_str(), error.message().c_str());
        return kExitProblems;
    }
    return 0;
}

// Copies the map into ordered JSON, which keeps keys in insertion order. Each wave becomes a plain
// array of its teams, so a wave's position in "waves" is its index.
nlohmann::ordered_json toJson(const SysMap& map)
{
    nlohmann::ordered_json json;
    json["id"] = map.id;
    json["enemyLevel"] = map.enemyLevel;
    json["grids"] = nlohmann::ordered_json::array();
    for (const SysMapGrid* grid : map.grids)
        json["grids"].push_back({{"pass", grid->pass}, {"build", grid->build}, {"block", grid->block}, {"cover", grid->cover}});
    json["waves"] = nlohmann::ordered_json::array();
    for (const SysEnemyWave* wave : map.waves) {
        nlohmann::ordered_json teams = nlohmann::ordered_json::array();
        for (const SysEnemyTeam* team : wave->teams)
            teams.push_back({{"wave", team->wave}, {"delay", team->delay}, {"lane", team->lane}, {"enemyIds", team->enemyIds}});
        json["waves"].push_back(std::move(teams));
    }
    return json;
}

int dump(const Options& options)
{
    if (options.args.size() != 1) {
        std::fprintf(stderr, "usage: ironhold-tool map dump ID|FILE [--package DIR]\n");
        return kExitUsage;
    }
    const std::string& arg = options.args[0];
    // Only an id is looked up in the package; a file path is used as given.
    if (isMapId(arg))
        engine::FileUtils::getInstance()->setPackageRoot(options.packageDir);
    SysMap* map = loadMapArgument(arg, idFromFileName(arg).value_or(0));
    if (!map) {
        std::fprintf(stderr, "no map\n");
        return kExitUsage;
    }
    std::cout << toJson(*map).dump() << "\n";
    return 0;
}

std::vector<MapRef> shippedMaps(const std::string& packageDir)
{
    std::vector<MapRef> maps;
    std::error_code error;
    // With the error_code overload a missing or unreadable directory gives an empty range instead
    // of an exception, and check() then reports that there are no shipped maps.
    for (const auto& entry : fs::directory_iterator(fs::path(packageDir) / "data", error))
        if (std::optional<int> id = idFromFileName(entry.path()))
            maps.push_back({std::to_string(*id), entry.path().string(), *id});
    // Directory order is unspecified; sorting by number puts map 2 before map 10, which sorting by
    // label would not.
    std::sort(maps.begin(), maps.end(), [](const MapRef& a, const MapRef& b) { return a.id < b.id; });
    return maps;
}

std::vector<std::string> problemsOf(const MapRef& ref)
{
    std::optional<std::string> bytes = readFile(ref.path);
    if (!bytes)
        return {"no map: cannot read " + ref.path};
    // A map source is compiled in memory and its bytes go through the same check as a finished
    // file. Compile errors are returned instead, since there are no words to check then.
    if (ref.path.size() > 4 && ref.path.ends_with(".map")) {
        MapCompileResult result = compileMapSource(*bytes, ref.path);
        if (!result.ok())
            return result.errors;
        bytes = encodeMapWords(result.words);
    }
    return checkMapData(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

int check(const Options& options)
{
    std::vector<MapRef> maps;
    for (const std::string& arg : options.args)
        maps.push_back(resolve(arg, options.packageDir));
    if (options.args.empty()) {
        // Without arguments the shipped maps are checked. Finding none counts as a failure, so a
        // wrong package directory cannot pass as a good result.
        maps = shippedMaps(options.packageDir);
        if (maps.empty()) {
            std::printf("%s: no shipped maps (data/map_<id>.dat)\n", options.packageDir.c_str());
            return kExitProblems;
        }
    }
    int problems = 0;
    for (const MapRef& ref : maps) {
        for (const std::string& problem : problemsOf(ref)) {
            std::printf("%s: %s\n", ref.label.c_str(), problem.c_str());
            ++problems;
        }
        // Drops what was autoreleased for this map before the next one, so a run over many maps
        // does not pile them up. The problem sentences are separate strings and are already
        // printed.
        engine::AutoreleasePool::getInstance().clear();
    }
    if (problems)
        return kExitProblems;
    std::fprintf(stderr, "%zu maps checked, no problems\n", maps.size());
    return 0;
}

int runAction(const std::string& action, const Options& options)
{
    if (action == "compile")
        return compile(options.args);
    if (action == "dump")
        return dump(options);
    if (action == "check")
        return check(options);
    std::fprintf(stderr, "map: unknown action '%s'\nusage: ironhold-tool %s\n", action.c_str(), kUsage);
    return kExitUsage;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "usage: ironhold-tool %s\n", kUsage);
        return kExitUsage;
    }
    std::optional<Options> options = parseOptions(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!options)
        return kExitUsage;
    // The reader's own log lines would mix with the tool's output.
    engine::setLogSink([](std::string_view) {});
    // The pool is emptied only after the action returns, because dump() still reads its map while
    // printing.
    const int code = runAction(args[0], *options);
    engine::AutoreleasePool::getInstance().clear();
    return code;
}

Command::Registration reg{"map", kUsage, run};

} // namespace
