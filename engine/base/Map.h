#pragma once

#include <map>
#include <vector>

namespace engine {

/// A keyed collection of Ref-derived pointers that retains every value it holds.
template <class K, class V>
class Map {
public:
    Map() = default;
    Map(const Map& other) : _items(other._items)
    {
        for (auto& [key, value] : _items)
            value->retain();
    }
    Map& operator=(const Map& other)
    {
        if (this != &other) {
            Map copy(other);
            _items.swap(copy._items);
        }
        return *this;
    }
    ~Map() { clear(); }

    /// Stores the value under the key, replacing (and releasing) any previous one.
    void insert(const K& key, V value)
    {
        value->retain();
        auto [it, inserted] = _items.emplace(key, value);
        if (!inserted) {
            V old = it->second;
            it->second = value;
            old->release();
        }
    }
    /// The value stored under the key, or null. Any type the key compares with will do (a string view
    /// for a string key), so looking up makes no key.
    template <class Q>
    V at(const Q& key) const
    {
        auto it = _items.find(key);
        return it == _items.end() ? nullptr : it->second;
    }
    bool erase(const K& key)
    {
        auto it = _items.find(key);
        if (it == _items.end())
            return false;
        V old = it->second;
        _items.erase(it);
        old->release();
        return true;
    }
    void clear()
    {
        std::map<K, V, std::less<>> old;
        old.swap(_items);
        for (auto& [key, value] : old)
            value->release();
    }
    std::vector<K> keys() const
    {
        std::vector<K> result;
        for (auto& [key, value] : _items)
            result.push_back(key);
        return result;
    }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::map<K, V, std::less<>> _items;
};

} // namespace engine
