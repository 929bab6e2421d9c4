/*
 * Replays a trace of JSON lines into a small book of what must hold and reports each contradiction
 * as text. auditTrace feeds the lines in order to one Audit, which hands each event by its name to
 * a handler. The handlers share one ScreenBook, and a "scene" event replaces it with an empty one.
 * Order matters, since a kill is judged by the spawns before it. A fault is noted and the check
 * goes on with the next line.
 */
#include "TraceAudit.h"

#include "EnemySupply.h"
#include "EnemyTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace soak {

namespace {

constexpr int kRepairProp = 3;

// The macro turns each row of the enemy table into one test, and a row matches when its entry
// column is the word Boss. A kind missing from the table is no boss.
bool isBoss(int kind)
{
#define IRONHOLD_BOSS_ROW(id, Class, name, entry, picture) \
    if (kind == (id) && std::string_view(#entry) == "Boss")  \
        return true;
    IRONHOLD_ENEMY_TYPES(IRONHOLD_BOSS_ROW)
#undef IRONHOLD_BOSS_ROW
    return false;
}

/// What one screen's trace has told so far.
struct ScreenBook {
    int nextSpawn = 1;
    /// Enemy number -> kind, while it is on the board.
    std::map<int, int> onBoard;
    // Kept apart from onBoard so that an enemy ended twice can be told from one that never joined.
    std::set<int> ended;
    // Empty until the first hurt; the checks on the base are skipped until then.
    std::optional<long long> hp;
    /// The base's full hit points: what it had before its first hurt.
    std::optional<long long> full;
    /// A repair prop was used or a repair crate came: the base may be whole again at any moment.
    bool mayRepair = false;
    bool battleEnded = false;
};

class Audit {
public:
    // An event whose name has no branch here passes once its ev, s and t are found good.
    void line(const std::string& text, int number)
    {
        _number = number;
        // With exceptions off, broken text gives a discarded value, which is no object and so ends
        // up as a fault below.
        const nlohmann::json event = nlohmann::json::parse(text, nullptr, false);
        if (!event.is_object() || !event.contains("ev") || !event["ev"].is_string() || !isNumber(event, "s") ||
            !isNumber(event, "t")) {
            fault("not an event line: " + text);
            return;
        }
        const std::string name = event["ev"];
        if (name == "scene")
            _book = ScreenBook();
        else if (name == "spawn")
            spawn(event);
        else if (name == "kill" || name == "escape")
            leave(event, name);
        else if (name == "baseHurt")
            hurt(event);
        else if (name == "prop" && isNumber(event, "id") && event["id"] == kRepairProp)
            _book.mayRepair = true;
        else if (name == "end")
            end(event);
    }

    // Moves the list out, so call it once, after the last line.
    std::vector<std::string> faults() { return std::move(_faults); }

private:
    static bool isNumber(const nlohmann::json& event, const char* key)
    {
        return event.contains(key) && event[key].is_number();
    }

    // Stops at the first missing key, so a line gives one fault here at most. It reads ev as a
    // string, which line has checked before.
    bool needs(const nlohmann::json& event, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            if (!isNumber(event, key)) {
                fault(event["ev"].get<std::string>() + " without a number \"" + key + "\"");
                return false;
            }
        return true;
    }

    void fault(const std::string& what) { _faults.push_back("trace line " + std::to_string(_number) + ": " + what); }

    void spawn(const nlohmann::json& event)
    {
        if (!needs(event, {"id", "kind", "cell"}))
            return;
        const int id = event["id"];
        if (id != _book.nextSpawn)
            fault("spawn " + std::to_string(id) + " where " + std::to_string(_book.nextSpawn) + " was next");
        // After 1 and 2, a 5 is one fault and makes 6 the next, so a single gap is not reported
        // again for each later spawn. The max keeps a late 3 from setting the count back.
        _book.nextSpawn = std::max(_book.nextSpawn, id + 1);
        _book.onBoard[id] = event["kind"];
        if (event["kind"] == EnemySupply::kRepairId)
            _book.mayRepair = true;
    }

    void leave(const nlohmann::json& event, const std::string& name)
    {
        if (!needs(event, {"id"}) || (name == "kill" && !needs(event, {"gold"})))
            return;
        const int id = event["id"];
        if (name == "kill" && event["gold"].get<long long>() < 0)
            fault("kill " + std::to_string(id) + " pays negative gold");
        // The erase in the second test also takes the enemy off the board. An enemy that never
        // joined is put into ended as well, so its second kill is reported as a repeat.
        if (_book.ended.count(id))
            fault(name + " of enemy " + std::to_string(id) + ", which had already been killed or escaped");
        else if (!_book.onBoard.erase(id))
            fault(name + " of enemy " + std::to_string(id) + ", which never joined the board");
        _book.ended.insert(id);
    }

    void hurt(const nlohmann::json& event)
    {
        if (!needs(event, {"dmg", "hp"}))
            return;
        const long long damage = event["dmg"];
        const long long hp = event["hp"];
        if (damage <= 0)
            fault("baseHurt by " + std::to_string(damage));
        if (hp < 0)
            fault("the base is left with " + std::to_string(hp) + " hit points");
        // A first hurt of 10 that leaves 90 gives a full base of 100.
        if (!_book.full)
            _book.full = hp + damage;
        // With 40 left of 100, a hurt of 10 must leave 30, or 90 once a repair was possible; with
        // 5 left, a hurt of 8 must leave 0. After the first repair both answers pass for the rest
        // of the screen.
        const bool hurt = _book.hp && hp == std::max(0LL, *_book.hp - damage);
        const bool repairedAndHurt = _book.mayRepair && hp == std::max(0LL, *_book.full - damage);
        if (_book.hp && !hurt && !repairedAndHurt)
            fault("the base had " + std::to_string(*_book.hp) + " hit points, took " + std::to_string(damage) +
                  " and has " + std::to_string(hp));
        // Taken over even after a fault, so the next hurt is judged from the trace's own number
        // and one wrong value is not reported again and again.
        _book.hp = hp;
    }

    void end(const nlohmann::json& event)
    {
        if (_book.battleEnded)
            fault("a second end of the battle");
        _book.battleEnded = true;
        if (!event.contains("won") || !event["won"].is_boolean() || !needs(event, {"stars"}))
            return;
        const bool won = event["won"];
        const int stars = event["stars"];
        // A win has 1 to 3 stars, a loss exactly 0.
        if (won ? stars < 1 || stars > 3 : stars != 0)
            fault(std::string(won ? "won" : "lost") + " with " + std::to_string(stars) + " stars");
        // A boss that reaches its goal ends the battle whatever the base has left.
        const bool bossOnBoard = std::any_of(_book.onBoard.begin(), _book.onBoard.end(),
                                             [](const auto& enemy) { return isBoss(enemy.second); });
        // Without a hurt on this screen hp is empty and the base is not judged. A loss with hit
        // points left passes only while a boss is still on the board.
        if (_book.hp && (won ? *_book.hp <= 0 : *_book.hp != 0 && !bossOnBoard))
            fault(std::string(won ? "won" : "lost") + " with the base at " + std::to_string(*_book.hp) + " hit points");
    }

    ScreenBook _book;
    int _number = 0;
    std::vector<std::string> _faults;
};

} // namespace

std::vector<std::string> auditTrace(std::istream& trace)
{
    Audit audit;
    std::string text;
    // Empty lines are skipped but counted, so the number in a fault is the line's place in the
    // trace.
    for (int number = 1; std::getline(trace, text); ++number)
        if (!text.empty())
            audit.line(text, number);
    return audit.faults();
}

} // namespace soak
