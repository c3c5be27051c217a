// The in-machine surprises' triggers and the flying sack and flying diamond (the genie is in
// BaseStageGenie.cpp).

#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "net/TaskManager.h"
#include "stage/BaseStage.h"
#include "stage/FlyingSack.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

// Rolls the chances for the in-machine surprises, puts the flying sack and flying diamond on the
// stage and takes them down again, and fetches the machine lists behind their gem variants. For
// the sack and the diamond a lucky roll raises a due flag, and a later call of the same process
// method shows the surprise. The genie and the leprechaun go from roll to a one-second timer
// within one call, and the hot machine is shown at once. The remove methods clear the due flag,
// which lets rolling start again, and on a spin without a win they schedule onDelayNonMatch. The
// counters below hold the value of g_nSpinCount at a showing; being globals they outlive a stage,
// so the spacing carries over from one machine to the next.
int g_nSpinsCountOnFlyingSack = 0;
int g_nSpinsCountOnFlyingDiamond = 0;
int g_nSpinsCountOnGenie = 0;
int g_nSpinsCountOnLeprechaun = 0;
int g_nSpinsCountOnHotMachine = 0;
int g_nSpinsCountOnRotatingSanta = 0;

namespace {

constexpr const char* kFlyingGemListKey = "flying_gem_machine_list";
constexpr const char* kFlyingGemSackListKey = "flying_gem_sack_machine_list";

// More than `spinsWithout` spins since the surprise was last shown.
bool enoughSpinsSince(int lastShown, int spinsWithout) {
    // The comparison is strict: with lastShown 100 and spinsWithout 20, spin 120 still fails and
    // spin 121 is the first to pass.
    return g_nSpinCount - lastShown > spinsWithout;
}

std::string sixDecimals(double value) {
    char text[64];
    // snprintf cuts the text at the buffer's size rather than writing past it, so even a huge
    // balance stays within the 64 bytes.
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The strings of an array member; false when the member is missing, null, not an array or holds anything
// but strings.
bool readTagList(const rapidjson::Value& object, const char* key, std::vector<std::string>& tags) {
    // FindMember needs a JSON object, so the caller must pass one. An empty array is accepted and
    // yields an empty list with true.
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray()) return false;
    tags.clear();
    for (const rapidjson::Value& entry : member->value.GetArray()) {
        // Entries read before the bad one stay in tags, so a caller must ignore the list when the
        // result is false.
        if (!entry.IsString()) return false;
        tags.emplace_back(entry.GetString(), entry.GetStringLength());
    }
    return true;
}

// Stores the two lists of a reply; nothing when either is missing or malformed.
void storeFlyingGemMachines(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "BaseStage::responsePollServerForFlyingGemMachines")) return;
    SmartLogger::log("Got Flying Gems Machines Data");
    std::vector<std::string> gemMachines;
    std::vector<std::string> gemSackMachines;
    // Both lists are read into locals before either is stored, so a reply with one good and one
    // bad list leaves both stored lists as they were.
    if (!readTagList(document, kFlyingGemListKey, gemMachines) ||
        !readTagList(document, kFlyingGemSackListKey, gemSackMachines)) {
        SmartLogger::log("get flying gem machines data corrupted");
        return;
    }
    AppSettings::setFlyingGemMachines(gemMachines, kFlyingGemListKey);
    AppSettings::setFlyingGemMachines(gemSackMachines, kFlyingGemSackListKey);
}

// The request's target, for the life of the process: a task holds its target until the reply, and the
// stage must not be kept alive (or be freed under the task) by a poll of lists it does not own. The reply
// goes to the open stage's handler, or is stored directly when the machine has been left meanwhile.
class FlyingGemMachinesReplyTarget : public Ref {
public:
    static FlyingGemMachinesReplyTarget* shared() {
        // Created on the first poll and never released, so the pointer stays valid for a reply
        // that comes at any later time.
        static FlyingGemMachinesReplyTarget* target = new FlyingGemMachinesReplyTarget();
        return target;
    }
    void onReply(Ref* reply) {
        // The stage is looked up when the reply arrives, not when the request is sent, so a reply
        // can go to a different machine's stage than the one that polled. Both branches end in
        // storeFlyingGemMachines.
        if (BaseStage* stage = BaseStage::Instance()) {
            stage->responsePollServerForFlyingGemMachines(reply);
        } else {
            storeFlyingGemMachines(reply);
        }
    }
};

}  // namespace

// ---- triggers -------------------------------------------------------------------------------------------

void BaseStage::processFlyingDiamond() {
    if (!AppSettings::isClassicEventsSupported(m_sThemeTag) || !m_pSymbolRatesService) return;
    // A diamond comes in the frame of the spin's start that draws it: its pictures are asked for as the machine
    // shows (preloadSpinEndPictures) and held while it is open; here only for a machine that spins unshown.
    if (!m_flyingDiamondPictures.isHolding()) m_flyingDiamondPictures.decode(StageHooks::get().flyingDiamondPictures());
    // The call that makes the diamond due does not show it: the else branch does so on a later
    // call. That showing uses the gem choice left by the call before, because the choice is
    // redrawn only further down.
    if (!m_bFlyingDiamondDue) {
        const bool rolled = RandomSource::oneChanceIn(m_pSymbolRatesService->returnFlyingDiamondProbability());
        // A lucky roll that comes too early is dropped, not saved: once the spacing has passed, a
        // new lucky roll is needed.
        m_bFlyingDiamondDue = rolled && enoughSpinsSince(g_nSpinsCountOnFlyingDiamond,
                                                         m_pSymbolRatesService->returnSpinsWithoutFlyingDiamond());
    } else if (!m_bFlyingDiamondDisplayed) {
        dispFlyingDiamondLayer();
    }
    // The gem choice is made again on every spin, also while a diamond waits.
    m_bFlyingGem = false;
    // A machine outside the list keeps false, so its diamonds pay coins.
    if (AppSettings::doesMachineHaveFlyingGem(m_sThemeTag))
        m_bFlyingGem = RandomSource::oneChanceIn(m_pSymbolRatesService->returnFlyingGemProbability());
}

void BaseStage::processFlyingSack() {
    if (!AppSettings::isClassicEventsSupported(m_sThemeTag) || !m_pSymbolRatesService) return;
    // Works in two steps like the diamond: one call makes the sack due, a later one shows it.
    // While the sack is due, no further roll for it is made.
    if (!m_bFlyingSackDue) {
        const bool rolled = RandomSource::oneChanceIn(m_pSymbolRatesService->returnFlyingSackProbability());
        m_bFlyingSackDue = rolled && enoughSpinsSince(g_nSpinsCountOnFlyingSack,
                                                      m_pSymbolRatesService->returnSpinsWithoutFlyingSack());
    } else if (!m_bFlyingSackDisplayed) {
        dispFlyingSackLayer();
    }
    // Redrawn after a possible showing, so dispFlyingSackLayer above still sees the choice of the
    // previous call.
    m_bFlyingGemSack = false;
    if (AppSettings::doesMachineHaveFlyingGemSack(m_sThemeTag))
        m_bFlyingGemSack = RandomSource::oneChanceIn(m_pSymbolRatesService->returnFlyingGemSackProbability());
}

void BaseStage::processGenie() {
    if (!AppSettings::isClassicEventsSupported(m_sThemeTag) || !m_pSymbolRatesService) return;
    // With wilds on screen or a win there is no roll, and m_bGenieDue keeps the value it had.
    // Otherwise it is decided anew, so an earlier true does not survive a failed roll.
    if (wildsOnScreen() == 0 && !m_bWinningSpin) {
        if (!RandomSource::oneChanceIn(m_pSymbolRatesService->returnGenieProbability())) {
            m_bGenieDue = false;
            return;
        }
        m_bGenieDue = enoughSpinsSince(g_nSpinsCountOnGenie, m_pSymbolRatesService->returnSpinsWithoutGenie());
    }
    if (!m_bGenieDue) return;
    // Only a non-zero state is set to 1; a zero state stays zero.
    if (m_bFreeSpinMode && m_nScatterMusicState != 0) m_nScatterMusicState = 1;
    // Marked as displayed already during the one-second wait, before dispGenie runs. The pictures
    // are requested at the start of that second.
    m_bGenieDisplayed = true;
    preloadForThisSpin(preloadGeniePictures);
    scheduleOnce(schedule_selector(BaseStage::onDispGenieDelay), 1.0f);
}

void BaseStage::onDispGenieDelay(float dt) {
    (void)dt;
    dispGenie();
}

void BaseStage::processLeprechaunSurprise() {
    if (!AppSettings::isClassicEventsSupported(m_sThemeTag) || !m_pSymbolRatesService) return;
    if (wildsOnScreen() == 0 && !m_bWinningSpin) {
        const bool rolled = RandomSource::oneChanceIn(m_pSymbolRatesService->returnLeprechaunProbability());
        m_bLeprechaunDue = rolled && enoughSpinsSince(g_nSpinsCountOnLeprechaun,
                                                      m_pSymbolRatesService->returnSpinsWithoutLeprechaun());
        // A player who never met the leprechaun meets it after 85 spins of a visit, whatever the roll.
        if (!AppSettings::getSeenLeprechaunSurprise() && !rolled) m_bLeprechaunDue = m_nSessionSpins > 85;
    }
    if (!m_bLeprechaunDue) return;
    // Input is locked here, a second before dispLeprechaunSurprise runs, so the wait is covered
    // too.
    setSpinOptionsButtonsEnabled(false);
    setBtnEnabled(false);
    if (m_bFreeSpinMode && m_nScatterMusicState != 0) m_nScatterMusicState = 1;
    m_bLeprechaunDisplayed = true;
    scheduleOnce(schedule_selector(BaseStage::onDispLeprechaunDelay), 1.0f);
}

void BaseStage::onDispLeprechaunDelay(float dt) {
    (void)dt;
    dispLeprechaunSurprise();
}

void BaseStage::processHotMachineSurprise() {
    if (m_bHotMachineTested) return;
    // Set before the roll, so a failed test is used up as well: while the flag stays set, further
    // calls return at once.
    m_bHotMachineTested = true;
    // Without the rates service this counts as a failed roll, and the first-meeting rule below can
    // still make the surprise due. No spacing since the last showing is checked here.
    const bool rolled =
        m_pSymbolRatesService && RandomSource::oneChanceIn(m_pSymbolRatesService->returnHotMachineProbability());
    m_bHotMachineDue = rolled;
    // For a player who has not seen it, a failed roll is overridden from the seventh session spin
    // on.
    if (!AppSettings::getSeenHotMachineSurprise() && !rolled) m_bHotMachineDue = m_nSessionSpins > 6;
    if (!m_bHotMachineDue) return;
    if (m_bFreeSpinMode && m_nScatterMusicState != 0) m_nScatterMusicState = 1;
    m_bHotMachineDisplayed = true;
    dispHotMachineSurprise();
}

// ---- flying sack and flying diamond ---------------------------------------------------------------------

int BaseStage::drawSurprisePrizeFactor(int minWin, int maxWin) {
    // An inverted range would give a zero or negative span, so it is caught before the draw and
    // pays the minimum.
    if (maxWin < minWin) {
        SmartLogger::log("BaseStage::drawSurprisePrizeFactor - max %d below min %d, paying min", maxWin, minWin);
        return minWin;
    }
    // Both ends can be drawn: 5 to 20 gives a span of 16, remainders 0 to 15 and factors 5 to 20.
    // The subtraction is done in 64 bits because the difference of two ints may not fit an int.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxWin) - minWin + 1);
    return minWin + static_cast<int>(RandomSource::nextModulo(span));
}

// Gives a world position at the gem or coin label, or a fixed point near the top left when the
// label is missing or has no parent.
Vec2 BaseStage::surpriseStartPoint(bool gem, float factor) {
    Node* label = gem ? static_cast<Node*>(m_pGemsLabel) : static_cast<Node*>(m_pBalanceLabel);
    if (label && label->getParent()) {
        const Vec2 at = label->getPosition();
        // The factor is applied in the parent's coordinates, before the conversion: a label at
        // (200, 100) with factor 0.9 is taken as (180, 90), nearer the parent's origin.
        return label->getParent()->convertToWorldSpace(Vec2(at.x * factor, at.y * factor));
    }
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(Tools::getLeftMargin() + 100.f, win.height - 60.f);
}

void BaseStage::dispFlyingSackLayer() {
    if (m_bFlyingGemSack) {
        Tools::logEvent("got flying gem sack");
        SmartLogger::log("[FlyingGemSack] got flying gem sack");
    } else {
        Tools::logEvent("got flying sack");
        SmartLogger::log("[FlyingGemSack] got flying sack");
    }
    // Free spins running: the sack stays due for the first spin after them.
    if (m_bRemainFreeSpinLayerShown || !m_pSymbolRatesService) return;
    if (m_pFlyingSack) {
        SmartLogger::log("BaseStage::dispFlyingSackLayer - a sack is already flying");
        return;
    }
    // Recorded before the sack is built, so a failed build also restarts the spacing.
    g_nSpinsCountOnFlyingSack = g_nSpinCount;
    m_bFlyingSackDisplayed = true;

    // Only a coin sack can be replaced by the teleporting one; a gem sack takes the normal path on
    // such a machine too.
    if (!m_bFlyingGemSack && AppSettings::doesMachineHaveTeleportingSack(m_sThemeTag)) {
        dispTeleportingSack();
        return;
    }
    Vec2 start;
    double prize = 0.0;
    if (m_bFlyingGemSack) {
        start = surpriseStartPoint(true, 1.f);
        // Gems are worth the plain bet times a fixed multiplier, while coins below use the total
        // bet times a factor drawn from the range.
        prize = m_dBet * m_pSymbolRatesService->returnFlyingGemSackMultiplier();
    } else {
        start = surpriseStartPoint(false, 0.9f);
        prize = m_dTotalBet * drawSurprisePrizeFactor(m_pSymbolRatesService->returnFlyingSackMinWin(),
                                                      m_pSymbolRatesService->returnFlyingSackMaxWin());
    }
    FlyingSack* sack = FlyingSack::createWithResponder(nullptr, nullptr, nullptr, start, m_bFlyingGemSack);
    if (!sack) {
        SmartLogger::log("BaseStage::dispFlyingSackLayer - the sack cannot be built");
        // Both flags are dropped, so the following spins roll afresh instead of trying again to
        // show this sack.
        m_bFlyingSackDisplayed = false;
        m_bFlyingSackDue = false;
        return;
    }
    // Kept so that removeFlyingSackLayer can find the sack; until that method nulls it, the check
    // above refuses a second one.
    m_pFlyingSack = sack;
    sack->setPositionX(Tools::getLeftMargin());
    // With a total bet of 100, a drawn factor of 12 and an external multiplier of 2, the sack is
    // worth 2400. The same figure goes to the report as winAmount.
    const double potentialWin = getExternalWinMultiplier() * prize;
    sack->setPotentialWin(potentialWin);
    // The buttons stay off for the flight and are turned on again in removeFlyingSackLayer. The
    // diamond's methods leave them alone.
    setBtnEnabled(false);
    addChild(sack, 1000);

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(potentialWin), "winAmount");
    parameters->setObject(String::create(m_bFlyingGemSack ? "gems" : "coins"), "currencyType");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    AnalyticX::reportQXEvent("FLYING_SACK", m_pSymbolRatesService->getOddsID(), "parameters", parameters);
}

// The coin sack's variant that jumps between places: its label shows a prize drawn anew at each jump from the
// flying sack's range, and it hands its end to removeFlyingSackLayer as the flying sack does.
void BaseStage::dispTeleportingSack() {
    // Relies on dispFlyingSackLayer having checked the rates service, recorded the spin and set
    // the displayed flag, which is why a failure here has to undo the flags.
    TeleportingSackScreen* sack = StageHooks::get().createTeleportingSack();
    if (!sack) {
        SmartLogger::log("BaseStage::dispTeleportingSack - the sack cannot be built");
        m_bFlyingSackDisplayed = false;
        m_bFlyingSackDue = false;
        return;
    }
    const double scale = m_dTotalBet * getExternalWinMultiplier();
    // The range is passed with bet and multiplier already applied: a total bet of 100, a
    // multiplier of 2 and factors 5 to 20 give 1000 to 4000. The final prize is not known yet, so
    // the report below carries no winAmount.
    sack->setWinRange(scale * m_pSymbolRatesService->returnFlyingSackMinWin(),
                      scale * m_pSymbolRatesService->returnFlyingSackMaxWin());
    setBtnEnabled(false);
    // This sack is not stored in m_pFlyingSack; the tag is how removeFlyingSackLayer finds it.
    addChild(sack->asNode(), 1000, StageHooks::kTeleportingSackTag);
    sack->startTeleporingRoutine();

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create("coins"), "currencyType");
    parameters->setObject(String::create("teleporting"), "sackType");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    AnalyticX::reportQXEvent("FLYING_SACK", m_pSymbolRatesService->getOddsID(), "parameters", parameters);
}

void BaseStage::dispFlyingDiamondLayer() {
    if (m_bFlyingGem) {
        Tools::logEvent("got flying gem");
        SmartLogger::log("[FlyingGemDiamond] got flying gem");
    } else {
        Tools::logEvent("got flying diamond");
        SmartLogger::log("[FlyingDiamond] got flying diamond");
    }
    // Returns before any flag is changed, so the diamond stays due and a later
    // processFlyingDiamond call tries again.
    if (m_bRemainFreeSpinLayerShown || !m_pSymbolRatesService) return;
    if (m_pFlyingDiamond) {
        SmartLogger::log("BaseStage::dispFlyingDiamondLayer - a diamond is already flying");
        return;
    }
    // From here the spacing counts anew, even if the build below fails and the diamond is given
    // up.
    g_nSpinsCountOnFlyingDiamond = g_nSpinCount;
    m_bFlyingDiamondDisplayed = true;

    Vec2 start;
    double prize = 0.0;
    if (m_bFlyingGem) {
        start = getGlobalGemBalancePosition();
        prize = m_dBet * m_pSymbolRatesService->returnFlyingGemMultiplier();
    } else {
        start = getGlobalBalancePosition();
        prize = m_dTotalBet * drawSurprisePrizeFactor(m_pSymbolRatesService->returnFlyingDiamondMinWin(),
                                                      m_pSymbolRatesService->returnFlyingDiamondMaxWin());
    }
    // The external multiplier is applied before creation because the diamond takes its win as a
    // creation argument, where the sack gets it through a setter.
    const double potentialWin = prize * getExternalWinMultiplier();
    Node* diamond = StageHooks::get().createFlyingDiamond(start, m_bFlyingGem, potentialWin);
    if (!diamond) {
        SmartLogger::log("BaseStage::dispFlyingDiamondLayer - the diamond cannot be built");
        m_bFlyingDiamondDisplayed = false;
        m_bFlyingDiamondDue = false;
        return;
    }
    m_pFlyingDiamond = diamond;
    diamond->setPositionX(Tools::getLeftMargin());
    addChild(diamond, 1000);

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(potentialWin), "winAmount");
    parameters->setObject(String::create(m_bFlyingGem ? "gems" : "coins"), "currencyType");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    AnalyticX::reportQXEvent("FLYING_DIAMOND", m_pSymbolRatesService->getOddsID(), "parameters", parameters);
}

void BaseStage::removeFlyingSackLayer() {
    SmartLogger::log(m_bFlyingGemSack ? "[FlyingGemSack] flying gem sack ended" : "[FlyingSack] flying sack ended");
    // Null for a teleporting sack, so this part is skipped and the lookup by tag below does the
    // removal.
    if (m_pFlyingSack) {
        m_pFlyingSack->removeFromParentAndCleanup(true);
        // Removal can free the node, so the pointer is cleared at once; this also lets the next
        // sack pass the check in dispFlyingSackLayer.
        m_pFlyingSack = nullptr;
    }
    // The teleporting sack hands its end here too.
    if (Node* teleporting = getChildByTag(StageHooks::kTeleportingSackTag))
        teleporting->removeFromParentAndCleanup(true);
    setBtnEnabled(true);
    // With the due flag down, the next processFlyingSack call rolls again. The spacing still
    // counts from the spin of the showing, not from this removal.
    m_bFlyingSackDue = false;
    setFlyingSackIsDisplayed(false);
    // A spin without a win goes on through onDelayNonMatch after the long delay; on a winning spin
    // nothing is scheduled from here.
    if (!m_bWinningSpin) scheduleOnce(schedule_selector(BaseStage::onDelayNonMatch), getNoWinLongDelay());
}

void BaseStage::removeFlyingDiamondLayer() {
    SmartLogger::log(m_bFlyingGem ? "[FlyingGemDiamond] flying gem ended" : "[FlyingDiamond] flying diamond ended");
    if (m_pFlyingDiamond) {
        m_pFlyingDiamond->removeFromParentAndCleanup(true);
        m_pFlyingDiamond = nullptr;
    }
    m_bFlyingDiamondDue = false;
    // The gem choice is cleared here as well, whereas the sack's remains until the next
    // processFlyingSack call redraws it.
    m_bFlyingGem = false;
    setFlyingDiamondIsDisplayed(false);
    if (!m_bWinningSpin) scheduleOnce(schedule_selector(BaseStage::onDelayNonMatch), getNoWinLongDelay());
}

// ---- flying-gem machines --------------------------------------------------------------------------------

void BaseStage::pollServerForFlyingGemMachines() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["version"] = Tools::getVersionApp();
    // The balance is sent as fixed-point text, so 1500 becomes 1500.000000 and large values do not
    // turn into exponent notation.
    fields["coins"] = sixDecimals(g_rMyBalance);
    // The shared target is passed instead of this stage, so the player can leave the machine
    // before the reply comes.
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getflyinggemmachines.php", Tools::mapToPOST(fields), "POLL_SERVER_FOR_FLYING_GEM_MACHINES",
        FlyingGemMachinesReplyTarget::shared(), callfuncO_selector(FlyingGemMachinesReplyTarget::onReply));
}

// Called by the shared target when a stage is open; it uses no stage state, so the result is the
// same as storing directly.
void BaseStage::responsePollServerForFlyingGemMachines(Ref* reply) {
    storeFlyingGemMachines(reply);
}
