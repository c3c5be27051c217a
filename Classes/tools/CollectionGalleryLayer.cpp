/*
 * Builds and closes a popup gallery that subclasses fill in. The order matters: initGallery makes
 * the base and the background, makeButtons creates the four buttons without a parent, the subclass
 * places them, and addButtonMenu puts them on screen. Presses on play and back meet in
 * closeCalling, where the _closed flag lets a single close through. The two listeners are kept as
 * a flag, a target and a selector, and closeCalling needs all three before it calls anything.
 */
#include "tools/CollectionGalleryLayer.h"

#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Hands the background and three of the buttons to the shared manager. With no manager there is
// nothing to hand them to, and the destructor returns at once.
CollectionGalleryLayer::~CollectionGalleryLayer() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (!resources) return;
    resources->removeSprite(_background);
    resources->removeMenuItem(_playButton);
    resources->removeMenuItem(_backButton);
    resources->removeMenuItem(_infoButton);
}

bool CollectionGalleryLayer::initGallery(const std::string& backgroundImage, const char* owner) {
    if (!ModalLayer::init()) return false;
    // The pointer is kept, not the text, so the string must outlive the gallery; a literal does.
    // It is set before the first step that may log.
    _owner = owner;
    _continueSet = _backSet = false;
    _continueTarget = _backTarget = nullptr;
    _continueSelector = _backSelector = nullptr;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    _background = Sprite::create(Tools::imageNameForName(backgroundImage));
    if (!_background) {
        SmartLogger::log("%s::init - no background %s", _owner, backgroundImage.c_str());
        return false;
    }
    const Size size = getContentSize();
    _background->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_background);
    return true;
}

MenuItem* CollectionGalleryLayer::makeButton(const std::string& normal, const std::string& selected,
                                             SEL_MenuHandler handler) {
    MenuItem* item =
        MenuItemImage::create(Tools::imageNameForName(normal), Tools::imageNameForName(selected), this, handler);
    if (!item) SmartLogger::log("%s::init - no button %s", _owner, normal.c_str());
    return item;
}

void CollectionGalleryLayer::makeButtons(const std::string& play, const std::string& back, const std::string& info,
                                         SEL_MenuHandler infoHandler, SEL_MenuHandler resetHandler) {
    // The pressed picture's name is the normal one with "-1" added: "play" goes with "play-1". The
    // start-over button uses one picture for both states.
    _playButton = makeButton(play, play + "-1", menu_selector(CollectionGalleryLayer::onPlayMachine));
    _backButton = makeButton(back, back + "-1", menu_selector(CollectionGalleryLayer::onBack));
    _infoButton = makeButton(info, info + "-1", infoHandler);
    _resetButton = makeButton(kStartOverImage, kStartOverImage, resetHandler);
}

void CollectionGalleryLayer::addButtonMenu(std::initializer_list<MenuItem*> order) {
    Menu* menu = Menu::create();
    menu->setTouchPriority(kTouchPriority);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    for (MenuItem* item : order) {
        if (item) menu->addChild(item);
    }
    // Done outside the loop, so the button is hidden even when the subclass leaves it out of the
    // order.
    if (_resetButton) _resetButton->setVisible(false);
    addChild(menu, 2);
    if (!_backButton) {
        // Never a gallery the player cannot leave: it would hold the machine's paused spin for good.
        SmartLogger::log("%s::init - no back button: a tap closes the gallery", _owner);
        closeOnAnyTap();
    }
}

void CollectionGalleryLayer::hidePlayMachineButton() {
    if (_playButton) {
        _playButton->setEnabled(false);
        _playButton->setVisible(false);
    }
    if (_backButton && _background) {
        // A background 800 points wide puts the button at x = 400; y is read back from the button,
        // so the subclass must have placed it first.
        _backButton->setPosition(Vec2(_background->getContentSize().width / 2.f, _backButton->getPositionY()));
    }
}

void CollectionGalleryLayer::registerListenerOnContinue(Ref* target, SEL_CallFunc selector) {
    // Registering again replaces the earlier listener. A null target still counts as registered
    // for hasContinueListener, but closeCalling then calls nothing.
    _continueSet = true;
    _continueTarget = target;
    _continueSelector = selector;
}

void CollectionGalleryLayer::registerListenerOnBack(Ref* target, SEL_CallFunc selector) {
    _backSet = true;
    _backTarget = target;
    _backSelector = selector;
}

void CollectionGalleryLayer::onPlayMachine(Ref*) {
    // Checked before the click sound, so a late second press is silent too.
    if (_closed) return;
    getSharedSoundHelper()->playButtonClickSound();
    closeCalling(_continueSet, _continueTarget, _continueSelector);
}

void CollectionGalleryLayer::onBack(Ref*) {
    if (_closed) return;
    getSharedSoundHelper()->playButtonClickSound();
    closeCalling(_backSet, _backTarget, _backSelector);
}

void CollectionGalleryLayer::onTapToClose(Ref* sender) {
    onBack(sender);
}

bool CollectionGalleryLayer::closeCalling(bool set, Ref* target, SEL_CallFunc selector) {
    if (_closed) return false;
    // Set before the listener runs, so a listener that presses play or back again cannot start a
    // second close.
    _closed = true;
    // The listener may remove the gallery's parent or open the next screen; keep the gallery alive meanwhile.
    retain();
    if (set && target && selector) (target->*selector)();
    removeFromParentAndCleanup(true);
    // This may destroy the gallery, so no member may be touched after it.
    release();
    return true;
}
