#pragma once
// One value carried as an engine object, so that it can travel as a notification's object or inside a
// dictionary: a list of engine objects (the inbox's message dictionaries or records) or a point. The wrapper
// owns its list, not the objects in it: destroying it frees the list and leaves every element as it was.
// Game thread only.

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

class ObjectWrapper : public qx::Ref {
public:
    static ObjectWrapper* createWithObjects(std::vector<qx::Ref*> objects);
    static ObjectWrapper* createWithPoint(const qx::Vec2& point);

    const std::vector<qx::Ref*>& getObjects() const { return _objects; }
    const qx::Vec2& getPoint() const { return _point; }

private:
    ObjectWrapper() = default;

    std::vector<qx::Ref*> _objects;
    qx::Vec2 _point;
};
