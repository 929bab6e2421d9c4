#pragma once

#include "Bot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Screenshot {
    /// Battle time, seconds after the countdown.
    double seconds = 0;
    std::string path;
};

struct SimOptions {
    /// Every shipped stage with the basic bot.
    bool all = false;
    /// Every stage in order from a new player's profile, carried from battle to battle.
    bool campaign = false;
    /// Battles a campaign gives a stage before it moves on.
    int tries = 3;
    /// The campaign's last stage; 0 for the last stage of the game.
    int untilScene = 0;
    int untilStage = 0;
    int scene = 0;
    int stage = 0;
    std::uint32_t seed = 1;
    BotKind bot = BotKind::Basic;
    /// Gold of the profile the bot leaves alone in battle: what a campaign's player saves for the next
    /// purchase between battles.
    int savings = 0;
    /// A user.xml to start from; empty for a new player's profile.
    std::string profile;
    /// Where to write the profile as the battle leaves it; empty for nowhere.
    std::string profileOut;
    std::string trace;
    /// A map file standing in for the stage's shipped one.
    std::string map;
    double maxSeconds = 1800;
    std::vector<Screenshot> screenshots;
    /// Empty: the package folder next to the program's folder.
    std::string packageDir;
};

/// "SCENE-STAGE" of a stage some scene has, e.g. "2-6"; false with `error` set otherwise.
bool parseStageName(std::string_view text, int& scene, int& stage, std::string& error);

/// "T:PATH" with T a number of seconds, 0 or more, and a path that is not empty.
bool parseTimedPath(const std::string& text, Screenshot& timed);

/// Stages per scene: 2, then 6, then 8; 0 outside scenes 1 .. 10.
int stagesOfScene(int scene);

/// Reads the arguments after "sim". Nothing, with `error` saying what is wrong, on anything it does not
/// understand: an unknown flag, a missing or malformed value, a stage that no scene has.
std::optional<SimOptions> parseSimArgs(const std::vector<std::string>& args, std::string& error);

/// "scene-stage", e.g. "2-6".
std::string stageName(int scene, int stage);

} // namespace sim
