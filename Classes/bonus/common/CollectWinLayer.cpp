/*
 * Counts four numbers up on a board, one label at a time, then pays one owed prize and removes
 * itself. setLabelsBonus stores the numbers, settles the prize id and starts a chain of one-shot
 * and repeating timers: startRisingWinLabel, startRisingWinDelay and onRisingWinTimer, which goes
 * on to the label labelAfter names until the total is reached. m_bCounting decides what onOK does:
 * while it is set OK ends the chain early, afterwards it pays. Closing is driven by the coins: the
 * last one created calls removeLayer, which fades the popup and leads to closeLayer.
 */
#include "bonus/common/CollectWinLayer.h"

#include <cmath>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "bonus/common/SuperSpinLayer.h"
#include "data/LobbyScreen.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kRisingSound = "Sound/AllSound/collect-win-rising-money.mp3";
constexpr const char* kRiseDoneSound = "Sound/AllSound/collect-money-rise-done.mp3";
constexpr const char* kCoinCollectSound = "Sound/StageSelect/coin_collect.mp3";

// Every caller in this code tests the result for null before playing or stopping anything.
SoundHelper* sound() {
    return getSharedSoundHelper();
}

}  // namespace

namespace {

constexpr const char* kBoard = "Others/SelectThemeScreen/collectBonusWinBg";
constexpr const char* kOk = "Others/SelectThemeScreen/collectBonusOk1";
constexpr const char* kCoin = "Others/SelectThemeScreen/collectCoin";

}  // namespace

void CollectWinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(
        {Tools::imageNameForName(kBoard), Tools::imageNameForName(kOk), Tools::imageNameForName(kCoin)});
}

// Returns an autoreleased layer, or null when init fails, so the caller has to add or retain it to
// keep it.
CollectWinLayer* CollectWinLayer::create() {
    auto* layer = new (std::nothrow) CollectWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CollectWinLayer::init() {
    if (!ModalLayer::init()) return false;
    m_bPaid = false;
    m_bCounting = true;
    initLoad();
    // Has to follow initLoad: from here on setOpacity drops every call.
    m_bBuilt = true;
    return true;
}

void CollectWinLayer::setOpacity(GLubyte opacity) {
    // The layer's own transparency is set while it is built; later fades leave it as it is.
    if (!m_bBuilt) ModalLayer::setOpacity(opacity);
}

void CollectWinLayer::initLoad() {
    const Size size = getContentSize();
    m_pBackdrop = Tools::initOpaqueBGEffectModalLayer(this, 2.f, 200.f);
    m_pBoard = Sprite::create(Tools::imageNameForName(kBoard));
    if (!m_pBoard) {
        m_pBoard = Sprite::create();
        m_pBoard->setContentSize(Size(700.f, 420.f));
    }
    m_pBoard->setPosition(Vec2(size.width / 2.f, size.height / 1.8f));
    addChild(m_pBoard, 1);
    const Size board = m_pBoard->getContentSize();
    const std::string ok = Tools::imageNameForName(kOk);
    m_pOkItem = PictureButton::create(ok, ok, this, menu_selector(CollectWinLayer::onOK), PictureButton::fingerSize(),
                                      "CollectWinLayer");
    if (m_pOkItem) {
        m_pOkItem->setTag(kOkButtonTag);
        m_pOkItem->setPosition(Vec2(m_pBoard->getPositionX(), m_pBoard->getPositionY() - board.height / 2.1f));
        Menu* menu = Menu::createWithItem(m_pOkItem);
        if (menu) {
            // With the menu at the origin the button's position is also a position in this layer,
            // which shootCoinsAtBalance relies on when it starts the coins there.
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 2);
        }
    }
    struct Place {
        LabelBMFont** label;
        float x, y;
    };
    // Fractions of the board's size, measured from its lower left corner: on a 700 x 420 board the
    // total stands at (385, 86.1).
    const Place places[] = {{&m_pCollectBonusLabel, 0.23f, 0.471f},
                            {&m_pWheelValueLabel, 0.51f, 0.471f},
                            {&m_pMultiplierLabel, 0.78f, 0.471f},
                            {&m_pTotalLabel, 0.55f, 0.205f}};
    for (const Place& place : places) {
        *place.label = LabelBMFont::create("", Tools::fontNameForName("LobbyFontBig"));
        // A label that could not be made stays null; dispLabel and the fade in onOK skip it.
        if (!*place.label) continue;
        (*place.label)->setPosition(Vec2(place.x * board.width, place.y * board.height));
        m_pBoard->addChild(*place.label);
    }
    // The labels are the board's children and grow with it, while the button belongs to the layer
    // and keeps its size. getContentSize ignores the scale, so the measures hold during the
    // growth.
    m_pBoard->setScale(0.7f);
    m_pBoard->runAction(ScaleTo::create(0.25f, 1.f));
}

void CollectWinLayer::setLabelsBonus(int wheelValue, int collectBonus, int multiplier, int total,
                                     const std::string& prizeId) {
    m_dWheelValue = wheelValue;
    m_dCollectBonus = collectBonus;
    m_dMultiplier = multiplier;
    m_dTotal = total;
    // A given id replaces the stored one. Without one the total is owed here, before the counting,
    // and only if no id is held yet, so a repeated call does not owe it twice. A total of 0 or
    // less owes nothing. OK pays by this id; m_dTotal serves the label and the log.
    if (!prizeId.empty()) {
        m_sPrizeId = prizeId;
    } else if (m_sPrizeId.empty() && total > 0) {
        Wallet::Credit credit;
        credit.coins = total;
        m_sPrizeId = OwedPrizes::oweCommitted(SuperSpinLayer::kPrizeIdPrefix, credit, "CollectWinLayer super spin");
    }
    if (m_bCounting) scheduleOnce(schedule_selector(CollectWinLayer::startShowingLabels), kFirstCountDelay);
}

// Each step is one tick of 0.05 s: 5 takes 1 tick, 300 takes 15 (0.75 s), 500 already takes 25 and
// 5000 takes 100 (5 s). Zero gives 1, so the division in startRisingWinLabel is never by zero.
int CollectWinLayer::countStepsForValue(double value) {
    if (value < 10.0) return 1;
    if (value < 500.0) return 15;
    if (value < 1000.0) return 25;
    if (value < 2500.0) return 50;
    return 100;
}

void CollectWinLayer::startShowingLabels(float) {
    startRisingWinLabel(m_pCollectBonusLabel, static_cast<int>(std::trunc(m_dCollectBonus)));
}

// One set of count fields serves all four labels, so a new count may start only when the one
// before has ended. A value of 300 gives a step of 20.
void CollectWinLayer::startRisingWinLabel(LabelBMFont* label, int value) {
    m_pCountingLabel = label;
    m_dCountTarget = value;
    m_dCountedValue = 0.0;
    m_dCountStep = m_dCountTarget / countStepsForValue(m_dCountTarget);
    scheduleOnce(schedule_selector(CollectWinLayer::startRisingWinDelay), kCountGap);
}

void CollectWinLayer::startRisingWinDelay(float) {
    // The multiplier counts silently. For the others the sound lasts until onRisingWinTimer or
    // onOK stops all effects.
    if (m_pCountingLabel != m_pMultiplierLabel && sound()) sound()->playEffect(kRisingSound, true);
    schedule(schedule_selector(CollectWinLayer::onRisingWinTimer), kTick);
}

double CollectWinLayer::valueOf(const LabelBMFont* label) const {
    if (label == m_pCollectBonusLabel) return m_dCollectBonus;
    if (label == m_pWheelValueLabel) return m_dWheelValue;
    if (label == m_pMultiplierLabel) return m_dMultiplier;
    return m_dTotal;
}

// The counting order starts with the collect bonus, unlike the arguments of setLabelsBonus, which
// start with the wheel value.
LabelBMFont* CollectWinLayer::labelAfter(const LabelBMFont* label) const {
    if (label == m_pCollectBonusLabel) return m_pWheelValueLabel;
    if (label == m_pWheelValueLabel) return m_pMultiplierLabel;
    if (label == m_pMultiplierLabel) return m_pTotalLabel;
    return nullptr;
}

void CollectWinLayer::onRisingWinTimer(float) {
    if (!m_bCounting) {
        if (sound()) sound()->stopAllEffects();
        unschedule(schedule_selector(CollectWinLayer::onRisingWinTimer));
        return;
    }
    m_dCountedValue += m_dCountStep;
    // The tolerance absorbs rounding in the repeated additions: 100 in 15 steps of 6.66... may sum
    // to just under 100, which would show 99 and cost one more tick. A target of 0 ends on the
    // first tick.
    if (m_dCountedValue < m_dCountTarget * (1.0 - 1e-12)) {
        dispLabel(m_pCountingLabel, static_cast<int>(m_dCountedValue));
        return;
    }
    dispLabel(m_pCountingLabel, static_cast<int>(m_dCountTarget));
    if (sound()) {
        sound()->stopAllEffects();
        sound()->playEffect(kRiseDoneSound);
    }
    // Must come off before the next label starts, or its ticks would count that label during the
    // 0.75 s gap.
    unschedule(schedule_selector(CollectWinLayer::onRisingWinTimer));
    SmartLogger::log("CollectWinLayer::onRisingWinTimer - %f", m_dWheelValue);
    SmartLogger::log("CollectWinLayer::onRisingWinTimer - %f", m_dMultiplier);
    SmartLogger::log("CollectWinLayer::onRisingWinTimer - %f", m_dTotal);
    const bool last = m_pCountingLabel == m_pTotalLabel;
    if (last) {
        m_bCounting = false;
        return;
    }
    LabelBMFont* next = labelAfter(m_pCountingLabel);
    startRisingWinLabel(next, static_cast<int>(std::trunc(valueOf(next))));
}

void CollectWinLayer::dispLabel(LabelBMFont* label, int value) {
    if (!label) return;
    const std::string text = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
    SmartLogger::log("CollectWinLayer::dispLabel %s", text.c_str());
    label->setString(text);
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    if (m_pBoard) {
        // The width the text is fitted into, so it is worked out after setString: on a 700-point
        // board 245 points for the total and 140 for the others.
        const float share = label == m_pTotalLabel ? 0.35f : 0.2f;
        label->setScale(
            Tools::getLabelScaleByContainerMaxWidth(share * m_pBoard->getContentSize().width, label, false));
    }
}

void CollectWinLayer::onOK(Ref*) {
    if (m_bCounting) {
        // Also cancels a pending startShowingLabels or startRisingWinDelay, so an OK in the gap
        // between two labels cannot let the chain go on.
        unscheduleAllSelectors();
        dispLabel(m_pCollectBonusLabel, static_cast<int>(m_dCollectBonus));
        dispLabel(m_pWheelValueLabel, static_cast<int>(m_dWheelValue));
        dispLabel(m_pMultiplierLabel, static_cast<int>(m_dMultiplier));
        dispLabel(m_pTotalLabel, static_cast<int>(m_dTotal));
        if (sound()) {
            sound()->stopAllEffects();
            sound()->playEffect(kRiseDoneSound);
        }
        m_bCounting = false;
        return;
    }
    if (m_bPaid) return;
    // Set whatever pay answers, so the coins and the closing also run only once.
    m_bPaid = true;
    // Paid at most once: a relaunch that paid it already leaves nothing owed here.
    if (OwedPrizes::pay(m_sPrizeId, "CollectWinLayer::onOK super spin")) {
        SmartLogger::log("CollectWinLayer::onOK - paid %.0f coins from the super spin", m_dTotal);
    } else {
        SmartLogger::log("CollectWinLayer::onOK - the super spin's %.0f coins are not owed: nothing paid", m_dTotal);
    }
    if (sound()) sound()->playEffect("Sound/AllSound/flying_sack_collect.mp3");
    if (m_pBackdrop) m_pBackdrop->runAction(FadeTo::create(2.f, 0));
    if (sound()) sound()->playLobbyBackgroundMusic();
    // Coins leave 0.1 s apart, the 25th at 2.4 s, when the 2-second fades of the backdrop and the
    // labels are over.
    shootCoinsAtBalance(25);
    if (m_pOkItem) m_pOkItem->setEnabled(false);
    for (LabelBMFont* label : {m_pCollectBonusLabel, m_pWheelValueLabel, m_pMultiplierLabel, m_pTotalLabel}) {
        if (label) label->runAction(FadeOut::create(2.f));
    }
}

// The count must be at least 1, since the closing hangs on the last coin.
void CollectWinLayer::shootCoinsAtBalance(int count) {
    const Vec2 from = m_pOkItem ? m_pOkItem->getPosition() : Vec2(getContentSize().width / 2.f, 0.f);
    const Vec2 to = convertToNodeSpace(m_BalanceLocation);
    const std::string image = Tools::imageNameForName(kCoin);
    for (int i = 0; i < count; ++i) {
        // Gives a flight of 1/k seconds, from 1 s down to 0.2 s, so coins overtake each other. The
        // last coin can land at 2.6 s while the one before it lands at 3.3 s; the 1-second fade in
        // removeLayer still leaves it time to arrive.
        const int k = static_cast<int>(RandomSource::nextModulo(5)) + 1;
        Sprite* coin = Sprite::create(image);
        // An empty sprite still runs the sequence, so the popup closes even without the picture.
        if (!coin) coin = Sprite::create();
        coin->setVisible(false);
        coin->setPosition(from);
        addChild(coin, 9);
        const bool last = i == count - 1;
        coin->runAction(Sequence::create(
            DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
            BezierTo::create(1.f / static_cast<float>(k),
                             Tools::buildBezierWithEndPoint(to, Vec2(to.x + 60.f, to.y), Vec2(to.x + 20.f, to.y))),
            TZFuncHelper::create([this, coin, last] { last ? removeLayer(coin) : removeSprite(coin); }), nullptr));
    }
}

void CollectWinLayer::removeSprite(Node* sprite) {
    ResourceManager::sharedResourceManager()->removeSprite(sprite);
    if (sound()) sound()->playEffect(kCoinCollectSound);
}

void CollectWinLayer::removeLayer(Node* sprite) {
    removeSprite(sprite);
    if (m_pBackdrop) {
        m_pBackdrop->removeFromParentAndCleanup(true);
        // Cleared because the removal may have freed the backdrop.
        m_pBackdrop = nullptr;
    }
    Tools::fadeRecursively(this, 1.f, 0.f);
    // The wait matches the 1-second fade above, so the layer goes once it has faded out.
    runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { closeLayer(); }), nullptr));
}

void CollectWinLayer::closeLayer() {
    if (m_bClosed) return;
    m_bClosed = true;
    // Both branches can drop the last reference to this layer while its own method is running; the
    // extra one keeps it alive until release, after which no member may be touched.
    retain();
    if (LobbyScreen* lobby = LobbyScreen::current()) {
        lobby->removeCollectWinLayer(this);
    } else {
        // No lobby to take the popup back: it goes by itself rather than stay on screen, invisible, taking
        // every touch.
        SmartLogger::log("CollectWinLayer::closeLayer - no lobby, the popup removes itself");
        g_fSuperSpinDisp = false;
        removeFromParentAndCleanup(true);
    }
    release();
}
