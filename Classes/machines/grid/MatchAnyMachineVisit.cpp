// Around the match-any machine's play: the theme's music faded in, the promotions on entry and every frame, the
// back key, and leaving for the lobby (the hint and the rest of the music are GridMachine's).

#include "actions/Actions.h"
#include "data/PromotionsHook.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

void MatchAnyMachine::playBackgroundMusic() {
    GridMachineScreen::playThemeMusic(this);
}

void MatchAnyMachine::onMenu(Ref*) {
    if (!GridMachineScreen::mayLeave(m_bLeaving, m_bSpinInProgress, "MatchAnyMachine")) return;
    if (isChristmasCollectionTheme()) saveCollectionProgress();
    unregisterSideExperiences();
    unschedule(schedule_selector(MatchAnyMachine::updateJackpot));
    unscheduleAllSelectors();
    unscheduleUpdate();
    stopBackgroundMusic();
    saveHistoryVariables();
    GridMachineScreen::leaveToLobby(this, kLobbyFadeSeconds, [this] { removeCharacter(); });
}

void MatchAnyMachine::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    runAction(Sequence::create({DelayTime::create(kPromotionsDelay), TZFuncHelper::create([this] {
                                    PromotionsHook* promotions = PromotionsHook::get();
                                    if (!promotions) return;
                                    promotions->enableDisplay();
                                    promotions->dequeuePromotionsUnderAfterTransition(this, kPromotionsZOrder);
                                })}));
}

void MatchAnyMachine::checkPromos() {
    PromotionsHook* promotions = PromotionsHook::get();
    if (promotions && promotions->isAnyPromoReady()) promotions->dequeuePromotionsUnder(this, kPromotionsZOrder);
}

void MatchAnyMachine::keyBackClicked() {
    if (isChristmasCollectionTheme()) saveCollectionProgress();
    Tools::showBackDialog();
}
