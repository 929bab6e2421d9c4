#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Holds one reference to each autoreleased object until the end of the frame (or an explicit clear).
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    /// Releases every held reference; objects autoreleased during the drain wait for the next one.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

} // namespace engine
