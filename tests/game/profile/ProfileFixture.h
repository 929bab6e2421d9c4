#pragma once

#include "../GameProcessReset.h"

#include "GameEvent.h"
#include "HostBridge.h"
#include "JniUtil.h"
#include "Sys.h"
#include "UserData.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/events/Event.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace profile_test {

namespace fs = std::filesystem;

// A small data set with round numbers, so each expectation can be read off these tables.
inline constexpr int kGunUnlockStar[Sys::kGunCount] = {0, 10, 10, 20, 40, 60};
inline constexpr int kFortUnlockStar[] = {0, 5, 10, 15, 20, 30, 40, 60};
/// Types past the ones above unlock 10 stars apart, so the lists below keep their shape for any count.
inline int fortUnlockStar(int id)
{
    constexpr int known = static_cast<int>(std::size(kFortUnlockStar));
    return id <= known ? kFortUnlockStar[id - 1] : kFortUnlockStar[known - 1] + 10 * (id - known);
}
/// A list with one entry per fort type: `head` for the first types, 0 for the rest.
inline std::vector<int> fortList(std::initializer_list<int> head)
{
    std::vector<int> list(head);
    list.resize(static_cast<std::size_t>(Sys::kFortCount), 0);
    return list;
}
/// The first id without a fort type.
inline constexpr int kNoSuchFort = Sys::kFortCount + 1;
/// Price of going from gun level L to L + 1 is "cost" L + 1.
inline int gunCost(int id, int costIndex) { return id * 100 + costIndex * 10; }
inline int skillCost(int id, int costIndex) { return id * 1000 + costIndex * 100; }

struct CupRecord {
    int type;
    int kills;
};
/// Achievements 1 .. 6 are chosen to show the tracking rules; the rest count far-off kills.
inline CupRecord cupRecord(int id)
{
    static const CupRecord first[] = {{1, 10}, {1, 50}, {1, 5}, {2, 20}, {2, 20}, {25, 3}};
    if (id <= 6)
        return first[id - 1];
    return {3 + id % 18, 100 * id};
}

inline void writePlistFile(const fs::path& path, const engine::ValueMap& map)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << engine::writePlist(engine::Value(map));
}

inline engine::ValueMap numbered(engine::ValueMap map, const char* prefix, int count, int (*value)(int, int), int id)
{
    for (int i = 1; i <= count; ++i)
        map[prefix + std::to_string(i)] = value(id, i);
    return map;
}

inline void writeGameData(const fs::path& package)
{
    const fs::path data = package / "data";
    auto atk = [](int id, int i) { return id * 10 + i; };
    for (int id = 1; id <= Sys::kGunCount; ++id) {
        engine::ValueMap gun{{"freq", 60}, {"unlockStar", kGunUnlockStar[id - 1]}, {"xplRaduis", 0}};
        gun = numbered(numbered(gun, "atk", 5, atk, id), "cost", 5, gunCost, id);
        writePlistFile(data / ("gun_" + std::to_string(id) + ".xml"), gun);
    }
    for (int id = 1; id <= Sys::kFortCount; ++id) {
        engine::ValueMap fort{{"freq", 60}, {"atk1", 1}, {"atk2", 2}, {"atk3", 3}, {"raduis", 150},
                              {"xplRaduis", 0}, {"cost1", 100}, {"cost2", 200}, {"cost3", 300},
                              {"bugcost", 0}, {"unlockStar", fortUnlockStar(id)}};
        writePlistFile(data / ("fort_" + std::to_string(id) + ".xml"), fort);
    }
    for (int id = 1; id <= 3; ++id) {
        engine::ValueMap skill{{"needEnergy", 50}, {"xplRaduis", 0}};
        skill = numbered(numbered(skill, "atk", 5, atk, id), "cost", 5, skillCost, id);
        writePlistFile(data / ("skill_" + std::to_string(id) + ".xml"), skill);
    }
    for (int id = 1; id <= Sys::kCupCount; ++id) {
        CupRecord cup = cupRecord(id);
        writePlistFile(data / ("achieve" + std::to_string(id) + ".xml"),
                       {{"type", cup.type}, {"kills", cup.kills}, {"award", 100}});
    }
}

/// Every named event of the profile and the shop, as heard by a listener.
struct HeardEvent {
    std::string name;
    std::optional<int> payload;
    bool operator==(const HeardEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HeardEvent& event)
{
    out << event.name;
    if (event.payload)
        out << "(" << *event.payload << ")";
    return out;
}

/// Keeps the host notifications instead of logging them.
class RecordingHost final : public HostBridge {
public:
    void callStatic(const HostCall& call) override { calls.push_back(call.method + describe(call.args)); }
    std::vector<std::string> calls;

private:
    static std::string describe(const std::vector<std::int64_t>& args)
    {
        std::string text = "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            text += (i ? "," : "") + std::to_string(args[i]);
        return text + ")";
    }
};

/// A fresh package and writable directory per test; the singletons start again from them.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ironhold-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        writeGameData(root / "package");
        fs::create_directories(root / "data");
        restartProcess();
    }

    void TearDown() override
    {
        resetGameProcess();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    /// Everything process-wide starts again on the same package, profile folder, host and listeners, as at
    /// the game's next launch; the profile is loaded anew on first use.
    void restartProcess()
    {
        resetGameProcess();
        engine::FileUtils::getInstance()->setPackageRoot((root / "package").string());
        engine::FileUtils::getInstance()->setWritablePath((root / "data").string());
        JniUtil::setHostBridge(&host);
        for (const char* name : kEventNames)
            GameEvent::addEventListener(name, [this](engine::EventCustom* event) {
                heard.push_back({event->getEventName(), event->getPayload()});
            });
    }

    fs::path userFile() const { return root / "data" / "user.xml"; }

    /// Writes "user.xml" with the given keys before the profile is first used.
    void storeProfile(const engine::ValueMap& keys) const { writePlistFile(userFile(), keys); }

    static engine::Value list(std::vector<int> values)
    {
        engine::ValueVector out;
        for (int v : values)
            out.emplace_back(v);
        return out;
    }

    static constexpr const char* kEventNames[] = {GameEvent::DC_Gold,      GameEvent::DC_Prop,
                                                  GameEvent::DC_Lucky,     GameEvent::DC_Star,
                                                  GameEvent::OrderSuccess, GameEvent::OrderFailed,
                                                  GameEvent::Refresh_BottomView};

    fs::path root;
    std::vector<HeardEvent> heard;
    RecordingHost host;
};

} // namespace profile_test
