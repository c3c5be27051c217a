// Lobby news shown on the banners themselves: the marks of server-granted free spins (with the popup that
// announces them), the social-network gift count on the Christmas home's banner, the rotating events'
// indicators and the ribbons.

#include <algorithm>

#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItemSprite.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"
#include "store/AdminFreeSpinsLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Looked up through getStageIndex, so the gift badge appears on a banner only while this tag is in
// the machine list.
constexpr const char* kChristmasHomeTag = "christmas_2014";

// Callers pass vipBannerSlots here. A lounge banner's tag counts places in another list, so a
// lounge machine at place 3 would otherwise pass for machine 3 of the main list.
bool contains(const std::vector<int>& slots, int slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// Kinds without a case of their own, STRIP_NEW_BONUS among them, take the new-bonus picture
// through the default.
const char* ribbonImage(StageSelectLayer::StripType kind) {
    switch (kind) {
        case StageSelectLayer::STRIP_GUARANTEED_WILDS:
            return "Others/SelectThemeScreen/guaranteed_wilds_ribbon";
        case StageSelectLayer::STRIP_CASCADING:
            return "Others/SelectThemeScreen/cascading_ribbon";
        default:
            return "Others/SelectThemeScreen/newbonus_ribbon";
    }
}

}  // namespace

// ---- server-granted free spins ------------------------------------------------------------------------

void StageSelectLayer::adminFreeSpinsAvailable(Ref* object) {
    (void)object;
    // The notification's object is ignored; the stored record is the one source for both the popup
    // and the marks.
    AdminFreeSpins* record = AppSettings::getAdminFreeSpins();
    if (!record) {
        SmartLogger::log("StageSelectLayer::adminFreeSpinsAvailable - no stored free spins");
        return;
    }
    // The popup and the marks come the frame after their pictures are decoded on the workers.
    std::vector<std::string> pictures = AdminFreeSpinsLayer::pictures(record);
    // Marks are decoded ahead only for machines in the current band, so a grant for a machine on
    // another tab adds no mark picture here.
    const std::vector<std::string> marks = adminFreeSpinsMarkPictures(currentStageTags);
    pictures.insert(pictures.end(), marks.begin(), marks.end());
    // The RefPtr keeps this record alive until the callback runs, even if a later reply replaces
    // the stored one in the meantime.
    openScreenWhenDecoded(this, pictures, [this, grant = RefPtr<AdminFreeSpins>(record)] {
        // A reply may grant more than once; the stored grant is the last, so one popup shows it.
        for (Node* child : getChildren()) {
            // Removing a child changes the list being walked, so the loop must stop right after
            // the removal. One removal is enough, since this path takes the old popup down before
            // it adds a new one.
            if (dynamic_cast<AdminFreeSpinsLayer*>(child)) {
                child->removeFromParentAndCleanup(true);
                break;
            }
        }
        if (AdminFreeSpinsLayer* popup = AdminFreeSpinsLayer::createWithThemeTag("", grant.get())) {
            popup->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
            addChild(popup, kAdminFreeSpinsZOrder);
        }
        // Runs whether or not the popup could be made, so the banners still show the grant.
        showAdminFreeSpinsIndicators(grant.get());
    });
}

// Replaces the whole set of marks, so repeated calls don't stack them. A null grant returns before
// the removal and leaves the present marks as they are.
void StageSelectLayer::showAdminFreeSpinsIndicators(AdminFreeSpins* freeSpins) {
    if (!freeSpins) return;
    removeAdminFreeSpinsMarks();
    // The list holds plain pointers, so each mark is retained here and released in
    // removeAdminFreeSpinsMarks. A mark thus outlives a banner that is torn down before the list
    // is cleared.
    auto keep = [this](Sprite* mark) {
        if (!mark) return;
        mark->retain();
        adminFreeSpinsMarks.push_back(mark);
    };
    // A VIP grant marks the lounge's own button and no machine. The slot is -1 when the band was
    // built without that button, and then nothing is marked.
    if (freeSpins->isVip()) {
        const std::vector<std::string> machines = GameConstants::getStageTags();
        const bool listed = std::find(machines.begin(), machines.end(), kVipLoungeTag) != machines.end();
        if (listed && vipLoungeSlot >= 0 && getStageBanner(vipLoungeSlot)) {
            keep(Tools::addAdminFreeSpinsIndicatorToThemeButton(getStageBanner(vipLoungeSlot), kVipLoungeTag, true,
                                                                true));
        }
        return;
    }
    for (const std::string& tag : freeSpins->getThemeTags()) {
        const int index = AppSettings::getStageIndex(tag);
        // Fillers and coming-soon banners carry tag -1, so an unknown machine must be skipped here
        // or it would match all of them.
        if (index == -1) continue;
        // The walk doesn't stop at the first match: a machine that stands in two slots gets a mark
        // on both.
        for (int slot = 0; slot < kBannerPassSlots; ++slot) {
            MenuItemSprite* banner = stageBanners[slot];
            // A VIP-lounge machine's banner is tagged by its place in the lounge's list, not the machine list.
            if (!banner || banner->getTag() != index || contains(vipBannerSlots, slot)) continue;
            keep(Tools::addAdminFreeSpinsIndicatorToThemeButton(banner, tag, true, false));
        }
    }
    SmartLogger::log("StageSelectLayer::showAdminFreeSpinsIndicators - %d marks",
                     static_cast<int>(adminFreeSpinsMarks.size()));
}

// Repeats the conditions of showAdminFreeSpinsIndicators on tags instead of built banners, so the
// picture can be decoded before the band exists. A condition changed in one belongs in the other
// too.
std::vector<std::string> StageSelectLayer::adminFreeSpinsMarkPictures(const std::vector<std::string>& tags) {
    AdminFreeSpins* freeSpins = AppSettings::getAdminFreeSpins();
    if (!freeSpins) return {};
    auto inBand = [&tags](const std::string& tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
    if (freeSpins->isVip()) {
        const std::vector<std::string> machines = GameConstants::getStageTags();
        const bool listed = std::find(machines.begin(), machines.end(), kVipLoungeTag) != machines.end();
        if (listed && inBand(kVipLoungeTag)) return {Tools::adminFreeSpinsIndicatorPicture(true)};
        return {};
    }
    // One picture serves all machine marks, so the first machine that qualifies settles the
    // answer. With three granted machines in the band the list still has one entry.
    for (const std::string& tag : freeSpins->getThemeTags()) {
        if (AppSettings::getStageIndex(tag) != -1 && !AppSettings::isVipLoungeTheme(tag) && inBand(tag))
            return {Tools::adminFreeSpinsIndicatorPicture(false)};
    }
    return {};
}

// The release balances the retain taken when the mark was listed. It comes after the removal
// because it may free the mark.
void StageSelectLayer::removeAdminFreeSpinsMarks() {
    for (Sprite* mark : adminFreeSpinsMarks) {
        mark->removeFromParentAndCleanup(true);
        mark->release();
    }
    adminFreeSpinsMarks.clear();
}

// ---- the Christmas home's gift count ------------------------------------------------------------------

void StageSelectLayer::updateFacebookGiftsAvailable(Ref* object) {
    (void)object;
    // The badge shows the count of now; the one of an earlier notification goes, so two never overlap.
    removeChristmasGiftBadges();
    const int index = AppSettings::getStageIndex(kChristmasHomeTag);
    if (index == -1) return;
    for (int slot = 0; slot < kBannerPassSlots; ++slot) {
        MenuItemSprite* banner = stageBanners[slot];
        if (!banner || banner->getTag() != index || contains(vipBannerSlots, slot)) continue;
        // The helper's additions are found by comparing children before and after the call. A
        // banner with children A and B that then holds A, B and C yields C as the badge; if
        // nothing was added, nothing is listed.
        const std::vector<Node*> before(banner->getChildren().begin(), banner->getChildren().end());
        Tools::addChristmasGiftCountToNode(banner);
        for (Node* child : banner->getChildren()) {
            if (std::find(before.begin(), before.end(), child) != before.end()) continue;
            // Retained for the same reason as the free-spin marks: the list outlives the banner,
            // and removeChristmasGiftBadges gives the reference back.
            child->retain();
            christmasGiftBadges.push_back(child);
        }
    }
}

void StageSelectLayer::removeChristmasGiftBadges() {
    for (Node* badge : christmasGiftBadges) {
        badge->removeFromParentAndCleanup(true);
        badge->release();
    }
    christmasGiftBadges.clear();
}

// ---- rotating-event indicators ------------------------------------------------------------------------

void StageSelectLayer::loadRotatingEventIndicator(Ref* object) {
    (void)object;
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    if (!events) return;
    // At most one indicator is loaded per call, the leprechaun's first. While both are waiting,
    // the hot machine's turn comes with a later call, once the leprechaun flag is set.
    if (!leprechaunIndicatorLoaded && !events->getLeprechaunThemeTag().empty()) {
        loadLeprechaunIndicator();
        return;
    }
    if (!hotMachineIndicatorLoaded && !events->getHotMachineThemeTag().empty()) loadHotMachineIndicator();
}

// ---- ribbons ------------------------------------------------------------------------------------------

int StageSelectLayer::firstSlotOfMachine(const std::string& tag) const {
    // Finds the lowest slot showing the machine, or -1 when the tag is unknown or its banner is
    // not in the current band. Lounge slots are passed over because their tags index another list.
    const int index = AppSettings::getStageIndex(tag);
    if (index == -1) return -1;
    for (int slot = 0; slot < kBannerPassSlots; ++slot) {
        if (stageBanners[slot] && stageBanners[slot]->getTag() == index && !contains(vipBannerSlots, slot)) return slot;
    }
    return -1;
}

// Does nothing when the machine has no banner in this band, so a caller may ask for any tag. The
// ribbon becomes the banner's child and goes away with it.
void StageSelectLayer::addStripToStage(StripType kind, const std::string& tag) {
    const int slot = firstSlotOfMachine(tag);
    if (slot < 0) return;
    MenuItemSprite* banner = stageBanners[slot];
    Sprite* ribbon = Sprite::create(Tools::imageNameForName(ribbonImage(kind)));
    if (!ribbon) {
        SmartLogger::log("StageSelectLayer::addStripToStage - no ribbon picture for kind %d", static_cast<int>(kind));
        return;
    }
    const Size size = banner->getContentSize();
    if (kind == STRIP_CASCADING) {
        // With its anchor at its own top right corner, the cascading ribbon sits flush in the
        // banner's top right corner; the other kinds are centred.
        ribbon->setAnchorPoint(Vec2(1.f, 1.f));
        ribbon->setPosition(Vec2(size.width, size.height));
    } else {
        ribbon->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    }
    banner->addChild(ribbon);
}

void StageSelectLayer::addNewBonusStrip(const std::string& tag, int page) {
    // Both page bounds are inclusive: on a page running from 10 to 19, index 19 passes and index
    // 20 is turned away.
    const int index = AppSettings::getStageIndex(tag);
    if (index == -1 || index < AppSettings::getFirstIndexOnPage(page) || index > AppSettings::getLastIndexOnPage(page))
        return;
    const int slot = firstSlotOfMachine(tag);
    if (slot < 0) return;
    MenuItemSprite* banner = stageBanners[slot];
    Sprite* ribbon = Sprite::create(Tools::imageNameForName(ribbonImage(STRIP_NEW_BONUS)));
    if (!ribbon) return;
    const Size size = banner->getContentSize();
    ribbon->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    // Order 1 draws this ribbon above the banner's children of order 0, whichever was added first.
    banner->addChild(ribbon, 1);
}
