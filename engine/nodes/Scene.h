#pragma once
// The root of a screen. Window-sized; anchor (0.5, 0.5) with the position at the lower-left corner,
// so a scale or rotation turns about the window centre.

#include "nodes/Node.h"

namespace qx {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace qx
