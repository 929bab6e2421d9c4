#pragma once

#include "engine/base/Ref.h"

/// The four battle props.
enum PropsID {
    PropAbsDfs = 1,
    PropDoubleAtk = 2,
    PropFullHP = 3,
    PropInvincible = 4,
};

/// One battle prop; the table is fixed in code.
class SysProps : public engine::Ref {
public:
    static constexpr int kCount = 4;

    /// The record of a prop id 1 .. 4, null for any other id. Autoreleased.
    static SysProps* create(int id);

    int id = 0;
    /// Gold for buying one more during a battle.
    int price = 0;

private:
    SysProps() = default;
};
