#pragma once

#include <functional>

class Enemy;

/// Makes the enemy of an id from a wave record.
class Enemys {
public:
    Enemys() = delete;

    using Factory = std::function<Enemy*(int id)>;

    /// An autoreleased enemy of the id's kind, or null for an id without one.
    static Enemy* create(int id);
    /// The boss shot of an id (20, 39, 40), or null.
    static Enemy* createBullet(int id);

    /// Replaces the id table (a simulator or a test brings its own kinds); an empty factory restores
    /// the table. Returns the previous replacement.
    static Factory setFactory(Factory factory);
};
