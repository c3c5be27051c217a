// The lobby's four tabs (popular, favourites, recent, all machines): where each list comes from, how it
// is cleaned, what a tab press does, and the tab and scroll offsets remembered in GameApplication, which
// outlives the lobby layer (every return from a machine builds a new lobby).
//
// A tab's offset is written when another tab is built, when a refresh starts and at every drag step of
// the band ("SCROLLER_FINISHED_MOVING"); the build of that tab reads it back (PanZoomScrollLayer clamps it).
//
// In play (a press, back home, a new popular list) a tab is built the frame after the pictures of its band
// are decoded on the workers, the band shown staying meanwhile; the layout step's first build is the scene's
// load and builds at once.

#include <algorithm>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "renderer/ScreenOpening.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kBackToAllDelay = 0.02f;

}  // namespace

// ---- lists ----------------------------------------------------------------------------------------

std::vector<std::string> StageSelectLayer::cleanStagesFromUndefinedStages(const std::vector<std::string>& tags) {
    const std::vector<std::string> catalogue = GameConstants::getStageTags();
    std::vector<std::string> result;
    result.reserve(tags.size());
    for (const std::string& tag : tags) {
        const bool known = std::find(catalogue.begin(), catalogue.end(), tag) != catalogue.end();
        if (known || AppSettings::isVipLoungeTheme(tag)) result.push_back(tag);
    }
    return result;
}

std::vector<std::string> StageSelectLayer::stageTagsForTab(int tab) {
    GameConstants* constants = GameConstants::sharedGameConstants();
    switch (tab) {
        case SCROLLER_POPULAR:
            return cleanStagesFromUndefinedStages(constants->getPopularStageTags());
        case SCROLLER_FAVORITES:
            return cleanStagesFromUndefinedStages(constants->getFavoritesStagesFromDefaults());
        case SCROLLER_RECENT:
            return cleanStagesFromUndefinedStages(constants->getRecentStagesFromDefaults());
        case SCROLLER_ALL:
            return cleanStagesFromUndefinedStages(GameConstants::getStageTags());
        default:
            return {};
    }
}

// ---- building a tab -------------------------------------------------------------------------------

void StageSelectLayer::buildTab(scrollerMainType tab, bool clearIndicators) {
    if (clearIndicators) {
        leprechaunIndicatorLoaded = false;
        hotMachineIndicatorLoaded = false;
    }
    saveScrollPositionWithType(scrollerType);
    scrollerType = tab;
    AppServices::get().lobbyPlace().tab = tab;
    const std::vector<std::string> tags = stageTagsForTab(tab);
    if (tab != SCROLLER_ALL) Tools::AddStagesFromTabToDefaults(tab, tags);
    initScrollerMain(tags);
    loadFeaturedPromos();
}

void StageSelectLayer::openTab(scrollerMainType tab, bool silent) {
    tabOpening = tab;
    const int opening = ++tabOpenings;
    openScreenWhenDecoded(this, bandPictures(tab, stageTagsForTab(tab), true), [this, tab, silent, opening] {
        if (opening != tabOpenings) return;
        tabOpening = SCROLLER_NONE;
        if (silent) scrollerBuiltOnce = false;
        buildTab(tab, true);
    });
}

void StageSelectLayer::loadPopularTab() {
    buildTab(SCROLLER_POPULAR, true);
}

void StageSelectLayer::showAllThemeButtons(float dt) {
    (void)dt;
    buildTab(SCROLLER_ALL, true);
}

void StageSelectLayer::refreshScroller() {
    if (scrollerType < SCROLLER_POPULAR || scrollerType > SCROLLER_ALL) return;
    saveScrollPositionWithType(scrollerType);
    const std::vector<std::string> tags = stageTagsForTab(scrollerType);
    if (scrollerType != SCROLLER_ALL) Tools::AddStagesFromTabToDefaults(scrollerType, tags);
    initScrollerMain(tags);
}

namespace {

bool firstMachineGuidancePending() {
    return AppServices::get().launch().fireFirstExperienceInMachine;
}

}  // namespace

void StageSelectLayer::buildRememberedTab() {
    scrollerType = SCROLLER_NONE;
    switch (AppServices::get().lobbyPlace().tab) {
        case SCROLLER_POPULAR:
            loadPopularTab();
            break;
        case SCROLLER_FAVORITES:
            if (!firstMachineGuidancePending()) buildTab(SCROLLER_FAVORITES, true);
            break;
        case SCROLLER_RECENT:
            if (!firstMachineGuidancePending()) buildTab(SCROLLER_RECENT, true);
            break;
        case SCROLLER_ALL:
            showAllThemeButtons();
            break;
        default:
            break;
    }
}

void StageSelectLayer::loadFeaturedPromos() {}

// ---- presses --------------------------------------------------------------------------------------

void StageSelectLayer::onPopularPressed(Ref* sender) {
    (void)sender;
    if (tabShownOrComing() != SCROLLER_POPULAR) openTab(SCROLLER_POPULAR, false);
}

void StageSelectLayer::onFavoritesPressed(Ref* sender) {
    (void)sender;
    if (tabShownOrComing() != SCROLLER_FAVORITES && !firstMachineGuidancePending()) openTab(SCROLLER_FAVORITES, false);
}

void StageSelectLayer::onRecentPressed(Ref* sender) {
    (void)sender;
    if (tabShownOrComing() != SCROLLER_RECENT && !firstMachineGuidancePending()) openTab(SCROLLER_RECENT, false);
}

// Built in the next frame at the soonest (back home's flags are read by that build).
void StageSelectLayer::onAllPressed(Ref* sender) {
    (void)sender;
    if (tabShownOrComing() == SCROLLER_ALL || firstMachineGuidancePending()) return;
    openTab(SCROLLER_ALL, false);
}

void StageSelectLayer::onBackHomeClicked(Ref* sender) {
    (void)sender;
    scrollerBuiltOnce = false;
    scrollerType = SCROLLER_NONE;
    backHomePending = true;
    onAllPressed();
}

void StageSelectLayer::onBackToAllClicked(Ref* sender) {
    (void)sender;
    onAllPressed();
    runAction(Sequence::create(DelayTime::create(kBackToAllDelay),
                               TZFuncHelper::create([this] { onBackHomeClicked(); }), nullptr));
}

void StageSelectLayer::onBlocker(Ref* sender) {
    (void)sender;
}

// ---- remembered offsets ---------------------------------------------------------------------------

void StageSelectLayer::saveScrollPositionWithType(int type) {
    if (!scrollerOverlay || !scroller) return;
    const float x = scroller->getContentOffset().x;
    LobbyPlace& place = AppServices::get().lobbyPlace();
    switch (type) {
        case SCROLLER_POPULAR:
            place.popular = x;
            break;
        case SCROLLER_FAVORITES:
            place.favorites = x;
            break;
        case SCROLLER_RECENT:
            place.recent = x;
            break;
        case SCROLLER_ALL:
            place.all = x;
            break;
        default:
            break;
    }
}

void StageSelectLayer::onScrollerFinishedMoving(Ref* object) {
    (void)object;
    saveScrollPositionWithType(scrollerType);
}

void StageSelectLayer::onPopularStagesChangedFromServer(Ref* object) {
    (void)object;
    // A popular tab still opening reads the new list as it builds.
    if (scrollerType != SCROLLER_POPULAR || tabOpening != SCROLLER_NONE || openingStage) return;
    openTab(SCROLLER_POPULAR, true);
}
