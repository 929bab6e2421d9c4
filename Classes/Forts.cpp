#include "Forts.h"

#include "Fort.h"

Fort* Forts::create(int typeId, int level)
{
    if (typeId < 1 || typeId > kMaxTypeId)
        return nullptr;
    return Fort::create(typeId, level);
}
