/*
 * Draws the hunt's eggs as a grid of found and unfound pictures and offers back, reset and play.
 * init takes the found state once from the won collection, while play works out the next egg again
 * when pressed. All three handlers pass through close(), so whichever comes first wins and the
 * others do nothing. Each then holds a reference to the gallery until its calls and the removal
 * are over.
 */
#include "events/EasterEggGallery.h"

#include <new>
#include <string>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "events/EasterEggScreens.h"
#include "machines/GameBoardStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWonCollection = "easterThemesWon";
constexpr const char* kEnteredCollection = "easterThemesEntered";
// Eggs 0 to 4 fill the upper row and 5 to 9 the lower one.
constexpr int kEggsPerRow = 5;

// The name picks both pictures: "back" gives "egg_gallery_back" and "egg_gallery_back_pressed".
// Callers check the result for null.
MenuItem* button(const char* name, Ref* target, SEL_MenuHandler handler) {
    const std::string normal = std::string("egg_gallery_") + name;
    return MenuItemImage::create(EasterEggScreens::image(normal), EasterEggScreens::image(normal + "_pressed"), target,
                                 handler);
}

// The hunt's machines in hunt order, from the collection's catalogue (the player data's list as fallback).
std::vector<std::string> huntTags() {
    // An empty catalogue falls through to the player data's list, just as an unknown collection
    // does.
    if (Collection* won = Collections::getCollectionByTag(kWonCollection)) {
        std::vector<std::string> items = won->getCollectionItemsArray();
        if (!items.empty()) return items;
    }
    return AppSettings::getEasterEggThemesAll();
}

}  // namespace

EasterEggGallery* EasterEggGallery::create() {
    auto* gallery = new (std::nothrow) EasterEggGallery();
    if (gallery && gallery->init()) {
        gallery->autorelease();
        return gallery;
    }
    delete gallery;
    return nullptr;
}

bool EasterEggGallery::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    if (Sprite* panel = Sprite::create(EasterEggScreens::image("egg_gallery_bg"))) {
        panel->setPosition(centre);
        addChild(panel);
    }

    // May be null. Then no egg counts as found, the first tag is the next to find and the reset
    // button stays hidden.
    Collection* won = Collections::getCollectionByTag(kWonCollection);
    const std::vector<std::string> tags = huntTags();
    std::string nextToFind;
    for (size_t i = 0; i < tags.size(); ++i) {
        const bool found = won && won->wasItemCollected(tags[i]);
        // Only the first unfound tag is kept; it decides below whether the play button shows.
        if (!found && nextToFind.empty()) nextToFind = tags[i];
        // Egg pictures are numbered from 1, the list from 0.
        Sprite* egg = EasterEggScreens::createEgg(static_cast<int>(i) + 1, found);
        if (egg) {
            const int row = static_cast<int>(i) / kEggsPerRow;
            const int column = static_cast<int>(i) % kEggsPerRow;
            // Index 7 is row 1, column 2, which puts it at 0.5 of the width and 0.36 of the
            // height.
            egg->setPosition(Vec2(size.width * (0.2f + 0.15f * column), size.height * (0.62f - 0.26f * row)));
            addChild(egg, 1);
        }
        // Pushed even when null, so that _eggs and _found keep the same indexes as the tags.
        _eggs.push_back(egg);
        _found.push_back(found);
    }

    Menu* menu = Menu::create();
    menu->setTouchPriority(kMenuPriority);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 2);
    _backButton = button("back", this, menu_selector(EasterEggGallery::onBack));
    if (_backButton) {
        _backButton->setPosition(Vec2(size.width * 0.1f, size.height * 0.88f));
        menu->addChild(_backButton);
    } else {
        // Without its back button the gallery still closes on a tap, never holding the machine's spin.
        SmartLogger::log("EasterEggGallery::init - no back button");
        closeOnAnyTap();
    }
    _resetButton = button("reset", this, menu_selector(EasterEggGallery::onReset));
    if (_resetButton) {
        _resetButton->setPosition(Vec2(centre.x, size.height * 0.12f));
        // Hidden rather than left out, so getResetButton still returns it during an unfinished
        // hunt.
        _resetButton->setVisible(won && won->isComplete());
        menu->addChild(_resetButton);
    }
    _toMachineButton = button("play", this, menu_selector(EasterEggGallery::onToMachine));
    if (_toMachineButton) {
        _toMachineButton->setPosition(Vec2(size.width * 0.8f, size.height * 0.12f));
        // Nothing left to find, or an empty list, hides the play button.
        _toMachineButton->setVisible(!nextToFind.empty());
        menu->addChild(_toMachineButton);
    }
    return true;
}

// An index outside the list reads as not found.
bool EasterEggGallery::isEggShownFound(int index) const {
    return index >= 0 && index < static_cast<int>(_found.size()) && _found[index];
}

void EasterEggGallery::showToMachineButton(bool visible) {
    if (_toMachineButton) _toMachineButton->setVisible(visible);
}

void EasterEggGallery::registerListenerOnBack(Ref* target, SEL_CallFunc selector) {
    _backTarget = target;
    _backSelector = selector;
}

void EasterEggGallery::registerListenerOnContinue(Ref* target, SEL_CallFunc selector) {
    _continueTarget = target;
    _continueSelector = selector;
}

void EasterEggGallery::onTapToClose(Ref* sender) {
    onBack(sender);
}

// Only claims the single close; the caller must still remove the gallery.
bool EasterEggGallery::close() {
    if (_closed) return false;
    _closed = true;
    return true;
}

void EasterEggGallery::onBack(Ref*) {
    if (!close()) return;
    SmartLogger::log("EasterEggGallery::onBack");
    retain();
    // Called while the gallery is still in its parent.
    if (_backTarget && _backSelector) (_backTarget->*_backSelector)();
    removeFromParentAndCleanup(true);
    release();
}

// The close is claimed before anything is cleared, so a second press cannot reset again. Both
// collections and the completed flag are cleared before the machine is told, so it already finds
// the hunt restarted.
void EasterEggGallery::onReset(Ref*) {
    if (!close()) return;
    SmartLogger::log("EasterEggGallery::onReset - the egg hunt starts again");
    AppSettings::resetCollection(kWonCollection);
    AppSettings::resetCollection(kEnteredCollection);
    AppSettings::setEasterEggHuntingCompleted(false);
    retain();
    if (GameBoardStage* stage = EasterEggScreens::machineToTell(this)) stage->eggGalleryRemoved();
    removeFromParentAndCleanup(true);
    release();
}

// Picks the first tag not collected at the time of the press, or the very first one if the won
// collection is unknown.
void EasterEggGallery::onToMachine(Ref*) {
    std::string next;
    Collection* won = Collections::getCollectionByTag(kWonCollection);
    for (const std::string& tag : huntTags()) {
        if (!won || !won->wasItemCollected(tag)) {
            next = tag;
            break;
        }
    }
    // The order matters: with nothing left to find, close() is not reached and the gallery stays
    // open with its other buttons working.
    if (next.empty() || !close()) return;
    SmartLogger::log("EasterEggGallery::onToMachine - %s", next.c_str());
    retain();
    // A listener replaces the jump to the machine and runs before the removal. Without one, the
    // gallery leaves its parent first and the stage change follows.
    if (_continueTarget && _continueSelector) {
        (_continueTarget->*_continueSelector)();
        removeFromParentAndCleanup(true);
    } else {
        removeFromParentAndCleanup(true);
        Tools::trasitToStage(next);
    }
    release();
}
