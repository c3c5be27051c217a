/*
 * Runs the parts of the match machine that surround its grid: side experiences, bet notifications,
 * flying prizes and the jackpot screen. After the explosions the side experiences take turns, each
 * handing control back through a completion callback, and the end-of-spin check follows the last.
 * A flying object or jackpot screen is a child of the machine with a plain pointer beside it; the
 * pointer doubles as the "already showing" flag and is cleared before the child is removed.
 * Jackpot wins add to the current win, while a caught flying prize goes straight to the wallet.
 */
#include "machines/MatchAnyMachine.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "features/FlyingDiamond.h"
#include "features/JackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/CascadeBarExperience.h"
#include "stage/FlyingSack.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Not retained: it is set by init and reset by the destructor of the machine it points to.
MatchAnyMachine* s_pInstance = nullptr;

// A whole factor from min to max, both included; a range upside down pays min.
int drawPrizeFactor(int minWin, int maxWin) {
    if (maxWin <= minWin) return minWin;
    // Widened to 64 bits so that the subtraction cannot overflow an int. For 2 to 5 the span is 4,
    // the draw is 0 to 3 and the factor 2 to 5.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxWin) - minWin + 1);
    return minWin + static_cast<int>(RandomSource::nextModulo(span));
}

}  // namespace

MatchAnyMachine* MatchAnyMachine::create() {
    auto* machine = new (std::nothrow) MatchAnyMachine();
    if (machine && machine->init()) {
        machine->autorelease();
        return machine;
    }
    delete machine;
    return nullptr;
}

MatchAnyMachine* MatchAnyMachine::Instance() {
    return s_pInstance;
}

bool MatchAnyMachine::init() {
    if (!Layer::init()) return false;
    // Set before the side experiences are created, so they can already find the machine through
    // Instance(). A machine initialised later takes the place over.
    s_pInstance = this;
    registerSideExperiences();
    return true;
}

void MatchAnyMachine::onExit() {
    // Done while the machine is still intact, before the base class handles the exit.
    unregisterSideExperiences();
    Layer::onExit();
}

void MatchAnyMachine::registerSideExperiences() {
    const auto add = [this](SideExperience* experience) {
        if (!experience) {
            SmartLogger::log("MatchAnyMachine::registerSideExperiences - a side experience of %s did not initialise",
                             g_sCurrentTheme.c_str());
            return;
        }
        experience->registerSideExperience(this,
                                           callfunc_selector(MatchAnyMachine::onNextPostExplosionSideExperienceOver));
        // The order of this list is the order in which the experiences are asked.
        m_vSideExperiences.push_back(experience);
    };
    if (BombExperienceLayer::doesSideExperienceAppearsOnTheme(g_sCurrentTheme)) add(BombExperienceLayer::create());
    if (CascadeBarExperience::doesSideExperienceAppearsOnTheme(g_sCurrentTheme)) add(CascadeBarExperience::create());
}

void MatchAnyMachine::unregisterSideExperiences() {
    // Unregistering may free a side experience: the list is emptied first.
    std::vector<SideExperience*> registered;
    registered.swap(m_vSideExperiences);
    // With the flag down, a completion arriving after this is logged and ignored.
    m_bFiringSideExperiences = false;
    for (SideExperience* experience : registered) experience->unregisterSideExperience();
}

void MatchAnyMachine::onPostExplosions() {
    if (m_vSideExperiences.empty()) {
        checkIfPreEndOfSpinEventShouldFire();
        return;
    }
    // Flag and index are set before anything fires, because a completion may arrive from inside
    // fireExperience.
    m_bFiringSideExperiences = true;
    m_nSideExperienceIndex = 0;
    fireNextPostExplosionsSideExperience();
}

void MatchAnyMachine::fireNextPostExplosionsSideExperience() {
    while (m_nSideExperienceIndex < static_cast<int>(m_vSideExperiences.size())) {
        SideExperience* experience = m_vSideExperiences[static_cast<size_t>(m_nSideExperienceIndex)];
        if (experience->shouldFireNow(ENTRY_POINT_MATCH_POST_EXPLOSIONS)) {
            experience->fireExperience(ENTRY_POINT_MATCH_POST_EXPLOSIONS);
            // The index stays on the running experience until its completion moves it on. If the
            // completion came inside the call, the nested run has already done the rest, so
            // nothing may follow here. With two experiences, the first declining and the second
            // firing, the index goes 0, 1 and, on completion, 2, which ends the loop.
            return;
        }
        ++m_nSideExperienceIndex;
    }
    // Lowered before the check, so a late completion cannot start the end of the spin again.
    m_bFiringSideExperiences = false;
    checkIfPreEndOfSpinEventShouldFire();
}

void MatchAnyMachine::onNextPostExplosionSideExperienceOver() {
    // A completion with no loop running would run the end of the spin twice.
    if (!m_bFiringSideExperiences) {
        SmartLogger::log("MatchAnyMachine::onNextPostExplosionSideExperienceOver - no side experience is running");
        return;
    }
    ++m_nSideExperienceIndex;
    fireNextPostExplosionsSideExperience();
}

MatchAnyMachine::~MatchAnyMachine() {
    // A newer machine may have taken the place already; its pointer must survive the end of this
    // one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void MatchAnyMachine::setBets(double bet, double totalBet) {
    m_dBet = bet;
    m_dTotalBet = totalBet;
}

// The limits are whole multiples of the total bet, not amounts.
void MatchAnyMachine::setFlyingSackWinRange(int minWin, int maxWin) {
    m_nFlyingSackMinWin = minWin;
    m_nFlyingSackMaxWin = maxWin;
}

void MatchAnyMachine::setFlyingDiamondWinRange(int minWin, int maxWin) {
    m_nFlyingDiamondMinWin = minWin;
    m_nFlyingDiamondMaxWin = maxWin;
}

bool MatchAnyMachine::isBetWithGems() {
    // Asks the setting stored for the theme, not the machine's own bet currency member.
    return AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 1;
}

void MatchAnyMachine::simulateSpin() {
    // Both sums are cleared before the post, so observers start from zero.
    m_dCurrentWin = 0.0;
    m_dSideExperiencePaid = 0.0;
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START");
}

void MatchAnyMachine::explodeCells() {
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_MATCH_MACHINE_CASCADE");
}

namespace {

// The values are boxed because the payload travels as an object; the total is the one in force at
// the press, as these handlers do not change it.
void postBetChange(const char* name, bool withGems, double totalBet) {
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(withGems), "is_bet_with_gems");
    info->setObject(Double::create(totalBet), "total_bet");
    NotificationCenter::getInstance()->postNotification(name, info);
}

}  // namespace

void MatchAnyMachine::onBetMinus(Ref*) {
    postBetChange("NOTIFICATION_MATCH_MACHINE_BET_MINUS", isBetWithGems(), m_dTotalBet);
}

void MatchAnyMachine::onBetPlus(Ref*) {
    postBetChange("NOTIFICATION_MATCH_MACHINE_BET_PLUS", isBetWithGems(), m_dTotalBet);
}

void MatchAnyMachine::onMaxBet(Ref*) {
    // Posts the same event as the plus button, so observers cannot tell the two apart.
    postBetChange("NOTIFICATION_MATCH_MACHINE_BET_PLUS", isBetWithGems(), m_dTotalBet);
}

void MatchAnyMachine::refreshWinLabel() {
    if (!m_pWinLabel) return;
    m_pWinLabel->setString(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_dCurrentWin));
    // After the text is set, because the scale depends on its new width.
    m_pWinLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(kWinLabelMaxWidth, m_pWinLabel, false));
}

Vec2 MatchAnyMachine::balanceTarget() const {
    if (m_pBalanceLabel && m_pBalanceLabel->getParent()) {
        // A node's position is in its parent's space, so the parent converts it. A label without a
        // parent falls through to a fixed point near the top left: 60 below the top, or y 260 in a
        // window 320 high.
        return m_pBalanceLabel->getParent()->convertToWorldSpace(m_pBalanceLabel->getPosition());
    }
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(Tools::getLeftMargin() + 100.f, win.height - 60.f);
}

void MatchAnyMachine::dispFlyingSackLayer() {
    // Sack and diamond block each other, because both report to the same close callback and only
    // one can be out.
    if (m_pFlyingSack || m_pFlyingDiamond) {
        SmartLogger::log("MatchAnyMachine::dispFlyingSackLayer - a flying object is already out");
        return;
    }
    FlyingSack* sack = FlyingSack::createWithResponder(this, callfunc_selector(MatchAnyMachine::onFlyingObjectClose),
                                                       callfuncND_selector(MatchAnyMachine::onFlyingObjectCollected),
                                                       balanceTarget(), false);
    if (!sack) {
        SmartLogger::log("MatchAnyMachine::dispFlyingSackLayer - the sack cannot be built");
        return;
    }
    // The prize is fixed before the flight: a total bet of 200 and a factor of 3 make 600. It is
    // paid only if the object is collected.
    sack->setPotentialWin(m_dTotalBet * drawPrizeFactor(m_nFlyingSackMinWin, m_nFlyingSackMaxWin));
    m_pFlyingSack = sack;
    // The sack lays itself out with the screen's left edge at minus the left margin.
    sack->setPositionX(Tools::getLeftMargin());
    addChild(sack, kFlyingSackZOrder, kFlyingSackTag);
}

void MatchAnyMachine::dispFlyingDiamondLayer() {
    if (m_pFlyingSack || m_pFlyingDiamond) {
        SmartLogger::log("MatchAnyMachine::dispFlyingDiamondLayer - a flying object is already out");
        return;
    }
    FlyingDiamond* diamond = FlyingDiamond::createWithResponder(
        this, callfunc_selector(MatchAnyMachine::onFlyingObjectClose),
        callfuncND_selector(MatchAnyMachine::onFlyingObjectCollected), balanceTarget(), false);
    if (!diamond) {
        SmartLogger::log("MatchAnyMachine::dispFlyingDiamondLayer - the diamond cannot be built");
        return;
    }
    diamond->setPotentialWin(m_dTotalBet * drawPrizeFactor(m_nFlyingDiamondMinWin, m_nFlyingDiamondMaxWin));
    m_pFlyingDiamond = diamond;
    diamond->setPositionX(Tools::getLeftMargin());
    addChild(diamond, kFlyingDiamondZOrder);
}

void MatchAnyMachine::onFlyingObjectClose() {
    // At most one of the two is set. Both are cleared before the removal, so a second close finds
    // nothing and returns.
    Node* object = m_pFlyingSack ? static_cast<Node*>(m_pFlyingSack) : static_cast<Node*>(m_pFlyingDiamond);
    m_pFlyingSack = nullptr;
    m_pFlyingDiamond = nullptr;
    if (!object) return;
    // The object may still be running its own code after telling us: it outlives this frame.
    object->retain();
    object->removeFromParentAndCleanup(true);
    // Balances the retain above, with the release put off until the pool is drained.
    object->autorelease();
}

void MatchAnyMachine::showJackpotWinLayer(double win) {
    if (m_pJackpotWinLayer) {
        SmartLogger::log("MatchAnyMachine::showJackpotWinLayer - a jackpot screen is already shown");
        return;
    }
    JackpotWinLayer* layer = JackpotWinLayer::create();
    if (!layer) {
        SmartLogger::log("MatchAnyMachine::showJackpotWinLayer - the jackpot screen cannot be built");
        // The win still counts when its screen cannot be built.
        m_dCurrentWin += win;
        return;
    }
    layer->setTag(kJackpotWinLayerTag);
    m_dCurrentWin += win;
    layer->setLabel(win);
    layer->registerResponder(this, callfunc_selector(MatchAnyMachine::onJackpotWinLayerClosed));
    layer->setScale(0.7f);
    m_pJackpotWinLayer = layer;
    addChild(layer, kJackpotWinLayerZOrder, kJackpotWinLayerTag);
    // The screen grows from 0.7 to full size in 0.15 seconds.
    layer->runAction(ScaleTo::create(0.15f, 1.f));
}

void MatchAnyMachine::onJackpotWinLayerClosed() {
    JackpotWinLayer* layer = m_pJackpotWinLayer;
    // Cleared first, so a repeated close does nothing and the next jackpot can be shown.
    m_pJackpotWinLayer = nullptr;
    if (layer) layer->removeFromParentAndCleanup(true);
}

void MatchAnyMachine::onFlyingObjectCollected(Node* node, void* data) {
    (void)node;
    // The cast from void is unchecked: the sender must pass a pointer to exactly this String type.
    const auto* text = static_cast<const String*>(data);
    if (!text) {
        SmartLogger::log("MatchAnyMachine::onFlyingObjectCollected - no win");
        return;
    }
    // "600.5" gives 600.5; text that does not start with a number gives 0.
    const double win = std::strtod(text->getCString(), nullptr);
    SmartLogger::log("MatchAnyMachine::onFlyingObjectCollected - %f", win);
    // Paid directly into the wallet; the spin's current win stays as it is.
    Wallet::addToBalance(win, "MatchAnyMachine::onFlyingObjectCollected");
}
