#pragma once

namespace engine {

/// The end of every create(): autoreleases a well-initialised object, or drops it and gives null.
template <class T>
T* finishCreate(T* object, bool initialised)
{
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
