// The lobby's first-run guidance: which guidance runs, and the lobby's side of each.

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "lobby/FirstExperienceFilterLobbyUpdatingUsers.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItemSprite.h"
#include "tools/FirstExperienceFilterLobbyNewUsers.h"
#include "tools/Tools.h"

using namespace qx;

// Picks at most one guidance layer per call, and none once the seen flag is set. A first run ever
// takes precedence over a first run after an update. The new-user layer reports the press on the
// guided machine to onFirstExperienceStagePressed, which sets that flag and opens the machine; the
// update layer is only added and started here.
void StageSelectLayer::manageFirstExperience() {
    if (AppSettings::getSeenFirstExperienceOnStageSelectLobby()) return;
    const LaunchFlags& launch = AppServices::get().launch();
    if (launch.firstRunEver) {
        runFirstExperienceOnfirstRunEver();
    } else if (launch.firstRunAfterUpdate) {
        runFirstExperienceOnLobbyUpdate();
    }
}

void StageSelectLayer::runFirstExperienceOnfirstRunEver() {
    FirstExperienceFilterLobbyNewUsers* filter = FirstExperienceFilterLobbyNewUsers::create();
    if (!filter) {
        SmartLogger::log("StageSelectLayer::runFirstExperienceOnfirstRunEver - no guidance layer");
        return;
    }
    // Filler banners carry the tag -1 as well: only a machine index finds the guided banner.
    const int index = AppSettings::getStageIndex(kFirstExperienceTheme);
    MenuItemSprite* banner = index >= 0 ? getButtonByTag(index) : nullptr;
    if (banner && banner->getParent()) {
        // The banner's position is relative to its parent, so the parent converts it to world
        // space. If the banner is not found, the guidance still starts, but without a target
        // position.
        filter->setLobbyTargetPosition(banner->getParent()->convertToWorldSpace(banner->getPosition()));
    }
    addChild(filter, kFirstExperienceZOrder);
    filter->registerSelectorsForStageSelect(this, callfunc_selector(StageSelectLayer::onFirstExperienceStagePressed));
    filter->startFirstExperienceOnStageSelectLobby();
}

void StageSelectLayer::runFirstExperienceOnLobbyUpdate() {
    FirstExperienceFilterLobbyUpdatingUsers* filter = FirstExperienceFilterLobbyUpdatingUsers::create();
    if (!filter) {
        SmartLogger::log("StageSelectLayer::runFirstExperienceOnLobbyUpdate - no guidance layer");
        return;
    }
    // Shifts the layer left by the margin: with a margin of 40 it starts at x = -40.
    filter->setPositionX(-Tools::getLeftMargin());
    addChild(filter, kFirstExperienceZOrder);
    filter->startFirstExperience();
}

void StageSelectLayer::onFirstExperienceStagePressed() {
    // Stored before the machine opens, so the next manageFirstExperience returns at once.
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    openStage(kFirstExperienceTheme);
}
