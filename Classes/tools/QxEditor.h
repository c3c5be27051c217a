#pragma once
// Builds a tree of engine nodes from a layout property list and keeps its elements by tag text, so that a
// screen can load a layout, add the root to itself and then fill, swap or wire the elements it needs.
//
// Layout format: the top level is one element dictionary; every value is read as a text.
//   "name"              base name of the element's image
//   "isEmptyElement"    absent or "0": the element has an image; anything else: a plain node
//   "isClickable"       present and not "0": an image menu item ("selectedImageName" is its pressed image)
//   "tagText"           the key the element is registered under (the first element of a key keeps it)
//   "anchorX/anchorY"   added to every child's position (the element's own anchor point is untouched)
//   "x", "y"            the element's position in its parent
//   "children"          element dictionaries in drawing order; sprites get z order 1, 2, ... by their
//                       index, and the clickable children go together into one menu at (0, 0)
// An element whose image cannot be made stays in the tree as a plain node (logged), so every key of the
// layout can still be looked up; a layout that cannot be read gives an empty root (logged).
//
// Game thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class Dictionary;
}  // namespace qx

class QxEditor : public qx::Node {
public:
    // Where the layout and its images come from: shared assets, a downloadable feature's, a machine's.
    enum AssetsTypes : int { ASSETS_SHARED = 0, ASSETS_FEATURE = 1, ASSETS_STAGE = 2 };

    // Menus of a layout sit with the popups' own menus.
    static constexpr int kMenuTouchPriority = -259;

    static QxEditor* createWithPlist(std::string name);
    static QxEditor* createWithPlist(std::string name, AssetsTypes type, std::string tag);
    bool initWithPlist(std::string name, AssetsTypes type, std::string tag);
    // The pictures a layout's elements are made of (a button's two), as createWithPlist would load them, for a
    // screen built of it to have them decoded first; nothing for a layout that cannot be read.
    static std::vector<std::string> pictures(const std::string& name, AssetsTypes type, const std::string& tag);

    qx::Node* getBaseNodeFromPlist(std::string name);
    std::string getPlistPath(std::string name);
    std::string getResourcePath(std::string name);
    qx::Node* generateNodeWithDictionary(qx::Dictionary* dictionary);
    bool isKeyExistInDictionary(qx::Dictionary* dictionary, std::string key);

    qx::Node* getRootNode() const { return _rootNode; }
    void setRootNode(qx::Node* node);
    // Nothing for an unknown tag text.
    qx::Node* getElementByKey(std::string tagText);
    // Puts node at point in the registered element's place (same parent and z order) and registers it
    // under the tag text. Nothing happens without such an element, when the element has no parent or when
    // the node already has one.
    void replaceNodeByKey(std::string tagText, qx::Node* node, qx::Vec2 point);
    // Only image menu items take a selector; false for any other element.
    bool setSelectorByKey(std::string tagText, qx::Ref* target, qx::SEL_MenuHandler selector);

    AssetsTypes getAssetsType() const { return _assetsType; }
    const std::string& getAssetsTag() const { return _tag; }

    ~QxEditor() override;

private:
    QxEditor() = default;

    qx::Node* makeElementNode(const std::string& name, bool isEmpty, bool isClickable, const std::string& selectedName);
    void registerElement(const std::string& tagText, const std::string& name, qx::Node* node);

    AssetsTypes _assetsType = ASSETS_SHARED;
    std::string _tag;
    qx::Node* _rootNode = nullptr;
    qx::Dictionary* _elements = nullptr;
};
