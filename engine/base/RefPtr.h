/*
 * Ties one reference to each non-null pointer held, and gives it back on destruction, reset or
 * reassignment. Copying adds a reference, while moving hands over the existing one and leaves the
 * source null. The raw-pointer constructor also retains, so a fresh object that already counts its
 * creator's reference goes through adopt().
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// Owning smart pointer for Ref-derived objects: retains on copy and assignment, releases on reset.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _ptr(object) { retainPtr(); }
    RefPtr(const RefPtr& other) : _ptr(other._ptr) { retainPtr(); }
    RefPtr(RefPtr&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : _ptr(other.get()) { retainPtr(); }
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(const RefPtr& other) { return assign(other._ptr); }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            releasePtr();
            _ptr = std::exchange(other._ptr, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) { return assign(object); }
    RefPtr& operator=(std::nullptr_t) { return assign(nullptr); }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    operator T*() const { return _ptr; }
    void reset() { assign(nullptr); }

private:
    RefPtr& assign(T* object)
    {
        if (object != _ptr) {
            // The new object is retained before the old one is released, since the old one may
            // hold the last other reference to it. The old one goes last, when this pointer
            // already shows its new value.
            T* old = _ptr;
            _ptr = object;
            retainPtr();
            if (old)
                old->release();
        }
        return *this;
    }
    void retainPtr()
    {
        if (_ptr)
            _ptr->retain();
    }
    void releasePtr()
    {
        if (_ptr)
            _ptr->release();
        _ptr = nullptr;
    }

    T* _ptr = nullptr;
};

/// Adopts an object whose creator already holds the reference (e.g. `new T`), without retaining again.
template <class T>
RefPtr<T> adopt(T* object)
{
    // For a fresh object the count goes from 1 to 2 here and back to 1 at the release, leaving
    // `ptr` as the one owner.
    RefPtr<T> ptr(object);
    if (object)
        object->release();
    return ptr;
}

} // namespace engine
