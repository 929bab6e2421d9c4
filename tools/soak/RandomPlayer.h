#pragma once

#include "HeadlessRunner.h"
#include "Script.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace soak {

/// How a soak battle went.
enum class Outcome { Running, Won, Lost, Quit, Stuck, Failed };

const char* outcomeName(Outcome outcome);

/// A careless player: gives the profile random equipment, then touches the battle at random, as the
/// UI dump shows it (taps on any widget or anywhere, drags, holds of seconds, the back and menu keys),
/// and after a quit to another screen starts the battle again a few times. After a random while it
/// calms down: it closes the windows, unpauses and lets the battle run to its end. Everything it does
/// follows from its seed.
class RandomPlayer final : public host::HeadlessPlayer {
public:
    /// `restarts`: how many quits are followed by the battle again.
    RandomPlayer(std::uint32_t seed, int scene, int restarts);

    void launched() override;
    void beforeFrame(driver::Session& session, double seconds) override;
    bool wantsMore(const driver::Session& session, double seconds) const override;

    Outcome outcome() const { return _outcome; }
    int restartsDone() const { return _restartsDone; }
    int inputs() const { return _inputs; }
    /// The battle took so long that the simulator's bot was let in.
    bool botJoined() const { return _botJoined; }
    /// The game seconds the battle took, launch to end.
    double seconds() const { return _endSeconds; }
    /// Names of the widgets touched, with how often.
    const std::map<std::string, int>& touched() const { return _touched; }
    /// What went wrong driving the game (a restart that could not be built).
    const std::string& error() const { return _error; }

private:
    void watch(driver::Session& session, double seconds);
    void play(double seconds);
    void mess(driver::Session& session, double seconds);
    void calm(driver::Session& session, double seconds);
    void tap(double seconds, engine::Vec2 at);
    void drag(double seconds, engine::Vec2 from, engine::Vec2 to, double duration);
    void hold(double seconds, engine::Vec2 at, double duration);
    void key(double seconds, engine::EventKeyboard::KeyCode code);
    /// The middle of a random visible widget of the dump (noted as touched), or a random point.
    engine::Vec2 somewhere(const nlohmann::ordered_json& dump, bool widget);
    const nlohmann::ordered_json* visibleWidget(const nlohmann::ordered_json& dump, const std::string& name) const;
    double uniform(double low, double high);
    bool chance(double p);

    std::mt19937 _rng;
    int _scene;
    int _restartsLeft;
    int _restartsDone = 0;
    std::vector<driver::ScriptEvent> _pending;
    double _fingerFreeAt = 0;
    double _nextAction = 0;
    double _calmFrom = 0;
    int _backPresses = 0;
    bool _botJoined = false;
    Outcome _outcome = Outcome::Running;
    double _endSeconds = 0;
    double _stopAt = 0;
    int _inputs = 0;
    std::map<std::string, int> _touched;
    std::string _error;
};

} // namespace soak
