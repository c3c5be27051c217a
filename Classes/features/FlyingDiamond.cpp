/*
 * Supplies what is particular to the diamond or gem for the flight run by FlyingPrizeLayer: its
 * sprites and wing beat, the first-sight hint, the payment, the reports and the removal.
 * initWithResponder() prepares the state, lets the base set itself up, adds the hint if needed and
 * only then starts the movement. The hooks share m_pItem, m_bIsGem and m_dPotentialWin with the
 * base class. Payment goes to a stage here only when there is no responder.
 */
#include "features/FlyingDiamond.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/PositionSetting.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/FlyingDiamond/";
// The diamond's tap area when its picture is missing.
constexpr float kStandInSize = 120.f;

Sprite* picture(const std::string& name) {
    return Sprite::create(Tools::imageNameForName(std::string(kFolder) + name));
}

}  // namespace

// The hint's name depends on the setting at the time of the call, so a list taken before the first
// catch is one longer than a list taken after it.
std::vector<std::string> FlyingDiamond::pictures(bool isGem) {
    std::vector<std::string> names;
    for (const char* name : {isGem ? "flyinggem" : "flyingdiamond", "diamond-leftwing", "diamond-rightwing"})
        names.push_back(Tools::imageNameForName(std::string(kFolder) + name));
    // The hint shows until the player has seen a diamond.
    if (!AppSettings::getSeenFlyingDiamond())
        names.push_back(Tools::imageNameForName(std::string(kFolder) + "catch-the-diamond"));
    return names;
}

FlyingDiamond* FlyingDiamond::createWithResponder(Ref* responder, SEL_CallFunc closeCallback,
                                                  SEL_CallFuncND collectedCallback, const Vec2& balancePoint,
                                                  bool isGem) {
    auto* diamond = new (std::nothrow) FlyingDiamond();
    if (diamond && diamond->initWithResponder(responder, closeCallback, collectedCallback, balancePoint, isGem)) {
        diamond->autorelease();
        return diamond;
    }
    delete diamond;
    return nullptr;
}

FlyingDiamond* FlyingDiamond::create() {
    auto* diamond = new (std::nothrow) FlyingDiamond();
    if (diamond && diamond->init()) {
        diamond->autorelease();
        return diamond;
    }
    delete diamond;
    return nullptr;
}

bool FlyingDiamond::init() {
    return initWithResponder(nullptr, nullptr, nullptr, PositionSetting::returnPosition("labelBalance"), false);
}

FlyingDiamond::~FlyingDiamond() {
    SmartLogger::log("FlyingDiamond::~FlyingDiamond");
}

bool FlyingDiamond::initWithResponder(Ref* responder, SEL_CallFunc closeCallback, SEL_CallFuncND collectedCallback,
                                      const Vec2& balancePoint, bool isGem) {
    // The label scale and the seen flag are set before the base class initialises. The flag is
    // read once, so the hint and onCaught() work from the same answer for this diamond's whole
    // life, even if the setting changes meanwhile.
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    m_bSeenBefore = AppSettings::getSeenFlyingDiamond();
    if (!FlyingPrizeLayer::initWithResponder(responder, closeCallback, collectedCallback, balancePoint, isGem))
        return false;
    if (!m_bSeenBefore) {
        const Size win = Director::getInstance()->getWinSize();
        m_pBackdrop = Tools::initOpaqueBGEffect(this, 0.5f, 150.f, false);
        m_pHint = picture("catch-the-diamond");
        if (m_pHint) {
            const float half = 0.5f * m_pHint->getContentSize().height;
            // Keeps the hint's top edge at 93% of the window height whatever its size: in a 640
            // high window a 100 high hint has its centre at 595.2 - 50 = 545.2. The left margin is
            // taken off to centre it on the window, not on the layer.
            m_pHint->setPosition(Vec2(0.5f * win.width - Tools::getLeftMargin(), 0.93f * win.height - half));
            addChild(m_pHint, -1);
        }
    }
    startMoving();
    return true;
}

// Fails only when not even a blank sprite can be made. Wings and sparkle are optional, and each is
// a child of the item, so they travel with it. The wings get their place and movement later, in
// decorateFlight().
bool FlyingDiamond::buildItem() {
    m_pItem = picture(m_bIsGem ? "flyinggem" : "flyingdiamond");
    if (!m_pItem) {
        // The tap area must exist even without the art: a blank item of the usual size.
        SmartLogger::log("FlyingDiamond::buildItem - no picture of the %s", m_bIsGem ? "gem" : "diamond");
        m_pItem = Sprite::create();
        if (!m_pItem) return false;
        m_pItem->setContentSize(Size(kStandInSize, kStandInSize));
    }
    addChild(m_pItem, 11);
    const Size size = m_pItem->getContentSize();
    m_pLeftWing = picture("diamond-leftwing");
    m_pRightWing = picture("diamond-rightwing");
    for (Sprite* wing : {m_pLeftWing, m_pRightWing}) {
        if (!wing) continue;
        if (Texture2D* texture = wing->getTexture()) texture->setAntiAliasTexParameters();
        // Below zero, so the wings are drawn behind the diamond itself.
        m_pItem->addChild(wing, -1);
    }
    if (ParticleSystemQuad* twinkle = Tools::emitterForName("coin-twinkle")) {
        twinkle->setStartSize(2.f * twinkle->getStartSize());
        twinkle->setAutoRemoveOnFinish(false);
        // The variance reaches to both sides of the centre: on a 230 wide item, sparkles start up
        // to 100 either side of 115, from 15 to 215, and so stay inside the picture.
        twinkle->setPosVar(Vec2(size.width / 2.3f, size.height / 2.3f));
        twinkle->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        m_pItem->addChild(twinkle);
    }
    return true;
}

// Both wings hang from one point on the item's middle line, at about 71% of its height, so 100 up
// on a 140 high item. The right wing turns about its left edge and the left wing about its right
// edge, with opposite angles, which makes them beat as mirror images once a second. Old actions
// are stopped first, so a repeated call restarts the beat and does not stack a second one on it.
void FlyingDiamond::decorateFlight() {
    if (!m_pItem) return;
    const Size size = m_pItem->getContentSize();
    const Vec2 root(0.5f * size.width, size.height / 1.4f);
    if (m_pRightWing) {
        m_pRightWing->stopAllActions();
        m_pRightWing->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pRightWing->setPosition(root);
        m_pRightWing->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.5f, 20.f), RotateTo::create(0.5f, -20.f), nullptr)));
    }
    if (m_pLeftWing) {
        m_pLeftWing->stopAllActions();
        m_pLeftWing->setAnchorPoint(Vec2(1.f, 0.5f));
        m_pLeftWing->setPosition(root);
        m_pLeftWing->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.5f, -20.f), RotateTo::create(0.5f, 20.f), nullptr)));
    }
}

void FlyingDiamond::onCaught() {
    // Written on the first catch only. m_bSeenBefore is left as it was, since it describes how
    // this diamond was opened.
    if (!m_bSeenBefore) AppSettings::setSeenFlyingDiamond(true);
}

void FlyingDiamond::report(double bet, double totalBet) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(m_dPotentialWin), "winAmount");
    parameters->setObject(String::create(m_bIsGem ? "gems" : "coins"), "currencyType");
    // The cast drops the fraction, so a bet of 2.75 is reported as 2; the win above keeps its
    // decimals.
    parameters->setObject(Number::createWithLong(static_cast<int64_t>(bet)), "bet");
    parameters->setObject(Number::createWithLong(static_cast<int64_t>(totalBet)), "total_bet");
    AnalyticX::reportQXEvent("FLYING_DIAMOND_COLLECTED", "parameters", parameters);
}

void FlyingDiamond::reportToResponder(double bet, double totalBet) {
    report(bet, totalBet);
    SmartLogger::log(m_bIsGem ? "user has collected flying diamond with prize: %f gems"
                              : "user has collected flying diamond with prize: %f coins",
                     m_dPotentialWin);
}

void FlyingDiamond::payWithoutResponder() {
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    // A diamond that is not a direct child of a stage pays the open one. With neither, nothing is
    // paid and only the log tells of it.
    if (!stage) stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("FlyingDiamond::payWithoutResponder - no open machine, %f not paid", m_dPotentialWin);
        return;
    }
    const double win = m_dPotentialWin;
    if (m_bIsGem) {
        stage->addToGemsAndSave(Wallet::prizeCount(win, "FlyingDiamond::payWithoutResponder"),
                                "FlyingDiamond::payWithoutResponder");
        return;
    }
    // Coins and black diamonds part ways only here: black diamonds go through prizeCount() and do
    // not count towards the spin's surprise wins. Both then go on to the meter, the event and the
    // report below, which the gem branch has already skipped by returning.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS) {
        stage->addToBlackDiamondsAndSave(Wallet::prizeCount(win, "FlyingDiamond::payWithoutResponder"),
                                         "FlyingDiamond::payWithoutResponder");
    } else {
        stage->addToBalanceAndSave(win, "FlyingDiamond::payWithoutResponder");
        if (BaseStage* open = BaseStage::Instance()) open->addToSurpriseWinsOfSpin(win);
    }
    stage->addToCurrentWin(win);

    Dictionary* posted = Dictionary::create();
    posted->setObject(String::create(kCollectEvent), "notificationName");
    // Without a symbol count the key is left out, so listeners must expect it to be absent.
    if (Dictionary* symbols = stage->gatherVisibleSymbols()) posted->setObject(symbols, "symbolsCountDictionary");
    NotificationCenter::getInstance()->postNotification(kCollectEvent, posted);
    report(stage->getBet(), stage->getTotalBet());
    SmartLogger::log("user has collected flying diamond with prize: %f coins", win);
}

std::string FlyingDiamond::coinPictureName() const {
    return m_bIsGem ? "Others/CurrencySymbols/gem" : "Others/CurrencySymbols/coin_collect";
}

void FlyingDiamond::showWinLabel() {
    if (!m_pItem) return;
    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_dPotentialWin);
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("win label plus digits only"));
    if (!label) {
        SmartLogger::log("FlyingDiamond::showWinLabel - cannot write %s", text.c_str());
        return;
    }
    label->setScale(m_fLabelScale);
    // The label is a child of the layer, not of the item, so it rises from the place of the catch
    // and does not follow the item or vanish with it. It sits at 12, just above the item's 11.
    label->setPosition(m_pItem->getPosition());
    addChild(label, 12);
    label->runAction(Spawn::create(MoveBy::create(4.f, Vec2(0.f, 200.f)), FadeTo::create(4.f, 0), nullptr));
}

void FlyingDiamond::onItemGone() {
    // The hint exists only on a first sight, so for a player who has caught one before there is
    // nothing to fade.
    if (!m_pHint) return;
    m_pHint->runAction(FadeTo::create(1.f, 0));
    if (m_pBackdrop) m_pBackdrop->runAction(FadeTo::create(1.f, 0));
}

void FlyingDiamond::askStageToRemove() {
    // A stage parent is asked to do the removal through its own method, so that it takes part in
    // it; any other parent simply loses the layer.
    if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeFlyingDiamondLayer();
    } else {
        // Not on a stage: nobody else will take it away.
        removeFromParentAndCleanup(true);
    }
}
