/*
 * Flies a winged bag, or a Santa skeleton, across the machine and pays its win if it is tapped on
 * the way. initWithResponder builds the object and launches it at once, with the win still at 0. A
 * catch pays through the responder or the stage, stops the flight and sends coins, the last of
 * which calls endOfSack; an uncaught flight gets there by its closing action. After a delay,
 * handBack lets the owner take the layer away. At most one of m_pBody and m_pSanta is set, and
 * both are null after the end.
 */
#include "stage/FlyingSack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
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
#include "renderer/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/FlyingObjectResponder.h"
#include "stage/PositionSetting.h"
#include "stage/StageHooks.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kDragonMatch = "dragon_match";
// The Santa has no picture of its own size: the flight and the catch use this box.
constexpr float kSantaWidth = 600.f;
constexpr float kSantaHeight = 100.f;

// Fixed-point text for the report: 1234.5 becomes "1234.500000", never an exponent form.
std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

}  // namespace

// The sack comes back autoreleased, so the caller has to add it to a parent or retain it. A failed
// init gives nullptr and leaves nothing behind.
FlyingSack* FlyingSack::createWithResponder(Ref* responder, SEL_CallFunc closeCallback,
                                            SEL_CallFuncND collectedCallback, const Vec2& coinTarget, bool isGem) {
    auto* sack = new (std::nothrow) FlyingSack();
    if (sack && sack->initWithResponder(responder, closeCallback, collectedCallback, coinTarget, isGem)) {
        sack->autorelease();
        return sack;
    }
    delete sack;
    return nullptr;
}

FlyingSack* FlyingSack::create() {
    auto* sack = new (std::nothrow) FlyingSack();
    if (sack && sack->init()) {
        sack->autorelease();
        return sack;
    }
    delete sack;
    return nullptr;
}

// The form without a responder: a coin sack whose catch is paid by the stage and whose coins fly
// to the balance label.
bool FlyingSack::init() {
    return initWithResponder(nullptr, nullptr, nullptr, PositionSetting::returnPosition("labelBalance"), false);
}

FlyingSack::~FlyingSack() {
    SmartLogger::log("FlyingSack::~FlyingSack");
    // Balances the retain in initWithResponder. The object that carried the emitter had a separate
    // reference.
    if (m_pFlareEmitter) m_pFlareEmitter->release();
}

bool FlyingSack::initWithResponder(Ref* responder, SEL_CallFunc closeCallback, SEL_CallFuncND collectedCallback,
                                   const Vec2& coinTarget, bool isGem) {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    // The win label is drawn at half size when the low-resolution pictures are in use.
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    const float margin = Tools::getLeftMargin();
    // The coins are children of a layer that stands at the left margin, so the margin comes off:
    // with 80, a target at x 500 becomes 420.
    m_coinTarget = Vec2(coinTarget.x - margin, coinTarget.y);
    m_bIsGem = isGem;

    // The dragon_match theme keeps its bag even while the Santa is switched on.
    m_bIsSanta = StageHooks::get().useFlyingSanta() && g_sCurrentTheme != kDragonMatch;

    m_pFlareEmitter = Tools::emitterForName("flareTrail");
    if (m_pFlareEmitter) {
        // Kept from here on because the emitter gets a parent only in startMoving, and because
        // stopMoving may use it after the object is gone.
        m_pFlareEmitter->retain();
    } else {
        SmartLogger::log("FlyingSack::initWithResponder - no flare trail");
    }

    m_pResponder = responder;
    m_pCloseCallback = closeCallback;
    m_pCollectedCallback = collectedCallback;
    // Needs m_pResponder, m_bIsGem and m_bIsSanta already set, since they choose the picture.
    buildFlyingObject();

    m_bActive = false;
    m_bCollected = false;
    m_fHopStep = 0.f;
    m_bNextHopUp = true;
    // Set back to 0 during creation, so the opener has to give the win after it has the sack.
    m_dPotentialWin = 0.0;

    m_bSeenBefore = AppSettings::getSeenFlyingSack();
    // The flag is saved at a catch, not at a showing, so a player who lets the sack pass sees the
    // hint again next time.
    if (!m_bSeenBefore) {
        m_pDimmingLayer = Tools::initOpaqueBGEffect(this, 0.5f, 150.f, true);
        m_pHint = Sprite::create(Tools::imageNameForName("Others/FlyingSack/catch-the-sack"));
        if (m_pHint) {
            const Size win = Director::getInstance()->getWinSize();
            // Centred in the window, with the picture's top edge at 93% of the height. In a window
            // 1000 wide with a margin of 80, x is 420 in the layer and 500 on the screen.
            m_pHint->setPosition(
                Vec2(win.width * 0.5f - margin, win.height * 0.93f - m_pHint->getContentSize().height * 0.5f));
            addChild(m_pHint, -1);
        }
    }
    // Comes last: the flight needs the object, the emitter and the first hop's direction, all set
    // above.
    startMoving();
    return true;
}

// Loads the pictures of the ordinary bag ahead of the flight, so that building the sack and
// shooting its coins need not wait for files. The money bag is in the list even for a gem sack.
// The theme's own bag and the Santa are not covered.
void FlyingSack::preloadPictures(bool gemBag) {
    std::vector<std::string> names = {Tools::imageNameForName("Others/FlyingSack/moneybag"),
                                      Tools::imageNameForName("Others/FlyingSack/moneybag-leftwing"),
                                      Tools::imageNameForName("Others/FlyingSack/moneybag-rightwing")};
    if (gemBag) names.push_back(Tools::imageNameForName("Others/FlyingSack/gembag"));
    // What the catch shoots at the balance.
    names.push_back(Tools::imageNameForName("Others/CurrencySymbols/coin_collect"));
    if (gemBag) names.push_back(Tools::imageNameForName("Others/CurrencySymbols/gem"));
    // The hint is shown only until the first catch, so later preloads leave it out.
    if (!AppSettings::getSeenFlyingSack()) names.push_back(Tools::imageNameForName("Others/FlyingSack/catch-the-sack"));
    TextureCache::getInstance()->preloadImages(names);
}

// Chooses one of three looks: the theme's own bag for dragon_match with a responder, the Santa, or
// the ordinary money or gem bag. Without a responder dragon_match gets the ordinary bag as well.
// The tail exists only for the theme's bag.
void FlyingSack::buildFlyingObject() {
    std::string body;
    std::string leftWing = "Others/FlyingSack/moneybag-leftwing";
    std::string rightWing = "Others/FlyingSack/moneybag-rightwing";
    std::string tail;
    if (m_pResponder && g_sCurrentTheme == kDragonMatch) {
        body = Tools::imageNameByStage("moneybag");
        leftWing = Tools::imageNameByStage("moneybag-leftwing");
        rightWing = Tools::imageNameByStage("moneybag-rightwing");
        tail = Tools::imageNameByStage("moneybagtail");
    } else if (m_bIsSanta) {
        m_pSanta = Tools::createSkeletonWithFeature("flying_santa", "christmas_2018", 0.75f);
        if (m_pSanta) {
            m_pSanta->setAnchorPoint(Vec2(0.f, 0.f));
            // Level 11 puts the object above the hint at -1 and below the win label at 12.
            addChild(m_pSanta, 11);
            m_pSanta->setAnimation(0, "animation", true);
            // Leaves m_pBody and the wings null, which the other methods take as the sign that the
            // Santa flies.
            return;
        }
        // Without the skeleton's files the bag flies instead: a sack nobody can see could not be caught.
        SmartLogger::log("FlyingSack::buildFlyingObject - no flying Santa, the bag flies");
        m_bIsSanta = false;
        body = Tools::imageNameForName(m_bIsGem ? "Others/FlyingSack/gembag" : "Others/FlyingSack/moneybag");
        leftWing = Tools::imageNameForName(leftWing);
        rightWing = Tools::imageNameForName(rightWing);
    } else {
        body = Tools::imageNameForName(m_bIsGem ? "Others/FlyingSack/gembag" : "Others/FlyingSack/moneybag");
        leftWing = Tools::imageNameForName(leftWing);
        rightWing = Tools::imageNameForName(rightWing);
    }

    m_pBody = Sprite::create(body);
    if (!m_pBody) {
        // The catch needs a box even without the art.
        SmartLogger::log("FlyingSack::buildFlyingObject - no image %s", body.c_str());
        // An empty sprite of 120 by 120 stands in: invisible, but it can still fly, be hit and
        // give the coins a starting point.
        m_pBody = Sprite::create();
        if (!m_pBody) return;
        m_pBody->setContentSize(Size(120.f, 120.f));
    }
    addChild(m_pBody, 11);
    if (!tail.empty()) {
        if (Sprite* tailSprite = Sprite::create(tail)) {
            const Size bodySize = m_pBody->getContentSize();
            // The tail's centre hangs 0.4 of its height below the body's bottom edge. A tail 100
            // high reaches from 90 below the edge to 10 above it, so the two pictures overlap.
            tailSprite->setPosition(Vec2(bodySize.width * 0.5f, tailSprite->getContentSize().height * -0.4f));
            m_pBody->addChild(tailSprite, -1);
        }
    }
    m_pLeftWing = Sprite::create(leftWing);
    m_pRightWing = Sprite::create(rightWing);
    // As children of the body the wings travel with it, and level -1 draws them behind it. Either
    // may be missing without stopping the flight.
    if (m_pLeftWing) m_pBody->addChild(m_pLeftWing, -1);
    if (m_pRightWing) m_pBody->addChild(m_pRightWing, -1);
    if (m_pLeftWing && m_pRightWing) {
        // The wings are drawn rotated, and smooth texture filtering keeps their edges from looking
        // jagged.
        if (Texture2D* texture = m_pLeftWing->getTexture()) texture->setAntiAliasTexParameters();
        if (Texture2D* texture = m_pRightWing->getTexture()) texture->setAntiAliasTexParameters();
    }
}

// ---- flight ---------------------------------------------------------------------------------------------

void FlyingSack::startMoving() {
    // With neither body nor Santa there is nothing to fly, and the sack stays inactive.
    Node* object = getFlyingObject();
    if (!object) return;
    m_bActive = true;
    m_fHopStep = kHopStep;
    const Size win = Director::getInstance()->getWinSize();
    const float margin = Tools::getLeftMargin();

    float x = 0.f;
    float halfWidth = 0.f;
    float leftEdge = 0.f;
    if (m_pSanta) {
        // The box given here is also what boundingBox reports later, so the touch test and the
        // label's place depend on it.
        m_pSanta->setContentSize(Size(kSantaWidth, kSantaHeight));
        x = win.width + kSantaWidth / 2.f;
        halfWidth = kSantaWidth / 2.f;
        m_pSanta->setPosition(Vec2(x, win.height / 2.f));
        if (m_pFlareEmitter) {
            m_pFlareEmitter->setPosition(Vec2(120.f, 50.f));
            m_pSanta->addChild(m_pFlareEmitter, -1);
        }
    } else {
        const Size bodySize = m_pBody->getContentSize();
        halfWidth = bodySize.width / 2.f;
        x = win.width + halfWidth;
        // The layer stands at the left margin, so the window's left edge lies at -margin in its
        // coordinates.
        leftEdge = -margin;
        m_pBody->setPosition(Vec2(x, win.height / 2.f));
        if (m_pFlareEmitter) {
            m_pFlareEmitter->setPosition(Vec2(bodySize.width / 2.f, bodySize.height / 2.f));
            m_pBody->addChild(m_pFlareEmitter, -1);
        }
    }

    // Hops of three steps each, bulging to the top and the bottom in turn, until the object is off the left
    // edge.
    std::vector<FiniteTimeAction*> hops;
    // Here x is the hop's start, and it moves on at the end of the pass. If the step were 100, a
    // body 120 wide in a window 1000 wide without margin would start at 1060 and land at 760, 460,
    // 160 and -140: four hops, the last one ending out of sight.
    while (x + halfWidth > leftEdge) {
        const float h = m_bNextHopUp ? win.height - 125.f : 125.f;
        BezierConfig hop;
        hop.controlPoint_1 = Vec2(x - m_fHopStep, h);
        hop.controlPoint_2 = Vec2(x - 2.f * m_fHopStep, h);
        hop.endPosition = Vec2(x - 3.f * m_fHopStep, win.height / 2.f);
        hops.push_back(BezierTo::create(kHopDuration, hop));
        x -= 3.f * m_fHopStep;
        m_bNextHopUp = !m_bNextHopUp;
    }
    // The uncaught end, with no coin to remove and nothing paid. A catch stops the object's
    // actions, this one included, and leaves the end to the last coin.
    hops.push_back(TZFuncHelper::create([this]() { endOfSack(nullptr); }));
    object->runAction(Sequence::create(hops));
    flapWings();
}

// Each wing turns about the edge that touches the body: the right one about its left edge, the
// left one about its right edge. On a body 120 wide the hinges lie at about 90 and 30. The angles
// are mirrored so both wings rise and fall together, one full beat a second.
void FlyingSack::flapWings() {
    if (!m_pBody) return;
    const Size bodySize = m_pBody->getContentSize();
    if (m_pRightWing) {
        m_pRightWing->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pRightWing->setPosition(Vec2(bodySize.width / 1.33f, bodySize.height * 0.5f));
        // Runs on the wing and not on the body, so stopping the body's flight does not end the
        // beat; the wings go when endOfSack removes them.
        m_pRightWing->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.5f, 20.f), RotateTo::create(0.5f, -20.f), nullptr)));
    }
    if (m_pLeftWing) {
        m_pLeftWing->setAnchorPoint(Vec2(1.f, 0.5f));
        m_pLeftWing->setPosition(Vec2(bodySize.width * 0.25f, bodySize.height * 0.5f));
        m_pLeftWing->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.5f, -20.f), RotateTo::create(0.5f, 20.f), nullptr)));
    }
}

// Used both at the catch and at the end, so it may run twice and has to cope with an object
// already gone. It leaves the object in place for the coins and the label.
void FlyingSack::stopMoving() {
    if (m_pBody) m_pBody->stopAllActions();
    if (m_pSanta) {
        m_pSanta->stopAllActions();
        m_pSanta->clearTracks();
    }
    // Ends the emission only; particles already in the air live out their time.
    if (m_pFlareEmitter) m_pFlareEmitter->stopSystem();
    m_bActive = false;
}

Node* FlyingSack::getFlyingObject() const {
    if (m_pSanta) return m_pSanta;
    return m_pBody;
}

// The Santa is anchored at its corner, so its position is not its middle and the box has to be
// used. The body is anchored at its centre, where position and middle agree.
Vec2 FlyingSack::flyingObjectCentre() const {
    if (m_pSanta) {
        const Rect box = m_pSanta->boundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }
    return m_pBody ? m_pBody->getPosition() : Vec2();
}

// Gives the origin once the object is gone, so a caller that needs a real place should check the
// object first.
Vec2 FlyingSack::getFlyingObjectWorldPosition() const {
    Node* object = getFlyingObject();
    if (!object) return Vec2();
    const Rect box = object->boundingBox();
    return convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
}

// ---- the catch ------------------------------------------------------------------------------------------

void FlyingSack::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool FlyingSack::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // After a catch a touch is still claimed but has no effect.
    if (!touch || m_bCollected) return true;
    // The layer's own coordinates: where the opener put the layer (the stage at the left margin) is taken
    // into account, so a touch on the bag's picture is a hit wherever it is drawn.
    const Vec2 point = convertTouchToNodeSpace(touch);
    // Both tests guard against null, because only one of the two objects exists at a time.
    const bool onBody = m_pBody && m_pBody->boundingBox().containsPoint(point);
    const bool onSanta = m_pSanta && m_pSanta->boundingBox().containsPoint(point);
    if (onBody || onSanta) getSackPrizeWithFullAnimation(true);
    return true;
}

void FlyingSack::getSackPrizeWithFullAnimation(bool full) {
    // A second touch (or one landing in the same frame as the first) finds the sack caught.
    if (m_bCollected || m_bEnded) return;
    // Touches go off and the flag is set before anything is paid, so a callback that leads back
    // here cannot collect a second time.
    setTouchEnabled(false);
    m_bCollected = true;
    if (!m_bSeenBefore) AppSettings::setSeenFlyingSack(true);
    playSound("Sound/AllSound/flying_sack_collect.mp3");

    // The callbacks may remove things; the sack stays alive until this step is over.
    retain();
    if (m_pResponder) {
        char win[64];
        std::snprintf(win, sizeof win, "%f", m_dPotentialWin);
        // The win travels as text with six decimals, 250 as "250.000000", and the node argument is
        // null. Paying is then the responder's business.
        if (m_pCollectedCallback) (m_pResponder->*m_pCollectedCallback)(nullptr, String::create(win));
        // A responder that does not offer its bets is reported with 0 for both.
        auto* bets = dynamic_cast<FlyingObjectResponder*>(m_pResponder);
        reportCollected(bets ? bets->getBet() : 0.0, bets ? bets->getTotalBet() : 0.0);
    } else {
        payWithoutResponder();
    }
    // The label reads the object's centre, so it has to come before the end clears the object.
    showWinLabel();
    stopMoving();
    int coins = 1;
    // The coins are a show and not the amount: a win of 0.4 gives one, 7.9 gives seven, and a
    // large win stops at kMaxCoins. At least one must fly, since the last arrival ends the sack.
    if (full) coins = static_cast<int>(std::clamp<double>(std::trunc(m_dPotentialWin), 1.0, kMaxCoins));
    shootCoinsAtBalance(coins);
    release();
}

// Pays the stage the sack lies on, or the open machine when the parent is not a stage. With
// neither, the win is only logged, while the catch still plays to its end.
void FlyingSack::payWithoutResponder() {
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("FlyingSack::payWithoutResponder - no open machine, %f not paid", m_dPotentialWin);
        return;
    }
    const double win = m_dPotentialWin;
    if (m_bIsGem) {
        SmartLogger::log("user collected flying sack, and won %lld Gems", static_cast<long long>(win));
        // Gems go to their own balance and leave the method here, so they do not enter the spin's
        // current win, which is kept in the bet's currency.
        stage->addToGemsAndSave(Wallet::prizeCount(win, "FlyingSack::payWithoutResponder"),
                                "FlyingSack::payWithoutResponder");
        return;
    }
    SmartLogger::log("user collected flying sack, and won %lld Coins", static_cast<long long>(win));
    // A sack that is not a gem sack pays in what the theme is bet with: black diamonds or coins.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS) {
        stage->addToBlackDiamondsAndSave(Wallet::prizeCount(win, "FlyingSack::payWithoutResponder"),
                                         "FlyingSack::payWithoutResponder");
    } else {
        stage->addToBalanceAndSave(win, "FlyingSack::payWithoutResponder");
        // Looked up again because the stage being paid is the parent, which need not be the open
        // machine, and there may be none open.
        if (BaseStage* open = BaseStage::Instance()) open->addToSurpriseWinsOfSpin(win);
    }
    stage->addToCurrentWin(win);

    Dictionary* posted = Dictionary::create();
    posted->setObject(String::create("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), "notificationName");
    // The symbols are left out of the event when the stage gives none, so an observer has to allow
    // for the missing key.
    if (Dictionary* symbols = stage->gatherVisibleSymbols()) posted->setObject(symbols, "symbolsCountDictionary");
    // Posted after the win has been added, so observers find the balance already raised.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_FLYING_SACK_COLLECT_EVENT", posted);
    reportCollected(stage->getBet(), stage->getTotalBet());
}

void FlyingSack::reportCollected(double bet, double totalBet) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(sixDecimals(m_dPotentialWin)), "winAmount");
    parameters->setObject(String::create(m_bIsGem ? "gems" : "coins"), "currencyType");
    // The bets lose their fraction here, 2.5 becoming 2, while the win above keeps six decimals.
    parameters->setObject(Number::createWithLong(static_cast<int64_t>(bet)), "bet");
    parameters->setObject(Number::createWithLong(static_cast<int64_t>(totalBet)), "total_bet");
    AnalyticX::reportQXEvent("FLYING_SACK_COLLECTED", parameters);
}

void FlyingSack::showWinLabel() {
    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_dPotentialWin);
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("win label plus digits only"));
    if (!label) {
        SmartLogger::log("FlyingSack::showWinLabel - cannot write %s", text.c_str());
        return;
    }
    label->setScale(m_fLabelScale);
    label->setPosition(flyingObjectCentre());
    addChild(label, 12);
    // Rises 200 points while fading out over 4 s. Nothing removes the label afterwards; it goes
    // with the layer.
    label->runAction(Spawn::create(MoveBy::create(4.f, Vec2(0.f, 200.f)), FadeTo::create(4.f, 0), nullptr));
}

void FlyingSack::shootCoinsAtBalance(int count) {
    const Vec2 from = flyingObjectCentre();
    const std::string picture =
        Tools::imageNameForName(m_bIsGem ? "Others/CurrencySymbols/gem" : "Others/CurrencySymbols/coin_collect");
    // The last coin ends the sack.
    Tools::shootSurpriseCoins(this, from, m_coinTarget, picture, count, [this](Node* arrived, bool last) {
        if (last) {
            // Once the last coin is in, endOfSack removes it and closes the sack; the earlier
            // coins are removed below, each with its sound.
            endOfSack(arrived);
            return;
        }
        arrived->removeFromParentAndCleanup(true);
        playSound("Sound/StageSelect/coin_collect.mp3");
    });
}

// ---- the end --------------------------------------------------------------------------------------------

void FlyingSack::endOfSack(Node* coin) {
    // Done before the check, so a coin that arrives after the end still disappears.
    if (coin) coin->removeFromParentAndCleanup(true);
    if (m_bEnded) return;
    m_bEnded = true;
    // The removals below may take place inside the object's own action, so the sack is held until
    // the step is over.
    retain();
    stopMoving();
    m_bActive = false;
    setTouchEnabled(false);
    if (m_pBody) {
        // The wings are the body's children and go first; all three pointers are cleared so that
        // later calls find no object.
        if (m_pLeftWing) m_pLeftWing->removeFromParentAndCleanup(true);
        if (m_pRightWing) m_pRightWing->removeFromParentAndCleanup(true);
        m_pBody->removeFromParentAndCleanup(true);
        m_pLeftWing = nullptr;
        m_pRightWing = nullptr;
        m_pBody = nullptr;
    }
    if (m_pSanta) {
        m_pSanta->removeFromParentAndCleanup(true);
        m_pSanta = nullptr;
    }
    if (m_pHint) {
        m_pHint->runAction(FadeTo::create(1.f, 0));
        if (m_pDimmingLayer) m_pDimmingLayer->runAction(FadeTo::create(1.f, 0));
    }
    // Run on the layer, because the object that carried the flight no longer exists. If the layer
    // is removed earlier, its actions stop with it and handBack is not called.
    runAction(Sequence::create(DelayTime::create(kEndDelay), TZFuncHelper::create([this]() { handBack(); }), nullptr));
    release();
}

// Runs once, at the end of the delay. A responder is told through its close callback and has to
// remove the layer itself; otherwise the parent stage does it, and under any other parent the sack
// removes itself.
void FlyingSack::handBack() {
    // Each of these ways may drop the last other reference to the sack.
    retain();
    if (m_pResponder) {
        if (m_pCloseCallback) (m_pResponder->*m_pCloseCallback)();
    } else if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeFlyingSackLayer();
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}

void FlyingSack::onExit() {
    Layer::onExit();
}
