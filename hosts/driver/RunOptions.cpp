/*
 * Turns the command line into RunOptions, one argument at a time from left to right.
 * parseArguments handles the two bare switches itself and passes each other flag, with the
 * argument after it, to parseValue. Values are written into the options as they are read and the
 * first problem ends the parse, so after a failure the options may be partly filled.
 */
#include "RunOptions.h"

#include "SimOptions.h"

#include "engine/base/NumberText.h"

#include <cmath>

namespace driver {

using engine::parseNumber;

namespace {

bool parseTimed(const std::string& flag, const std::string& value, std::vector<TimedPath>& list, std::string& error)
{
    sim::Screenshot timed;
    if (!sim::parseTimedPath(value, timed)) {
        error = flag + " wants T:PATH with T the seconds since launch (0 or more): " + value;
        return false;
    }
    // Appended, so a flag may be repeated; the list keeps command-line order and Session sorts its
    // own copy by time.
    list.push_back({timed.seconds, timed.path});
    return true;
}

bool parseValue(const std::string& flag, const std::string& value, RunOptions& options, std::string& error)
{
    if (flag == "--frames") {
        // Parsed into a local first: a rejected value leaves options.frames unset, and an accepted
        // 0 still counts as a given frame count.
        int frames = 0;
        if (!parseNumber(value, frames) || frames < 0) {
            error = "--frames wants a whole number of frames, 0 or more: " + value;
            return false;
        }
        options.frames = frames;
    } else if (flag == "--dt") {
        // The finite test catches what the sign test lets through: infinity is above 0, and NaN
        // compares false with everything.
        if (!parseNumber(value, options.dt) || !std::isfinite(options.dt) || options.dt <= 0) {
            error = "--dt wants a positive number of seconds: " + value;
            return false;
        }
    } else if (flag == "--stage") {
        return sim::parseStageName(value, options.scene, options.stage, error);
    } else if (flag == "--bot") {
        std::optional<sim::BotKind> bot = sim::botKindFromName(value);
        if (!bot) {
            error = "--bot wants none or basic: " + value;
            return false;
        }
        options.bot = *bot;
    } else if (flag == "--seed") {
        if (!parseNumber(value, options.seed)) {
            error = "--seed wants a whole number from 0 to 4294967295: " + value;
            return false;
        }
    } else if (flag == "--screenshot") {
        return parseTimed(flag, value, options.screenshots, error);
    } else if (flag == "--ui-dump") {
        return parseTimed(flag, value, options.uiDumps, error);
    } else if (flag == "--data-dir") {
        options.dataDir = value;
    } else if (flag == "--package") {
        options.packageDir = value;
    } else if (flag == "--script") {
        options.script = value;
    } else if (flag == "--trace") {
        options.trace = value;
    } else {
        error = "unknown argument: " + flag;
        return false;
    }
    // Matters for the directory and file flags, which accept any text. Elsewhere an empty string
    // stands for "not given", so an empty --script would otherwise be skipped without a word.
    if (value.empty()) {
        error = flag + " wants a value";
        return false;
    }
    return true;
}

} // namespace

std::string usage()
{
    return "usage: ironhold [--headless] [--frames N] [--dt S] [--data-dir DIR] [--package DIR] [--stage S-N] "
           "[--bot none|basic] [--seed N] [--script FILE] [--screenshot T:PATH]... [--ui-dump T:PATH]... "
           "[--trace FILE] [--fps]";
}

bool parseArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error)
{
    // A flag with a value uses up two arguments. The second is taken as it is, even when it begins
    // with dashes: "--trace --fps" names a trace file "--fps".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fps") {
            options.fps = true;
        } else if (arg.rfind("--", 0) != 0) {
            error = "unknown argument: " + arg;
            return false;
        } else if (i + 1 >= args.size()) {
            // Flag names are checked in parseValue, so an unknown flag in last place ends up here
            // too.
            error = arg + " needs a value";
            return false;
        } else if (!parseValue(arg, args[++i], options, error)) {
            return false;
        }
    }
    return true;
}

} // namespace driver
