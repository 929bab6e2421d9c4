#pragma once

#include "BattleTrace.h"

#include <map>
#include <ostream>

namespace sim {

/// Writes the events of one battle as JSON lines: {"t":tick,"ev":name,...}, where t is the 1-based
/// battle-clock tick during or after which the event happened (0 before the first tick). Enemies are
/// numbered from 1 in the order they join the board, so kills and escapes name the spawn they end.
/// Also keeps the outcome, for the result line.
class TraceWriter final : public BattleTrace::Listener {
public:
    /// `out` may be null: only the outcome is kept.
    explicit TraceWriter(std::ostream* out) : _out(out) {}

    void onClockTick() override { ++_tick; }
    void onWave(int number) override;
    void onSpawn(Enemy* enemy, int cell) override;
    void onKill(Enemy* enemy, int gold) override;
    void onEscape(Enemy* enemy) override;
    void onBaseHurt(int damage, int hp) override;
    void onBuild(int fortId, int cell) override;
    void onEnd(bool won, int stars) override;

    int tick() const { return _tick; }
    int lastWave() const { return _wave; }
    bool ended() const { return _ended; }
    bool won() const { return _won; }
    int stars() const { return _stars; }

private:
    template <class Json>
    void write(const Json& event);
    int serialOf(Enemy* enemy) const;

    std::ostream* _out;
    int _tick = 0;
    int _wave = 0;
    int _nextSerial = 1;
    // Keyed by address: the board's lists hold every enemy until its wave is cleared, long after it
    // has been killed or has left, so an address is not reused while its events can still come.
    std::map<const Enemy*, int> _serials;
    bool _ended = false;
    bool _won = false;
    int _stars = 0;
};

} // namespace sim
