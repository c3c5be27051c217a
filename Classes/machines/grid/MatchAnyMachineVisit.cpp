// Around the match-any machine's play: the theme's music faded in, the promotions on entry and every frame, the
// back key, and leaving for the lobby (the hint and the rest of the music are GridMachine's).

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "data/PromotionsHook.h"
#include "labels/BMFontConfiguration.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "renderer/TextureCache.h"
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
    GridMachine::onEnterTransitionDidFinish();
    // The buy buttons' shine first comes at a spin's end: its frames are decoded meanwhile. And every item a
    // spin's board may deal, kept with the win screens while the machine is open: the special ones are seldom
    // on the board, and a bonus game's screens would push them out of the cache before the deal that brings
    // them. So are the chained wins' banners and the font of the amounts over the board, which a spin's
    // explosions show a moment at a time, so the cache would let them go between two.
    std::vector<std::string> pictures;
    for (int frame = 0; frame < kBuyButtonShineFrames; ++frame) {
        pictures.push_back(Tools::imageNameForName(std::string(kBuyButtonShine) + "_" + std::to_string(frame)));
    }
    TextureCache* textures = TextureCache::getInstance();
    textures->preloadImages(pictures);
    pictures.clear();
    for (int item = 0; item < MatchGridCell::kKindCount; ++item) {
        pictures.push_back(
            Tools::imageNameByStageWithStage(MatchGridCell::getSpriteNameForItem(item), g_sCurrentTheme));
    }
    for (int level = 1; level <= kChainedLevelCount; ++level) pictures.push_back(chainedBannerPicture(level));
    // And the jackpot header's other look, which a change of the bet swaps in.
    for (bool eligible : {true, false}) pictures.push_back(jackpotHeaderPicture(eligible));
    BMFontConfiguration::addPagePicturesOf(pictures,
                                           Tools::fontNameByStageWithStageWithNoCache("font_ui", g_sCurrentTheme));
    // And the alert the first spin in gems or black diamonds opens.
    for (std::string& alert : spinAlertPicturesToCome()) pictures.push_back(std::move(alert));
    m_celebrationPictures.decode(pictures);
    runAction(Sequence::create({DelayTime::create(kPromotionsDelay), TZFuncHelper::create([this] {
                                    PromotionsHook& promotions = PromotionsHook::get();
                                    promotions.enableDisplay();
                                    promotions.dequeuePromotionsUnderAfterTransition(this, kPromotionsZOrder);
                                })}));
}

void MatchAnyMachine::checkPromos() {
    PromotionsHook& promotions = PromotionsHook::get();
    if (promotions.isAnyPromoReady()) promotions.dequeuePromotionsUnder(this, kPromotionsZOrder);
}

void MatchAnyMachine::keyBackClicked() {
    if (isChristmasCollectionTheme()) saveCollectionProgress();
    Tools::showBackDialog();
}
