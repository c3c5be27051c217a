// What a banner of the band shows on top of its picture (locks, download marks, timer badge, the rotating
// events' decorations) and what a press or a long press on it does.

#include <rapidjson/document.h>

#include <algorithm>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "menus/MenuItemSprite.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "vip/FavoritesLayer.h"

using namespace qx;

namespace {

// These colours multiply the banner's picture: white leaves it as drawn, while 166 of 255 dims
// each channel to about 65 percent.
const Color3B kUnlockedColour(255, 255, 255);
const Color3B kLockedColour(166, 166, 166);
constexpr int kTransitionZOrder = 12;
constexpr int kFavoritesZOrder = 100;
// openStageWithTransitionLayer searches the lobby's children for this tag together with the
// holder's user object, so both must match before a machine opens.
constexpr int kOpeningStageTagHolder = 7711302;

std::string selectThemeImage(const std::string& name) {
    return Tools::imageNameForName("Others/SelectThemeScreen/" + name);
}

// Guards lookups with a slot from outside. The passes that run up to kMarkPassSlots index the
// tables directly instead, so kMarkPassSlots must not exceed kMarkSlotCount.
bool isInSlotTables(int slot) {
    return slot >= 0 && slot < StageSelectLayer::kMarkSlotCount;
}

// A null banner counts as carrying no machine, so callers need no null check of their own before
// they read the banner's tag.
bool carriesMachine(const Node* banner) {
    return banner && banner->getTag() != -1 && banner->getTag() != StageSelectLayer::kNoMachineBannerTag;
}

bool contains(const std::vector<int>& slots, int slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

BannerDownloadManager* bannerDownloads() {
    return ContentManager::sharedContentManager()->getBannerDownloadManager();
}

bool isOnline() {
    return AppServices::get().isConnectedToInternet();
}

// A slot may lack any of its marks, because its machine takes none or because the sprite could not
// be created, so null is an ordinary value here.
void setVisibleIfAny(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The three tab lists the tabs keep as JSON arrays of tags, as "a#b#" (empty for none or a bad text).
std::string tabListText(const char* key) {
    // The default "[]" makes a key that was never stored parse as an empty list, the same result
    // as a tab without machines.
    const std::string stored = KeyValueStore::getInstance()->getStringForKey(key, "[]");
    rapidjson::Document tags;
    std::string text;
    if (!ReplyReader::parseStored(stored, tags) || !tags.IsArray()) return text;
    for (const rapidjson::Value& tag : tags.GetArray()) {
        // Entries that are not strings are skipped and the rest still count: ["a", 5, "b"] gives
        // "a#b#".
        if (tag.IsString()) text += std::string(tag.GetString(), tag.GetStringLength()) + "#";
    }
    return text;
}

// Up and down by 20 points, 1.5 s each way, forever.
Action* bobForever() {
    auto* up = EaseInOut::create(MoveBy::create(1.5f, Vec2(0.f, 20.f)), 2.f);
    // The way down must be the exact opposite of the way up. The moves are relative, so any
    // difference would add up and the node would drift off with each 3 s round.
    auto* down = EaseInOut::create(MoveBy::create(1.5f, Vec2(0.f, -20.f)), 2.f);
    return RepeatForever::create(Sequence::create(up, down, nullptr));
}

std::string leprechaunPicture() {
    return Tools::imageNameForName("Others/LeprechaunSurprise/tiny-lep");
}

std::string hotMachinePicture() {
    return Tools::imageNameForName("Others/hot_machine_theme_hot_lobby");
}

std::string hotMachineInnerPicture() {
    return Tools::imageNameForName("Others/hot_machine_theme_hot_lobby2");
}

ParticleSystemQuad* groupedEmitter(const char* name) {
    ParticleSystemQuad* emitter = Tools::emitterForName(name);
    // Grouped particles move along with their emitter, so they stay on the banner while the band
    // scrolls under the finger. Callers must be ready for null when no emitter could be made.
    if (emitter) emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    return emitter;
}

}  // namespace

// ---- marks of a slot ----------------------------------------------------------------------------------

std::vector<std::string> StageSelectLayer::lockMarkPictures(const std::string& tag, int kind) {
    // An empty list means the banner takes no marks at all: addLockOnItemCell stops there and
    // leaves the slot's table entries as they are.
    if (AppSettings::isVIPLounge(tag) || tag == "adventure_world") return {};
    // The kind matters only for a VIP machine, where 1 picks the small lock. The order of the list
    // is fixed, since addLockOnItemCell reads the pictures by position.
    const bool vip = AppSettings::isVipTheme(tag);
    return {selectThemeImage(vip ? (kind == 1 ? "vip_small_lock" : "vip") : "ThemeLock"),
            selectThemeImage(vip ? "vipGem" : "ThemeGemLock"), selectThemeImage("banner_download_in_progress_loader"),
            selectThemeImage("banner_download_no_connection")};
}

// Creates all four marks of a slot once and hidden; later state changes only switch their
// visibility. The banner owns the marks as children and the tables just point at them, so a second
// call for the same banner would add another set on top of the first.
void StageSelectLayer::addLockOnItemCell(int slot, const std::string& tag, int kind) {
    if (!isInSlotTables(slot)) {
        SmartLogger::log("StageSelectLayer::addLockOnItemCell - slot %d is outside the banner tables: dropped", slot);
        return;
    }
    const std::vector<std::string> pictures = lockMarkPictures(tag, kind);
    if (pictures.empty()) return;
    MenuItemSprite* banner = stageBanners[slot];
    if (!banner) return;

    const Size size = banner->getContentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // The download marks sit below the locks: on a banner 200 high the locks are centred at 100
    // and the spinner at 70.
    const Vec2 low(size.width * 0.5f, size.height * 0.35f);
    auto make = [banner](const std::string& picture, const Vec2& position) -> Sprite* {
        Sprite* mark = Sprite::create(picture);
        if (!mark) return nullptr;
        mark->setAnchorPoint(Vec2(0.5f, 0.5f));
        mark->setPosition(position);
        // Nothing shows until loadStageStateForStageIndex or applyLockState has decided which mark
        // fits the banner.
        mark->setVisible(false);
        banner->addChild(mark);
        return mark;
    };
    // In the order of the list: lock, gem lock, download spinner, no connection.
    stageLockMarks[slot] = make(pictures[0], centre);
    stageGemLockMarks[slot] = make(pictures[1], centre);
    bannerDownloadSpinners[slot] = make(pictures[2], low);
    bannerNoConnectionMarks[slot] = make(pictures[3], low);
    // A full turn takes 3 s. The action starts here once, so showing the spinner later needs
    // nothing but setVisible.
    if (Sprite* spinner = bannerDownloadSpinners[slot])
        spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 120.f)));
}

// Only empties the tables. The marks remain children of their banners and go when the banners do;
// entries left behind after that would point at freed sprites.
void StageSelectLayer::clearStageMarkTables() {
    std::fill(std::begin(stageLockMarks), std::end(stageLockMarks), nullptr);
    std::fill(std::begin(stageGemLockMarks), std::end(stageGemLockMarks), nullptr);
    std::fill(std::begin(bannerDownloadSpinners), std::end(bannerDownloadSpinners), nullptr);
    std::fill(std::begin(bannerNoConnectionMarks), std::end(bannerNoConnectionMarks), nullptr);
}

// Null stands both for a slot out of range and for a slot without this mark. applyLockState passes
// the result to setVisibleIfAny, which accepts it.
Sprite* StageSelectLayer::getLockMark(int slot) const {
    return isInSlotTables(slot) ? stageLockMarks[slot] : nullptr;
}

Sprite* StageSelectLayer::getGemLockMark(int slot) const {
    return isInSlotTables(slot) ? stageGemLockMarks[slot] : nullptr;
}

Sprite* StageSelectLayer::getDownloadSpinner(int slot) const {
    return isInSlotTables(slot) ? bannerDownloadSpinners[slot] : nullptr;
}

Sprite* StageSelectLayer::getNoConnectionMark(int slot) const {
    return isInSlotTables(slot) ? bannerNoConnectionMarks[slot] : nullptr;
}

// ---- banner states ------------------------------------------------------------------------------------

namespace {

// An unlocked machine the server or an offer opened for a while, not the player's progress, shows the
// timer badge.
bool showsTimerBadge(const std::string& tag) {
    const bool openForAWhile =
        AppSettings::getIsStageServerUnlocked(tag) || AppSettings::getIsPromoUnlockedMachine(tag);
    // Progress wins over the other two: a machine opened by an offer and also reached by the
    // player's progress shows no badge, as it stays open when the offer ends.
    return AppSettings::getIsStageUnlocked(tag) && !AppSettings::getIsStageProgressUnlocked(tag) && openForAWhile;
}

// Steps 4 and 5 of a banner's state: the lock marks, the colour and the timer badge.
void applyLockState(StageSelectLayer* lobby, int slot, MenuItemSprite* banner, const std::string& tag,
                    bool readyToDownloadMarker) {
    if (AppSettings::getIsStageUnlocked(tag)) {
        setVisibleIfAny(lobby->getLockMark(slot), false);
        setVisibleIfAny(lobby->getGemLockMark(slot), false);
        banner->setColor(kUnlockedColour);
        // Banners of the band pass true here and VIP banners pass false, so the marker is never
        // put on a VIP banner from this path.
        if (readyToDownloadMarker) Tools::addReadytoDownloadMarkerIfNeededOnTheme(tag, banner);
        // States are applied again and again, for example at every press on a band banner. Without
        // the check for an existing badge, each pass would stack one more on the banner.
        if (showsTimerBadge(tag) && !banner->getChildByTag(StageSelectLayer::kTimerBadgeTag))
            lobby->addUnlockedIndicationOnStageBanner(slot, tag);
        return;
    }
    // The lounge has no lock marks and keeps its full colour even while locked. This matters for
    // addUnlockedIndicationOnUnlockedStageBanners, which comes here without the early return of
    // loadStageStateForStageIndex.
    if (tag == "vip_lounge") return;
    // Bought with gems yet locked means the server locked it: the plain lock, as for a machine without a price.
    const bool plainLock = AppSettings::getIsStageGemUnlocked(tag) ||
                           GameConstants::sharedGameConstants()->returnGemPriceForStageByStage(tag) <= 0;
    // Exactly one of the two locks shows. A price of 50 gems not yet paid gives the gem lock; a
    // price of 0, or 50 already paid, gives the plain one.
    setVisibleIfAny(lobby->getLockMark(slot), plainLock);
    setVisibleIfAny(lobby->getGemLockMark(slot), !plainLock);
    banner->setColor(kLockedColour);
}

}  // namespace

// Settles one band banner in a fixed order: missing picture first, then the two special places,
// then purchase bar and lock. VIP slots are left to loadStageStatesVip, because their tags are
// resolved in another way.
void StageSelectLayer::loadStageStateForStageIndex(int slot) {
    if (!isInSlotTables(slot)) return;
    MenuItemSprite* banner = stageBanners[slot];
    if (!carriesMachine(banner) || contains(vipBannerSlots, slot)) return;
    const std::string tag = AppSettings::getStageTag(banner->getTag());

    // While the picture is missing, the banner shows only how its download stands. Lock, colour
    // and badge wait until showDownloadedBanner calls this method again.
    if (bannerDownloads()->shouldDownloadBanner(tag)) {
        if (isOnline()) {
            setVisibleIfAny(bannerDownloadSpinners[slot], true);
        } else {
            setVisibleIfAny(bannerNoConnectionMarks[slot], true);
        }
        return;
    }
    // These two places have no lock marks from lockMarkPictures, so they leave before the purchase
    // bar and the lock state.
    if (tag == "adventure_world" || tag == "vip_lounge") {
        Tools::addReadytoDownloadMarkerIfNeededOnTheme(tag, banner);
        return;
    }
    // The picture is on the device by now, so marks left from an earlier pass, when it was still
    // missing, have to go.
    setVisibleIfAny(bannerDownloadSpinners[slot], false);
    setVisibleIfAny(bannerNoConnectionMarks[slot], false);
    if (PurchaseDependantManager::doesStageManagerHandleTheme(tag)) Tools::addPurchaseBarIndicationOnTheme(tag, banner);
    applyLockState(this, slot, banner, tag, true);
}

// Lists pictures for the same cases in which loadStageStateForStageIndex and loadStageStatesVip
// show them, without touching a banner. A change to the order or the conditions there has to be
// repeated here, or the list no longer fits what is shown.
std::vector<std::string> StageSelectLayer::stageStatePictures(const std::string& tag, bool vip) {
    std::vector<std::string> pictures;
    if (!vip) {
        if (bannerDownloads()->shouldDownloadBanner(tag) || tag == "adventure_world" || tag == "vip_lounge")
            return pictures;
        if (PurchaseDependantManager::doesStageManagerHandleTheme(tag))
            pictures = Tools::purchaseBarIndicationPictures(tag);
    }
    if (showsTimerBadge(tag)) pictures.push_back(selectThemeImage("timer_badge"));
    return pictures;
}

void StageSelectLayer::loadStageStates() {
    for (int slot = 0; slot < kMarkPassSlots; ++slot) loadStageStateForStageIndex(slot);
}

void StageSelectLayer::searchThemeUnlock(Ref*) {
    loadStageStates();
}

// The VIP counterpart of loadStageStates. It takes the slots from the caller, so it checks their
// range, and it goes straight to the lock state with no look at downloads or the purchase bar.
void StageSelectLayer::loadStageStatesVip(const std::vector<int>& slots) {
    for (int slot : slots) {
        if (!isInSlotTables(slot)) continue;
        MenuItemSprite* banner = stageBanners[slot];
        if (!carriesMachine(banner)) continue;
        applyLockState(this, slot, banner, AppSettings::getStageTag(banner->getTag(), 0), false);
    }
}

// Adds a badge without looking for an older one; applyLockState makes that check before calling.
void StageSelectLayer::addUnlockedIndicationOnStageBanner(int slot, const std::string& tag) {
    if (!isInSlotTables(slot) || !stageBanners[slot]) return;
    MenuItemSprite* banner = stageBanners[slot];
    Sprite* badge = Sprite::create(selectThemeImage("timer_badge"));
    if (!badge) return;
    const Size size = banner->getContentSize();
    // The badge hangs from its top left corner. On a banner 200 high its top is at 194 for a
    // machine of block size 1 and at 198 for the others.
    const bool small = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 1;
    badge->setAnchorPoint(Vec2(0.f, 1.f));
    badge->setPosition(Vec2(size.width * 0.7f, size.height * (small ? 0.97f : 0.99f)));
    // Order 1 draws the badge above the lock marks, which have the default order 0. The tag is
    // what later passes use to find and remove it.
    banner->addChild(badge, 1, kTimerBadgeTag);
}

// Covers band and VIP banners in one pass and applies the whole lock state, so marks and colours
// are refreshed along with the badges.
void StageSelectLayer::addUnlockedIndicationOnUnlockedStageBanners() {
    for (int slot = 0; slot < kMarkPassSlots; ++slot) {
        MenuItemSprite* banner = stageBanners[slot];
        if (!banner) continue;
        // The kind of slot has to be known before the tag is looked up: a VIP banner's number is
        // resolved with the extra argument 0, a band banner's without it.
        const bool vip = contains(vipBannerSlots, slot);
        const std::string tag =
            vip ? AppSettings::getStageTag(banner->getTag(), 0) : AppSettings::getStageTag(banner->getTag());
        // Coming-soon places and fillers carry no machine: they stay as they are.
        if (tag.empty() || tag == "StageTagNotAvailable") continue;
        applyLockState(this, slot, banner, tag, !vip);
    }
}

// Removal must come first. applyLockState adds missing badges but never takes one off, so the
// badge of a machine whose time is over would otherwise stay.
void StageSelectLayer::resetUnlockedIndicationOnStageBanners() {
    removeUnlockedIndicationFromStageBanners();
    addUnlockedIndicationOnUnlockedStageBanners();
}

void StageSelectLayer::removeUnlockedIndicationFromStageBanners() {
    for (int slot = 0; slot < kMarkPassSlots; ++slot) {
        if (carriesMachine(stageBanners[slot])) removeUnlockedIndicationFromStageBanner(slot);
    }
}

void StageSelectLayer::removeUnlockedIndicationFromStageBanner(int slot) {
    if (!isInSlotTables(slot) || !stageBanners[slot]) return;
    if (stageBanners[slot]->getChildByTag(kTimerBadgeTag)) stageBanners[slot]->removeChildByTag(kTimerBadgeTag);
}

// ---- downloads finished -------------------------------------------------------------------------------

void StageSelectLayer::themeDownloadFinished(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    // An object that is not a String gives an empty tag, which then has to pass the same lookup as
    // any unknown tag.
    const std::string tag = text ? text->getString() : std::string();
    SmartLogger::log("Theme Download Finished: %s", tag.c_str());
    const std::vector<std::string> tags = GameConstants::getStageTags();
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) return;

    if (!AppSettings::isVipLoungeTheme(tag)) {
        const int index = AppSettings::getStageIndex(tag);
        // Any one of three is enough to play: free spins granted on the machine, the machine being
        // unlocked, or, for the lounge itself, VIP being unlocked.
        const bool playable = Tools::isThemeInAdminFreeSpins(tag) || AppSettings::getIsStageUnlocked(tag) ||
                              (AppSettings::isVIPLounge(tag) && AppSettings::getIsVIPUnlocked());
        for (int slot = 0; slot < kMarkPassSlots; ++slot) {
            MenuItemSprite* banner = stageBanners[slot];
            // VIP slots are skipped because their numbers are resolved differently, and an equal
            // number there may mean another machine. The loop does not stop at a match, so each
            // band banner of the machine is updated.
            if (!banner || banner->getTag() != index || contains(vipBannerSlots, slot)) continue;
            hideProgressElements(slot);
            if (playable) {
                Tools::addReadyToPlayMarkerOnNode(banner);
            } else if (banner->getChildByTag(Tools::kReadyToDownloadMarkerTag)) {
                // The machine is downloaded but cannot be played yet, so the marker that offered
                // the download has nothing left to announce.
                banner->removeChildByTag(Tools::kReadyToDownloadMarkerTag);
            }
        }
        return;
    }
    // VIP banners are compared by the resolved tag, not by number, and the first match ends the
    // search.
    for (int slot : vipBannerSlots) {
        if (!isInSlotTables(slot) || !stageBanners[slot]) continue;
        if (AppSettings::getStageTag(stageBanners[slot]->getTag(), 0) != tag) continue;
        Tools::addReadyToPlayMarkerOnNode(stageBanners[slot]);
        hideProgressElements(slot);
        break;
    }
}

void StageSelectLayer::bannerDownloadFinished(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    const std::string tag = text ? text->getString() : std::string();
    const int index = AppSettings::getStageIndex(tag);
    if (index == -1) {
        SmartLogger::log("the theme: %s is not found!", tag.c_str());
        return;
    }
    // The callback runs later and uses the lobby, so it holds a reference that keeps the object
    // alive. Alive does not mean on screen, hence the isRunning check before any banner is
    // touched.
    RefPtr<StageSelectLayer> keep(this);
    TextureCache::getInstance()->preloadImagesThen({Tools::imageNameByBannerTag(tag)}, [this, keep, tag] {
        if (isRunning()) showDownloadedBanner(tag);
    });
}

// Changes the picture inside the existing menu item instead of building a new one, so the marks
// added as children and the item's place in the tables stay valid. Runs after the image has been
// preloaded.
void StageSelectLayer::showDownloadedBanner(const std::string& tag) {
    const int index = AppSettings::getStageIndex(tag);
    for (int slot = 0; slot < kMarkPassSlots; ++slot) {
        MenuItemSprite* banner = stageBanners[slot];
        if (!banner || banner->getTag() != index || contains(vipBannerSlots, slot)) continue;
        Sprite* picture = Sprite::create(Tools::imageNameByBannerTag(tag));
        auto* normal = dynamic_cast<Sprite*>(banner->getNormalImage());
        auto* selected = dynamic_cast<Sprite*>(banner->getSelectedImage());
        if (picture && normal && selected) {
            SmartLogger::log("loaded banner image for %s", tag.c_str());
            normal->setDisplayFrame(picture->displayFrame());
            selected->setDisplayFrame(picture->displayFrame());
        }
        // With the picture in place, this pass can hide the download marks and apply the lock
        // state that was held back while the picture was missing.
        loadStageStateForStageIndex(slot);
        // decoratedSlotFor refuses a machine whose banner is still missing, so the event
        // decorations skipped at load are added here.
        if (tag == g_nLeprechaunThemeTag && AppSettings::isStageFoundInLobby(tag))
            loadLeprechaunIndicatorForThemeIndex(slot);
        if (tag == g_nHotMachineThemeTag) loadHotMachineIndicatorForThemeIndex(slot);
        Tools::addSpecialDetailsToThemeImage(banner, tag);
    }
}

// ---- rotating-event indicators ------------------------------------------------------------------------

void StageSelectLayer::addSpecialDetailsToThemeOnLoad() {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    if (!events) return;
    if (!events->getLeprechaunThemeTag().empty()) loadLeprechaunIndicator();
    if (!events->getHotMachineThemeTag().empty()) loadHotMachineIndicator();
}

namespace {

// The first slot holding the machine's banner, when the machine is in the lobby and its banner is on the
// device; -1 otherwise.
int decoratedSlotFor(MenuItemSprite* const* banners, const std::string& tag) {
    // Every answer of -1 leaves the indicator's loaded flag unset, so the same request can succeed
    // later, once the banner is on the device.
    if (tag.empty() || !AppSettings::isStageFoundInLobby(tag)) return -1;
    const int index = AppSettings::getStageIndex(tag);
    for (int slot = 0; slot < StageSelectLayer::kMarkPassSlots; ++slot) {
        if (!banners[slot] || banners[slot]->getTag() != index) continue;
        // The first banner with the machine's number decides; later slots are not tried when its
        // picture is missing.
        return bannerDownloads()->shouldDownloadBanner(tag) ? -1 : slot;
    }
    return -1;
}

}  // namespace

// The flag keeps a second call from adding a second leprechaun. It is set only when
// loadLeprechaunIndicatorForThemeIndex gets to its end. The events service must exist, which
// addSpecialDetailsToThemeOnLoad checks first.
void StageSelectLayer::loadLeprechaunIndicator() {
    if (leprechaunIndicatorLoaded) return;
    const int slot =
        decoratedSlotFor(stageBanners, RotatingEventsService::sharedRotatingEventsService()->getLeprechaunThemeTag());
    if (slot >= 0) loadLeprechaunIndicatorForThemeIndex(slot);
}

void StageSelectLayer::loadHotMachineIndicator() {
    if (hotMachineIndicatorLoaded) return;
    const int slot =
        decoratedSlotFor(stageBanners, RotatingEventsService::sharedRotatingEventsService()->getHotMachineThemeTag());
    if (slot >= 0) loadHotMachineIndicatorForThemeIndex(slot);
}

// Tells which decoration pictures a set of banners needs before any banner exists, so it searches
// the given tags instead of the slots. The two flags let the caller leave out either event.
std::vector<std::string> StageSelectLayer::rotatingEventIndicatorPictures(const std::vector<std::string>& tags,
                                                                          bool leprechaun, bool hotMachine) {
    std::vector<std::string> pictures;
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    if (!events) return pictures;
    // As decoratedSlotFor finds them: a machine of the lobby with its banner on the device.
    auto decorated = [&tags](const std::string& tag) {
        return !tag.empty() && AppSettings::isStageFoundInLobby(tag) &&
               std::find(tags.begin(), tags.end(), tag) != tags.end() && !bannerDownloads()->shouldDownloadBanner(tag);
    };
    if (leprechaun && decorated(events->getLeprechaunThemeTag())) pictures.push_back(leprechaunPicture());
    if (hotMachine && decorated(events->getHotMachineThemeTag())) {
        pictures.push_back(hotMachinePicture());
        pictures.push_back(hotMachineInnerPicture());
    }
    return pictures;
}

void StageSelectLayer::loadLeprechaunIndicatorForThemeIndex(int slot) {
    if (!isInSlotTables(slot) || !stageBanners[slot]) return;
    MenuItemSprite* banner = stageBanners[slot];
    Sprite* leprechaun = Sprite::create(leprechaunPicture());
    if (!leprechaun) return;
    const Size size = banner->getContentSize();
    const Size own = leprechaun->getContentSize();
    // The left edge lines up with the banner's. With a picture 60 high on a banner 200 high the
    // centre is at 160 and the top at 190, so bobbing up by 20 lifts it 10 over the banner's edge.
    leprechaun->setPosition(Vec2(own.width / 2.f, size.height - own.height / 1.5f));
    banner->addChild(leprechaun, 1);
    // Parts of the decoration reach beyond the banner. Raising the banner among its siblings keeps
    // neighbours of a lower order from being drawn over them.
    if (Node* parent = banner->getParent()) parent->reorderChild(banner, 100);
    leprechaunSprite = leprechaun;

    if (ParticleSystemQuad* drops = groupedEmitter("rainbow-drops-effect")) {
        drops->setPosition(Vec2(own.width / 2.f, own.height / 2.f));
        // A negative order draws the drops behind the leprechaun.
        leprechaun->addChild(drops, -1);
    }
    struct Edge {
        Vec2 position;
        Vec2 spread;
    };
    // One emitter for each side: top, bottom, right, left. The spread counts both ways from the
    // centre, so half the length covers a whole side: on a width of 200, 100 plus or minus 100
    // runs from 0 to 200.
    const Edge edges[] = {{Vec2(size.width / 2.f, size.height), Vec2(size.width / 2.f, 0.f)},
                          {Vec2(size.width / 2.f, 0.f), Vec2(size.width / 2.f, 0.f)},
                          {Vec2(size.width, size.height / 2.f), Vec2(0.f, size.height / 2.f)},
                          {Vec2(0.f, size.height / 2.f), Vec2(0.f, size.height / 2.f)}};
    for (const Edge& edge : edges) {
        ParticleSystemQuad* drops = groupedEmitter("rainbow-drops-effect");
        if (!drops) continue;
        drops->setStartSize(drops->getStartSize() * 2.f);
        drops->setEndSize(drops->getEndSize() * 2.f);
        drops->setPosition(edge.position);
        drops->setPosVar(edge.spread);
        banner->addChild(drops, 1);
    }
    if (ParticleSystemQuad* trail = groupedEmitter("rainbowTrail")) {
        // The burst callbacks below keep using this emitter, so it must not remove itself when it
        // runs out of particles.
        trail->setAutoRemoveOnFinish(false);
        trail->setPosition(Vec2(own.width / 2.f, own.height / 2.f));
        trail->setPosVar(Vec2(own.width / 10.f, 0.f));
        trail->setAngle(90.f);
        trail->setAngleVar(20.f);
        trail->setStartSize(trail->getStartSize() / 4.f);
        trail->setEndSizeVar(0.f);
        trail->setSpeed(0.f);
        trail->setSpeedVar(0.f);
        // Keeps a twentieth of the particles but at least one: 100 become 5, while 15 would round
        // down to 0. resumeBackgroundEmitter derives the rate from this total, and with 0 the
        // trail would never emit.
        trail->setTotalParticles(std::max(1u, trail->getTotalParticles() / 20u));
        leprechaun->addChild(trail, 1);
        // Bursts of the trail: off for 2 to 7 whole seconds (drawn once), on for 0.7 s. The action runs on
        // the band's overlay, so it ends with the band.
        const float pause = 2.f + static_cast<float>(RandomSource::nextModulo(6));
        Node* runner = scrollerOverlay ? static_cast<Node*>(scrollerOverlay) : static_cast<Node*>(this);
        // This reference covers only the building of the actions. The callbacks hold plain
        // pointers to the lobby and the trail, so both must live as long as the action on the
        // runner.
        trail->retain();
        auto* off = CallFunc::create([this, trail] { pauseBackgroundEmitter(nullptr, trail); });
        auto* on = CallFunc::create([this, trail] { resumeBackgroundEmitter(nullptr, trail); });
        // Starts with the trail off. With a drawn pause of 4 s, one round lasts 4.7 s, and the
        // same pause is used in every round.
        auto* bursts = RepeatForever::create(
            Sequence::create(off, DelayTime::create(pause), on, DelayTime::create(0.7f), nullptr));
        runner->runAction(bursts);
        trail->release();
    }
    leprechaun->runAction(bobForever());
    // Set last, so an early return above, such as a picture that could not be loaded, leaves the
    // way open for another try.
    leprechaunIndicatorLoaded = true;
}

void StageSelectLayer::loadHotMachineIndicatorForThemeIndex(int slot) {
    if (!isInSlotTables(slot) || !stageBanners[slot]) return;
    MenuItemSprite* banner = stageBanners[slot];
    Sprite* hot = Sprite::create(hotMachinePicture());
    if (!hot) return;
    // The inner picture is optional: if it cannot be created, the outer one is shown alone. As a
    // child it moves and blinks together with it.
    if (Sprite* inner = Sprite::create(hotMachineInnerPicture())) {
        const Size own = hot->getContentSize();
        inner->setPosition(Vec2(own.width / 2.f, own.height / 2.f));
        hot->addChild(inner);
    }
    const Size size = banner->getContentSize();
    const std::string tag = AppSettings::getStageTag(banner->getTag());
    const bool small = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 1;
    // On a banner 200 high the centre is at 110 for a machine of block size 1 and at 150 for the
    // others.
    hot->setPosition(Vec2(size.width * 0.15f, size.height * (small ? 0.55f : 0.75f)));
    banner->addChild(hot, 1);
    // Blinks in a 1 s cycle, half shown and half hidden, at the same time as the slower bobbing.
    // The two actions do not disturb each other, as one changes visibility and the other position.
    hot->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), Hide::create(), DelayTime::create(0.5f), Show::create(), nullptr)));
    hot->runAction(bobForever());
    hotMachineIndicatorLoaded = true;
}

void StageSelectLayer::pauseBackgroundEmitter(Node*, ParticleSystem* emitter) {
    // A rate of 0 only stops new particles. Those already out live to their end, and the emitter
    // stays active, so it can be resumed without a restart.
    if (emitter) emitter->setEmissionRate(0.f);
}

void StageSelectLayer::resumeBackgroundEmitter(Node*, ParticleSystem* emitter) {
    // The old rate is not stored but worked out again: 5 particles with a life of 2 s give 2.5 a
    // second. A life of 0 or less would make that division meaningless, so such an emitter is left
    // alone.
    if (!emitter || emitter->getLife() <= 0.f) return;
    emitter->setEmissionRate(static_cast<float>(emitter->getTotalParticles()) / emitter->getLife());
}

// ---- presses ------------------------------------------------------------------------------------------

void StageSelectLayer::onStageWithStageTag(Ref* sender) {
    auto* banner = dynamic_cast<Node*>(sender);
    // The press is dropped when a hold has already opened the favourites popup, when the finger
    // was scrolling the band, or while touches on machines are switched off.
    if (!banner || holdOpen || (scroller && scroller->touchMoved) || !stageTouchEnabled) return;
    // Brings locks and badges up to date before opening, since a machine's state may have changed
    // while the lobby was on screen.
    loadStageStates();
    openStage(AppSettings::getStageTag(banner->getTag()));
}

void StageSelectLayer::onStageWithStageTagFromVip(Ref* sender) {
    auto* banner = dynamic_cast<Node*>(sender);
    if (!banner || holdOpen || (scroller && scroller->touchMoved) || !stageTouchEnabled) return;
    // The same conditions as for a band banner, but the number is resolved as a VIP one and the
    // band's states are not refreshed.
    openStage(AppSettings::getStageTag(banner->getTag(), 0));
}

void StageSelectLayer::openStage(const std::string& tag, Ref*) {
    openStage(tag);
}

void StageSelectLayer::openStage(const std::string& tag) {
    // A band banner still waiting for its picture ignores the press, without even a click sound.
    // VIP lounge machines are exempt from this check.
    if (!AppSettings::isVipLoungeTheme(tag) && bannerDownloads()->shouldDownloadBanner(tag)) return;
    SoundHelper* sound = getSharedSoundHelper();
    if (sound) sound->playButtonClickSound();
    // A machine that cannot be entered goes straight to Tools::openStage. No transition starts,
    // and the lobby's buttons, music and promotions stay as they are.
    if (!Tools::canEnterTheme(tag)) {
        Tools::openStage(tag, this);
        return;
    }
    PromotionsManager::getPromotionsManager()->disableDisplay();
    // From here on the lobby is being left, so its buttons are switched off to keep a further
    // press from starting a second opening during the transition.
    setBtnEnable(false);
    if (sound) sound->stopBackgroundMusic();
    openingStage = true;

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(tag), "themeTag");
    parameters->setObject(String::create(getLobbyTagByType()), "lobbyTab");
    parameters->setObject(Integer::create(getStageLocationInScrollerByTag(tag)), "stagePositionOnPage");
    AnalyticX::reportQXEvent("STAGE_ENTER", "parameters", parameters);

    // The tag is kept by a holder node of the lobby until the transition calls back: should the lobby go
    // first, the holder goes with it and nothing is left behind.
    String* retainedTag = String::create(tag);
    Node* holder = Node::create();
    if (!retainedTag || !holder) return;
    holder->setUserObject(retainedTag);
    addChild(holder, 0, kOpeningStageTagHolder);
    // The last argument travels as a plain pointer; the holder's reference is what keeps the text
    // alive until openStageWithTransitionLayer receives it.
    Tools::addTransitionLayer(this, kTransitionZOrder, this,
                              callfuncND_selector(StageSelectLayer::openStageWithTransitionLayer), retainedTag);
}

// The pointer is only compared, never read, until a holder with the same user object is found. A
// repeated call finds no holder, because the first one removed it, and opens nothing.
void StageSelectLayer::openStageWithTransitionLayer(Node*, void* data) {
    Node* holder = nullptr;
    for (Node* child : getChildren()) {
        if (child->getTag() == kOpeningStageTagHolder && child->getUserObject() == data) {
            holder = child;
            break;
        }
    }
    if (!holder) return;
    // The text is copied before the holder goes, as the holder may own the last reference to it.
    // Removal waits until after the loop, since it changes the list of children being walked.
    const std::string tag = static_cast<String*>(holder->getUserObject())->getString();
    holder->removeFromParentAndCleanup(true);
    Tools::openStage(tag, this);
}

// Turns the tab's number into its name for the STAGE_ENTER event. Other values give an empty text,
// such as the 4 that onFavoritesClosed sets for a moment.
std::string StageSelectLayer::getLobbyTagByType() {
    switch (static_cast<int>(scrollerType)) {
        case 0:
            return "popular";
        case 1:
            return "favorites";
        case 2:
            return "recent";
        case 3:
            return "all";
        default:
            return std::string();
    }
}

// Counts from 0 in the current tab's list: in a, b, c the tag c gives 2. The first of equal tags
// counts, and -1 means the machine is not listed there.
int32_t StageSelectLayer::getStageLocationInScrollerByTag(const std::string& tag) {
    auto found = std::find(currentStageTags.begin(), currentStageTags.end(), tag);
    return found == currentStageTags.end() ? -1 : static_cast<int32_t>(found - currentStageTags.begin());
}

void StageSelectLayer::cleanUnusedMemory() {}

void StageSelectLayer::onHold(Ref* heldItem) {
    if (scroller && scroller->touchMoved) return;
    int slot = -1;
    for (int i = 0; i < kMarkSlotCount; ++i) {
        // The held item is recognised by identity and not by its tag, because a band banner and a
        // VIP banner may carry the same number.
        if (stageBanners[i] && stageBanners[i] == heldItem) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return;
    MenuItemSprite* banner = stageBanners[slot];
    if (contains(vipBannerSlots, slot)) {
        const std::string tag = AppSettings::getStageTag(banner->getTag(), 0);
        if (AppSettings::getIsStageUnlocked(tag)) {
            // Set before the popup is up, so that the press that can follow when the finger is
            // lifted does not open the machine as well. onFavoritesClosed clears it.
            holdOpen = true;
            displayFavoritesScreen(tag);
        }
        return;
    }
    const std::string tag = banner->getTag() == -1 ? std::string() : AppSettings::getStageTag(banner->getTag());
    if (!tag.empty() && AppSettings::getIsStageUnlocked(tag)) {
        holdOpen = true;
        displayFavoritesScreen(tag);
    } else {
        // A band banner that is locked or empty opens no popup, so presses must be let through
        // again.
        holdOpen = false;
    }
}

// The number alone does not tell a band banner from a VIP one; the lowest slot carrying it is
// returned.
MenuItemSprite* StageSelectLayer::getButtonByTag(int tag) {
    for (int slot = 0; slot < kMarkSlotCount; ++slot) {
        if (stageBanners[slot] && stageBanners[slot]->getTag() == tag) return stageBanners[slot];
    }
    return nullptr;
}

void StageSelectLayer::reportLobbyRefreshedEvent() {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(AppServices::get().getSessionId()), "session_id");
    parameters->setObject(String::create(tabListText("StagesOnPopularTab")), "stages_on_popular_tab");
    parameters->setObject(String::create(tabListText("StagesOnFavoriteTab")), "stages_on_favorites_tab");
    parameters->setObject(String::create(tabListText("StagesOnRecentTab")), "stages_on_recent_tab");
    AnalyticX::reportQXEvent("LOBBY_REFRESHED", "parameters", parameters);
}

// ---- favourites popup ---------------------------------------------------------------------------------

void StageSelectLayer::displayFavoritesScreen(const std::string& tag) {
    if (favoritesLayer) return;
    // Built the frame after its pictures are decoded; a second hold meanwhile finds it up by then.
    openScreenWhenDecoded(this, FavoritesLayer::pictures(tag), [this, tag] {
        // Checked again because two holds may both pass the first check while the pictures are
        // being decoded; only the first to finish may build the popup.
        if (favoritesLayer) return;
        FavoritesLayer* popup =
            FavoritesLayer::createWithResponder(this, callfunc_selector(StageSelectLayer::onFavoritesClosed), tag);
        if (!popup) return;
        addChild(popup, kFavoritesZOrder);
        favoritesLayer = popup;
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/tabSwitch.mp3");
    });
}

void StageSelectLayer::onFavoritesClosed() {
    holdOpen = false;
    if (favoritesLayer) {
        // The popup's own button got us here: it stays alive until the end of the frame.
        FavoritesLayer* popup = favoritesLayer;
        // Forgotten before it is removed, so anything that runs during the removal already sees
        // the lobby without a popup.
        favoritesLayer = nullptr;
        popup->retain();
        popup->removeFromParentAndCleanup(true);
        popup->autorelease();
    }
    // The favourites may have changed in the popup, so an open favourites tab is loaded again.
    // Setting 4 first, which is none of the four tabs, means the press does not arrive with
    // favourites still marked as the current tab.
    if (static_cast<int>(scrollerType) == 1) {
        scrollerType = static_cast<decltype(scrollerType)>(4);
        onFavoritesPressed(nullptr);
    }
}
