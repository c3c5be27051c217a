#pragma once
// What the host reads off the running scene to play it as a player would: class names, the shown node of a
// tag or class, the button a tap on a waiting popup goes to, and the windows on screen that a player must close
// (what holds a session that is stuck).

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/Types.h"

namespace qx {
class MenuItem;
class Node;
}  // namespace qx

namespace host {

class SceneQuery {
public:
    SceneQuery() = delete;

    // The node's class without namespaces ("-" for none).
    static std::string className(const qx::Node* node);
    // The class of that type without namespaces.
    static std::string className(const std::type_info& type);
    // The first shown node (itself and its ancestors visible) that matches, depth first.
    static qx::Node* findShownNodeWhere(qx::Node* root, const std::function<bool(qx::Node*)>& matches);
    // The first shown node of that tag, or of that class name when the name is not empty, depth first.
    static qx::Node* findShownNode(qx::Node* root, int tag, const std::string& name);
    // The same, passing over nodes whose centre lies outside the window or that are scaled down to nothing:
    // what a player can tap of many alike (sacks and bills that fly in and out of the screen, dwarves that
    // shrink away up the field).
    static qx::Node* findShownNodeInWindow(qx::Node* root, int tag, const std::string& name);
    // The first button a player sees at or under the node, depth first: shown, enabled and of a size. Plain
    // items count (the bonus chooser's chests, a button standing in for its missing picture); an area as
    // large as the window does not: a popup's blocker under its content answers nothing, and a tap-anywhere
    // area is reached by a tap in the middle.
    static qx::MenuItem* findButton(qx::Node* node);
    // Every such button at or under the node, depth first (a popup's buttons in the order of its tree).
    static std::vector<qx::MenuItem*> findButtons(qx::Node* node);
    // The centre of the node's content box in world (design) points.
    static qx::Vec2 worldCentre(const qx::Node* node);
    // Where a player taps a node: its middle; for a node without a size (a skeleton), the middle of its bounds.
    static qx::Vec2 tapPoint(const qx::Node* node);
    // A tap there reaches it: shown, its tap point on the window, and not a button that is switched off (a tap
    // on one would pass for a press that never happened, as on a close held back until a flight lands).
    static bool takesATap(const qx::Node* node);
    // The class names of the windows shown under the root that a player must close, depth first. Not every
    // window is a popup (ModalLayer), so three more marks count: a layer that takes touches ahead of the
    // popups' priority (the win celebrations), a holder of a shown dimming overlay (the inbox, the adventure
    // map's gate), and a window-wide blocker item (a container such as the social-network prompt's). Inside a
    // window only further popups are named: a window's own overlay or blocker is part of it.
    static std::vector<std::string> shownPopups(qx::Node* root);
    // The same windows as nodes, depth first (the one drawn on top last).
    static std::vector<qx::Node*> shownWindows(qx::Node* root);
};

}  // namespace host
