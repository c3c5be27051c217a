/*
 * Walks the node tree to answer what is shown, what can be tapped and which windows are open. The
 * searches go depth first from a given root and drop a hidden node with everything below it.
 * Finding nodes rests on one walk that takes a predicate, finding buttons on a second, and finding
 * windows on a third that also asks the touch dispatcher for priorities. Sizes and positions are
 * compared with the director's window size, so a director must be running. The nodes returned
 * still belong to the tree.
 */
#include "SceneQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Node.h"
#include "nodes/RGBAProtocol.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace host {

std::string SceneQuery::className(const qx::Node* node) {
    // typeid on the dereferenced node gives the class of the actual object, not Node; a null node
    // must be caught first.
    return node ? className(typeid(*node)) : "-";
}

std::string SceneQuery::className(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer frees it with std::free. When it
    // fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    size_t colon = s.rfind("::");
    // Keeps what follows the last "::", so qx::Menu becomes "Menu"; names to search for are
    // therefore given without a namespace.
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

qx::Node* SceneQuery::findShownNodeWhere(qx::Node* root, const std::function<bool(qx::Node*)>& matches) {
    // Checked before the predicate, so matches never receives a null or hidden node. Ancestors
    // above root are not looked at.
    if (!root || !root->isVisible()) return nullptr;
    // A parent is tried before its children, and the root itself can be the answer.
    if (matches(root)) return root;
    for (qx::Node* child : root->getChildren()) {
        if (qx::Node* found = findShownNodeWhere(child, matches)) return found;
    }
    return nullptr;
}

namespace {

bool hasTagOrName(const qx::Node* node, int tag, const std::string& name) {
    // The tag counts only when the name is empty; with a name given it is ignored.
    return name.empty() ? node->getTag() == tag : SceneQuery::className(node) == name;
}

// Drawn at all: a node scaled down to nothing in its tree (a dwarf far up the field) shows nothing to tap.
bool isDrawnWithASize(const qx::Node* node) {
    // Measures one local unit along each axis in world space, so a scale of 0 on the node or an
    // ancestor gives 0 while 0.5 inside 0.5 gives 0.25. The node's content size plays no part.
    const qx::Vec2 origin = node->convertToWorldSpace(qx::Vec2(0.f, 0.f));
    const float across = node->convertToWorldSpace(qx::Vec2(1.f, 0.f)).distance(origin);
    const float up = node->convertToWorldSpace(qx::Vec2(0.f, 1.f)).distance(origin);
    return across > 0.f && up > 0.f;
}

bool liesOnWindow(const qx::Vec2& at) {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    // The edges count as inside.
    return at.x >= 0.f && at.y >= 0.f && at.x <= win.width && at.y <= win.height;
}

}  // namespace

qx::Node* SceneQuery::findShownNode(qx::Node* root, int tag, const std::string& name) {
    return findShownNodeWhere(root, [&](qx::Node* node) { return hasTagOrName(node, tag, name); });
}

qx::Node* SceneQuery::findShownNodeInWindow(qx::Node* root, int tag, const std::string& name) {
    return findShownNodeWhere(root, [&](qx::Node* node) {
        // The window tests belong to the predicate, so a match off the window does not end the
        // search; a later one on it is still found.
        return hasTagOrName(node, tag, name) && liesOnWindow(worldCentre(node)) && isDrawnWithASize(node);
    });
}

namespace {

bool isWindowWide(const qx::Size& size) {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // Both sides must reach the window's: a full-width but low bar is not window wide.
    return size.width >= window.width && size.height >= window.height;
}

// Shown, enabled, of a size and smaller than the window.
bool isButton(const qx::MenuItem* item) {
    const qx::Size size = item->getContentSize();
    return item->isEnabled() && size.width > 0.f && size.height > 0.f && !isWindowWide(size);
}

// Depth first; stops at the first when `first` is set.
void collectButtons(qx::Node* node, std::vector<qx::MenuItem*>& out, bool first) {
    if (!node || !node->isVisible()) return;
    if (auto* item = dynamic_cast<qx::MenuItem*>(node)) {
        // A menu item ends the descent whether it qualifies or not, so nothing nested in a
        // disabled item is reported.
        if (isButton(item)) out.push_back(item);
        return;
    }
    for (qx::Node* child : node->getChildren()) {
        collectButtons(child, out, first);
        // Without this the walk would go on through the siblings although findButton takes only
        // the first.
        if (first && !out.empty()) return;
    }
}

}  // namespace

qx::MenuItem* SceneQuery::findButton(qx::Node* node) {
    std::vector<qx::MenuItem*> found;
    collectButtons(node, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<qx::MenuItem*> SceneQuery::findButtons(qx::Node* node) {
    std::vector<qx::MenuItem*> found;
    collectButtons(node, found, false);
    return found;
}

qx::Vec2 SceneQuery::worldCentre(const qx::Node* node) {
    const qx::Size& size = node->getContentSize();
    // The centre is given in the node's own coordinates, so its position, scale and rotation are
    // applied by the conversion.
    return node->convertToWorldSpace(qx::Vec2(size.width * 0.5f, size.height * 0.5f));
}

qx::Vec2 SceneQuery::tapPoint(const qx::Node* node) {
    const qx::Size& size = node->getContentSize();
    // Only a node with neither width nor height, and with a parent, goes on to the bounding box;
    // one side above zero is enough to use the content size.
    if (size.width > 0.f || size.height > 0.f || !node->getParent()) return worldCentre(node);
    const qx::Rect bounds = node->boundingBox();
    // The box is in the parent's coordinates, so the parent does the conversion; the node itself
    // would apply its transform twice.
    return node->getParent()->convertToWorldSpace(
        qx::Vec2(bounds.origin.x + bounds.size.width * 0.5f, bounds.origin.y + bounds.size.height * 0.5f));
}

bool SceneQuery::takesATap(const qx::Node* node) {
    // The null test must come before tapPoint, which dereferences the node. A node without a
    // parent, such as a running scene, is refused.
    if (!node || !node->getParent() || !node->isVisibleInTree()) return false;
    if (!liesOnWindow(tapPoint(node))) return false;
    const auto* item = dynamic_cast<const qx::MenuItem*>(node);
    // Being enabled matters for menu items only; another node passes once it is visible and its
    // tap point is on the window.
    return !item || item->isEnabled();
}

namespace {

// A layer that claims touches at the popups' priority or ahead of it, as a win celebration does; menus are
// the buttons of some screen, not a window of their own.
bool takesTouchesAheadOfScreens(qx::Node* node) {
    auto* layer = dynamic_cast<qx::Layer*>(node);
    if (!layer || dynamic_cast<qx::Menu*>(node)) return false;
    int priority = 0;
    // getPriority fills priority only for a layer the dispatcher knows, so its result is tested
    // first. Lower numbers are served earlier, hence the comparison with <=.
    return qx::Director::getInstance()->getTouchDispatcher()->getPriority(layer, priority) &&
           priority <= ModalLayer::kTouchPriority;
}

// The dimming overlay screens put behind a window, while it dims or fades: some screens keep theirs clear
// between uses (the prize wheel's, the shuffle machine's). A spotlight shadow counts only while it is shown (a
// hidden one stays visible while it fades out).
bool holdsShownOverlay(qx::Node* node) {
    for (qx::Node* child : node->getChildren()) {
        if (child->getTag() != Tools::kOverlayTag || !child->isVisible()) continue;
        auto* shadow = dynamic_cast<CShadowLayer*>(child);
        if (shadow && !shadow->isShown()) continue;
        auto* tinted = dynamic_cast<qx::RGBAProtocol*>(child);
        // An overlay that has no opacity to ask for counts as shown. One at opacity 0 counts only
        // while an action runs on it, which covers the start of a fade in.
        if (!tinted || tinted->getOpacity() > 0 || child->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

// Looks for an enabled, window-wide item in a menu directly under the node; such an item catches
// taps meant for what lies behind. The node holding the menu is then the window, not the menu.
bool holdsWindowWideBlocker(qx::Node* node) {
    for (qx::Node* child : node->getChildren()) {
        if (!dynamic_cast<qx::Menu*>(child) || !child->isVisible()) continue;
        for (qx::Node* item : child->getChildren()) {
            auto* blocker = dynamic_cast<qx::MenuItem*>(item);
            if (blocker && blocker->isVisible() && blocker->isEnabled() && isWindowWide(blocker->getContentSize()))
                return true;
        }
    }
    return false;
}

void collectWindows(qx::Node* node, bool insideWindow, std::vector<qx::Node*>& windows) {
    if (!node || !node->isVisible()) return;
    bool window = dynamic_cast<ModalLayer*>(node) != nullptr;
    // Inside a window only a ModalLayer counts as another one; otherwise an overlay or blocker
    // deeper in the same popup would list it twice.
    if (!window && !insideWindow) {
        window = takesTouchesAheadOfScreens(node) || holdsShownOverlay(node) || holdsWindowWideBlocker(node);
    }
    // Added before its children, so an outer window precedes those nested in it.
    if (window) windows.push_back(node);
    for (qx::Node* child : node->getChildren()) collectWindows(child, insideWindow || window, windows);
}

}  // namespace

std::vector<std::string> SceneQuery::shownPopups(qx::Node* root) {
    std::vector<std::string> names;
    // Keeps the order of shownWindows, and two open windows of one class give the same name twice.
    for (qx::Node* window : shownWindows(root)) names.push_back(className(window));
    return names;
}

std::vector<qx::Node*> SceneQuery::shownWindows(qx::Node* root) {
    std::vector<qx::Node*> windows;
    collectWindows(root, false, windows);
    return windows;
}

}  // namespace host
