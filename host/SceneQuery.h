#pragma once
// What the host reads off the running scene to play it as a player would: class names, the shown node of a
// tag or class, the button a tap on a waiting popup goes to, and the popups on screen (what holds a session
// that is stuck).

#include <functional>
#include <string>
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
    // The class names of the popups (ModalLayer) shown under the root, depth first.
    static std::vector<std::string> shownPopups(qx::Node* root);
};

}  // namespace host
