/*
 * Turns the simulator's arguments into a SimOptions, or into an error text and no options.
 * parseSimArgs walks the list once, handing flags with a value to parseFlag and a bare argument to
 * parseStage; both fill one options object, which is dropped on the first failure. Which modes and
 * flags go together is checked only after the walk, so their order on the command line does not
 * matter there. Those checks search the raw arguments again, because the options do not show
 * whether a value was given or is the default.
 */
#include "SimOptions.h"

#include "engine/base/NumberText.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace sim {

using engine::parseNumber;

namespace {

// The highest scene stagesOfScene accepts. The error text in parseStageName spells out the same 10
// and the stage counts, so they have to change together.
constexpr int kSceneCount = 10;
constexpr int kMaxTries = 100;

bool parseStage(std::string_view text, SimOptions& options, std::string& error)
{
    return parseStageName(text, options.scene, options.stage, error);
}

bool parseScreenshot(const std::string& text, SimOptions& options, std::string& error)
{
    // A local, since parseTimedPath can set the seconds and still fail, as for "5:" with no path.
    Screenshot shot;
    if (!parseTimedPath(text, shot)) {
        error = "--screenshot wants T:PATH with T the battle time in seconds (0 or more): " + text;
        return false;
    }
    options.screenshots.push_back(shot);
    return true;
}

// A repeated flag overwrites its earlier value, so the last --seed counts, while each --screenshot
// adds an entry.
bool parseFlag(const std::string& flag, const std::string& value, SimOptions& options, std::string& error)
{
    if (flag == "--seed") {
        if (!parseNumber(value, options.seed)) {
            error = "--seed wants a whole number from 0 to 4294967295: " + value;
            return false;
        }
    } else if (flag == "--bot") {
        std::optional<BotKind> bot = botKindFromName(value);
        if (!bot) {
            error = "--bot wants none or basic: " + value;
            return false;
        }
        options.bot = *bot;
    } else if (flag == "--tries") {
        if (!parseNumber(value, options.tries) || options.tries < 1 || options.tries > kMaxTries) {
            error = "--tries wants a whole number from 1 to " + std::to_string(kMaxTries) + ": " + value;
            return false;
        }
    } else if (flag == "--until") {
        return parseStageName(value, options.untilScene, options.untilStage, error);
    } else if (flag == "--max-seconds") {
        // NaN compares false with everything, so "<= 0" alone would let it through; isfinite stops
        // it, and infinity too.
        if (!parseNumber(value, options.maxSeconds) || !std::isfinite(options.maxSeconds) || options.maxSeconds <= 0) {
            error = "--max-seconds wants a positive number of seconds: " + value;
            return false;
        }
    } else if (flag == "--screenshot") {
        return parseScreenshot(value, options, error);
    } else if (flag == "--profile") {
        options.profile = value;
    } else if (flag == "--trace") {
        options.trace = value;
    } else if (flag == "--map") {
        options.map = value;
    } else if (flag == "--package") {
        options.packageDir = value;
    } else {
        error = "unknown option " + flag;
        return false;
    }
    // Catches the flags that store their text unchecked, such as --trace. The empty string is
    // stored by then, but parseSimArgs drops the options on failure. --until and --screenshot have
    // returned earlier, and their own parsers refuse an empty value.
    if (value.empty()) {
        error = flag + " wants a value";
        return false;
    }
    return true;
}

// Goes by the order of the arguments, not of `flags`: with --map given before --trace, `found` is
// --map.
bool givenAnyOf(const std::vector<std::string>& args, const std::vector<std::string_view>& flags, std::string& found)
{
    for (const std::string& arg : args)
        for (std::string_view flag : flags)
            if (arg == flag) {
                found = arg;
                return true;
            }
    return false;
}

/// A run of many stages decides some things itself; the flags for them, and a stage, are refused.
struct ManyStages {
    std::vector<std::string_view> refused;
    /// "<mode>; <flag> <refusal>", e.g. "--all runs every shipped stage with the basic bot".
    const char* mode;
    const char* refusal;
    const char* noStage;
};

/// --all leaves the player to the basic bot and the maps to the package; a campaign's progress brings
/// its own stages, profile and maps.
const ManyStages kAll{{"--bot", "--trace", "--map", "--screenshot"},
                          "--all runs every shipped stage with the basic bot",
                          "is for a single stage",
                          "--all takes no stage"};
// --all is listed because parseSimArgs tests for a campaign first, so this is where the two
// together are refused.
const ManyStages kCampaign{{"--all", "--trace", "--map", "--screenshot", "--profile"},
                               "--campaign plays every stage from a new player's profile",
                               "is not for it",
                               "--campaign takes no stage (--until names its last one)"};

bool checkManyStages(const ManyStages& run, const SimOptions& options, const std::vector<std::string>& args,
                     std::string& error)
{
    // Asks the arguments, not the options: "--all --bot basic" is refused although it leaves the
    // bot at its default.
    if (std::string flag; givenAnyOf(args, run.refused, flag)) {
        error = std::string(run.mode) + "; " + flag + " " + run.refusal;
        return false;
    }
    // 0 means that no stage was named, since parseStageName accepts no scene below 1.
    if (options.scene != 0) {
        error = run.noStage;
        return false;
    }
    return true;
}

} // namespace

bool parseStageName(std::string_view text, int& scene, int& stage, std::string& error)
{
    const std::size_t dash = text.find('-');
    int sceneId = 0;
    int stageId = 0;
    // The dash test has to come first: npos + 1 wraps to 0, and the second part would then be the
    // whole text.
    if (dash == std::string_view::npos || !parseNumber(text.substr(0, dash), sceneId) ||
        !parseNumber(text.substr(dash + 1), stageId)) {
        error = "stage '" + std::string(text) + "' is not of the form SCENE-STAGE, e.g. 1-1";
        return false;
    }
    // An unknown scene has 0 stages, so the same comparison refuses it: 11-1 fails as 1 > 0, 2-7
    // as 7 > 6.
    if (stageId < 1 || stageId > stagesOfScene(sceneId)) {
        error = "unknown stage " + std::string(text) + ": scenes 1 to 10 have 2, 6, then 8 stages";
        return false;
    }
    // Set only after every check, so a failure leaves the caller's values as they were.
    scene = sceneId;
    stage = stageId;
    return true;
}

bool parseTimedPath(const std::string& text, Screenshot& timed)
{
    // The first colon splits, so the path may hold more of them: "12.5:a:b.png" gives 12.5 and
    // "a:b.png".
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || !parseNumber(std::string_view(text).substr(0, colon), timed.seconds) ||
        !std::isfinite(timed.seconds) || timed.seconds < 0 || colon + 1 == text.size())
        return false;
    timed.path = text.substr(colon + 1);
    return true;
}

int stagesOfScene(int scene)
{
    if (scene < 1 || scene > kSceneCount)
        return 0;
    if (scene == 1)
        return 2;
    return scene == 2 ? 6 : 8;
}

std::string stageName(int scene, int stage) { return std::to_string(scene) + "-" + std::to_string(stage); }

std::optional<SimOptions> parseSimArgs(const std::vector<std::string>& args, std::string& error)
{
    SimOptions options;
    bool haveStage = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--all") {
            options.all = true;
        } else if (arg == "--campaign") {
            options.campaign = true;
        } else if (arg.rfind("--", 0) == 0) {
            // A flag at the very end is judged with an empty value, which every flag refuses.
            const std::string value = i + 1 < args.size() ? args[++i] : std::string();
            if (!parseFlag(arg, value, options, error))
                return std::nullopt;
        } else if (haveStage) {
            error = "one stage only, got " + arg + " as well";
            return std::nullopt;
        } else {
            if (!parseStage(arg, options, error))
                return std::nullopt;
            haveStage = true;
        }
    }
    if (options.campaign)
        return checkManyStages(kCampaign, options, args, error) ? std::optional<SimOptions>(options) : std::nullopt;
    // Reached only without --campaign and ahead of the --all branch, so --all with --tries is
    // refused here too.
    if (std::string flag; givenAnyOf(args, {"--tries", "--until"}, flag)) {
        error = flag + " is for --campaign";
        return std::nullopt;
    }
    if (options.all)
        return checkManyStages(kAll, options, args, error) ? std::optional<SimOptions>(options) : std::nullopt;
    if (!haveStage) {
        error = "which stage? give SCENE-STAGE, e.g. 1-1, or --all or --campaign";
        return std::nullopt;
    }
    return options;
}

} // namespace sim
