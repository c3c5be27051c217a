#pragma once
// The testers' debug menus: a column of buttons down the window's right edge, the first at 80 % of the
// window's height and each next one directly below the previous. Every button is the package's blank debug
// button with its title in Arial 14 at its centre; they share one menu at (0, 0), served before the popups
// below it. A subclass adds its buttons in its init, in order. Their actions change the player's progress and
// collections, so only a build with the debug tools (QX_DEBUG_TOOLS) makes a debug menu: elsewhere its init
// fails with a log line and its create() answers nothing. Rendering thread only.

#include "menus/Menu.h"
#include "nodes/Node.h"
#include "tools/Tools.h"

namespace qx {
class MenuItem;
}  // namespace qx

class DebugButtonColumn : public qx::Node {
public:
    static constexpr bool isAvailable() { return Tools::hasDebugDialogs(); }
    qx::Menu* getMenu() const { return _menu; }

protected:
    DebugButtonColumn() = default;
    // The node and its empty menu; false (logged) in a build without the debug tools, or when the node cannot
    // initialise.
    bool initColumn();
    // The next button of the column, calling the handler on this node; nullptr (and no room taken) when its
    // pictures cannot be made.
    qx::MenuItem* addButton(const char* title, qx::SEL_MenuHandler handler, int tag);

private:
    qx::Menu* _menu = nullptr;
    float _nextY = 0.f;
};
