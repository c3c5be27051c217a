/*
 * Builds a modal gallery for one collection from pictures that share a path prefix, and lets it be
 * closed once. initWithCollection lays out the board, the count and the buttons, and fails if the
 * board or the back button is missing. Both button handlers end in closeCalling, which differs
 * between them only in the listener it is given. Listeners may be registered at any time before a
 * press; without one the gallery just goes away.
 */
#include "events/CollectionGalleryLayer.h"

#include "base/Director.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

bool CollectionGalleryLayer::initWithCollection(const std::string& collectionTag, const std::string& folder,
                                                const std::string& prefix, bool withContinue, int backTag,
                                                int continueTag) {
    if (!ModalLayer::init()) return false;
    _collectionTag = collectionTag;
    const std::string path = "Others/Collections/" + folder + "/" + prefix;
    const Size win = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180);
    Sprite* board = Sprite::create(Tools::imageNameForName(path + "_bg"));
    if (!board) {
        SmartLogger::log("CollectionGalleryLayer::init - no board for %s", collectionTag.c_str());
        return false;
    }
    board->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    addChild(board);
    const Size size = board->getContentSize();
    // The count is optional: if the label cannot be made, the gallery opens without it.
    if (LabelTTF* progress = LabelTTF::create(getProgressText(), "Arial", 40.f)) {
        progress->setPosition(Vec2(size.width * 0.5f, size.height * 0.55f));
        board->addChild(progress);
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    board->addChild(menu);
    // One row per button. The slot points at the member to fill, so a single loop can build both.
    const struct {
        const char* name;
        SEL_MenuHandler selector;
        int tag;
        float x;
        MenuItem** slot;
    } buttons[] = {
        {"_btn_back", menu_selector(CollectionGalleryLayer::onBack), backTag, 0.3f, &_backButton},
        {"_btn_play", menu_selector(CollectionGalleryLayer::onContinue), continueTag, 0.7f, &_continueButton}};
    for (const auto& entry : buttons) {
        // The slot's address tells which row is the play button. Skipping it leaves
        // _continueButton null.
        if (entry.slot == &_continueButton && !withContinue) continue;
        const std::string name = path + entry.name;
        MenuItem* item = MenuItemImage::create(Tools::imageNameForName(name), Tools::imageNameForName(name + "-1"),
                                               this, entry.selector);
        // A missing picture is passed over here; only the back button is checked for after the
        // loop.
        if (!item) continue;
        item->setTag(entry.tag);
        // Two buttons sit at 0.3 and 0.7 of the board's width, a lone one in the middle. On a
        // board 600 wide that is 180 and 420, or 300.
        item->setPosition(Vec2(size.width * (withContinue ? entry.x : 0.5f), size.height * 0.15f));
        menu->addChild(item);
        *entry.slot = item;
    }
    if (!_backButton) {
        SmartLogger::log("CollectionGalleryLayer::init - no back button for %s", collectionTag.c_str());
        return false;
    }
    return true;
}

// The total comes from the item list and the held count from the collection, so an unknown
// collection still shows its list size with 0 held.
std::string CollectionGalleryLayer::getProgressText() const {
    const std::vector<std::string> items = Collections::getCollectionItemsList(_collectionTag);
    const Collection* collection = Collections::getCollectionByTag(_collectionTag);
    int held = 0;
    for (const std::string& item : items) {
        if (collection && collection->wasItemCollected(item)) ++held;
    }
    return std::to_string(held) + " / " + std::to_string(items.size());
}

void CollectionGalleryLayer::registerListenerOnContinue(Ref* target, SEL_CallFunc selector) {
    _continueTarget = target;
    _continueSelector = selector;
}

void CollectionGalleryLayer::registerListenerOnBack(Ref* target, SEL_CallFunc selector) {
    _backTarget = target;
    _backSelector = selector;
}

void CollectionGalleryLayer::onBack(Ref*) {
    closeCalling(_backTarget, _backSelector);
}

void CollectionGalleryLayer::onContinue(Ref*) {
    closeCalling(_continueTarget, _continueSelector);
}

// The flag is set before the listener runs, so a press made during that call returns at the guard.
// The listener is called while the gallery still has its parent, and the extra reference keeps the
// gallery alive should the listener remove it.
void CollectionGalleryLayer::closeCalling(Ref* target, SEL_CallFunc selector) {
    if (_closed) return;
    _closed = true;
    getSharedSoundHelper()->playButtonClickSound();
    retain();
    if (target && selector) (target->*selector)();
    removeFromParentAndCleanup(true);
    release();
}
