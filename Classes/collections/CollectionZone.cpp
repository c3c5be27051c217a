/*
 * Builds a row of pedestals from the collections that can be displayed now, and sends a tap on one
 * to its gallery by way of the pedestal's tag. pictures() belongs before init(): both read the
 * shown kinds and the first-visit flag, and init() ends by setting that flag. init() makes the
 * pedestals first, then the buttons, then the menu that takes them all, and last lays the first
 * visit's help over the result. Galleries open through openScreenWhenDecoded, which gets the
 * picture list and a callback that makes and adds the gallery.
 */
#include "collections/CollectionZone.h"

#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "collections/CollectionGalleries.h"
#include "collections/CollectionZoneInfoScreen.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "machines/hosts/EasterEggGallery.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/FirstExperienceLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string zoneImage(const std::string& name) {
    return Tools::imageNameForName("Others/Collections/CollectionZone/" + name);
}

// A pedestal's collection and trophy, by kind.
struct PedestalKind {
    const char* collectionTag;
    const char* prefix;
    // Multipliers of the pedestal's half width and half height, so 1 is its middle and a larger
    // trophyY stands the trophy higher.
    float trophyX;
    float trophyY;
    bool glow;
};

// Indexed by CollectionZone::Kind, whose values are also the pedestals' tags: a new collection
// needs its row here at the same position as its enum value, and a larger kPedestalCount.
constexpr PedestalKind kKinds[CollectionZone::kPedestalCount] = {
    {"easterThemesWon", "collection_easter", 1.f, 1.f, false},
    {"worldCupCollection", "collection_worldcup", 1.f, 1.13f, false},
    {"valentineCollection", "collection_valentine", 1.f, 1.13f, true},
    {"dragonEggsCollection", "collection_dragon_eggs", 1.06f, 1.25f, false},
};

constexpr const char* kBackgroundPicture = "collection_zone_bg";
constexpr const char* kBackPicture = "collection_btn_back";
constexpr const char* kBackPressedPicture = "collection_btn_back-1";
constexpr const char* kInfoPicture = "collection_zone_btn_info";
constexpr const char* kInfoPressedPicture = "collection_zone_btn_info-1";
constexpr const char* kPedestalPicture = "collection_zone_pedestal";
constexpr const char* kGlowPicture = "collection_zone_pedestal_glow";
constexpr const char* kFirstTimeTextPicture = "collection_zone_firsttime_text";

std::string trophyPicture(const PedestalKind& look) {
    return zoneImage(std::string(look.prefix) + "_trophy");
}

std::string trophyLabelPicture(const PedestalKind& look) {
    return zoneImage(std::string(look.prefix) + "_label");
}

// The kinds of the pedestals with a trophy, in the order they stand.
std::vector<int> shownKinds() {
    // The outer loop runs over the tags, so their order decides the order in the row and not that
    // of kKinds: valentineCollection followed by easterThemesWon gives {2, 0}. A tag without a row
    // in kKinds is skipped.
    std::vector<int> kinds;
    for (const std::string& tag : Collections::getAllDisplayableCollectionTagsForStageSelect()) {
        for (int kind = 0; kind < CollectionZone::kPedestalCount; ++kind) {
            if (tag == kKinds[kind].collectionTag) kinds.push_back(kind);
        }
    }
    return kinds;
}

}  // namespace

std::vector<std::string> CollectionZone::pictures() {
    std::vector<std::string> names;
    for (const char* picture :
         {kBackgroundPicture, kBackPicture, kBackPressedPicture, kInfoPicture, kInfoPressedPicture, kPedestalPicture}) {
        names.push_back(zoneImage(picture));
    }
    // Walks the same kinds as initPedestals(), so pictures are listed just for the trophies that
    // will stand in the room; a kind's glow is listed only where its row asks for it.
    for (int kind : shownKinds()) {
        const PedestalKind& look = kKinds[kind];
        if (look.glow) names.push_back(zoneImage(kGlowPicture));
        names.push_back(trophyPicture(look));
        names.push_back(trophyLabelPicture(look));
    }
    // On a first visit init() shows the pointing hand and the info screen at once, without a
    // decoding step of their own, so their pictures have to come with the zone's. Once init() has
    // set the flag this part is left out.
    if (!AppSettings::getHasEnteredToCollectionZone()) {
        names.push_back(zoneImage(kFirstTimeTextPicture));
        names.push_back(FirstExperienceLayer::handPicture());
        for (std::string& picture : CollectionZoneInfoScreen::pictures()) names.push_back(std::move(picture));
    }
    return names;
}

CollectionZone::~CollectionZone() {
    // Gives back the reference initPedestals() took on each pedestal, including those of a zone
    // whose init() failed before they reached the menu.
    for (MenuItem* pedestal : _pedestals) pedestal->release();
}

bool CollectionZone::init() {
    if (!ModalLayer::init()) return false;
    _lobbyTarget = nullptr;
    _lobbySelector = nullptr;
    const Size win = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180);

    Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    // Without a background the room falls back to the window's size, so the buttons are still
    // placed, along the window's bottom edge.
    Size room = win;
    _background = Sprite::create(zoneImage(kBackgroundPicture));
    if (_background) {
        _background->setPosition(centre);
        addChild(_background);
        room = _background->getContentSize();
        Tools::fadeRecursivelyFrom(_background, 0.25f, 135, 0.f);
    } else {
        SmartLogger::log("CollectionZone::init - no background picture");
    }
    initPedestals();

    _backButton = MenuItemImage::create(zoneImage(kBackPicture), zoneImage(kBackPressedPicture), this,
                                        menu_selector(CollectionZone::onLobby));
    // The back button is the way out of the zone, so its absence fails init(), while a missing
    // background or info button is tolerated.
    if (!_backButton) {
        SmartLogger::log("CollectionZone::init - no back button picture");
        return false;
    }
    _backButton->setTag(kBackTag);
    // Stands the button on the room's bottom edge: with the centre at y 384, a room 640 high and a
    // button 80 high, 384 - 320 + 40 = 104. The info button shares this height.
    const float buttonsY = centre.y - room.height / 2 + _backButton->getContentSize().height / 2;
    _backButton->setPosition(Vec2(centre.x, buttonsY));
    _infoButton = MenuItemImage::create(zoneImage(kInfoPicture), zoneImage(kInfoPressedPicture), this,
                                        menu_selector(CollectionZone::onInfo));
    if (_infoButton) {
        _infoButton->setTag(kInfoTag);
        _infoButton->setPosition(Vec2(centre.x - win.width / 2 + _infoButton->getContentSize().width, buttonsY));
    }

    _menu = Menu::create();
    _menu->setTouchPriority(kTouchPriority);
    _menu->setAnchorPoint(Vec2::ZERO);
    // With the menu at the origin, the positions given to its items are positions in the zone,
    // which loadFirstTimeExperience() relies on when it aims the hand at a pedestal.
    _menu->setPosition(Vec2::ZERO);
    _menu->addChild(_backButton);
    if (_infoButton) _menu->addChild(_infoButton);
    // Needs _menu, since the pedestals are added to it, and has to come before the first-visit
    // help, which reads their positions.
    addPedestalsToBg();
    addChild(_menu);

    if (!AppSettings::getHasEnteredToCollectionZone()) {
        loadFirstTimeExperience();
        // Its pictures came with the zone's.
        showInfo();
        // Set after showInfo(), which plays the click sound only once this flag is true: the help
        // that opens by itself on the first visit stays silent.
        AppSettings::setHasEnteredToCollectionZone(true);
    }
    return true;
}

void CollectionZone::initPedestals() {
    for (int kind : shownKinds()) {
        if (MenuItem* pedestal = createPedestalWithTrophy(true, kind)) {
            // The zone's own reference, held from here to the destructor: the pedestals join the
            // menu only later, in addPedestalsToBg().
            pedestal->retain();
            _pedestals.push_back(pedestal);
        }
    }
    // Fills the row up to four with empty pedestals: two trophies get two empties behind them,
    // four get none.
    while (_pedestals.size() < static_cast<size_t>(kPedestalCount)) {
        MenuItem* empty = createPedestalWithTrophy(false, -1);
        // Without the pedestal picture the row would never grow and the loop would not end.
        if (!empty) break;
        empty->retain();
        _pedestals.push_back(empty);
    }
}

MenuItem* CollectionZone::createPedestalWithTrophy(bool hasTrophy, int kind) {
    MenuItem* pedestal = MenuItemImage::create(zoneImage(kPedestalPicture), zoneImage(kPedestalPicture), this,
                                               menu_selector(CollectionZone::onPedistolTouched));
    if (!pedestal) {
        SmartLogger::log("CollectionZone::createPedestalWithTrophy - no pedestal picture");
        return nullptr;
    }
    // The range check also guards the index into kKinds below. An empty pedestal leaves here
    // disabled and without a kind as its tag.
    if (!hasTrophy || kind < 0 || kind >= kPedestalCount) {
        pedestal->setEnabled(false);
        return pedestal;
    }
    const PedestalKind& look = kKinds[kind];
    // onPedistolTouched() reads the kind back from this tag to choose the gallery.
    pedestal->setTag(kind);
    const Size size = pedestal->getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);
    if (look.glow) {
        if (Sprite* glow = Sprite::create(zoneImage(kGlowPicture))) {
            glow->setPosition(middle);
            pedestal->addChild(glow);
        }
    }
    if (Sprite* trophy = Sprite::create(trophyPicture(look))) {
        // For the dragon eggs (1.06, 1.25) on a pedestal of 200 x 240 this gives (106, 150), a
        // little right of and above the middle at (100, 120).
        trophy->setPosition(Vec2(look.trophyX * size.width / 2, look.trophyY * size.height / 2));
        Tools::addTwinkle(trophy);
        pedestal->addChild(trophy);
    }
    if (Sprite* label = Sprite::create(trophyLabelPicture(look))) {
        label->setPosition(middle);
        pedestal->addChild(label);
    }
    return pedestal;
}

void CollectionZone::addPedestalsToBg() {
    if (_pedestals.empty()) return;
    const float W = Director::getInstance()->getWinSize().width;
    // The row's width is taken as the count times the first pedestal's width, which holds because
    // they all use the same picture.
    const float n = static_cast<float>(_pedestals.size());
    const float w = _pedestals.front()->getContentSize().width;
    const float y =
        0.97f * (_background ? _background->getPositionY() : Director::getInstance()->getWinSize().height * 0.5f);
    MenuItem* previous = nullptr;
    for (MenuItem* pedestal : _pedestals) {
        if (!previous) {
            // Centres the row: in a window 1000 wide, four pedestals of 200 start at 500 - (400 -
            // 100) = 200, and the next ones follow at 400, 600 and 800, edge to edge.
            pedestal->setPosition(Vec2(W / 2 - (n * w / 2 - pedestal->getContentSize().width / 2), y));
        } else {
            pedestal->setPosition(
                Vec2(previous->getPositionX() + pedestal->getContentSize().width, previous->getPositionY()));
        }
        _menu->addChild(pedestal);
        previous = pedestal;
    }
}

void CollectionZone::loadFirstTimeExperience() {
    // Index 2 is used below, so the row needs at least three pedestals; a second call changes
    // nothing once the layer exists.
    if (_pedestals.size() <= static_cast<size_t>(kValentine) || _firstTime) return;
    MenuItem* target = _pedestals[kValentine];
    _firstTime = FirstExperienceLayer::create();
    if (!_firstTime) return;
    // Hands the layer the pedestal under the hand, the one to be tapped to go on.
    _firstTime->loadProceedButton(target);
    if (Sprite* hand = _firstTime->loadHand()) {
        const Size handSize = hand->getContentSize();
        // The hand's centre lies half its own width to the right of the pedestal's centre and
        // below it: for a pedestal 240 high, 240 / 2.4 = 100 lower.
        hand->setPosition(Vec2(target->getPositionX() + handSize.width / 2,
                               target->getPositionY() - target->getContentSize().height / 2.4f));
        hand->setRotation(350.f);
        const float rise = handSize.height / 7;
        // The two moves cancel out, so the hand bobs on the spot without drifting: a hand 140 high
        // goes up 20 in half a second and down 20 in the next.
        hand->runAction(RepeatForever::create(
            Sequence::create(EaseIn::create(MoveBy::create(0.5f, Vec2(0, rise)), 2.f),
                             EaseOut::create(MoveBy::create(0.5f, Vec2(0, -rise)), 2.f), nullptr)));
    }
    if (Sprite* text = Sprite::create(zoneImage(kFirstTimeTextPicture))) {
        const float backBottom = _backButton->getPositionY() - _backButton->getContentSize().height / 2;
        // Lines up the text's bottom edge with the back button's: a button 80 high at y 104 has
        // its bottom at 64, so a text 120 high is centred at 124.
        text->setPosition(Vec2(_backButton->getPositionX(), backBottom + text->getContentSize().height / 2));
        _firstTime->addChild(text, -1);
    }
    addChild(_firstTime);
}

void CollectionZone::onPedistolTouched(Ref* item) {
    auto* pedestal = dynamic_cast<Node*>(item);
    if (!pedestal) return;
    switch (pedestal->getTag()) {
        case kEaster:
            onEasterChosen();
            break;
        case kWorldCup:
            onWorldCupChosen();
            break;
        case kValentine:
            onValentineChosen();
            break;
        case kDragonEggs:
            onDragonEggsChosen();
            break;
        default:
            break;
    }
}

void CollectionZone::showGallery(Node* gallery, const char* name) {
    // Callers pass on whatever they got from creating the gallery, so the null case is handled
    // here once; the zone then simply stays as it is.
    if (!gallery) {
        SmartLogger::log("CollectionZone - the %s gallery cannot be shown", name);
        return;
    }
    addChild(gallery, kGalleryZOrder);
}

void CollectionZone::onEasterChosen() {
    // The gallery opens the frame after its pictures are decoded; what the tap does comes with it.
    openScreenWhenDecoded(this, EasterEggGallery::pictures(), [this] {
        getSharedSoundHelper()->playButtonClickSound();
        SmartLogger::log("opened Easter collection in Collection Zone");
        EasterEggGallery* gallery = EasterEggGallery::create();
        // The listeners are registered on the gallery itself, so it has to exist first; a null one
        // still goes on to showGallery() to be logged.
        if (gallery) {
            gallery->registerListenerOnContinue(this,
                                                callfunc_selector(CollectionZone::onEaserGalleryTriggeredToMachine));
            gallery->registerListenerOnBack(this, callfunc_selector(CollectionZone::onEaserGalleryTriggeredBack));
        }
        showGallery(gallery, "Easter");
    });
}

void CollectionZone::onWorldCupChosen() {
    // The gallery opens the frame after its pictures are decoded; what the tap does comes with it.
    openScreenWhenDecoded(this, CollectionGalleries::get().pictures(CollectionGalleries::kWorldCup), [this] {
        getSharedSoundHelper()->playButtonClickSound();
        SmartLogger::log("opened World Cup collection in Collection Zone");
        showGallery(
            CollectionGalleries::get().make(CollectionGalleries::kWorldCup, this,
                                            callfunc_selector(CollectionZone::onWorldCupGalleryTriggeredToMachine),
                                            callfunc_selector(CollectionZone::onWorldCupGalleryTriggeredBack)),
            "World Cup");
    });
}

void CollectionZone::onValentineChosen() {
    openScreenWhenDecoded(this, CollectionGalleries::get().pictures(CollectionGalleries::kValentine), [this] {
        getSharedSoundHelper()->playButtonClickSound();
        SmartLogger::log("opened Valentine collection in Collection Zone");
        // No selectors are passed, unlike for the World Cup: this gallery has no callback to the
        // zone for going to a machine or back.
        showGallery(CollectionGalleries::get().make(CollectionGalleries::kValentine, this, nullptr, nullptr),
                    "Valentine");
    });
}

int CollectionZone::highestUnlockedAdventureStageIndex() const {
    return CollectionGalleries::get().unlockedAdventureStageIndex();
}

void CollectionZone::onDragonEggsChosen() {
    // Both conditions must hold, and either failure shows the same message: index 48 is refused,
    // 49 passes if the adventure_world package is available.
    if (highestUnlockedAdventureStageIndex() < kVolcanoStageIndex ||
        !AppSettings::getStageAssetsAvailable("adventure_world")) {
        Tools::dispAlertViewMessage("Reach the volcano chapter in the Vellora Trail to unlock this collection",
                                    "Vellora Trail Feature", "");
        return;
    }
    openDragonEggsGallery();
}

void CollectionZone::openDragonEggsGallery() {
    // The gallery opens the frame after its pictures are decoded; what the tap does comes with it.
    openScreenWhenDecoded(this, CollectionGalleries::get().pictures(CollectionGalleries::kDragonEggs), [this] {
        getSharedSoundHelper()->playButtonClickSound();
        SmartLogger::log(" opened Dragon Eggs collection in Collection Zone");
        showGallery(CollectionGalleries::get().make(CollectionGalleries::kDragonEggs, this, nullptr, nullptr),
                    "dragon eggs");
    });
}

void CollectionZone::onEaserGalleryTriggeredToMachine() {
    PromotionsManager::getPromotionsManager()->disableDisplay();
    Tools::openStage("easter", this);
}

void CollectionZone::onEaserGalleryTriggeredBack() {}

void CollectionZone::onWorldCupGalleryTriggeredToMachine() {
    PromotionsManager::getPromotionsManager()->disableDisplay();
    Tools::openStage("goaltime", this);
}

void CollectionZone::onWorldCupGalleryTriggeredBack() {}

// The click sound is left to showInfo(), so it comes when the help opens and not at the tap.
void CollectionZone::onInfo(Ref*) {
    openScreenWhenDecoded(this, CollectionZoneInfoScreen::pictures(), [this] { showInfo(); });
}

void CollectionZone::showInfo() {
    SmartLogger::log("user opened collection zone info");
    if (AppSettings::getHasEnteredToCollectionZone()) getSharedSoundHelper()->playButtonClickSound();
    auto* screen = new CollectionZoneInfoScreen();
    // A screen whose init() failed has no parent and is not yet autoreleased, so it is deleted
    // directly. After success autorelease() gives up this method's reference and the zone, as
    // parent, keeps the screen.
    if (!screen->init()) {
        delete screen;
        return;
    }
    screen->autorelease();
    addChild(screen);
}

// Keeps a single listener, the last one registered. Call it after init(), which clears both
// fields.
void CollectionZone::registerListenerOnLobby(Ref* target, SEL_CallFuncO selector) {
    _lobbyTarget = target;
    _lobbySelector = selector;
}

void CollectionZone::onLobby(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    // The listener may let go of the zone or take it off its parent; this extra reference keeps
    // the object alive through the call and the removal. Nothing may touch the zone after the
    // matching release().
    retain();
    if (_lobbyTarget && _lobbySelector) (_lobbyTarget->*_lobbySelector)(this);
    removeFromParentAndCleanup(true);
    release();
}
