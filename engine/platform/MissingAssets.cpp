/*
 * Keeps a list of kind and name pairs, each stored once in the order first recorded, and turns it
 * into a text report. One mutex guards the list; entries() hands out a copy, so the report is put
 * together without holding the lock.
 */
#include "engine/platform/MissingAssets.h"

#include "engine/base/ProcessState.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

std::mutex recordMutex;
std::vector<MissingAssets::Entry> recorded;

const ProcessStatic recordRestore("MissingAssets", [] {
    std::lock_guard lock(recordMutex);
    recorded.clear();
});

} // namespace

// True only the first time a pair is recorded, so a caller can react once per asset.
bool MissingAssets::record(std::string_view kind, std::string_view name)
{
    std::lock_guard lock(recordMutex);
    auto same = [&](const Entry& e) { return e.kind == kind && e.name == name; };
    if (std::any_of(recorded.begin(), recorded.end(), same))
        return false;
    recorded.push_back({std::string(kind), std::string(name)});
    return true;
}

std::vector<MissingAssets::Entry> MissingAssets::entries()
{
    std::lock_guard lock(recordMutex);
    return recorded;
}

std::string MissingAssets::report() { return report(entries()); }

std::string MissingAssets::report(const std::vector<Entry>& all)
{
    if (all.empty())
        return "missing assets: none";
    std::string out = "missing assets: " + std::to_string(all.size());
    for (const Entry& e : all)
        out += "\n  " + e.kind + " " + e.name;
    return out;
}

} // namespace engine
