// artgen: draws the game's pictures, sprite sheets and number fonts into a package folder.
//   artgen --out <package> --fonts <dejavu folder> --data <folder of the achievement tables>

#include "Output.h"
#include "Registry.h"

#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

/// The distinct "kills" values of the achievement tables: each has its own caption frame.
std::vector<int> readKillTargets(const std::filesystem::path& dataDir)
{
    std::set<int> targets;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("achieve", 0) != 0 || entry.path().extension() != ".xml")
            continue;
        // A damaged table is reported by the reader and gives no target.
        engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string());
        if (auto kills = table.find("kills"); kills != table.end())
            targets.insert(kills->second.asInt());
    }
    if (ec)
        std::fprintf(stderr, "artgen: cannot list \"%s\": %s\n", dataDir.c_str(), ec.message().c_str());
    return {targets.begin(), targets.end()};
}

int usage()
{
    std::fprintf(stderr, "usage: artgen --out <package folder> --fonts <font folder> [--data <data folder>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, fonts, data;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        std::string value = argv[++i];
        if (arg == "--out")
            out = value;
        else if (arg == "--fonts")
            fonts = value;
        else if (arg == "--data")
            data = value;
        else
            return usage();
    }
    if (out.empty() || fonts.empty())
        return usage();

    artgen::Paint::setFontDir(fonts);
    artgen::ArtInputs inputs;
    if (!data.empty())
        inputs.killTargets = readKillTargets(data);

    artgen::Registry registry;
    artgen::addBoardArt(registry);
    artgen::addEnemyArt(registry);
    artgen::addFortArt(registry);
    artgen::addShotArt(registry);
    artgen::addHudArt(registry);
    artgen::addScreenArt(registry, inputs);
    artgen::addWindowArt(registry);
    artgen::addMenuArt(registry);
    artgen::addFontArt(registry);
    bool ok = artgen::writeAll(registry, out);
    artgen::Paint::releaseFonts();
    return ok ? 0 : 1;
}
