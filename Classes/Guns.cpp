#include "Guns.h"

#include "Gun.h"

Gun* Guns::create(int id)
{
    if (id < 1 || id > kMaxId)
        return nullptr;
    return Gun::create(id);
}
