#include "SceneQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"

namespace host {

std::string SceneQuery::className(const qx::Node* node) {
    if (!node) return "-";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string s = status == 0 && name ? name.get() : typeid(*node).name();
    size_t colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

qx::Node* SceneQuery::findShownNodeWhere(qx::Node* root, const std::function<bool(qx::Node*)>& matches) {
    if (!root || !root->isVisible()) return nullptr;
    if (matches(root)) return root;
    for (qx::Node* child : root->getChildren()) {
        if (qx::Node* found = findShownNodeWhere(child, matches)) return found;
    }
    return nullptr;
}

namespace {

bool hasTagOrName(const qx::Node* node, int tag, const std::string& name) {
    return name.empty() ? node->getTag() == tag : SceneQuery::className(node) == name;
}

// Drawn at all: a node scaled down to nothing in its tree (a dwarf far up the field) shows nothing to tap.
bool isDrawnWithASize(const qx::Node* node) {
    const qx::Vec2 origin = node->convertToWorldSpace(qx::Vec2(0.f, 0.f));
    const float across = node->convertToWorldSpace(qx::Vec2(1.f, 0.f)).distance(origin);
    const float up = node->convertToWorldSpace(qx::Vec2(0.f, 1.f)).distance(origin);
    return across > 0.f && up > 0.f;
}

}  // namespace

qx::Node* SceneQuery::findShownNode(qx::Node* root, int tag, const std::string& name) {
    return findShownNodeWhere(root, [&](qx::Node* node) { return hasTagOrName(node, tag, name); });
}

qx::Node* SceneQuery::findShownNodeInWindow(qx::Node* root, int tag, const std::string& name) {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    return findShownNodeWhere(root, [&](qx::Node* node) {
        if (!hasTagOrName(node, tag, name)) return false;
        const qx::Vec2 at = worldCentre(node);
        return at.x >= 0.f && at.y >= 0.f && at.x <= win.width && at.y <= win.height && isDrawnWithASize(node);
    });
}

namespace {

// Shown, enabled, of a size and smaller than the window.
bool isButton(const qx::MenuItem* item) {
    const qx::Size size = item->getContentSize();
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const bool windowWide = size.width >= window.width && size.height >= window.height;
    return item->isEnabled() && size.width > 0.f && size.height > 0.f && !windowWide;
}

// Depth first; stops at the first when `first` is set.
void collectButtons(qx::Node* node, std::vector<qx::MenuItem*>& out, bool first) {
    if (!node || !node->isVisible()) return;
    if (auto* item = dynamic_cast<qx::MenuItem*>(node)) {
        if (isButton(item)) out.push_back(item);
        return;
    }
    for (qx::Node* child : node->getChildren()) {
        collectButtons(child, out, first);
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
    return node->convertToWorldSpace(qx::Vec2(size.width * 0.5f, size.height * 0.5f));
}

std::vector<std::string> SceneQuery::shownPopups(qx::Node* root) {
    std::vector<std::string> names;
    if (!root || !root->isVisible()) return names;
    if (dynamic_cast<ModalLayer*>(root)) names.push_back(className(root));
    for (qx::Node* child : root->getChildren()) {
        for (std::string& name : shownPopups(child)) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace host
