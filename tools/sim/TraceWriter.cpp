/*
 * Turns battle and screen events into JSON lines and keeps running totals beside them. The
 * handlers first update their own state, then pass their fields to write, which adds the time and
 * decides whether the line goes out; the totals are therefore right even without a stream. onSpawn
 * hands out the numbers that onKill and onEscape look up later, and onScene starts the per-battle
 * state again.
 */
#include "TraceWriter.h"

#include "Enemy.h"

#include <algorithm>
#include <cmath>

namespace sim {

void TraceWriter::write(const char* event, nlohmann::ordered_json fields, bool sessionOnly)
{
    if (!_out || (sessionOnly && !isSession()))
        return;
    nlohmann::ordered_json line;
    // Milliseconds are as fine as a reader needs, and keep the number short.
    if (isSession())
        line["s"] = std::round(_seconds() * 1000) / 1000;
    line["t"] = _tick;
    line["ev"] = event;
    // The fields follow the time and event keys in the order given. One named "t" or "ev" would
    // overwrite that key.
    for (auto& [key, value] : fields.items())
        line[key] = std::move(value);
    *_out << line.dump() << '\n';
}

int TraceWriter::serialOf(Enemy* enemy) const
{
    // 0 marks an enemy whose spawn was not seen; real numbers start at 1.
    auto found = _serials.find(enemy);
    return found == _serials.end() ? 0 : found->second;
}

void TraceWriter::onWave(int number)
{
    _wave = std::max(_wave, number);
    write("wave", {{"n", number}});
}

void TraceWriter::onSpawn(Enemy* enemy, int cell)
{
    const int serial = _nextSerial++;
    // Assigned, not inserted, so an address seen before takes the new number.
    _serials[enemy] = serial;
    write("spawn", {{"id", serial}, {"kind", enemy->id}, {"cell", cell}});
}

void TraceWriter::onKill(Enemy* enemy, int gold) { write("kill", {{"id", serialOf(enemy)}, {"gold", gold}}); }

void TraceWriter::onEscape(Enemy* enemy) { write("escape", {{"id", serialOf(enemy)}}); }

void TraceWriter::onBaseHurt(int damage, int hp)
{
    // Only damage that lowered the hit points; the board clamps them at 0 right after.
    if (damage <= 0)
        return;
    // A hit of 5 that leaves -3 is written as dmg 5, hp 0.
    write("baseHurt", {{"dmg", damage}, {"hp", std::max(hp, 0)}});
}

void TraceWriter::onBuild(int fortId, int cell) { write("build", {{"fort", fortId}, {"cell", cell}}); }

void TraceWriter::onEnd(bool won, int stars)
{
    // A boss getting through after the base fell ends nothing more.
    if (_ended)
        return;
    _ended = true;
    _won = won;
    _stars = won ? stars : 0;
    write("end", {{"won", won}, {"stars", _stars}});
}

void TraceWriter::onPopup(const std::string& name, bool open)
{
    if (open) {
        _popups.push_back(name);
    } else if (auto top = std::find(_popups.rbegin(), _popups.rend(), name); top != _popups.rend()) {
        // The search runs from the top, so the newest window of that name goes. A reverse
        // iterator's base() is one element further on, hence next: closing A in {A, B, A} erases
        // index 2.
        _popups.erase(std::next(top).base());
    }
    write("popup", {{"name", name}, {"open", open}}, true);
}

void TraceWriter::onUpgrade(int cell, int level) { write("upgrade", {{"cell", cell}, {"level", level}}, true); }

void TraceWriter::onSell(int cell, int gold) { write("sell", {{"cell", cell}, {"gold", gold}}, true); }

void TraceWriter::onGold(long long amount, int reason)
{
    write("gold", {{"amount", amount}, {"reason", reason}}, true);
}

void TraceWriter::onSkill(int id, float x, float y)
{
    // Counted before writing, so skills() does not depend on a stream.
    ++_skills;
    const engine::Vec2 at = _toPixels ? _toPixels({x, y}) : engine::Vec2(x, y);
    // Whole pixels, as a script names them.
    write("skill", {{"id", id}, {"x", std::lround(at.x)}, {"y", std::lround(at.y)}});
}

void TraceWriter::onProp(int id, bool paid)
{
    ++_props;
    write("prop", {{"id", id}, {"paid", paid}});
}

void TraceWriter::onSpin(int n, int price, int prize, bool refused)
{
    write("spin", {{"n", n}, {"price", price}, {"prize", prize}, {"refused", refused}}, true);
}

void TraceWriter::onGrant(const char* kind, long long value)
{
    write("grant", {{"kind", kind}, {"value", value}}, true);
}

void TraceWriter::onGuide(const std::string& step, bool open)
{
    write("guide", {{"step", step}, {"open", open}}, true);
}

void TraceWriter::onNotice(int kind, int id) { write("notice", {{"kind", kind}, {"id", id}}, true); }

void TraceWriter::onEquip(bool isGun, int id, const std::vector<int>& slots)
{
    write("equip", {{"kind", isGun ? 1 : 2}, {"id", id}, {"slots", slots}}, true);
}

void TraceWriter::onScene(const std::string& name)
{
    // Reset before the write, so the scene line itself carries tick 0. The popups stay;
    // retainPopups sorts those out.
    _tick = 0;
    _wave = 0;
    _nextSerial = 1;
    _serials.clear();
    _ended = false;
    _won = false;
    _stars = 0;
    _skills = 0;
    _props = 0;
    write("scene", {{"name", name}}, true);
}

void TraceWriter::retainPopups(std::map<std::string, int> onScreen)
{
    // Each kept name uses up one of its count, and a name not in the map starts at 0. With {A, B,
    // A} open and A on screen once, the first A stays and the other two go.
    std::erase_if(_popups, [&onScreen](const std::string& name) { return onScreen[name]-- <= 0; });
}

} // namespace sim
