#include "Forts.h"

// The factory knows the types only through their table: each class, declared here, says in its own
// source how it is made.
#define IRONHOLD_DECLARE_FORT(Class, name, description) \
    class Class;                                         \
    template <>                                          \
    Fort* Forts::make<Class>(int typeId, int level);
IRONHOLD_FORT_TYPES(IRONHOLD_DECLARE_FORT)
#undef IRONHOLD_DECLARE_FORT

namespace {

using Maker = Fort* (*)(int typeId, int level);

#define IRONHOLD_FORT_MAKER(Class, name, description) &Forts::make<Class>,
constexpr Maker kMakers[] = {IRONHOLD_FORT_TYPES(IRONHOLD_FORT_MAKER)};
#undef IRONHOLD_FORT_MAKER

} // namespace

Fort* Forts::create(int typeId, int level)
{
    if (typeId < 1 || typeId > kMaxTypeId)
        return nullptr;
    return kMakers[typeId - 1](typeId, level);
}
