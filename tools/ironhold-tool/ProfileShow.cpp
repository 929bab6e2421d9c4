// `profile show`: prints a player's profile as the game would load it.
#include "Command.h"
#include "ToolArgs.h"

#include "UserData.h"

#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kUsage = "profile show [--data-dir DIR] [--package DIR]";

// The stored profile holds only integers and lists of them.
nlohmann::ordered_json toJson(const engine::Value& value)
{
    if (value.getType() != engine::Value::Type::Vector)
        return value.asInt64();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const engine::Value& item : value.asValueVector())
        list.push_back(toJson(item));
    return list;
}

// The keys in the order a reader expects them, not the file's sorted order.
constexpr const char* kKeys[] = {"gold", "userPackage", "buyStars", "luckyId", "mapStar", "props", "kills",
                                 "cups", "guns", "forts", "abilitys", "gunsEq", "fortsEq"};

nlohmann::ordered_json describe(const UserData& profile)
{
    engine::ValueMap stored = profile.toValueMap();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char* key : kKeys)
        out[key] = toJson(engine::valueAt(stored, key));
    int nextScene = profile.getNextSceneId();
    out["stars"] = profile.getStars();
    out["nextScene"] = nextScene;
    out["nextMap"] = profile.getNextMapId(nextScene > 10 ? 10 : nextScene);
    // Added after the figures so that what came before reads as it always has.
    for (const char* key : {"music", "sound"})
        out[key] = toJson(engine::valueAt(stored, key));
    return out;
}

std::string defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/ironhold";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/ironhold";
}

struct Options {
    std::string dataDir = defaultDataDir();
    std::string packageDir = defaultPackageDir();
};

std::optional<Options> parse(const std::vector<std::string>& args)
{
    if (args.empty() || args[0] != "show")
        return std::nullopt;
    Options options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return std::nullopt;
        if (args[i] == "--data-dir")
            options.dataDir = args[++i];
        else if (args[i] == "--package")
            options.packageDir = args[++i];
        else
            return std::nullopt;
    }
    return options;
}

int run(const std::vector<std::string>& args)
{
    std::optional<Options> options = parse(args);
    if (!options) {
        std::fprintf(stderr, "usage: ironhold-tool %s\n", kUsage);
        return 2;
    }
    // Looking never writes: no folder or file is created, a damaged file stays as it is.
    engine::FileUtils::getInstance()->setPackageRoot(options->packageDir);
    std::unique_ptr<UserData> profile = UserData::inspect(options->dataDir);
    std::printf("%s\n", describe(*profile).dump().c_str());
    return 0;
}

const Command::Registration reg{"profile", kUsage, run};

} // namespace
