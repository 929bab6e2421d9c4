/*
 * Keeps the window's size and position between runs in a small JSON file. Loading starts from the
 * defaults and overwrites them from the file. Size and position are judged apart: a bad size
 * rejects the whole file, a bad position is dropped and the size kept.
 */
#include "WindowPlacement.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace host {

namespace {

std::filesystem::path fileIn(const std::string& folder) { return std::filesystem::path(folder) / WindowPlacement::kFileName; }

bool validSize(int width, int height)
{
    return width >= WindowPlacement::kMinWidth && height >= WindowPlacement::kMinHeight &&
           width <= WindowPlacement::kMaxSide && height <= WindowPlacement::kMaxSide;
}

} // namespace

WindowPlacement WindowPlacement::load(const std::string& folder)
{
    WindowPlacement placement;
    std::ifstream in(fileIn(folder));
    if (!in)
        return placement;
    // With exceptions off, a failed parse gives a discarded value, which is not an object, so
    // whole() refuses every key.
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    const auto whole = [&saved](const char* key) {
        return saved.is_object() && saved.contains(key) && saved[key].is_number_integer();
    };
    if (!whole("width") || !whole("height") || !validSize(saved["width"], saved["height"])) {
        engine::log("Window: %s is damaged; the window opens at %d x %d", kFileName, kDefaultWidth, kDefaultHeight);
        return placement;
    }
    placement.width = saved["width"];
    placement.height = saved["height"];
    // Read as long long so that the range is checked before narrowing to int; one coordinate
    // without the other is ignored.
    if (whole("x") && whole("y") && std::abs(saved["x"].get<long long>()) <= kMaxSide &&
        std::abs(saved["y"].get<long long>()) <= kMaxSide) {
        placement.x = saved["x"].get<int>();
        placement.y = saved["y"].get<int>();
    }
    return placement;
}

bool WindowPlacement::save(const std::string& folder) const
{
    nlohmann::ordered_json saved;
    if (x && y) {
        saved["x"] = *x;
        saved["y"] = *y;
    }
    saved["width"] = width;
    saved["height"] = height;
    std::ofstream out(fileIn(folder), std::ios::trunc);
    out << saved.dump() << '\n';
    // Flushing brings out buffered write errors, and a file that failed to open is caught here
    // too.
    if (!out.flush()) {
        engine::log("Window: cannot write %s in %s", kFileName, folder.c_str());
        return false;
    }
    return true;
}

} // namespace host
