/*
 * Builds the prize popup and runs its collect as a chain of timed actions, where each step starts
 * the next from its closing callback. Display lays out the nodes, onClose takes the press, doClose
 * credits the prize, displayFlyingWinAtPosition raises the amount, onRemove pops the nodes out,
 * and removeCallBlock detaches the layer and calls the responder. The prize travels in
 * m_nWinAmount, and an owed-prize id decides which way it is credited. The responder target is
 * kept as a bare pointer, so it has to outlive the popup.
 */
#include "machines/reels/FirefighterWinLayer.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kFlyingWinZOrder = 12;

Sprite* pictureOrEmpty(const char* name) {
    const std::string file = Tools::imageNameByStage(name);
    // A picture of the machine's download not on the device yet stands in without being read.
    Sprite* sprite = TextureCache::getInstance()->hasPicture(file) ? Sprite::create(file) : nullptr;
    if (!sprite) {
        SmartLogger::log("FirefighterWinLayer - missing picture %s", file.c_str());
        sprite = Sprite::create();
    }
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

LabelBMFont* winFontLabel(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStage("win_font"));
    if (label) return label;
    // Without the machine's font the amount still shows, in the lobby's.
    SmartLogger::log("FirefighterWinLayer - no win font for %s", g_sCurrentTheme.c_str());
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

}  // namespace

void FirefighterWinLayer::preloadPictures() {
    std::vector<std::string> pictures;
    // These have to stay the names Display asks for; a picture missing from this list is not
    // preloaded before the popup opens.
    for (const char* name : {"popup_bg", "popup_collect_message", "popup_collect_static", "popup_coin"}) {
        pictures.push_back(Tools::imageNameByStage(name));
    }
    TextureCache::getInstance()->preloadImages(pictures);
    LabelBMFont::preloadFont(Tools::fontNameByStage("win_font"));
}

// Returns an autoreleased layer, so the caller has to add it to a parent before the pool is
// drained. A failed allocation or init ends in nullptr.
FirefighterWinLayer* FirefighterWinLayer::create() {
    auto* layer = new (std::nothrow) FirefighterWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

FirefighterWinLayer::~FirefighterWinLayer() {
    m_pResponderTarget = nullptr;
    m_pResponderSelector = nullptr;
}

bool FirefighterWinLayer::init() {
    if (!ModalLayer::init()) return false;
    m_bCollectEnabled = false;
    m_pDimOverlay = Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 150.f);
    if (m_pDimOverlay) m_pDimOverlay->setPositionX(Tools::getLeftMargin());
    m_nWinAmount = 0;
    return true;
}

// Both divisions drop the remainder, and the limits are applied in 64 bits so that a huge prize
// cannot overflow the int. At level 100, 150000 gives 150000 / 100 / 100 = 15 coins, 50000 gives 5
// and is raised to 10, and 900000 gives 90 and is cut to 20.
int FirefighterWinLayer::coinCountFor(int64_t amount, int level) {
    if (level <= 0) return kMinCoins;
    const int64_t count = amount / level / 100;
    if (count <= kMinCoins) return kMinCoins;
    return static_cast<int>(std::min<int64_t>(count, kMaxCoins));
}

// Builds a new set of nodes at each call, so call it once per popup. The amount is stored because
// doClose credits m_nWinAmount, not the text on the label.
void FirefighterWinLayer::Display(int64_t amount, Ref* target, SEL_CallFunc selector) {
    m_pResponderTarget = target;
    m_pResponderSelector = selector;
    m_nWinAmount = amount;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageEffect("win_sound_firefighter.mp3", g_sCurrentTheme);

    const Size window = Director::getInstance()->getWinSize();
    const float w = window.width;
    const float h = window.height;
    m_pContainer = Node::create();
    m_pContainer->setPosition(Vec2(Tools::getLeftMargin(), 0.f));
    addChild(m_pContainer);

    m_pBackground = pictureOrEmpty("popup_bg");
    m_pBackground->setPosition(Vec2(0.5f * w, 0.58f * h));
    m_pContainer->addChild(m_pBackground);
    m_pMessage = pictureOrEmpty("popup_collect_message");
    m_pMessage->setPosition(Vec2(0.5f * w, 0.7f * h));
    m_pContainer->addChild(m_pMessage);

    const std::string collect = Tools::imageNameByStage("popup_collect_static");
    m_pCollectButton = PictureButton::create(collect, collect, this, menu_selector(FirefighterWinLayer::onClose),
                                             PictureButton::fingerSize(), "FirefighterWinLayer");
    m_pCollectButton->setPosition(Vec2(m_pBackground->getPositionX(), 0.15f * h));
    m_pCollectMenu = Menu::create(m_pCollectButton, nullptr);
    m_pCollectMenu->setTouchPriority(ModalLayer::kTouchPriority);
    m_pCollectMenu->setPosition(Vec2::ZERO);
    m_pContainer->addChild(m_pCollectMenu);
    m_bCollectEnabled = true;

    const std::string text = ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(amount);
    m_pCoinIcon = pictureOrEmpty("popup_coin");
    m_pCoinIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float backgroundHeight = m_pBackground->getContentSize().height;
    const float coinWidth = m_pCoinIcon->getContentSize().width;
    m_pWinLabel = winFontLabel(text);
    float labelWidth = 0.f;
    if (m_pWinLabel) {
        m_pWinLabel->setAlignment(TextHAlignment::CENTER);
        m_pWinLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The label moves right by 0.35 of the coin's width to make room for the coin at its left
        // end. With a screen of 1000, a coin of 100 and a label of 400, the label is centred at
        // 535 and starts at 335, while the coin is centred at 300 and ends at 350.
        m_pWinLabel->setPosition(Vec2(0.5f * w + 0.35f * coinWidth, 0.5f * h + 0.01f * backgroundHeight));
        m_pContainer->addChild(m_pWinLabel);
        labelWidth = m_pWinLabel->getContentSize().width;
    }
    m_pCoinIcon->setPosition(Vec2(0.5f * w - 0.5f * labelWidth, 0.5f * h + 0.01f * backgroundHeight));
    m_pContainer->addChild(m_pCoinIcon);

    popIn(m_pCoinIcon);
    popIn(m_pBackground);
    popIn(m_pMessage);
    popIn(m_pWinLabel);
    // The button has its own sequence instead of popIn, because the last step has to start the
    // pulse: 0.3 s up to 1.05, 0.2 s back to 1, then winBtnCallBlock.
    m_pCollectButton->setScale(0.f);
    m_pCollectButton->runAction(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.2f, 1.f),
                                                 TZFuncHelper::create([this] { winBtnCallBlock(); }), nullptr));
}

void FirefighterWinLayer::winBtnCallBlock() {
    if (!m_pCollectButton) return;
    m_pCollectButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1.05f), ScaleTo::create(1.0f, 0.95f), nullptr)));
}

void FirefighterWinLayer::enableCollect() {
    if (m_pCollectMenu) m_pCollectMenu->setEnabled(true);
}

void FirefighterWinLayer::fadeOutLayer() {
    if (m_pBackground) m_pBackground->runAction(FadeOut::create(2.f));
    if (m_pDimOverlay) m_pDimOverlay->runAction(FadeTo::create(2.f, 0));
}

void FirefighterWinLayer::onClose(Ref*) {
    if (m_bCollected || !m_bCollectEnabled) return;
    // Set before the 0.5 s button animation starts, so that another press during it cannot start a
    // second payment.
    m_bCollected = true;
    if (m_pCollectMenu) m_pCollectMenu->setEnabled(false);
    if (!m_pCollectButton) {
        doClose();
        return;
    }
    // The pulse also sets the scale, so it has to end before the shrink starts. A press while the
    // button is still growing in cancels the pending winBtnCallBlock too, and the pulse never
    // begins.
    m_pCollectButton->stopAllActions();
    m_pCollectButton->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.1f),
                                                 FadeOut::create(0.1f), TZFuncHelper::create([this] { doClose(); }),
                                                 nullptr));
}

// The rising text starts before the credit, and its 4 s run leads on to onRemove whether or not a
// stage was found to credit.
void FirefighterWinLayer::doClose() {
    const Vec2 from = m_pCollectButton ? m_pCollectButton->getPosition() : Vec2::ZERO;
    displayFlyingWinAtPosition(from, m_nWinAmount);
    if (!m_sOwedPrizeId.empty()) {
        // Owed since the popup showed it: paid with the record's removal (a stop paid it at the launch).
        const std::string id = m_sOwedPrizeId;
        m_sOwedPrizeId.clear();
        OwedPrizes::pay(id, "FirefighterWinLayer::doClose");
        // Only the spin's win is raised here: the record's payment covers the balance, and a
        // second credit would pay the prize twice.
        if (auto* stage = dynamic_cast<BaseStage*>(getParent()))
            stage->addToCurrentWin(static_cast<double>(m_nWinAmount));
    } else if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        switch (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme)) {
            case CURRENCY_COINS:
            case CURRENCY_GEMS:
                stage->addToBalanceAndSave(static_cast<double>(m_nWinAmount), "FirefighterWinLayer::doClose");
                break;
            case CURRENCY_BLACK_DIAMONDS:
                stage->addToBlackDiamondsAndSave(m_nWinAmount, "FirefighterWinLayer::doClose");
                break;
            default:
                SmartLogger::log("FirefighterWinLayer::doClose - unknown currency of %s, nothing credited",
                                 g_sCurrentTheme.c_str());
                break;
        }
        stage->addToCurrentWin(static_cast<double>(m_nWinAmount));
    } else {
        SmartLogger::log("FirefighterWinLayer::doClose - no stage to credit %lld",
                         static_cast<long long>(m_nWinAmount));
    }
    Tools::shootCoins(from, m_balancePosition, coinCountFor(m_nWinAmount, g_nLevel), this);
}

void FirefighterWinLayer::displayFlyingWinAtPosition(const Vec2& point, int64_t amount) {
    const std::string text =
        "+" +
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(amount)) +
        " COINS";
    m_pFlyingWinLabel = winFontLabel(text);
    if (!m_pFlyingWinLabel) {
        // Without the font the sequence still ends and calls the stage back.
        runAction(Sequence::create(DelayTime::create(4.f), TZFuncHelper::create([this] { onRemove(); }), nullptr));
        return;
    }
    Vec2 position = point;
    const float half = 0.5f * m_pFlyingWinLabel->getContentSize().width;
    const float width = Director::getInstance()->getWinSize().width;
    // Keeps the text inside the screen. With a screen of 1000 and a text of 300, x = 100 becomes
    // 150 and x = 950 becomes 850. A text wider than the screen ends flush with the right edge,
    // since that check runs last: a width of 1200 gives 600, then 400.
    if (position.x - half < 0.f) position.x += half - position.x;
    if (position.x + half > width) position.x -= position.x + half - width;
    m_pFlyingWinLabel->setPosition(position);
    addChild(m_pFlyingWinLabel, kFlyingWinZOrder);
    // Rise and fade run side by side for 4 s; only the rise carries the callback, so onRemove is
    // called once.
    m_pFlyingWinLabel->runAction(
        Sequence::create(MoveBy::create(4.f, Vec2(0.f, 100.f)), TZFuncHelper::create([this] { onRemove(); }), nullptr));
    m_pFlyingWinLabel->runAction(FadeTo::create(4.f, 0));
}

void FirefighterWinLayer::onRemove() {
    if (m_pCollectButton) m_pCollectButton->stopAllActions();
    popOut(m_pCoinIcon);
    popOut(m_pBackground);
    popOut(m_pMessage);
    popOut(m_pCollectButton);
    popOut(m_pWinLabel);
    // The layer's own fade serves as the timer for the removal. From the press the steps add up to
    // 0.5 + 4 + 0.6 = 5.1 s.
    runAction(Sequence::create(FadeOut::create(0.6f), TZFuncHelper::create([this] { removeCallBlock(); }), nullptr));
}

void FirefighterWinLayer::removeCallBlock() {
    // The layer lives until the responder has returned: removing it gives up the scene's reference.
    retain();
    // Copied out and cleared first, so a second run of this step finds no responder to call.
    Ref* target = m_pResponderTarget;
    SEL_CallFunc selector = m_pResponderSelector;
    m_pResponderTarget = nullptr;
    m_pResponderSelector = nullptr;
    removeFromParentAndCleanup(true);
    if (target && selector) (target->*selector)();
    release();
}
