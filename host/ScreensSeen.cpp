#include "ScreensSeen.h"

#include <algorithm>
#include <fstream>

#include "SceneQuery.h"
#include "nodes/Node.h"
#include "social/FacebookConnectMessageLayer.h"

namespace host {

void ScreensSeen::look(const qx::Node* root) {
    const std::type_info* last = nullptr;
    lookUnder(root, last);
}

void ScreensSeen::lookUnder(const qx::Node* node, const std::type_info*& last) {
    if (!node || !node->isVisible()) return;
    // Nodes of one class come in runs (a reel's symbols, a label's letters): the set is asked once a run.
    const std::type_info* type = &typeid(*node);
    if (type != last) {
        _seen.insert(type);
        last = type;
    }
    // The social network's connect popup stays off the scene and shows a display tree of plain nodes under its
    // opener: its popup node stands for it.
    if (node->getTag() == FacebookConnectMessageLayer::kPopupTag) _seen.insert(&typeid(FacebookConnectMessageLayer));
    for (const qx::Node* child : node->getChildren()) lookUnder(child, last);
}

std::vector<std::string> ScreensSeen::names() const {
    std::vector<std::string> list;
    list.reserve(_seen.size());
    for (const std::type_info* type : _seen) list.push_back(SceneQuery::className(*type));
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

bool ScreensSeen::write(const std::string& path) const {
    std::ofstream out(path);
    for (const std::string& name : names()) out << name << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace host
