/*
 * Builds the lobby screen with its two doors, for super cards and trophies, and its info and close
 * buttons, and opens the chosen screen as a child above itself. Child screens wait until their
 * pictures are decoded, so their handlers finish in a callback. The super-cards door is enabled
 * only when its package needs no download, and that same state decides whether the badge with the
 * count of unseen cards is shown. The badge is rebuilt at the start and whenever an album
 * announces that it was closed or left.
 */
#include "collections/CollectionLobby.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/CollectionLobbyInfoScreen.h"
#include "collections/CollectionZone.h"
#include "collections/SuperCardsAlbumLayer.h"
#include "collections/SuperCardsBookLayer.h"
#include "collections/SuperCardsTools.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/ButtonPictures.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

constexpr const char* kSuperCardsFeature = "super_cards";

void playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

// The screen's pictures: the backdrop, the super-cards door's grey overlay, and each button's two pictures.
constexpr const char* kBackgroundPicture = "Collection-Lobby_bg";
constexpr const char* kDisabledDoorPicture = "Collection-Lobby_cards_btn_disabled";
constexpr ButtonPictures kSuperCardsButton{"Collection-Lobby_cards_btn_01", "Collection-Lobby_cards_btn_02"};
constexpr ButtonPictures kTrophiesButton{"Collection-Lobby_trophys_btn_01", "Collection-Lobby_trophys_btn_02"};
constexpr ButtonPictures kInfoButton{"Others/Collections/CollectionZone/collection_zone_btn_info",
                                     "Others/Collections/CollectionZone/collection_zone_btn_info-1"};
constexpr ButtonPictures kCloseButton{"Collection-Lobby_x_btn_01", "Collection-Lobby_x_btn_02"};

// Gives nullptr when the item cannot be made, so callers must check before placing it.
MenuItem* imageItem(const ButtonPictures& pictures, Ref* target, SEL_MenuHandler selector, int tag) {
    MenuItem* item = MenuItemImage::create(Tools::imageNameForName(pictures.normal),
                                           Tools::imageNameForName(pictures.pressed), target, selector);
    if (item) item->setTag(tag);
    return item;
}

// Without a download manager the package counts as not yet there, which keeps the door disabled.
bool superCardsToDownload() {
    FeatureDownloadManager* features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    return !features || features->shouldDownloadPackage(kSuperCardsFeature);
}

// The font of the count on the unseen cards' badge.
std::string badgeCountFont() {
    return Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFontSmall", kSuperCardsFeature);
}

}  // namespace

// A lobby whose init fails is deleted here; a good one is autoreleased, so the caller must attach
// or retain it.
CollectionLobby* CollectionLobby::create() {
    auto* lobby = new (std::nothrow) CollectionLobby();
    if (lobby && lobby->init()) {
        lobby->autorelease();
        return lobby;
    }
    delete lobby;
    return nullptr;
}

// Lists the ten pictures init uses, the backdrop, the overlay and two for each of four buttons.
// Names must go through the same Tools function as in init, or another picture than the one shown
// would be named.
std::vector<std::string> CollectionLobby::pictures() {
    std::vector<std::string> names = {Tools::imageNameForUniAssetSizeName(kBackgroundPicture),
                                      Tools::imageNameForUniAssetSizeName(kDisabledDoorPicture)};
    for (const ButtonPictures& button : {kSuperCardsButton, kTrophiesButton, kInfoButton, kCloseButton}) {
        names.push_back(Tools::imageNameForName(button.normal));
        names.push_back(Tools::imageNameForName(button.pressed));
    }
    return names;
}

bool CollectionLobby::init() {
    if (!ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();

    _background = Sprite::create(Tools::imageNameForUniAssetSizeName(kBackgroundPicture));
    Vec2 centre(0.5f * win.width, 0.5f * win.height);
    // The layout below still works without a backdrop, measuring from the window size instead.
    Size backgroundSize = win;
    if (_background) {
        _background->setPosition(centre);
        addChild(_background);
        Tools::fadeRecursivelyFrom(_background, 0.17f, 200.f, 0.f);
        backgroundSize = _background->getContentSize();
    }

    _superCardsItem = imageItem(kSuperCardsButton, this, menu_selector(CollectionLobby::onSuperCards), kSuperCardsTag);
    if (_superCardsItem) {
        // The doors sit one door width to either side of the centre: in a window 1000 wide, doors
        // 300 wide are placed at 200 and 800.
        _superCardsItem->setPosition(Vec2(centre.x - _superCardsItem->getContentSize().width, centre.y));
        _superCardsDisabled = Sprite::create(Tools::imageNameForUniAssetSizeName(kDisabledDoorPicture));
        if (_superCardsDisabled) {
            const Size door = _superCardsItem->getContentSize();
            // The overlay is a child of the door, so its position is in the door's own space and
            // it moves and scales with the door.
            _superCardsDisabled->setPosition(Vec2(0.5f * door.width, 0.5f * door.height));
            _superCardsItem->addChild(_superCardsDisabled);
        }
    }
    _trophiesItem = imageItem(kTrophiesButton, this, menu_selector(CollectionLobby::onTrophies), kTrophiesTag);
    if (_trophiesItem) _trophiesItem->setPosition(Vec2(centre.x + _trophiesItem->getContentSize().width, centre.y));
    _infoItem = imageItem(kInfoButton, this, menu_selector(CollectionLobby::onInfo), kInfoTag);
    if (_infoItem) {
        const Size button = _infoItem->getContentSize();
        // The half widths cancel, so x is one button width from the left edge. The height follows
        // the backdrop's lower edge: in a window 600 high with a backdrop 600 high and a button
        // 100 high, y is 300 - 300 + 60 = 60.
        _infoItem->setPosition(Vec2(centre.x - 0.5f * win.width + button.width,
                                    centre.y - 0.5f * backgroundSize.height + 0.6f * button.height));
    }
    _closeItem = imageItem(kCloseButton, this, menu_selector(CollectionLobby::onClose), kCloseTag);
    if (_closeItem) {
        _closeItem->setPosition(
            Vec2(0.5f * win.width + centre.x - _closeItem->getContentSize().width, 0.935f * backgroundSize.height));
    } else {
        // Without its picture the close button is still there, over the top right corner, so that the
        // screen can always be left.
        _closeItem = MenuItem::create(this, menu_selector(CollectionLobby::onClose));
        _closeItem->setTag(kCloseTag);
        _closeItem->setContentSize(Size(80.f, 80.f));
        _closeItem->setPosition(Vec2(win.width - 60.f, win.height - 60.f));
        SmartLogger::log("CollectionLobby::init - no close button picture");
    }

    _menu = Menu::create();
    // Buttons that could not be made are left out; the others still work.
    for (MenuItem* item : {_infoItem, _superCardsItem, _trophiesItem, _closeItem}) {
        if (item) _menu->addChild(item);
    }
    // With the menu at the origin, the items' positions computed above are positions on the
    // screen.
    _menu->setPosition(Vec2::ZERO);
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setTouchPriority(kTouchPriority);
    addChild(_menu);

    for (MenuItem* door : {_superCardsItem, _trophiesItem}) {
        if (door) Tools::scaleRecursivelyFrom(door, 0.25f, 0.9f, 0.f);
    }

    // Decided once, while the lobby is built. It must come before the updateSeenCardIndication
    // call below, which does nothing for a disabled door.
    if (_superCardsItem) {
        if (superCardsToDownload()) {
            _superCardsItem->setEnabled(false);
        } else {
            _superCardsItem->setEnabled(true);
            // The overlay is made invisible and stays a child of the door.
            if (_superCardsDisabled) _superCardsDisabled->setOpacity(0);
        }
    }

    // Both observers are taken off again in stopObservingAlbums, so an event added here has to be
    // added there too.
    NotificationCenter* centreOfNotifications = NotificationCenter::getInstance();
    centreOfNotifications->addObserver(this, notification_selector(CollectionLobby::updateSeenCardIndication),
                                       SuperCardsAlbumLayer::kCloseEvent);
    centreOfNotifications->addObserver(this, notification_selector(CollectionLobby::updateSeenCardIndication),
                                       SuperCardsAlbumLayer::kBackEvent);
    // The events come only when an album is left, so the first badge has to be asked for here.
    updateSeenCardIndication();
    return true;
}

// Covers a lobby that goes away without onClose, for instance together with its parent; the
// notification centre must not keep a pointer to it.
CollectionLobby::~CollectionLobby() {
    stopObservingAlbums();
}

void CollectionLobby::stopObservingAlbums() {
    NotificationCenter::getInstance()->removeObserver(this, SuperCardsAlbumLayer::kCloseEvent);
    NotificationCenter::getInstance()->removeObserver(this, SuperCardsAlbumLayer::kBackEvent);
}

void CollectionLobby::onSuperCards(Ref*) {
    // The book opens the frame after its pictures are decoded; what the tap does comes with it.
    openScreenWhenDecoded(this, SuperCardsBookLayer::pictures(), [this] {
        Tools::logEvent("user entered Collection Cards");
        AnalyticX::reportQXEvent("SUPER_CARDS_CARD_SUPER_CARDS_BUTTON_PRESSED");
        playClick();
        SuperCardsBookLayer* book = SuperCardsBookLayer::create();
        if (!book) {
            SmartLogger::log("CollectionLobby: Failed to load supercards book layer");
            return;
        }
        addChild(book, kChildZOrder);
    });
}

void CollectionLobby::onTrophies(Ref*) {
    // The zone opens the frame after its pictures are decoded; what the tap does comes with it.
    openScreenWhenDecoded(this, CollectionZone::pictures(), [this] {
        Tools::logEvent("user entered Collection Zone");
        playClick();
        auto* zone = new (std::nothrow) CollectionZone();
        if (!zone) return;
        if (zone->init()) addChild(zone, kChildZOrder);
        // Gives up the reference from new. After a good init the parent holds the zone; after a
        // failed one this destroys it.
        zone->release();
    });
}

// Unlike the two doors, this logs and clicks at the tap itself, before the pictures are decoded.
void CollectionLobby::onInfo(Ref*) {
    Tools::logEvent("user opened collection Lobby info");
    playClick();
    openScreenWhenDecoded(this, CollectionLobbyInfoScreen::pictures(), [this] {
        if (CollectionLobbyInfoScreen* info = CollectionLobbyInfoScreen::create()) addChild(info, kChildZOrder);
    });
}

void CollectionLobby::onClose(Ref*) {
    // Leaving the parent may drop the last reference, so this one keeps the object alive for the
    // calls that follow the removal.
    retain();
    removeFromParentAndCleanup(true);
    stopObservingAlbums();
    playClick();
    release();
}

// The badge's own picture must stay first, since createUnseenCardsBadge takes element 0 for the
// sprite. The font's page pictures are appended behind it.
std::vector<std::string> CollectionLobby::unseenCardsBadgePictures() {
    std::vector<std::string> names = {Tools::imageNameByFeatureTag("QX_Cards_amount-notification", kSuperCardsFeature),
                                      VelloraShaderShine::kShineTextureFile};
    BMFontConfiguration::addPagePicturesOf(names, badgeCountFont());
    return names;
}

VelloraShaderShine* CollectionLobby::createUnseenCardsBadge(int unseen) {
    VelloraShaderShine* badge = VelloraShaderShine::create(unseenCardsBadgePictures()[0]);
    if (!badge) return nullptr;
    badge->setTimeScaleFactor(1.2f);
    badge->setRepeatDelay(2.2f);
    // In, back out with a little overshoot, a pause.
    Action* pulse = RepeatForever::create(Sequence::create(
        ScaleTo::create(0.3f, 0.9f), EaseBackOut::create(ScaleTo::create(0.3f, 1.f)), DelayTime::create(1.f), nullptr));
    const Size size = badge->getContentSize();
    LabelBMFont* count = LabelBMFont::create(std::to_string(unseen), badgeCountFont());
    if (count) {
        count->setAlignment(TextHAlignment::CENTER);
        count->setPosition(Vec2(0.55f * size.width, 0.55f * size.height));
        badge->addChild(count);
        // An action can run on only one node at a time, so the label gets a copy. As a child it
        // also takes on the badge's scale, so at the low point the digits are at 0.9 * 0.9 = 0.81
        // of their size.
        count->runAction(pulse->clone());
    }
    badge->runAction(pulse);
    return badge;
}

// Rebuilds the badge from nothing instead of changing its number. If 3 cards were unseen and all
// have now been looked at, the old badge is removed, the count is 0 and no new one is made.
void CollectionLobby::updateSeenCardIndication(Ref*) {
    if (!_superCardsItem || !_superCardsItem->isEnabled()) return;
    // Removed before the count is read, so that the early returns below leave no outdated number
    // and a new badge never lies over an old one.
    if (auto* old = dynamic_cast<Sprite*>(_superCardsItem->getChildByTag(kUnseenCardsBadgeTag))) {
        old->removeFromParentAndCleanup(true);
    }
    const int unseen = SuperCardsTools::getNumberOfUnseenCards();
    if (unseen < 1) return;
    VelloraShaderShine* badge = createUnseenCardsBadge(unseen);
    if (!badge) return;
    const Size door = _superCardsItem->getContentSize();
    // In the door's own space, towards its upper right: on a door of 200 by 100 this is 180, 65.
    badge->setPosition(Vec2(0.9f * door.width, 0.65f * door.height));
    _superCardsItem->addChild(badge, 0, kUnseenCardsBadgeTag);
}
