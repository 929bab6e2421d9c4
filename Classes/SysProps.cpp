/*
 * Serves prop records from a price table in id order; id 1 reads entry 0, which is 5000.
 */
#include "SysProps.h"

#include <array>

SysProps* SysProps::create(int id)
{
    static constexpr std::array<int, SysProps::kCount> kPrices{5000, 7500, 8000, 8000};
    if (id < 1 || id > kCount)
        return nullptr;
    auto* props = new SysProps();
    props->id = id;
    props->price = kPrices[static_cast<std::size_t>(id - 1)];
    props->autorelease();
    return props;
}
