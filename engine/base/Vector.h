/*
 * Wraps a std::vector of pointers and owns one reference for each stored entry, so a pointer added
 * twice is retained twice. Adding retains, removing releases, copying retains every element again,
 * and moving or swapping leaves the counts alone. Elements are dereferenced unchecked and must not
 * be null. Removal takes the pointer out of the list before releasing it, because the release may
 * destroy the object and run code that looks at this list.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

/// An ordered list of Ref-derived pointers that retains every element it holds.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items)
    {
        for (T item : items)
            pushBack(item);
    }
    Vector(const Vector& other) : _items(other._items) { retainAll(); }
    // The references travel with the pointers; the source is left empty so that its destructor
    // does not release them too.
    Vector(Vector&& other) noexcept : _items(std::move(other._items)) { other._items.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            // The new elements are retained before the old ones are released, which happens when
            // `copy` leaves this block. Elements found in both lists therefore survive.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            clear();
            _items = std::move(other._items);
            other._items.clear();
        }
        return *this;
    }

    void pushBack(T item)
    {
        item->retain();
        _items.push_back(item);
    }
    // An index equal to size() appends; a larger one is out of range.
    void insert(std::size_t index, T item)
    {
        item->retain();
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    /// Removes the first occurrence of the element; returns whether it was present.
    bool eraseObject(T item)
    {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end())
            return false;
        // One entry goes and one reference with it: erasing A from [A, B, A] leaves [B, A], with A
        // still held once by this list.
        _items.erase(it);
        item->release();
        return true;
    }
    // Erasing invalidates the iterator passed in, so a loop must go on from the returned one,
    // which points to the element that followed.
    iterator erase(iterator position)
    {
        T item = *position;
        auto next = _items.erase(position);
        item->release();
        return next;
    }
    void erase(std::size_t index) { erase(_items.begin() + static_cast<std::ptrdiff_t>(index)); }
    // The list must not be empty.
    void popBack()
    {
        T item = _items.back();
        _items.pop_back();
        item->release();
    }
    void clear()
    {
        // The elements move to a local list first, so this one is already empty when destructors
        // run, and elements they add here do not disturb the loop.
        std::vector<T> old;
        old.swap(_items);
        for (T item : old)
            item->release();
    }
    void swap(Vector& other) noexcept { _items.swap(other._items); }

    // A bad index throws std::out_of_range, whereas front() and back() require a non-empty list
    // unchecked.
    T at(std::size_t index) const { return _items.at(index); }
    T front() const { return _items.front(); }
    T back() const { return _items.back(); }
    bool contains(T item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }
    /// Index of the element, or -1 when absent.
    std::ptrdiff_t getIndex(T item) const
    {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : it - _items.begin();
    }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const std::vector<T>& items() const { return _items; }

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

private:
    void retainAll()
    {
        for (T item : _items)
            item->retain();
    }

    std::vector<T> _items;
};

} // namespace engine
