// The adventure map's first-time experiences (a part of AdventureMapLayer; its header lists the other files): the tour
// of the first visit, the first challenge completed, the bronze challenges of the first chapter and the skip-chapters
// offer.

#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

// ---- first-time experiences --------------------------------------------------------------------------

void AdventureMapLayer::handleFirstTimeExperiencesOnEntry(bool pending) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // The tour takes precedence over the other experiences, and the return keeps them off the same
    // entry. A player who has already engaged a challenge doesn't get it, even if the map was
    // never marked as entered.
    if (!AppSettings::getDidEnterAdventureMap() && !manager->isFirstChallengeEngaged()) {
        startFirstTimeExperience();
        return;
    }
    if (s_MapTag != kStage) return;
    // This entry is used up by the bronze challenges: they are marked as seen, and the
    // skip-chapters offer waits for a later entry.
    if (manager->hasCompletedBronzeChallengesInFirstChapter() && manager->isChapterLocked(1) &&
        !AppSettings::getDidSeeBronzeChallengesForFirstChapterCompletedPopup()) {
        AppSettings::setDidSeeBronzeChallengesForFirstChapterCompletedPopup(true);
        return;
    }
    // A pending entry holds the offer back without marking it as seen, so a later entry can still
    // show it.
    if (!AppSettings::getSeenSkipAdventureMapChaptersPopup() && !pending) dispSkipChaptersFirstExperience();
}

void AdventureMapLayer::startFirstTimeExperience() {
    if (s_MapTag == "adventure_halloween") return;
    AdventureMapFirstExperienceLayer* tutorial = AdventureMapFirstExperienceLayer::create();
    // The map isn't locked yet at this point, so it stays usable when the tutorial can't be made.
    if (!tutorial) return;
    // From here the map ignores touches and the tutorial drives it through the four selectors
    // below. finishFirstTimeExperience undoes this.
    b_IsTouchEnabled = false;
    // connectToFB also reads this, to report the tour as the place the login came from.
    b_IsDuringFirstExperience = true;
    p_FirstExperienceLayer = tutorial;
    addChild(tutorial, kFirstExperienceZOrder);
    tutorial->registerSelectorsForMap(this, callfunc_selector(AdventureMapLayer::onFBPressed),
                                      callfunc_selector(AdventureMapLayer::finishFirstTimeExperience),
                                      callfunc_selector(AdventureMapLayer::stagePressedOnFirstExperience),
                                      callfunc_selector(AdventureMapLayer::onPlayChallengePressedFromFirstExperience));
    AdventureMapStage* first = getStage(0);
    // The tutorial opens the first stage's window at its stage step.
    decodeChallengeWindowAhead(first);
    if (first && first->getParent()) {
        // The entry's turn to the marker ends now: the hint points where the stage stands.
        const int active = AdventureModeChallengeManager::sharedManager()->getActiveStageIndex();
        rotateWorldViewToStage(getStage(active), 0.f);
        tutorial->setTargetStage(first->getParent()->convertToWorldSpace(first->getPosition()));
    } else {
        SmartLogger::log("AdventureMapLayer::startFirstTimeExperience - the first stage is not on the map");
    }
    if (p_ConnectButton) {
        const qx::Size size = p_ConnectButton->getContentSize();
        tutorial->setTargetFBStage(p_ConnectButton->convertToWorldSpaceAR(p_ConnectButton->getPosition()) +
                                   qx::Vec2(0.25f * size.width, 0.25f * size.height));
    }
    // Comes last, once the selectors and the targets that could be found are set.
    tutorial->startFirstExperienceFromMap();
}

// Ends the tour and hands the map back to the player. The entry is recorded here, so
// handleFirstTimeExperiencesOnEntry won't start the tour again.
void AdventureMapLayer::finishFirstTimeExperience() {
    AppSettings::setDidEnterAdventureMap(true);
    if (p_FirstExperienceLayer) p_FirstExperienceLayer->removeFromParentAndCleanup(true);
    // didLoginToFacebook takes a set pointer as a sign that guidance is showing, so it must not
    // outlast the layer.
    p_FirstExperienceLayer = nullptr;
    b_IsDuringFirstExperience = false;
    b_IsTouchEnabled = true;
    // The window the tutorial opened answers its own PLAY and SKIP again.
    for (qx::Node* child : getChildren()) {
        if (auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child)) window->setHeldByGuidance(false);
    }
}

void AdventureMapLayer::stagePressedOnFirstExperience() {
    // Recorded already at this step: a player who leaves before the tour ends doesn't get it
    // again.
    AppSettings::setDidEnterAdventureMap(true);
    AdventureMapStage* stage = getStage(0);
    if (!stage) return;
    playSoundUIStageTouched();
    AdventureMapStage* last = getStage(n_LastVisitedStageIndex);
    // When the first stage was also the last one visited, its pressed state is left as it is.
    if (last != stage) {
        if (last) last->changeToPressedState(false);
        stage->changeToPressedState(true);
    }
    // Stage numbers count from one and indexes from zero, so stage number 1 is stored as 0.
    n_LastVisitedStageIndex = stage->getStageNumber() - 1;
    p_SelectedStage = stage;
    stage->showCurrentChallengeForFirstExperience();
    b_ChallengeWindowPending = true;
}

// The tour is closed first, so touches are on and the open window is no longer held by the
// guidance when the usual PLAY handling begins.
void AdventureMapLayer::onPlayChallengePressedFromFirstExperience() {
    finishFirstTimeExperience();
    onChallengeWindowClosedWithPlayButton();
}

void AdventureMapLayer::startChallengeCompleteFirstTimeExperience() {
    AdventureMapFirstExperienceLayer* pages = AdventureMapFirstExperienceLayer::create();
    if (!pages) return;
    b_IsTouchEnabled = false;
    // Guidance that is still showing is taken off the map first, because the member can track just
    // one such layer.
    if (p_FirstExperienceLayer) p_FirstExperienceLayer->removeFromParentAndCleanup(true);
    p_FirstExperienceLayer = pages;
    addChild(pages, kFirstExperienceZOrder);
    pages->registerSelectorsForFirstChallengeComplete(
        this, callfunc_selector(AdventureMapLayer::onFirstChallengeCompleteContinuePressed));
    pages->startFirstChallengeCompleteExperienceFromMap();
}

void AdventureMapLayer::onFirstChallengeCompleteContinuePressed() {
    if (p_FirstExperienceLayer) p_FirstExperienceLayer->removeFromParentAndCleanup(true);
    p_FirstExperienceLayer = nullptr;
    b_IsTouchEnabled = true;
}

void AdventureMapLayer::startBronzeChallengesForChapterCompleteFirstTimeExperience() {
    AppSettings::setDidSeeBronzeChallengesForFirstChapterCompletedPopup(true);
    b_IsTouchEnabled = true;
}

void AdventureMapLayer::dispSkipChaptersFirstExperience() {
    // Marked before the popup is built, so the offer is made once whatever the player does with
    // it.
    AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    popup->setTag(kSkipChaptersPopupTag);
    if (CShadowLayer* dimmer = Tools::initOpaqueBGEffect(popup, 0.5f, 200.f, true))
        dimmer->setPositionX(dimmer->getPositionX() + Tools::getLeftMargin());
    const qx::Vec2 centre(0.5f * sz_WinSize.width, 0.5f * sz_WinSize.height);
    // An item as large as the window and without a callback takes the touches that miss the
    // buttons, so they don't get through to the map.
    qx::MenuItem* blocker = qx::MenuItem::create();
    blocker->setContentSize(sz_WinSize);
    blocker->setPosition(centre);
    qx::Menu* blockerMenu = qx::Menu::createWithItem(blocker);
    blockerMenu->setPosition(qx::Vec2::ZERO);
    popup->addChild(blockerMenu);

    // Stays zero when the board can't be made; both buttons then sit at the centre, where they can
    // still be pressed.
    qx::Size picture;
    if (qx::Sprite* board = createMapSpriteWithName("adventure_map_buy_chapters_first_experience")) {
        board->setPosition(centre);
        popup->addChild(board);
        picture = board->getContentSize();
    }
    // The places are fractions of the board's size. For a board of 800 by 600 the first button is
    // 267 below the centre, and the second is 332.8 to the right and 282 above.
    const struct {
        const char* name;
        int tag;
        qx::Vec2 at;
    } buttons[] = {
        {"buy_chapters_first_experience_gotit_btn", kSkipChaptersGotItTag,
         qx::Vec2(centre.x, centre.y - 0.445f * picture.height)},
        {"buy_chapters_first_experience_close_btn", kSkipChaptersCloseTag,
         qx::Vec2(centre.x + 0.416f * picture.width, centre.y + 0.47f * picture.height)},
    };
    qx::Menu* menu = qx::Menu::create();
    // Both buttons lead to the same handler, which ignores its sender, so either one just closes
    // the popup.
    for (const auto& b : buttons) {
        const std::string name = b.name;
        qx::MenuItem* item = AdventureMapFirstExperienceLayer::createButton(
            getMapImageFullPathWithName(name + "_static"), getMapImageFullPathWithName(name + "_pressed"), this,
            menu_selector(AdventureMapLayer::onSkipChaptersPopupClosed));
        item->setTag(b.tag);
        item->setPosition(b.at);
        menu->addChild(item);
    }
    menu->setPosition(qx::Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    popup->addChild(menu);
    if (p_SkipChaptersPopup) p_SkipChaptersPopup->removeFromParentAndCleanup(true);
    p_SkipChaptersPopup = popup;
    addChild(popup, kSkipChaptersPopupZOrder);
}

void AdventureMapLayer::onSkipChaptersPopupClosed(qx::Ref*) {
    // A second press, after the popup has been given up, ends here.
    if (!p_SkipChaptersPopup) return;
    // The press comes from a button inside the popup. This reference keeps the popup alive until
    // the function is done with it.
    qx::RefPtr<ModalLayer> popup(p_SkipChaptersPopup);
    p_SkipChaptersPopup = nullptr;
    popup->removeFromParentAndCleanup(true);
}
