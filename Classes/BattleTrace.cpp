/*
 * Passes battle events on to one optional listener. Each report is a direct call, so the listener
 * has finished before the reporting code goes on; with no listener set the reports do nothing. The
 * listener is a bare pointer that is not owned, so whoever sets it must clear or replace it before
 * destroying it.
 */
#include "BattleTrace.h"

#include "engine/base/ProcessState.h"

#include <utility>

namespace {

BattleTrace::Listener* s_listener = nullptr;

// A process reset drops the listener, so later reports do not reach an object from before it.
const engine::ProcessStatic restoreListener("BattleTrace", [] { s_listener = nullptr; });

} // namespace

// Returns the listener it replaces: setting B over A gives A back, and passing A to a later call
// restores it. Null switches reporting off.
BattleTrace::Listener* BattleTrace::setListener(Listener* listener)
{
    return std::exchange(s_listener, listener);
}

BattleTrace::Listener* BattleTrace::listener() { return s_listener; }

void BattleTrace::clockTick()
{
    if (s_listener)
        s_listener->onClockTick();
}

void BattleTrace::wave(int number)
{
    if (s_listener)
        s_listener->onWave(number);
}

// The enemy is handed on as the caller's own pointer, with no reference taken here.
void BattleTrace::spawn(Enemy* enemy, int cell)
{
    if (s_listener)
        s_listener->onSpawn(enemy, cell);
}

void BattleTrace::kill(Enemy* enemy, int gold)
{
    if (s_listener)
        s_listener->onKill(enemy, gold);
}

void BattleTrace::escape(Enemy* enemy)
{
    if (s_listener)
        s_listener->onEscape(enemy);
}

void BattleTrace::baseHurt(int damage, int hp)
{
    if (s_listener)
        s_listener->onBaseHurt(damage, hp);
}

void BattleTrace::build(int fortId, int cell)
{
    if (s_listener)
        s_listener->onBuild(fortId, cell);
}

void BattleTrace::end(bool won, int stars)
{
    if (s_listener)
        s_listener->onEnd(won, stars);
}

void BattleTrace::popup(const std::string& name, bool open)
{
    if (s_listener)
        s_listener->onPopup(name, open);
}

void BattleTrace::upgrade(int cell, int level)
{
    if (s_listener)
        s_listener->onUpgrade(cell, level);
}

void BattleTrace::sell(int cell, int gold)
{
    if (s_listener)
        s_listener->onSell(cell, gold);
}

void BattleTrace::gold(long long amount, int reason)
{
    if (s_listener)
        s_listener->onGold(amount, reason);
}

void BattleTrace::skill(int id, float x, float y)
{
    if (s_listener)
        s_listener->onSkill(id, x, y);
}

void BattleTrace::prop(int id, bool paid)
{
    if (s_listener)
        s_listener->onProp(id, paid);
}

void BattleTrace::spin(int n, int price, int prize, bool refused)
{
    if (s_listener)
        s_listener->onSpin(n, price, prize, refused);
}

// Only the pointer to the text is passed on, so a listener that keeps `kind` past the call must
// copy the characters.
void BattleTrace::grant(const char* kind, long long value)
{
    if (s_listener)
        s_listener->onGrant(kind, value);
}

void BattleTrace::guide(const std::string& step, bool open)
{
    if (s_listener)
        s_listener->onGuide(step, open);
}

void BattleTrace::notice(int kind, int id)
{
    if (s_listener)
        s_listener->onNotice(kind, id);
}

void BattleTrace::equip(bool isGun, int id, const std::vector<int>& slots)
{
    if (s_listener)
        s_listener->onEquip(isGun, id, slots);
}
