#pragma once

#include "BattleTrace.h"

#include "engine/base/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

/// Writes what happens as JSON lines: {"t":tick,"ev":name,...}, where t is the 1-based battle-clock tick
/// during or after which the event happened (0 before the first tick). Enemies are numbered from 1 in
/// the order they join the board, so kills and escapes name the spawn they end. Also keeps the outcome,
/// for the result line, and the open popups.
///
/// A battle trace (the simulator's) has the battle's events only, skills and props among them. A session
/// trace, made with a clock, follows a whole run of the game: each line starts with "s", the clock's
/// seconds, and the screens, popups, guide steps, fort upgrades and sales, gold, the lucky wheel's
/// spins and grants, unlock notices and equipping come too.
class TraceWriter final : public BattleTrace::Listener {
public:
    using Seconds = std::function<double()>;
    /// A design point as a pixel of the screenshots the run takes.
    using ToPixels = std::function<engine::Vec2(engine::Vec2)>;

    /// `out` may be null: only the outcome and the popups are kept.
    explicit TraceWriter(std::ostream* out, Seconds seconds = {}) : _out(out), _seconds(std::move(seconds)) {}

    /// Skill points are written in the pixels `toPixels` gives (design points without one).
    void setPixelMapper(ToPixels toPixels) { _toPixels = std::move(toPixels); }

    void onClockTick() override { ++_tick; }
    void onWave(int number) override;
    void onSpawn(Enemy* enemy, int cell) override;
    void onKill(Enemy* enemy, int gold) override;
    void onEscape(Enemy* enemy) override;
    void onBaseHurt(int damage, int hp) override;
    void onBuild(int fortId, int cell) override;
    void onEnd(bool won, int stars) override;
    void onPopup(const std::string& name, bool open) override;
    void onUpgrade(int cell, int level) override;
    void onSell(int cell, int gold) override;
    void onGold(long long amount, int reason) override;
    void onSkill(int id, float x, float y) override;
    void onProp(int id, bool paid) override;
    void onSpin(int n, int price, int prize, bool refused) override;
    void onGrant(const char* kind, long long value) override;
    void onGuide(const std::string& step, bool open) override;
    void onNotice(int kind, int id) override;
    void onEquip(bool isGun, int id, const std::vector<int>& slots) override;

    /// Another screen runs (`name` is its class). A new screen brings a new battle clock: the tick, the
    /// enemy numbers and the outcome start again.
    void onScene(const std::string& name);
    /// Forgets open popups that are no longer on screen (a scene change lets its windows go without
    /// closing them): keeps each name only as often as `onScreen` still holds it, bottom first.
    void retainPopups(std::map<std::string, int> onScreen);

    int tick() const { return _tick; }
    int lastWave() const { return _wave; }
    bool ended() const { return _ended; }
    bool won() const { return _won; }
    int stars() const { return _stars; }
    /// Skills fired and props used since the battle began.
    int skills() const { return _skills; }
    int props() const { return _props; }
    /// Class names of the windows open now, bottom first.
    const std::vector<std::string>& openPopups() const { return _popups; }

private:
    bool isSession() const { return static_cast<bool>(_seconds); }
    /// Writes {"s"?, "t", "ev", fields...}; session-only events are dropped from a battle trace.
    void write(const char* event, nlohmann::ordered_json fields, bool sessionOnly = false);
    int serialOf(Enemy* enemy) const;

    std::ostream* _out;
    Seconds _seconds;
    int _tick = 0;
    int _wave = 0;
    int _nextSerial = 1;
    // Keyed by address: the board's lists hold every enemy until its wave is cleared, long after it
    // has been killed or has left, so an address is not reused while its events can still come.
    std::map<const Enemy*, int> _serials;
    bool _ended = false;
    bool _won = false;
    int _stars = 0;
    int _skills = 0;
    int _props = 0;
    ToPixels _toPixels;
    std::vector<std::string> _popups;
};

} // namespace sim
