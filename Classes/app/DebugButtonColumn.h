#pragma once
// The testers' debug menus: a column of buttons down the window's right edge, the first at 80 % of the
// window's height and each next one directly below the previous. Every button is the package's blank debug
// button with its title in Arial 14 at its centre; they share one menu at (0, 0), served before the popups
// below it. A subclass adds its buttons in its init, in order. Rendering thread only.

#include "menus/Menu.h"
#include "nodes/Node.h"

namespace qx {
class MenuItem;
}  // namespace qx

class DebugButtonColumn : public qx::Node {
public:
    qx::Menu* getMenu() const { return _menu; }

protected:
    DebugButtonColumn() = default;
    // The node and its empty menu; false when the node cannot initialise.
    bool initColumn();
    // The next button of the column, calling the handler on this node; nullptr (and no room taken) when its
    // pictures cannot be made.
    qx::MenuItem* addButton(const char* title, qx::SEL_MenuHandler handler, int tag);

private:
    qx::Menu* _menu = nullptr;
    float _nextY = 0.f;
};
