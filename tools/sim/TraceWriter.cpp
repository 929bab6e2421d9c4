#include "TraceWriter.h"

#include "Enemy.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sim {

template <class Json>
void TraceWriter::write(const Json& event)
{
    if (_out)
        *_out << event.dump() << '\n';
}

int TraceWriter::serialOf(Enemy* enemy) const
{
    auto found = _serials.find(enemy);
    return found == _serials.end() ? 0 : found->second;
}

void TraceWriter::onWave(int number)
{
    _wave = std::max(_wave, number);
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "wave"}, {"n", number}});
}

void TraceWriter::onSpawn(Enemy* enemy, int cell)
{
    const int serial = _nextSerial++;
    _serials[enemy] = serial;
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "spawn"}, {"id", serial}, {"kind", enemy->id}, {"cell", cell}});
}

void TraceWriter::onKill(Enemy* enemy, int gold)
{
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "kill"}, {"id", serialOf(enemy)}, {"gold", gold}});
}

void TraceWriter::onEscape(Enemy* enemy)
{
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "escape"}, {"id", serialOf(enemy)}});
}

void TraceWriter::onBaseHurt(int damage, int hp)
{
    // Only damage that lowered the hit points; the board clamps them at 0 right after.
    if (damage <= 0)
        return;
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "baseHurt"}, {"dmg", damage}, {"hp", std::max(hp, 0)}});
}

void TraceWriter::onBuild(int fortId, int cell)
{
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "build"}, {"fort", fortId}, {"cell", cell}});
}

void TraceWriter::onEnd(bool won, int stars)
{
    // A boss getting through after the base fell ends nothing more.
    if (_ended)
        return;
    _ended = true;
    _won = won;
    _stars = won ? stars : 0;
    write(nlohmann::ordered_json{{"t", _tick}, {"ev", "end"}, {"won", won}, {"stars", _stars}});
}

} // namespace sim
