// The day's hot machine (burning win bar, daily popup, the 15 % surprise), the rotating mini-jackpot
// instructions and the stage side of the rotating Santa.

#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/DailyHotMachinePopup.h"
#include "stage/RotatingSantaLayer.h"
#include "stage/StageHooks.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Puts the hot machine's fire, badge and bonus on the stage, opens the instruction popups and
// frames the rotating Santa show. dispHotMachineSurprise fixes the bonus and starts one timeline
// on the stage, which calls payHotMachineBonus at the top of the fire's rise and
// finishHotMachineSurprise after its last particles. The badge made by dispBurningWinBar is shared
// through m_pHotMachineLobbySprite. For Santa, dispRotatingSantaSurprise draws the free spins into
// m_nFreeSpinsInWinSum, and onRotatingSantaClosed reads them there when the layer reports back.
constexpr float kHotFireRise = 1.5f;
constexpr double kHotBonusShare = 0.15;

// A missing picture gives an empty sprite, so the callers can place it and add children to it
// without a case of their own.
Sprite* spriteOrEmpty(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    return sprite ? sprite : Sprite::create();
}

}  // namespace

// May return null: the callers here then work out a position from the bar. The label's position is
// read in the coordinates of the down bar, not of the stage.
Node* BaseStage::surpriseWinLabel() {
    return m_pWinLabel;
}

// ---- the burning win bar and the daily popups ---------------------------------------------------------

void BaseStage::dispBurningWinBar() {
    // The badge doubles as the mark that the fire is already burning, so a second call adds no
    // second pair of flames.
    if (!m_pDownBar || m_pHotMachineLobbySprite) return;
    Node* label = surpriseWinLabel();
    const Size bar = m_pDownBar->getContentSize();
    const float labelY = label ? label->getPositionY() : bar.height * 0.5f;

    Sprite* first = spriteOrEmpty(Tools::imageNameForUniAssetSizeName("Others/hot_machine_winbar_flame01"));
    const Size size = first->getContentSize();
    first->setPosition(Vec2(bar.width * 0.5f + size.width * 0.05f, labelY + size.height * 0.3f));
    m_pDownBar->addChild(first, 9);
    Sprite* second = spriteOrEmpty(Tools::imageNameForUniAssetSizeName("Others/hot_machine_winbar_flame02"));
    second->setPosition(first->getPosition());
    second->setOpacity(0);
    m_pDownBar->addChild(second, 9);

    Sprite* badge = spriteOrEmpty(Tools::imageNameForName("Others/hot_machine_theme_hot_lobby"));
    badge->setOpacity(0);
    badge->setPosition(Vec2(size.width * 0.5f, size.height * 0.9f));
    // A child of the first flame, so its position is measured from that flame's corner, not from
    // the bar's.
    first->addChild(badge, 1);
    m_pHotMachineLobbySprite = badge;

    // One round takes 1.2 seconds: the first flame is out from 0 to 0.3, the second from 0.6 to
    // 0.9. The second starts transparent and so first shows at 0.9. The action holds bare pointers
    // to the flames, which therefore have to stay on the bar as long as it runs.
    m_pDownBar->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([first]() { first->setOpacity(0); }), DelayTime::create(0.3f),
                         CallFunc::create([first]() { first->setOpacity(255); }), DelayTime::create(0.3f),
                         CallFunc::create([second]() { second->setOpacity(0); }), DelayTime::create(0.3f),
                         CallFunc::create([second]() { second->setOpacity(255); }), DelayTime::create(0.3f), nullptr)));
}

void BaseStage::dispDailyHotMachinePopup() {
    // Set before the popup is created, so the day counts as seen even if creation fails.
    AppSettings::setSeenDailyHotMachinePopup(true);
    if (DailyHotMachinePopup* popup = DailyHotMachinePopup::create()) addChild(popup, 21);
}

void BaseStage::dispRotatingJackpotPopupWithPaytable(bool withPaytable) {
    AppSettings::setSeenRotatingJackpotInstructions(true);
    // The page comes from a hook and may be null; then no page is added, though the instructions
    // are already marked as seen.
    if (Node* page = StageHooks::get().createMiniJackpotInstructions(withPaytable)) addInfoScreenPage(page);
}

// ---- the hot-machine surprise -----------------------------------------------------------------------------

void BaseStage::dispHotMachineSurprise() {
    m_bHotMachineSurpriseRunning = true;
    AppSettings::setSeenHotMachineSurprise(true);
    Sprite* badge = m_pHotMachineLobbySprite;
    if (badge) {
        badge->setOpacity(255);
        Action* blink = RepeatForever::create(Sequence::create(
            DelayTime::create(0.5f), CallFunc::create([badge]() { badge->setOpacity(0); }), DelayTime::create(0.5f),
            CallFunc::create([badge]() { badge->setOpacity(255); }), nullptr));
        // Runs on the stage, not on the badge, because payHotMachineBonus ends it with the stage's
        // own stopAction and the stored pointer.
        runAction(blink);
        m_pHotMachineBlinkAction = blink;
    }

    // The bonus is a float, as every win of the surprises.
    const double bonus = static_cast<float>(m_dLastWin * kHotBonusShare);
    SmartLogger::log("user got Hot Machine Surprise with bonus of %.2f coins", bonus);
    m_bHotMachineDue = false;
    setSpinOptionsButtonsEnabled(false);
    g_nSpinsCountOnHotMachine = g_nSpinCount;

    Node* label = surpriseWinLabel();
    // Without a bar the width counts as 0, so the sums below put the fire at the middle of the
    // stage's lower edge.
    const Vec2 barPos = m_pDownBar ? m_pDownBar->getPosition() : Vec2(getContentSize().width * 0.5f, 0.f);
    const float barWidth = m_pDownBar ? m_pDownBar->getContentSize().width : 0.f;
    const float barHeight = m_pDownBar ? m_pDownBar->getContentSize().height : 0.f;
    const Vec2 labelPos = label ? label->getPosition() : Vec2(barWidth * 0.5f, barHeight * 0.5f);
    const Size labelSize = label ? label->getContentSize() : Size(barWidth * 0.2f, barHeight * 0.3f);

    Node* emitter = Tools::emitterForName("hot_machine_fire_particle");
    float particleLife = 0.f;
    if (auto* fire = dynamic_cast<ParticleSystemQuad*>(emitter)) {
        // Removed by the end of the surprise, which also needs it until then.
        fire->setAutoRemoveOnFinish(false);
        // With free positioning, particles already emitted stay where they are while the emitter
        // moves, so the fire leaves a trail.
        fire->setPositionType(ParticleSystem::PositionType::FREE);
        particleLife = fire->getLife();
    } else {
        // Without the art the fire's timeline still runs, on an empty node.
        emitter = Node::create();
    }
    // Turns the label's x within the bar into one on the stage: bar at 500, 800 wide, label at 300
    // gives 500 - 400 + 300 = 400.
    emitter->setPosition(Vec2(barPos.x - barWidth * 0.5f + labelPos.x, labelPos.y - labelSize.height * 0.5f));
    addChild(emitter, 10);

    startWaiting();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/Others/crackling_fire.mp3");

    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(bonus);
    LabelBMFont* bonusLabel = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
    if (bonusLabel) {
        bonusLabel->setColor(Color3B(255, 255, 0));
        bonusLabel->setPosition(Vec2(barPos.x - barWidth * 0.5f + labelPos.x - labelSize.width * 0.1f, labelPos.y));
        // On the stage from now, shown by the payment.
        bonusLabel->setVisible(false);
        addChild(bonusLabel, 10);
    }
    const float rise = labelSize.height;
    emitter->runAction(Sequence::create(MoveBy::create(kHotFireRise, Vec2(0.f, rise)),
                                        MoveBy::create(kHotFireRise, Vec2(0.f, -rise)), nullptr));
    // The timeline runs on the stage, so the end of the surprise comes whatever happens to the fire.
    runAction(Sequence::create(DelayTime::create(kHotFireRise), CallFunc::create([this, bonus, bonusLabel, rise]() {
                                   payHotMachineBonus(bonus, bonusLabel, rise);
                               }),
                               DelayTime::create(kHotFireRise), CallFunc::create([emitter]() {
                                   if (auto* fire = dynamic_cast<ParticleSystemQuad*>(emitter)) fire->stopSystem();
                               }),
                               DelayTime::create(particleLife),
                               CallFunc::create([this, emitter]() { finishHotMachineSurprise(emitter); }), nullptr));

    if (label) {
        label->runAction(Sequence::create(DelayTime::create(0.5f), TintTo::create(1.5f, 200, 192, 0),
                                          TintTo::create(1.5f, 255, 255, 255), nullptr));
    }
    // Clears only the displayed flag, while the surprise has just begun;
    // m_bHotMachineSurpriseRunning stays true until finishHotMachineSurprise.
    removeHotMachineSurprise(this);
}

void BaseStage::payHotMachineBonus(double bonus, Node* label, float rise) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(bonus), "winAmount");
    parameters->setObject(String::create(m_sCurrentlyReportedWinSource), "winSource");
    AnalyticX::reportQXEvent("HOT_MACHINE", getCurrentOddsID(), "parameters", parameters);

    // Coin and gem machines win coins; black-diamond machines whole black diamonds.
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        addToBlackDiamondsAndSave(Wallet::prizeCount(bonus, "BaseStage::payHotMachineBonus"),
                                  "BaseStage::payHotMachineBonus");
    } else {
        addToBalanceAndSave(bonus, "BaseStage::payHotMachineBonus");
    }
    addToCurrentWin(bonus);
    if (label) {
        label->setVisible(true);
        // The label climbs 3.8 times the win label's height in two seconds, 152 for a height of
        // 40, and then removes itself, so no pointer to it is kept.
        label->runAction(Sequence::create(EaseOut::create(MoveBy::create(2.f, Vec2(0.f, rise * 3.8f)), 2.f),
                                          RemoveSelf::create(), nullptr));
    }
    if (m_pHotMachineBlinkAction) {
        stopAction(static_cast<Action*>(m_pHotMachineBlinkAction));
        // Cleared together with the stop, because the stored pointer must not outlive the action.
        m_pHotMachineBlinkAction = nullptr;
    }
}

// Closes what dispHotMachineSurprise opened: the running flag falls before processBigWin is
// called, and stopWaiting answers its startWaiting. The emitter is removed only if it is still a
// child of the stage.
void BaseStage::finishHotMachineSurprise(Node* emitter) {
    m_bHotMachineSurpriseRunning = false;
    m_dSpinWin = m_dLastWin;
    processBigWin();
    stopWaiting();
    if (emitter && emitter->getParent() == this) emitter->removeFromParentAndCleanup(true);
}

void BaseStage::removeHotMachineSurprise(Ref*) {
    m_bHotMachineDisplayed = false;
}

// ---- the rotating Santa -------------------------------------------------------------------------------------

void BaseStage::dispRotatingSantaSurprise() {
    Tools::logEvent("Got rotating santa surprise");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ROTATING_SANTA_EVENT_START");
    m_bRotatingSantaDue = false;
    setSpinOptionsButtonsEnabled(false);
    g_nSpinsCountOnRotatingSanta = g_nSpinCount;

    RotatingSantaLayer* layer = RotatingSantaLayer::create();
    // Without the layer nobody would call onRotatingSantaClosed, so the buttons and the stop
    // processing are handed back here.
    if (!layer) {
        SmartLogger::log("BaseStage::dispRotatingSantaSurprise - the show cannot be built");
        m_bRotatingSantaDisplayed = false;
        setSpinOptionsButtonsEnabled(true);
        processStopSpin();
        return;
    }
    m_bRotatingSantaDisplayed = true;
    addChild(layer, 19);
    int low = m_pSymbolRatesService ? m_pSymbolRatesService->returnRotatingSantaMinFreeSpins() : 20;
    int high = m_pSymbolRatesService ? m_pSymbolRatesService->returnRotatingSantaMaxFreeSpins() : 40;
    // Equal limits pass. A negative lower limit or a reversed pair replaces both values, so -5 to
    // 30 becomes 20 to 40, the same range as without the service.
    if (low < 0 || high < low) {
        SmartLogger::log("BaseStage::dispRotatingSantaSurprise - free spins %d to %d out of order, using 20 to 40", low,
                         high);
        low = 20;
        high = 40;
    }
    // The cast drops the fraction: a draw of 27.8 gives 27 free spins, and 39.9 gives 39, so the
    // upper limit comes up only if the draw hits it exactly.
    m_nFreeSpinsInWinSum =
        static_cast<int>(Tools::randomFloatBetween(static_cast<float>(low), static_cast<float>(high)));
    layer->runSantaEvent(m_nFreeSpinsInWinSum, this, callfunc_selector(BaseStage::onRotatingSantaClosed));
}

// Called by the Santa layer without arguments, hence the count kept in the member. The win is
// simulated and its summing switched on before processStopSpin, so the stop processing already
// finds both done.
void BaseStage::onRotatingSantaClosed() {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(m_nFreeSpinsInWinSum), "freeSpins");
    AnalyticX::reportQXEvent("ROTATING_SANTA", getCurrentOddsID(), "parameters", parameters);
    simulateFreeSpinsWin(m_nFreeSpinsInWinSum);
    setShouldCalcFreeSpinsWinSum(true);
    m_bRotatingSantaDisplayed = false;
    processStopSpin();
}
