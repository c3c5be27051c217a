/*
 * Builds an album's cover as a small node tree and passes taps on it to the owner. Creation stores
 * the album name, target and selector, then builds the parts from them; the count and the new mark
 * are read from the player's data at that moment. A tap goes from the cover's menu item to
 * openAlbum, which calls the stored selector. The count is not refreshed afterwards, so an owner
 * that wants a fresh one makes a new button.
 */
#include "collections/SuperCardsAlbumThemeButton.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = "super_cards";

std::string featureImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

constexpr const char* kBannerPicture = "QX_Cards_Album-progress-banner";
constexpr const char* kNewPicture = "QX_Cards_New-Indication";

// Used for both the preloading list and the label, so the font pages decoded ahead are those the
// count draws with.
std::string countFont() {
    return Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFont", kFeature);
}

std::string coverImage(const std::string& albumName) {
    return featureImage(albumName + "_album_theme");
}

}  // namespace

std::vector<std::string> SuperCardsAlbumThemeButton::pictures(const std::string& albumName) {
    std::vector<std::string> names = {coverImage(albumName), featureImage(kBannerPicture), featureImage(kNewPicture)};
    BMFontConfiguration::addPagePicturesOf(names, countFont());
    return names;
}

SuperCardsAlbumThemeButton* SuperCardsAlbumThemeButton::createWithAlbumName(const std::string& name, Ref* target,
                                                                            SEL_CallFuncND selector) {
    auto* button = new (std::nothrow) SuperCardsAlbumThemeButton();
    if (button && button->initWithAlbumName(name, target, selector)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

// The members are set before initUI, which reads the album name. Missing cover art does not fail
// the call: the button is then an empty node whose part pointers stay null.
bool SuperCardsAlbumThemeButton::initWithAlbumName(const std::string& name, Ref* target, SEL_CallFuncND selector) {
    if (!Node::init()) return false;
    _albumName = name;
    _target = target;
    _selector = selector;
    initUI();
    return true;
}

void SuperCardsAlbumThemeButton::initUI() {
    const std::string cover = coverImage(_albumName);
    // One picture serves as both the normal and the pressed state, so a press does not change the
    // art.
    MenuItemImage* item =
        MenuItemImage::create(cover, cover, this, menu_selector(SuperCardsAlbumThemeButton::openAlbum));
    if (!item) {
        SmartLogger::log("SuperCardsAlbumThemeButton::initUI - no cover art for %s", _albumName.c_str());
        return;
    }
    item->setTag(kCoverTag);
    _coverItem = item;
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(menu, 2);
    const Size coverSize = item->getContentSize();

    _progressBanner = Sprite::create(featureImage(kBannerPicture));
    if (_progressBanner) {
        // Measured from the button's own origin, where the menu also sits: a cover of 200 x 300
        // puts the banner at (-50, -135). At z order 1 it lies under the cover's menu.
        _progressBanner->setPosition(Vec2(-0.25f * coverSize.width, -0.45f * coverSize.height));
        addChild(_progressBanner, 1);
        const Size banner = _progressBanner->getContentSize();
        const std::string count =
            String::createWithFormat("%d/%d",
                                     static_cast<int>(SuperCardsTools::getCollectedCardsForAlbum(_albumName).size()),
                                     kCardsPerAlbum)
                ->getString();
        _countLabel = LabelBMFont::create(count, countFont());
        if (_countLabel) {
            _countLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            _countLabel->setPosition(Vec2(0.5f * banner.width, 0.3f * banner.height));
            _progressBanner->addChild(_countLabel);
        }
    }

    _newIndication = Sprite::create(featureImage(kNewPicture));
    if (_newIndication) {
        // The mark is a child of the cover item, so unlike the banner it is placed in the item's
        // coordinates: (168, 252) on a cover of 200 x 300.
        _newIndication->setPosition(Vec2(0.84f * coverSize.width, 0.84f * coverSize.height));
        item->addChild(_newIndication);
    }
    setNewIndication();
}

// Hides the mark, then shows it again at the first held card whose seen flag is false. With cards
// A (true) and B (false) it stops at B.
void SuperCardsAlbumThemeButton::setNewIndication() {
    if (!_newIndication) return;
    _newIndication->setVisible(false);
    const std::vector<std::string> collected = SuperCardsTools::getCollectedCardsForAlbum(_albumName);
    Dictionary* seen = AppSettings::getIsSeenSuperCardsDictionary();
    // With no flags stored at all, nothing counts as new and the mark stays hidden.
    if (collected.empty() || !seen || seen->count() == 0) return;
    for (const std::string& card : collected) {
        // A card without a flag, or with a flag that is not a boolean, counts as seen.
        auto* flag = dynamic_cast<Bool*>(seen->objectForKey(card));
        if (flag && !flag->getValue()) {
            _newIndication->setVisible(true);
            return;
        }
    }
}

void SuperCardsAlbumThemeButton::openAlbum(Ref*) {
    if (_target && _selector && !_albumName.empty()) {
        // The owner may turn the page in the call, which removes this cover: it stays alive until the call ends.
        retain();
        (_target->*_selector)(this, String::create(_albumName));
        // Hidden directly, without reading the flags again. The member can still be read here
        // because of the retain above, even if the owner has dropped the button.
        if (_newIndication) _newIndication->setVisible(false);
        // This may destroy the button, so no member may be used after it.
        release();
    }
}
