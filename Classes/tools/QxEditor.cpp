/*
 * Reads a layout into dictionaries and turns them recursively into nodes, entering each tagged
 * node in _elements on the way. Loading stores the asset type and tag first, because the plist
 * path and the image paths depend on them, and creates _elements before the tree that fills it.
 * The loader holds a reference to the root but does not add it to itself; a screen fetches it with
 * getRootNode. The by-key methods then work on _elements, while pictures() walks the same format
 * without making nodes, so both walks must stay in step.
 */
#include "tools/QxEditor.h"

#include <new>
#include <string>
#include <vector>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A missing key and a value that is not a String both read as empty text.
std::string textOf(Dictionary* dictionary, const std::string& key) {
    String* text = dynamic_cast<String*>(dictionary->objectForKey(key));
    return text ? std::string(text->getCString()) : std::string();
}

float numberOf(Dictionary* dictionary, const std::string& key) {
    String* text = dynamic_cast<String*>(dictionary->objectForKey(key));
    return text ? text->floatValue() : 0.f;
}

// Anything present but "0" counts as set, even "false", an empty text or a value that is not a
// String, since textOf gives "" for it.
bool flagOf(Dictionary* dictionary, const std::string& key) {
    Ref* object = dictionary->objectForKey(key);
    return object && object != Null::getInstance() && textOf(dictionary, key) != "0";
}

std::string plistPath(QxEditor::AssetsTypes type, const std::string& tag, const std::string& name) {
    switch (type) {
        case QxEditor::ASSETS_SHARED:
            return name + ".plist";
        case QxEditor::ASSETS_FEATURE:
            return Tools::pathForPlistByFeatureTag(name, tag);
        case QxEditor::ASSETS_STAGE:
            return Tools::pathForPlistByStageWithStage(name, tag);
    }
    return "";
}

// The same mapping serves the loader and pictures(), so the names listed in advance match those
// the nodes ask for.
std::string resourcePath(QxEditor::AssetsTypes type, const std::string& tag, const std::string& name) {
    switch (type) {
        case QxEditor::ASSETS_SHARED:
            return Tools::imageNameForUniAssetSizeName(name);
        case QxEditor::ASSETS_FEATURE:
            return Tools::imageNameByFeatureTag(name, tag);
        case QxEditor::ASSETS_STAGE:
            return Tools::imageNameByStageWithStage(name, tag);
    }
    return "";
}

// The pictures of an element and its children, as generateNodeWithDictionary makes them.
void addPictures(Dictionary* element, QxEditor::AssetsTypes type, const std::string& tag,
                 std::vector<std::string>& names) {
    if (!flagOf(element, "isEmptyElement")) {
        // Names are appended as met, without merging: an image used by two elements is listed
        // twice.
        names.push_back(resourcePath(type, tag, textOf(element, "name")));
        if (flagOf(element, "isClickable"))
            names.push_back(resourcePath(type, tag, textOf(element, "selectedImageName")));
    }
    // Children are visited for an empty element too, since a plain node may still hold pictures.
    if (Array* children = dynamic_cast<Array*>(element->objectForKey("children"))) {
        for (Ref* object : *children) {
            if (auto* child = dynamic_cast<Dictionary*>(object)) addPictures(child, type, tag, names);
        }
    }
}

}  // namespace

QxEditor* QxEditor::createWithPlist(std::string name) {
    return createWithPlist(name, ASSETS_SHARED, "");
}

QxEditor* QxEditor::createWithPlist(std::string name, AssetsTypes type, std::string tag) {
    QxEditor* editor = new (std::nothrow) QxEditor();
    if (editor && editor->initWithPlist(name, type, tag)) {
        editor->autorelease();
        return editor;
    }
    delete editor;
    return nullptr;
}

// Fails only when the base node cannot initialise; an unreadable layout still succeeds, with an
// empty root.
bool QxEditor::initWithPlist(std::string name, AssetsTypes type, std::string tag) {
    if (!Node::init()) return false;
    _assetsType = type;
    _tag = tag;
    Node* root = getBaseNodeFromPlist(name);
    setRootNode(root);
    return true;
}

QxEditor::~QxEditor() {
    if (_rootNode) _rootNode->release();
    if (_elements) _elements->release();
}

std::vector<std::string> QxEditor::pictures(const std::string& name, AssetsTypes type, const std::string& tag) {
    std::vector<std::string> names;
    Dictionary* layout = Plist::readDictionaryRetained(plistPath(type, tag, name));
    if (layout->count() > 0) addPictures(layout, type, tag, names);
    layout->release();
    return names;
}

std::string QxEditor::getPlistPath(std::string name) {
    return plistPath(_assetsType, _tag, name);
}

std::string QxEditor::getResourcePath(std::string name) {
    return resourcePath(_assetsType, _tag, name);
}

Node* QxEditor::getBaseNodeFromPlist(std::string name) {
    const std::string path = getPlistPath(name);
    // The reader gives an empty dictionary (and logs) for a file it cannot read.
    Dictionary* layout = Plist::readDictionaryRetained(path);
    if (layout->count() == 0) SmartLogger::log("QxEditor - layout '%s' is empty or cannot be read", path.c_str());

    // A fresh dictionary for each load keeps keys of an earlier layout from counting as
    // duplicates. The root is only returned here, so a caller that loads again must pass it to
    // setRootNode itself.
    if (_elements) _elements->release();
    _elements = Dictionary::create();
    _elements->retain();

    Node* root = generateNodeWithDictionary(layout);
    layout->release();
    return root;
}

bool QxEditor::isKeyExistInDictionary(Dictionary* dictionary, std::string key) {
    if (!dictionary) return false;
    Ref* object = dictionary->objectForKey(key);
    return object && object != Null::getInstance();
}

// A clickable element without an image also becomes a plain node, so it is placed like a sprite
// and setSelectorByKey returns false for it.
Node* QxEditor::makeElementNode(const std::string& name, bool isEmpty, bool isClickable,
                                const std::string& selectedName) {
    if (isEmpty) return Node::create();
    Node* node = nullptr;
    if (isClickable) {
        // The item targets the loader until a screen wires its own selector with setSelectorByKey.
        node = MenuItemImage::create(getResourcePath(name), getResourcePath(selectedName), this, nullptr);
    } else {
        node = Sprite::create(getResourcePath(name));
    }
    if (!node) {
        SmartLogger::log("QxEditor - no image for element '%s', kept as a plain node", name.c_str());
        node = Node::create();
    }
    return node;
}

// An element refused here, for an empty or a taken key, still stays in the tree; it just cannot be
// looked up.
void QxEditor::registerElement(const std::string& tagText, const std::string& name, Node* node) {
    if (tagText.empty()) {
        SmartLogger::log("Empty tag text for image '%s'", name.c_str());
        return;
    }
    if (isKeyExistInDictionary(_elements, tagText)) {
        SmartLogger::log("Duplicate tag text for element '%s'", tagText.c_str());
        return;
    }
    _elements->setObject(node, tagText);
}

// Needs _elements, which getBaseNodeFromPlist creates. A node is registered before its children
// are built, so for a repeated key a parent wins over its descendants and an earlier sibling over
// a later one.
Node* QxEditor::generateNodeWithDictionary(Dictionary* dictionary) {
    if (!dictionary) return Node::create();

    const std::string name = textOf(dictionary, "name");
    const bool isEmpty = flagOf(dictionary, "isEmptyElement");
    bool isClickable = false;
    std::string selectedName;
    if (!isEmpty) {
        isClickable = flagOf(dictionary, "isClickable");
        if (isClickable) selectedName = textOf(dictionary, "selectedImageName");
    }
    const std::string tagText = textOf(dictionary, "tagText");
    const Vec2 anchor(numberOf(dictionary, "anchorX"), numberOf(dictionary, "anchorY"));
    const Vec2 position(numberOf(dictionary, "x"), numberOf(dictionary, "y"));
    // "positionType" is part of the format but places nothing.

    Node* node = makeElementNode(name, isEmpty, isClickable, selectedName);
    node->setPosition(position);
    registerElement(tagText, name, node);

    Array* children = dynamic_cast<Array*>(dictionary->objectForKey("children"));
    if (!children) return node;

    std::vector<MenuItem*> items;
    int index = 0;
    for (Ref* object : *children) {
        // Counts every entry, including buttons and skipped ones, so z orders can have gaps:
        // sprite, button, sprite gives the sprites 1 and 3.
        ++index;
        Dictionary* childDictionary = dynamic_cast<Dictionary*>(object);
        if (!childDictionary) {
            SmartLogger::log("QxEditor - child %d of '%s' is not an element", index, name.c_str());
            continue;
        }
        Node* child = generateNodeWithDictionary(childDictionary);
        // Shifts the child by this element's anchor: with anchorX 50, a child at x 10 ends up at
        // 60. Its own children move along with it.
        child->setPosition(child->getPosition() + anchor);
        if (MenuItem* item = dynamic_cast<MenuItem*>(child)) {
            items.push_back(item);
        } else {
            node->addChild(child, index);
        }
    }
    if (!items.empty()) {
        Menu* menu = Menu::createWithItems(items);
        // At the origin the menu adds no offset, so the items' positions still count from this
        // element.
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setTouchPriority(kMenuTouchPriority);
        node->addChild(menu);
    }
    return node;
}

// The new root is retained before the old one is released, because it may be a descendant that
// only the old tree keeps alive.
void QxEditor::setRootNode(Node* node) {
    if (node == _rootNode) return;
    if (node) node->retain();
    if (_rootNode) _rootNode->release();
    _rootNode = node;
}

Node* QxEditor::getElementByKey(std::string tagText) {
    if (!_elements) return nullptr;
    return dynamic_cast<Node*>(_elements->objectForKey(tagText));
}

// The point is used as given: the parent element's anchor is not added, so the caller must include
// it. For a button the parent is the menu that groups the clickable siblings, not the enclosing
// element. Keys of the old element's descendants are not updated and still lead to the old nodes.
void QxEditor::replaceNodeByKey(std::string tagText, Node* node, Vec2 point) {
    Node* old = getElementByKey(tagText);
    if (!old || !node) return;
    Node* parent = old->getParent();
    if (!parent || node->getParent()) return;
    // Read while the old element is still in place, so that the new node takes over its drawing
    // order.
    const int zOrder = old->getZOrder();
    // The dictionary still holds the old element while it leaves its parent.
    parent->removeChild(old, true);
    node->setPosition(point);
    parent->addChild(node, zOrder);
    _elements->setObject(node, tagText);
}

// The cast covers an unknown key as well, since a null element stays null.
bool QxEditor::setSelectorByKey(std::string tagText, Ref* target, SEL_MenuHandler selector) {
    MenuItemImage* item = dynamic_cast<MenuItemImage*>(getElementByKey(tagText));
    if (!item) return false;
    item->setTarget(target, selector);
    return true;
}
