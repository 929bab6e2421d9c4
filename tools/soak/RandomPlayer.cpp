/*
 * Plays a battle with random input drawn from one seeded generator. Before each frame the state of
 * the run is judged from the trace and the running screen, then careless or calm input is queued
 * as timed events, and last the events that are due are sent. The gestures only add to the shared
 * queue and move the time until which the one finger is busy, so a drag or a hold spreads over
 * later frames. Once an outcome is set it stays, and just a won or lost battle gets up to four
 * more seconds of touches.
 */
#include "RandomPlayer.h"

#include "SceneInfo.h"
#include "Session.h"
#include "SimOptions.h"

#include "Sys.h"
#include "UserData.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace soak {

namespace {

using Key = engine::EventKeyboard::KeyCode;

// Spacing of a drag's moves and the pause after a finger is lifted. It stays at 1/60 s when the
// battle runs with longer frames; several moves then fall due in one frame.
constexpr double kFrame = 1.0 / 60;
// The frame the dump describes: the design frame, headless.
constexpr double kFrameWidth = 640;
constexpr double kFrameHeight = 1136;
// A battle not over by then counts as stuck: the longest stage takes a few minutes of game time.
constexpr double kLongestRun = 2400;
// The careless part of a battle lasts up to this long from launch.
constexpr double kLongestMess = 150;
// Calm and still no end by then (an airship out of the gun's way shoots its rockets forever): the
// simulator's bot takes over, as a player who finally aims would.
constexpr double kLongestIdle = 600;
constexpr int kSlots = 3;
constexpr int kPropKinds = 4;

const std::string kBattleScreen = "BoardView";

} // namespace

// The names are printed and tallied as they stand. The switch has no default, so a compiler can
// warn when a new outcome is not handled; the last return is for a value outside the enum.
const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Running: return "running";
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Quit: return "quit";
    case Outcome::Stuck: return "stuck";
    case Outcome::Failed: return "failed";
    }
    return "?";
}

// The start of the calm part is the first draw. The order of draws is part of what a seed means: a
// draw added or moved changes the choices that follow it.
RandomPlayer::RandomPlayer(std::uint32_t seed, int scene, int restarts)
    : _rng(seed), _scene(scene), _restartsLeft(restarts)
{
    _calmFrom = uniform(0, kLongestMess);
}

double RandomPlayer::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_rng); }

// The draw lies in [0, 1), so a p of 0 never succeeds and 0.6 succeeds about three times in five.
bool RandomPlayer::chance(double p) { return uniform(0, 1) < p; }

void RandomPlayer::launched()
{
    UserData* profile = UserData::getInstance();
    const int golds[] = {0, 50, 500, 5000, 1000000};
    profile->addGold(golds[std::uniform_int_distribution<int>(0, 4)(_rng)]);
    // Progress up to the stage's scene, so that the skills and props its buttons offer vary too.
    for (int scene = 1; scene <= _scene; ++scene)
        for (int stage = 1; stage <= sim::stagesOfScene(scene); ++stage)
            if (chance(0.6))
                profile->setMapStar(scene, stage, std::uniform_int_distribution<int>(1, 3)(_rng));
    // The level drawn is the number of addGuns calls: 3 calls it three times, 0 skips the gun.
    // Forts and abilities work the same way.
    for (int gun = 1; gun <= Sys::kGunCount; ++gun)
        for (int level = std::uniform_int_distribution<int>(0, 5)(_rng); level > 0; --level)
            profile->addGuns(gun, false);
    for (int fort = 1; fort <= Sys::kFortCount; ++fort)
        for (int level = std::uniform_int_distribution<int>(0, 3)(_rng); level > 0; --level)
            profile->addForts(fort);
    for (int ability = 1; ability <= Sys::kAbilityCount; ++ability)
        for (int level = std::uniform_int_distribution<int>(0, 5)(_rng); level > 0; --level)
            profile->addAbilitys(ability, false);
    for (int prop = 1; prop <= kPropKinds; ++prop)
        profile->addProps(prop, std::uniform_int_distribution<int>(0, 3)(_rng));
    for (int slot = 1; slot <= kSlots; ++slot) {
        // A gun slot may be given 0 but a fort slot starts at 1. Slots are drawn independently, so
        // one gun may land in several slots, even one that got no level above.
        profile->equipGuns(slot, std::uniform_int_distribution<int>(0, Sys::kGunCount)(_rng));
        profile->equipForts(slot, std::uniform_int_distribution<int>(1, Sys::kFortCount)(_rng));
    }
}

void RandomPlayer::beforeFrame(driver::Session& session, double seconds)
{
    // Comes first, so that an end or a restart noticed in this frame already decides which input
    // is made below.
    watch(session, seconds);
    if (_outcome == Outcome::Running) {
        if (seconds < _calmFrom)
            mess(session, seconds);
        else
            calm(session, seconds);
    } else if (seconds < _stopAt) {
        // A moment on the result window, touching it too.
        mess(session, seconds);
    }
    // Comes last, so that a tap queued for this moment goes out in the same frame. It runs after
    // the outcome is set too, which lets the queued Up of a finger still down go out if it falls
    // due before the player stops.
    play(seconds);
}

bool RandomPlayer::wantsMore(const driver::Session&, double seconds) const
{
    return _outcome == Outcome::Running || seconds < _stopAt;
}

void RandomPlayer::watch(driver::Session& session, double seconds)
{
    if (_outcome != Outcome::Running)
        return;
    const sim::TraceWriter& trace = session.trace();
    const std::string screen = driver::screenName(engine::Director::getInstance()->getRunningScene());
    Outcome now = Outcome::Running;
    // The trace is asked before the screen, so a battle that ended and then left its screen counts
    // as won or lost, not as quit.
    if (trace.ended())
        now = trace.won() ? Outcome::Won : Outcome::Lost;
    else if (seconds > kLongestRun) {
        now = Outcome::Stuck;
        const nlohmann::ordered_json dump = session.uiDumpNow();
        _error = "on " + screen + " with the windows " + dump["popups"].dump() + ", " +
                 (visibleWidget(dump, "btPlay") ? "paused" : "not paused");
    }
    else if (screen != kBattleScreen && !screen.empty()) {
        // An empty screen name passes as still in battle. With two restarts, the first two quits
        // start the battle again and the third ends the run as Quit.
        if (_restartsLeft == 0) {
            now = Outcome::Quit;
        } else {
            --_restartsLeft;
            ++_restartsDone;
            // Events queued for the screen that was left must not reach the new battle, and with
            // them gone the finger counts as free now.
            _pending.clear();
            _fingerFreeAt = seconds;
            // The careless part starts anew from here: a quit at 40 s with a draw of 90 gives calm
            // from 130 s. The wait for the bot moves along, as it is counted from this time.
            _calmFrom = seconds + uniform(0, kLongestMess);
            if (!session.goToStage(_error))
                now = Outcome::Failed;
        }
    }
    if (now == Outcome::Running)
        return;
    _outcome = now;
    _endSeconds = seconds;
    // Won at 300 s with a draw of 2.5, wantsMore holds until 302.5 s; for the other outcomes it
    // turns false at once.
    _stopAt = now == Outcome::Won || now == Outcome::Lost ? seconds + uniform(0, 4) : seconds;
}

void RandomPlayer::play(double seconds)
{
    // Sorted by time, those of one moment in the order they were queued.
    std::stable_sort(_pending.begin(), _pending.end(),
                     [](const driver::ScriptEvent& a, const driver::ScriptEvent& b) { return a.seconds < b.seconds; });
    std::size_t due = 0;
    // The slack lets an event that lies a hair after this frame's time, as rounding can make it,
    // go out now instead of a frame late.
    while (due < _pending.size() && _pending[due].seconds <= seconds + driver::kTimeSlack)
        ++due;
    if (due == 0)
        return;
    // After the sort the due events stand at the front; they are sent through a player of their
    // own and then erased, so that none is sent twice.
    driver::ScriptPlayer({_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(due)}).play(seconds);
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(due));
}

void RandomPlayer::mess(driver::Session& session, double seconds)
{
    if (seconds < _nextAction)
        return;
    // Set before the roll, so a touch given up because the finger is busy still uses its turn.
    _nextAction = seconds + uniform(0.05, 1.5);
    // Of 100 rolls, 0-4 press back, 5-7 menu, 8-14 tap any point, 15-54 tap a widget, 55-84 drag
    // from a widget (to another below 80, else to any point), and 85-99 hold (a widget below 95).
    // Keys get through while the finger is down.
    const int roll = std::uniform_int_distribution<int>(0, 99)(_rng);
    if (roll < 8) {
        key(seconds, roll < 5 ? Key::Back : Key::Menu);
        return;
    }
    // One finger: nothing new while it is still down.
    if (seconds < _fingerFreeAt)
        return;
    const nlohmann::ordered_json dump = session.uiDumpNow();
    if (roll < 55)
        tap(seconds, somewhere(dump, roll >= 15));
    else if (roll < 85)
        drag(seconds, somewhere(dump, true), somewhere(dump, roll < 80), uniform(0.05, 1.5));
    else
        hold(seconds, somewhere(dump, roll < 95), uniform(1, 4));
}

void RandomPlayer::calm(driver::Session& session, double seconds)
{
    // Calm from 100 s, the bot joins after 700 s; the flag keeps it from being set again on each
    // later frame.
    if (seconds > _calmFrom + kLongestIdle && !_botJoined) {
        session.setBot(sim::BotKind::Basic);
        _botJoined = true;
    }
    if (seconds < _nextAction || seconds < _fingerFreeAt)
        return;
    _nextAction = seconds + 0.5;
    const nlohmann::ordered_json dump = session.uiDumpNow();
    // While a window is open, three steps press back and the fourth taps a random widget, over and
    // over. At half a second a step that is one tap every two seconds.
    if (!dump["popups"].empty()) {
        // The back key closes most windows; one that stays is left by any of its buttons.
        if (++_backPresses % 4 != 0)
            key(seconds, Key::Back);
        else
            tap(seconds, somewhere(dump, true));
        return;
    }
    _backPresses = 0;
    // A visible, touchable btPlay is read as paused, as in watch, and its middle is tapped.
    // Without one the battle is left to run.
    if (const auto* play = visibleWidget(dump, "btPlay"))
        tap(seconds, {(*play)["x"].get<float>() + (*play)["w"].get<float>() / 2,
                      (*play)["y"].get<float>() + (*play)["h"].get<float>() / 2});
}

// The pointer leads into the dump passed in, so it must not outlive it; null when no widget
// matches.
const nlohmann::ordered_json* RandomPlayer::visibleWidget(const nlohmann::ordered_json& dump, const std::string& name) const
{
    for (const auto& widget : dump["widgets"])
        if (widget["name"] == name && widget["visible"] == true && widget["touchable"] == true)
            return &widget;
    return nullptr;
}

engine::Vec2 RandomPlayer::somewhere(const nlohmann::ordered_json& dump, bool widget)
{
    std::vector<const nlohmann::ordered_json*> shown;
    // Touchable is not asked for here, unlike in visibleWidget, so touches land on plain pictures
    // too. With no widget to choose, the point below may lie up to 20 outside the frame: x from
    // -20 to 660, y from -20 to 1156.
    if (widget)
        for (const auto& each : dump["widgets"])
            if (each["visible"] == true && each["w"].get<int>() > 0 && each["h"].get<int>() > 0)
                shown.push_back(&each);
    if (shown.empty())
        return {static_cast<float>(uniform(-20, kFrameWidth + 20)), static_cast<float>(uniform(-20, kFrameHeight + 20))};
    const auto& chosen = *shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(_rng)];
    // A widget without a name is counted under its class.
    ++_touched[chosen["name"].get<std::string>().empty() ? chosen["class"].get<std::string>() : chosen["name"].get<std::string>()];
    return {chosen["x"].get<float>() + chosen["w"].get<float>() / 2, chosen["y"].get<float>() + chosen["h"].get<float>() / 2};
}

// Down and Up carry the same time; the stable sort in play keeps them in this order. The finger is
// free again at once, so _fingerFreeAt stays.
void RandomPlayer::tap(double seconds, engine::Vec2 at)
{
    using Phase = driver::FingerPhase;
    _pending.push_back({seconds, driver::ScriptEvent::Kind::Finger, Phase::Down, at});
    _pending.push_back({seconds, driver::ScriptEvent::Kind::Finger, Phase::Up, at});
    ++_inputs;
}

void RandomPlayer::drag(double seconds, engine::Vec2 from, engine::Vec2 to, double duration)
{
    using Phase = driver::FingerPhase;
    _pending.push_back({seconds, driver::ScriptEvent::Kind::Finger, Phase::Down, from});
    // A drag of 0.51 s gets 30 moves. The minimum of one covers drags shorter than a frame and
    // keeps the division below from being by zero.
    const int moves = std::max(1, static_cast<int>(duration / kFrame));
    for (int k = 1; k <= moves; ++k) {
        // Counted from 1, so the last move has part 1 and lies exactly on the target, at the time
        // of the Up queued after it.
        const float part = static_cast<float>(k) / static_cast<float>(moves);
        _pending.push_back({seconds + duration * part, driver::ScriptEvent::Kind::Finger, Phase::Move,
                            from + (to - from) * part});
    }
    _pending.push_back({seconds + duration, driver::ScriptEvent::Kind::Finger, Phase::Up, to});
    // The extra frame keeps the next Down later than this Up.
    _fingerFreeAt = seconds + duration + kFrame;
    ++_inputs;
}

void RandomPlayer::hold(double seconds, engine::Vec2 at, double duration)
{
    using Phase = driver::FingerPhase;
    _pending.push_back({seconds, driver::ScriptEvent::Kind::Finger, Phase::Down, at});
    _pending.push_back({seconds + duration, driver::ScriptEvent::Kind::Finger, Phase::Up, at});
    _fingerFreeAt = seconds + duration + kFrame;
    ++_inputs;
}

void RandomPlayer::key(double seconds, engine::EventKeyboard::KeyCode code)
{
    driver::ScriptEvent event;
    event.seconds = seconds;
    event.kind = driver::ScriptEvent::Kind::Key;
    event.key = code;
    _pending.push_back(event);
    ++_inputs;
}

} // namespace soak
