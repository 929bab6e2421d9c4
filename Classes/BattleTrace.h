#pragma once

#include <string>
#include <vector>

class Enemy;

/// What happens in a battle, told to one process-wide listener (the simulator's trace, a test); nobody
/// listens by default, and then every call is a no-op. The board, enemies and cells report here.
class BattleTrace {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        /// The battle clock begins a tick; events until the next one belong to it.
        virtual void onClockTick() {}
        /// Wave `number` (1-based) comes.
        virtual void onWave(int /*number*/) {}
        /// `enemy` joined the board's enemies; `cell` is its cell index or -1.
        virtual void onSpawn(Enemy* /*enemy*/, int /*cell*/) {}
        /// A kill was booked with `gold` paid.
        virtual void onKill(Enemy* /*enemy*/, int /*gold*/) {}
        virtual void onEscape(Enemy* /*enemy*/) {}
        /// The base took `damage` and was left with `hp` (which may be below 0 before the board clamps it).
        virtual void onBaseHurt(int /*damage*/, int /*hp*/) {}
        virtual void onBuild(int /*fortId*/, int /*cell*/) {}
        /// `stars` is 0 for a lost battle.
        virtual void onEnd(bool /*won*/, int /*stars*/) {}
        /// A popup window opened or closed; `name` is its class name.
        virtual void onPopup(const std::string& /*name*/, bool /*open*/) {}
        /// The fort on `cell` reached `level`.
        virtual void onUpgrade(int /*cell*/, int /*level*/) {}
        /// The fort on `cell` was sold for `gold`.
        virtual void onSell(int /*cell*/, int /*gold*/) {}
        /// The profile's gold changed by `amount` (signed); `reason` is the spending source, 0 for income.
        virtual void onGold(long long /*amount*/, int /*reason*/) {}
        /// Skill `id` fired at (`x`, `y`) in design points.
        virtual void onSkill(int /*id*/, float /*x*/, float /*y*/) {}
        /// Prop `id` was used, from stock or `paid` on the spot.
        virtual void onProp(int /*id*/, bool /*paid*/) {}
        /// Spin number `n` of the lucky wheel, priced `price`, was asked for; `prize` is what it lands
        /// on. A `refused` spin (too little gold) spent nothing and does not turn.
        virtual void onSpin(int /*n*/, int /*price*/, int /*prize*/, bool /*refused*/) {}
        /// A prize reached the profile through the deferred channel: `kind` is "gold", "props", "stars"
        /// or "unlock", `value` the message's value.
        virtual void onGrant(const char* /*kind*/, long long /*value*/) {}
        /// The guide's step `step` came on screen (`open`) or ended.
        virtual void onGuide(const std::string& /*step*/, bool /*open*/) {}
        /// An unlock notice shows `kind` (1 gun, 2 fort, 3 skill) `id` (gun id, fort id or skill picture).
        virtual void onNotice(int /*kind*/, int /*id*/) {}
        /// A gun (`isGun`) or fort `id` went into the front equip slot; `slots` are the slots now.
        virtual void onEquip(bool /*isGun*/, int /*id*/, const std::vector<int>& /*slots*/) {}
    };

    /// Installs `listener` (null for none) and returns the previous one. Not owned.
    static Listener* setListener(Listener* listener);
    static Listener* listener();

    static void clockTick();
    static void wave(int number);
    static void spawn(Enemy* enemy, int cell);
    static void kill(Enemy* enemy, int gold);
    static void escape(Enemy* enemy);
    static void baseHurt(int damage, int hp);
    static void build(int fortId, int cell);
    static void end(bool won, int stars);
    static void popup(const std::string& name, bool open);
    static void upgrade(int cell, int level);
    static void sell(int cell, int gold);
    static void gold(long long amount, int reason);
    static void skill(int id, float x, float y);
    static void prop(int id, bool paid);
    static void spin(int n, int price, int prize, bool refused);
    static void grant(const char* kind, long long value);
    static void guide(const std::string& step, bool open);
    static void notice(int kind, int id);
    static void equip(bool isGun, int id, const std::vector<int>& slots);
};
