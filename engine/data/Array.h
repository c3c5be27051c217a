#pragma once
// Ordered list of retained objects. Misuse (a null object, an index out of range) is logged and
// changes nothing. Do not change an array while iterating it with begin()/end(); iterate a copy.

#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace qx {

class Array : public Ref {
public:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    Array() = default;
    ~Array() override;

    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    static Array* createWithObject(Ref* object);

    void addObject(Ref* object);
    // index == count() appends.
    void insertObject(Ref* object, size_t index);
    // Removes the first entry holding exactly this pointer.
    void removeObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();

    // nullptr (logged) when out of range.
    Ref* objectAtIndex(size_t index) const;
    // nullptr when empty.
    Ref* lastObject() const;
    size_t count() const { return _objects.size(); }
    bool containsObject(const Ref* object) const { return indexOfObject(object) != kNotFound; }
    // Index of the first entry holding exactly this pointer, kNotFound when absent.
    size_t indexOfObject(const Ref* object) const;

    std::vector<Ref*>::const_iterator begin() const { return _objects.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _objects.end(); }

    // Same count and each pair of elements isEqual.
    bool isEqualToArray(const Array* other) const;
    // Deep copy: every element's own copy(), or the element itself when it has none.
    Array* copy() const override;

private:
    std::vector<Ref*> _objects;
};

}  // namespace qx
