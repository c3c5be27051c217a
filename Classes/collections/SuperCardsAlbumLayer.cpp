/*
 * Builds the page of one album from an editor layout, swapping the layout's placeholder nodes for
 * the cover, the prize notice and one SuperCard per slot. The layout is loaded and checked first,
 * since setCards looks its slots up in it, and the page holds a reference to it until its
 * destructor. Both ways out end in leave, which takes the page off the stage and then posts the
 * event that tells listeners which way was taken.
 */
#include "collections/SuperCardsAlbumLayer.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCard.h"
#include "collections/SuperCardDisplayLayer.h"
#include "collections/SuperCardsTools.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/QxEditor.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = "super_cards";
// Wide enough for the prize notice to wrap under the cover.
constexpr float kDescriptionWidth = 300.f;

std::string coverImage(const std::string& albumName) {
    return Tools::imageNameByFeatureTag(albumName + "_album_theme", kFeature);
}

// The font of the prize notice, the same as that of the cards' counts of copies.
std::string smallFont() {
    return Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFontSmall", kFeature);
}

}  // namespace

// Follows what initUiItems and setCards will show, plus the close button of the enlarged card.
// Names may repeat, because held cards share their badge pictures.
std::vector<std::string> SuperCardsAlbumLayer::pictures(const std::string& albumName) {
    std::vector<std::string> names = QxEditor::pictures(kLayout, QxEditor::ASSETS_FEATURE, kFeature);
    names.push_back(coverImage(albumName));
    for (const std::string& name : SuperCardDisplayLayer::buttonPictures()) names.push_back(name);
    BMFontConfiguration::addPagePicturesOf(names, smallFont());
    for (const std::string& card : SuperCardsTools::getAllCardsForAlbum(albumName)) {
        // The face is chosen by isCardCollected as in setCards; with another choice the badges of
        // held cards would be missing from the list.
        for (const std::string& name : SuperCard::pictures(card, SuperCardsTools::isCardCollected(card))) {
            names.push_back(name);
        }
    }
    return names;
}

SuperCardsAlbumLayer* SuperCardsAlbumLayer::createWithAlbumName(const std::string& name) {
    auto* page = new (std::nothrow) SuperCardsAlbumLayer();
    if (page && page->initWithAlbumName(name)) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool SuperCardsAlbumLayer::initWithAlbumName(const std::string& name) {
    if (!ModalLayer::init()) return false;
    _windowSize = Director::getInstance()->getWinSize();
    _albumName = name;
    // A tap on a held card shows it enlarged, with a close button no page shows: held while the page is up.
    _enlargedCardPictures.decode(SuperCardDisplayLayer::buttonPictures());
    // setCards uses _layout without a check, so it must not run after a failed layout.
    if (!initUiItems()) return false;
    setCards();
    return true;
}

SuperCardsAlbumLayer::~SuperCardsAlbumLayer() {
    // Gives back the reference taken in addCentredLayout; null when init failed before the layout
    // was accepted.
    if (_layout) _layout->release();
}

// Returns the layout with one reference that the caller has to release, or nullptr with nothing to
// release. It uses only its arguments and none of the page's members.
QxEditor* SuperCardsAlbumLayer::addCentredLayout(ModalLayer* popup, const char* name,
                                                 std::initializer_list<const char*> buttons) {
    QxEditor* layout = QxEditor::createWithPlist(name, QxEditor::ASSETS_FEATURE, kFeature);
    if (!layout || !layout->getRootNode()) return nullptr;
    // A screen without its way out would keep the player in it: the caller stays where it is instead.
    for (const char* button : buttons) {
        // The cast gives null both for a key the layout lacks and for a node that is not a menu
        // item, so either one refuses the layout.
        if (!dynamic_cast<MenuItem*>(layout->getElementByKey(button))) {
            SmartLogger::log("SuperCardsAlbumLayer::addCentredLayout - the layout %s has no %s", name, button);
            return nullptr;
        }
    }
    // Taken only after the checks, so the early returns above leave no reference behind.
    layout->retain();
    const Size window = Director::getInstance()->getWinSize();
    Node* root = layout->getRootNode();
    root->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    popup->addChild(root, 1);
    return layout;
}

void SuperCardsAlbumLayer::playNavigationSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/tabSwitch.mp3");
}

bool SuperCardsAlbumLayer::initUiItems() {
    _layout = addCentredLayout(this, kLayout, {"ALBUM_CLOSE_BTN", "ALBUM_BACK_BTN"});
    if (!_layout) return false;

    // Both buttons were checked in addCentredLayout, so the lookups by key need no null test here.
    _layout->setSelectorByKey("ALBUM_CLOSE_BTN", this, menu_selector(SuperCardsAlbumLayer::onClose));
    _layout->getElementByKey("ALBUM_CLOSE_BTN")->setTag(kCloseTag);
    _layout->setSelectorByKey("ALBUM_BACK_BTN", this, menu_selector(SuperCardsAlbumLayer::onBack));
    _layout->getElementByKey("ALBUM_BACK_BTN")->setTag(kBackTag);

    // Cover and notice are optional: when the slot or its replacement is missing, the layout's own
    // node stays and the page still opens.
    if (Node* slot = _layout->getElementByKey("ALBUM_THEME")) {
        if (Sprite* cover = Sprite::create(coverImage(_albumName))) {
            _layout->replaceNodeByKey("ALBUM_THEME", cover, slot->getPosition());
        }
    }
    if (Node* slot = _layout->getElementByKey("ALBUM_THEME_PRIZE_NOTIFICATION_LABEL")) {
        LabelBMFont* description = LabelBMFont::create(SuperCardsTools::getAlbumsDescription(_albumName), smallFont(),
                                                       kDescriptionWidth, TextHAlignment::CENTER);
        if (description) {
            description->setColor(Color3B(255, 255, 0));
            _layout->replaceNodeByKey("ALBUM_THEME_PRIZE_NOTIFICATION_LABEL", description, slot->getPosition());
        }
    }
    return true;
}

void SuperCardsAlbumLayer::setCards() {
    int slot = 0;
    int newCards = 0;
    for (const std::string& name : SuperCardsTools::getAllCardsForAlbum(_albumName)) {
        // Counted before anything can skip the card, so a missing slot or card does not shift the
        // others: the third card goes to ALBUM_CARD_3 even when the second was skipped.
        ++slot;
        const std::string key = String::createWithFormat("ALBUM_CARD_%d", slot)->getString();
        Node* place = _layout->getElementByKey(key);
        if (!place) {
            SmartLogger::log("SuperCardsAlbumLayer::setCards - no slot %d for %s", slot, name.c_str());
            continue;
        }
        SuperCard* card = SuperCard::createWithCardName(name, true);
        if (!card) continue;
        card->setScale(kCardScale);
        card->setAlbumLayer(this);
        if (SuperCardsTools::isCardCollected(name)) {
            // Has to come before the badges, which add nothing to a card shown face down.
            card->setCardWithFaceUp(true);
            // A single copy gets no count badge; the number starts to show at two.
            if (card->getNumberOfCopiesCollected() > 1) card->showNumberOfCopiesIndication();
            // Asked once for both effects, because showNewIndication marks the card seen and a
            // second question after it would leave out the sparkle.
            if (!card->wasCardSeen()) {
                card->showNewIndication();
                // The counter runs over new cards only, not slots: if slots 2 and 7 hold the new
                // ones, they pass 1 and 2 and sparkle one after the other.
                card->showNewAnimation(++newCards);
            }
        } else {
            card->setCardWithFaceUp(false);
        }
        _layout->replaceNodeByKey(key, card, place->getPosition());
    }
    // One sound for the whole page, however many cards are new. It is an action of the page, so
    // leaving before the delay is over cancels it.
    if (newCards > 0) {
        runAction(Sequence::create(DelayTime::create(kNewCardsSoundDelay),
                                   CallFunc::create(this, callfunc_selector(SuperCardsAlbumLayer::playNewCardsSound)),
                                   nullptr));
    }
}

void SuperCardsAlbumLayer::playNewCardsSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect("newCardsAnimationEffect.mp3", kFeature);
}

void SuperCardsAlbumLayer::leave(const char* event) {
    // The book removes itself on the close event: this page stays alive until its own call has ended.
    retain();
    // The page is off the stage before the event goes out, so a listener that opens another screen
    // does not find it still there.
    removeFromParentAndCleanup(true);
    NotificationCenter::getInstance()->postNotification(event);
    playNavigationSound();
    release();
}

void SuperCardsAlbumLayer::onClose(Ref*) {
    leave(kCloseEvent);
}

void SuperCardsAlbumLayer::onBack(Ref*) {
    leave(kBackEvent);
}
