// The match-any machine's bet prompts: a machine that bets gems or black diamonds says so on the first entry,
// and the first spin that would take gems or black diamonds waits for the player to confirm it.

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/PopupEntrance.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "MatchAnyMachine";
// The values m_nBetCurrency is compared with. The currency handling when a gamble guess is settled
// tests the literal 2 for black diamonds, so the two must stay in step. With a currency that is
// neither of these, no entry prompt opens and no spin is held.
constexpr int kGems = 1;
constexpr int kBlackDiamonds = 2;

// What an entry prompt or a spin alert of one currency shows and answers.
struct EntryPrompt {
    // The close handler finds the layer again by this tag, so it must be the one the onPlay method
    // looks up.
    int tag;
    int zOrder;
    const char* picture;
    // A fraction of the height: 0.07 in a window 640 high puts the play button at y = 44.8,
    // whatever the picture's size.
    float playButtonHeight;  // of the window
    void (MatchAnyMachine::*onPlay)(Ref*);
};

// Unlike an entry prompt, an alert has two answers and carries no z order of its own: both alerts
// open at kSpinAlertZOrder.
struct SpinAlert {
    int tag;
    const char* picture;
    const char* spinIt;  // the buttons' names without "_static" / "_pressed"
    const char* cancel;
    // The gem alert's buttons lie on the popup around the window's centre; the black-diamond alert's on its
    // picture, at its foot.
    bool buttonsOnPicture;
    void (MatchAnyMachine::*onSpinIt)(Ref*);
    void (MatchAnyMachine::*onCancel)(Ref*);
};

// Tag and handler belong together: onShowBetWithGemsPromptClose removes the child with
// kGemEntryPromptTag. A pair that did not match would leave the prompt standing after its button
// was pressed.
const EntryPrompt kGemEntryPrompt = {MatchAnyMachine::kGemEntryPromptTag, MatchAnyMachine::kGemEntryPromptZOrder,
                                     "bet_with_gems_get_coins_pop_up", 0.07f,
                                     &MatchAnyMachine::onShowBetWithGemsPromptClose};
const EntryPrompt kBlackDiamondsEntryPrompt = {
    MatchAnyMachine::kBlackDiamondsEntryPromptTag, MatchAnyMachine::kBlackDiamondsEntryPromptZOrder,
    "bet_with_black_diamonds_get_coins_pop_up", 0.05f, &MatchAnyMachine::onShowBetWithBlackDiamondsPromptClose};
const SpinAlert kGemSpinAlert = {MatchAnyMachine::kGemSpinAlertTag,
                                 "about_to_bet_with_gems_alert",
                                 "bt_spin-it_gems",
                                 "bt_cancel_gems",
                                 false,
                                 &MatchAnyMachine::onAboutToBetwithGemsAlertClosedWithSpinIt,
                                 &MatchAnyMachine::onAboutToBetwithGemsAlertClosedWithCancel};
const SpinAlert kBlackDiamondsSpinAlert = {MatchAnyMachine::kBlackDiamondsSpinAlertTag,
                                           "about_to_bet_with_black_diamonds_alert",
                                           "bt_spin-it_black_diamonds",
                                           "bt_cancel_black_diamonds",
                                           true,
                                           &MatchAnyMachine::onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt,
                                           &MatchAnyMachine::onAboutToBetwithBlackDiamondsAlertClosedWithCancel};

// Used for the spin alerts' panels and for the buttons of prompts and alerts. The entry prompts'
// panels are looked up through imageNameForName instead.
std::string picture(const std::string& name) {
    return Tools::imageNameForUniAssetSizeName(name);
}

// Builds the two picture names from one stem, so "btn_play" asks for "btn_play_static" and
// "btn_play_pressed". The result may be null, which the callers check before placing it.
MenuItem* promptButton(MatchAnyMachine* machine, const std::string& name, void (MatchAnyMachine::*handler)(Ref*),
                       int tag) {
    MenuItem* item = GridMachineScreen::button(picture(name + "_static"), picture(name + "_pressed"), std::string(),
                                               GridMachineScreen::call(machine, handler), kOwner);
    if (item) item->setTag(tag);
    return item;
}

// Either button may be null and is then left out; an entry prompt passes null for the second.
Menu* promptMenu(MenuItem* first, MenuItem* second) {
    Menu* menu = Menu::create();
    if (!menu) return nullptr;
    if (first) menu->addChild(first);
    if (second) menu->addChild(second);
    // With the menu at its parent's origin, the button positions set by the callers count as
    // coordinates in that parent.
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(GridMachineScreen::kMenuTouchPriority);
    return menu;
}

}  // namespace

// At most one currency prompt opens, but the info check below is independent of it, so both can
// open on the same entry.
void MatchAnyMachine::showEntryPopups() {
    if (m_nBetCurrency == kGems && !AppSettings::getDidSeeBetWithGemWinCoinsPopupForStage(g_sCurrentTheme)) {
        showBetWithGemPrompt();
    } else if (m_nBetCurrency == kBlackDiamonds &&
               !AppSettings::getDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(g_sCurrentTheme)) {
        showBetWithBlackDiamondsPrompt();
    }
    const bool infoTheme = g_sCurrentTheme == "casino_match" || g_sCurrentTheme == "christmas_2015_match";
    // The info opens before the entry is stored, so it offers the play button this once.
    if (infoTheme && !AppSettings::getDidEnterSpecialMatchAnyStage(g_sCurrentTheme) &&
        !AppSettings::hasFreeSpinsForThemeTag(g_sCurrentTheme)) {
        // While the theme still has free spins this block is skipped and the entry is not stored,
        // so a later entry without them can still open the info.
        onInfo(nullptr);
        AppSettings::setDidEnterSpecialMatchAnyStage(true, g_sCurrentTheme);
    }
}

// ---- entry prompts -------------------------------------------------------------------------------------------

namespace {

// Builds the layer, tags it and hangs it on the machine before filling it. A panel that cannot be
// made is left out and the play button still appears, since its place is taken from the window and
// not from the panel.
void openEntryPrompt(MatchAnyMachine* machine, const EntryPrompt& prompt, const Size& window) {
    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("MatchAnyMachine - the prompt %s cannot be built", prompt.picture);
        return;
    }
    layer->setTag(prompt.tag);
    layer->setPosition(Vec2(0.f, 0.f));
    machine->addChild(layer, prompt.zOrder);
    const Vec2 centre(window.width / 2.f, window.height / 2.f);
    if (Sprite* panel = StandInPicture::create(Tools::imageNameForName(prompt.picture), Size(1000.f, 600.f), kOwner)) {
        panel->setPosition(centre);
        layer->addChild(panel);
    }
    MenuItem* play = promptButton(machine, "btn_play", prompt.onPlay, MatchAnyMachine::kEntryPromptPlayButtonTag);
    if (play) play->setPosition(Vec2(centre.x, prompt.playButtonHeight * window.height));
    if (Menu* menu = promptMenu(play, nullptr)) layer->addChild(menu);
    PopupEntrance::run(layer);
}

}  // namespace

void MatchAnyMachine::showBetWithGemPrompt() {
    // Stored before the layer is built, so the prompt is offered once per stage even if building
    // it fails.
    AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(g_sCurrentTheme, true);
    openEntryPrompt(this, kGemEntryPrompt, m_windowSize);
}

void MatchAnyMachine::showBetWithBlackDiamondsPrompt() {
    AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(g_sCurrentTheme, true);
    openEntryPrompt(this, kBlackDiamondsEntryPrompt, m_windowSize);
}

void MatchAnyMachine::onShowBetWithGemsPromptClose(Ref*) {
    // Closing an entry prompt takes the layer away and nothing more: no spin starts and the touch
    // state is left alone, unlike the answers to a spin alert.
    GridMachineRewards::removePopup(getChildByTag(kGemEntryPromptTag), true);
}

void MatchAnyMachine::onShowBetWithBlackDiamondsPromptClose(Ref*) {
    GridMachineRewards::removePopup(getChildByTag(kBlackDiamondsEntryPromptTag), true);
}

// ---- spin alerts ---------------------------------------------------------------------------------------------

bool MatchAnyMachine::holdSpinForBetAlert() {
    // A simulated run plays by itself: nobody would answer the alert.
    if (!m_bVisualMode || m_bSimulationRunning) return false;
    // Remembers which alert was asked for, so that the lookup below can tell whether it was really
    // built.
    int tag = 0;
    if (m_nBetCurrency == kGems) {
        // Showing the alert sets this flag, so the next call for gems returns false and the
        // confirmed spin is not held again. The gem flag is shared by all stages; the
        // black-diamond one is kept per stage.
        if (AppSettings::getDidSeeAboutToBetWithGemsPopup()) return false;
        showAboutToBetWithGemsPopup();
        tag = kGemSpinAlertTag;
    } else if (m_nBetCurrency == kBlackDiamonds) {
        if (AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage(g_sCurrentTheme)) return false;
        showAboutToBetWithBlackDiamondsPopup();
        tag = kBlackDiamondsSpinAlertTag;
    } else {
        return false;
    }
    // An alert that could not be built holds nothing: no one could answer it and the buttons would stay off.
    if (!getChildByTag(tag)) return false;
    // Nothing was taken and no board dealt: no spin runs until the player answers (the machine may be left).
    m_bSpinInProgress = false;
    // From here the alert's handlers carry on: one starts the spin, the other stops auto spin and
    // gives touch back.
    return true;
}

namespace {

// If the layer cannot be built, nothing is added to the machine, and holdSpinForBetAlert notices
// that by the missing tag and lets the spin go on.
void openSpinAlert(MatchAnyMachine* machine, const SpinAlert& alert, const Size& window) {
    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("MatchAnyMachine - the alert %s cannot be built", alert.picture);
        return;
    }
    Tools::initOpaqueBGEffect(layer, 0.25f, 180.f, true);
    layer->setTag(alert.tag);
    layer->setPosition(Vec2(0.f, 0.f));
    machine->addChild(layer, MatchAnyMachine::kSpinAlertZOrder);
    Sprite* panel = StandInPicture::create(picture(alert.picture), Size(700.f, 440.f), kOwner);
    if (panel) {
        panel->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        layer->addChild(panel);
    }
    MenuItem* spinIt = promptButton(machine, alert.spinIt, alert.onSpinIt, MatchAnyMachine::kAlertSpinItButtonTag);
    MenuItem* cancel = promptButton(machine, alert.cancel, alert.onCancel, MatchAnyMachine::kAlertCancelButtonTag);
    // The spin button's width spaces both buttons: they sit half of it to either side of the
    // middle. In a window 960 wide with a button 200 wide, they stand at x = 380 and x = 580.
    // Without a spin button the width is 0 and cancel takes the middle.
    const float s = spinIt ? spinIt->getContentSize().width : 0.f;
    Node* holder = layer;
    // A missing panel sends the black-diamond buttons to the window layout as well, so the alert
    // can still be answered.
    if (alert.buttonsOnPicture && panel) {
        const Size size = panel->getContentSize();
        // These are the panel's own coordinates. On a panel of 700 by 440 with a button 200 wide,
        // the buttons stand at x = 257 and x = 457, y = 8.8.
        if (spinIt) spinIt->setPosition(Vec2(0.51f * size.width - s / 2.f, 0.02f * size.height));
        if (cancel) cancel->setPosition(Vec2(0.51f * size.width + s / 2.f, 0.02f * size.height));
        // The menu must hang on the panel here, because the positions above are measured from the
        // panel and not from the window.
        holder = panel;
    } else {
        const Vec2 centre(window.width / 2.f, window.height / 2.f);
        // Two button heights below the centre: 320 - 2 * 80 = 160 in a window 640 high with a
        // button 80 high.
        if (spinIt) spinIt->setPosition(Vec2(centre.x - s / 2.f, centre.y - 2.f * spinIt->getContentSize().height));
        if (cancel) cancel->setPosition(Vec2(centre.x + s / 2.f, centre.y - 2.f * cancel->getContentSize().height));
    }
    if (Menu* menu = promptMenu(spinIt, cancel)) holder->addChild(menu);
    PopupEntrance::run(layer);
}

}  // namespace

// Lists the five pictures an alert uses: the panel, then both states of the two buttons. The names
// are put together as in openSpinAlert and promptButton, so a change there has to be repeated
// here. A currency without an alert gives an empty list.
std::vector<std::string> MatchAnyMachine::spinAlertPictures(int currency) {
    const SpinAlert* alert = currency == kGems            ? &kGemSpinAlert
                             : currency == kBlackDiamonds ? &kBlackDiamondsSpinAlert
                                                          : nullptr;
    if (!alert) return {};
    const std::string spinIt = alert->spinIt;
    const std::string cancel = alert->cancel;
    return {picture(alert->picture), picture(spinIt + "_static"), picture(spinIt + "_pressed"),
            picture(cancel + "_static"), picture(cancel + "_pressed")};
}

// Reads the same flags as holdSpinForBetAlert, so the list is empty once the alert has been shown.
// A currency without an alert counts as seen.
std::vector<std::string> MatchAnyMachine::spinAlertPicturesToCome() const {
    const bool seen = m_nBetCurrency == kGems ? AppSettings::getDidSeeAboutToBetWithGemsPopup()
                      : m_nBetCurrency == kBlackDiamonds
                          ? AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage(g_sCurrentTheme)
                          : true;
    return seen ? std::vector<std::string>() : spinAlertPictures(m_nBetCurrency);
}

void MatchAnyMachine::showAboutToBetWithGemsPopup() {
    // Set before building and whatever the answer will be: after a cancel, the next gem spin goes
    // ahead without asking.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    openSpinAlert(this, kGemSpinAlert, m_windowSize);
}

void MatchAnyMachine::showAboutToBetWithBlackDiamondsPopup() {
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(g_sCurrentTheme, true);
    openSpinAlert(this, kBlackDiamondsSpinAlert, m_windowSize);
}

namespace {

// The alert off the machine; false (logged) when it was gone already, so that one answer acts once.
bool takeAlertAway(MatchAnyMachine* machine, int tag, const char* where) {
    Node* alert = machine->getChildByTag(tag);
    if (!alert) {
        SmartLogger::log("MatchAnyMachine::%s - no alert is shown", where);
        return false;
    }
    GridMachineRewards::removePopup(alert, true);
    return true;
}

}  // namespace

// The flag was stored when the alert opened, so the spin started here does not bring the same
// alert up again.
void MatchAnyMachine::onAboutToBetwithGemsAlertClosedWithSpinIt(Ref*) {
    if (takeAlertAway(this, kGemSpinAlertTag, "onAboutToBetwithGemsAlertClosedWithSpinIt")) simulateSpin();
}

void MatchAnyMachine::onAboutToBetwithGemsAlertClosedWithCancel(Ref*) {
    if (!takeAlertAway(this, kGemSpinAlertTag, "onAboutToBetwithGemsAlertClosedWithCancel")) return;
    // Auto spin ends before touch comes back, so that a refused bet is not followed by further
    // automatic spins.
    stopAutoSpin();
    enableTouch();
}

void MatchAnyMachine::onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt(Ref*) {
    // Looks up the black-diamond tag, so a gem alert would not be taken away by this answer.
    if (takeAlertAway(this, kBlackDiamondsSpinAlertTag, "onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt")) {
        simulateSpin();
    }
}

void MatchAnyMachine::onAboutToBetwithBlackDiamondsAlertClosedWithCancel(Ref*) {
    // A repeated press finds no alert and returns here, leaving auto spin and touch as they are.
    if (!takeAlertAway(this, kBlackDiamondsSpinAlertTag, "onAboutToBetwithBlackDiamondsAlertClosedWithCancel")) return;
    stopAutoSpin();
    enableTouch();
}
