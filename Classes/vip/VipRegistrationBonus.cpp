/*
 * Shows the registration bonus screen, pays the bonus once and then plays a timed show of the four
 * rewards. presentBonusOnRegistryScreen builds the board with tagged icons, texts and buttons;
 * claim pays first and starts playShow only if the payment was stored. The show finds its nodes by
 * those tags, lifts them onto a layer above the darkened board and runs each step from a delay on
 * the block itself. Three flags guard the order: m_isShown against a second screen, m_isClaimed
 * against a second payment and m_isLoungeGivenBack against returning the touches twice.
 * removeRegistrationBonusScreen ends a showing and cancels whatever is still waiting.
 */
#include "vip/VipRegistrationBonus.h"

#include <functional>
#include <new>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"
#include "vip/ComponentUIStagesManager.h"

using namespace qx;

namespace {

constexpr float kEaseRate = 2.f;
// The first reward's icon also has tag 0, but the two never meet in one lookup: icons are looked
// up on the board, bubbles on an icon.
constexpr int kBubblesTag = 0;
constexpr const char* kCollectBoostSound = "claim_collect_boost.mp3";
constexpr const char* kItemSound = "claim_item_appearance.mp3";
constexpr const char* kMoneyBagSound = "claim_money_bag.mp3";
constexpr const char* kTextSound = "claim_text_appearance.mp3";
// The index ties the tables together: names, x positions and both start times share it, and it is
// also the icon's tag on the board. A change in the order has to be made in all four.
constexpr const char* kRewardNames[VipRegistrationBonus::kRewards] = {"coins", "offers", "collect_bonus", "vault"};
constexpr float kRewardX[VipRegistrationBonus::kRewards] = {0.23f, 0.415f, 0.615f, 0.775f};
// When each reward's turn comes in the show (seconds after the claim).
constexpr float kIconStart[VipRegistrationBonus::kRewards] = {0.f, 4.5f, 7.5f, 11.5f};
// The first text waits 0.35 seconds because its icon does too. With the 1.5 second wait in
// popText, each text starts to grow half a second after its icon reaches the centre: 1.85 against
// 1.35 for the coins, 6.0 against 5.5 for the offers.
constexpr float kTextStart[VipRegistrationBonus::kRewards] = {0.35f, 4.5f, 7.5f, 11.5f};

std::string picture(const std::string& baseName) {
    return Tools::imageNameByStageWithStage("screen_registration_bonus_" + baseName, VipRegistrationBonus::kStage);
}

// The boards of the two variants, and the buttons' names (each with its static and pressed picture).
constexpr const char* kFirstBoardPicture = "bg";
constexpr const char* kSecondBoardPicture = "bg_2";
constexpr const char* kClaimButton = "btn_claim";
constexpr const char* kCloseButton = "btn_x";

FiniteTimeAction* eased(ActionInterval* action) {
    return EaseInOut::create(action, kEaseRate);
}

}  // namespace

VipRegistrationBonus* VipRegistrationBonus::createWithLounge(Layer* lounge, const Nodes& nodes,
                                                             SEL_CallFunc disableTouches, SEL_CallFunc enableTouches) {
    // presentBonusOnRegistryScreen, claim and enableLounge use these pointers without another
    // test, so a block is never made without them.
    if (!lounge || !disableTouches || !enableTouches) {
        SmartLogger::log("VipRegistrationBonus::createWithLounge - no lounge or no touch steps");
        return nullptr;
    }
    auto* block = new (std::nothrow) VipRegistrationBonus();
    if (!block || !block->init()) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    block->m_lounge = lounge;
    block->m_nodes = nodes;
    // Retained because the show uses these nodes long after this call. The destructor releases the
    // same three, so both lists have to change together.
    for (Ref* held : {static_cast<Ref*>(nodes.balanceBackground), static_cast<Ref*>(nodes.collectButton),
                      static_cast<Ref*>(nodes.grid)}) {
        if (held) held->retain();
    }
    block->m_disableTouches = disableTouches;
    block->m_enableTouches = enableTouches;
    lounge->addChild(block);
    return block;
}

VipRegistrationBonus::~VipRegistrationBonus() {
    for (Ref* held : {static_cast<Ref*>(m_nodes.balanceBackground), static_cast<Ref*>(m_nodes.collectButton),
                      static_cast<Ref*>(m_nodes.grid)}) {
        if (held) held->release();
    }
}

// Each limit belongs to the higher step: level 99 gives 100000, level 100 gives 500000 and level
// 1000 gives 2000000.
int64_t VipRegistrationBonus::getRegistrationBonusAmount(int level) {
    if (level < 100) return 100000;
    if (level < 250) return 500000;
    if (level < 700) return 1000000;
    if (level < 1000) return 1500000;
    return 2000000;
}

ParticleSystemQuad* VipRegistrationBonus::createBubbleDropParticle() {
    ParticleSystemQuad* bubbles = Tools::emitterByStageWithStage("bubble_drop", kStage);
    // With this set, stopSystem is all that later code needs to call: the emitter leaves the tree
    // itself once its last particles have died.
    if (bubbles) bubbles->setAutoRemoveOnFinish(true);
    return bubbles;
}

ParticleSystemQuad* VipRegistrationBonus::createBubbleImplosionParticle() {
    ParticleSystemQuad* implosion = Tools::emitterByStageWithStage("bubble_implosion", kStage);
    if (implosion) implosion->setAutoRemoveOnFinish(true);
    return implosion;
}

void VipRegistrationBonus::playEffect(const char* name) {
    getSharedSoundHelper()->playStageEffect(name, kStage);
}

// Has to name the same files that presentBonusOnRegistryScreen loads for the variant. That makes
// 13: one board, a picture and a text for each of four rewards, and two states for each of two
// buttons.
std::vector<std::string> VipRegistrationBonus::pictures(bool firstVariant) {
    std::vector<std::string> names = {picture(firstVariant ? kFirstBoardPicture : kSecondBoardPicture)};
    for (const char* reward : kRewardNames) {
        names.push_back(picture(reward));
        names.push_back(picture(std::string(reward) + "_text"));
    }
    for (const char* button : {kClaimButton, kCloseButton}) {
        names.push_back(picture(std::string(button) + "_static"));
        names.push_back(picture(std::string(button) + "_pressed"));
    }
    return names;
}

void VipRegistrationBonus::presentBonusOnRegistryScreen(bool firstVariant) {
    if (m_isShown) return;
    if (AppSettings::getIsVIPRegistered()) {
        SmartLogger::log("VipRegistrationBonus - the player is registered: no bonus screen");
        return;
    }
    m_screen = ModalLayer::create();
    m_board = Sprite::create(picture(firstVariant ? kFirstBoardPicture : kSecondBoardPicture));
    // Both parts are tested before any flag or touch changes, so a failure here leaves the lounge
    // as it was and a later call can try again.
    if (!m_screen || !m_board) {
        SmartLogger::log("VipRegistrationBonus - the screen cannot be built");
        m_screen = nullptr;
        m_board = nullptr;
        return;
    }
    m_isShown = true;
    m_isClaimed = false;
    // Arms enableLounge for this showing; left true from an earlier one, it would return at once
    // and the touches would stay off.
    m_isLoungeGivenBack = false;
    (m_lounge->*m_disableTouches)();
    // Loaded ahead so that the sounds are ready when the timed steps ask for them.
    for (const char* sound : {kCollectBoostSound, kItemSound, kMoneyBagSound, kTextSound}) {
        getSharedSoundHelper()->preloadStageEffect(sound, kStage);
    }
    Tools::initOpaqueBGEffect(m_screen, 0.2f, 180.f, true);
    const Size window = Director::getInstance()->getWinSize();
    m_board->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
    m_screen->addChild(m_board);
    const Size board = m_board->getContentSize();
    // The row of icons sits slightly lower on the second board.
    const float rewardY = firstVariant ? 0.5f : 0.45f;
    for (int index = 0; index < kRewards; ++index) {
        if (Sprite* icon = Sprite::create(picture(kRewardNames[index]))) {
            // The icons are drawn at 0.75 and later grow to 1.1, so the texture is filtered
            // smoothly.
            if (Texture2D* texture = icon->getTexture()) texture->setAntiAliasTexParameters();
            icon->setPosition(Vec2(board.width * kRewardX[index], board.height * rewardY));
            icon->setScale(0.75f);
            // The tag is the reward's index, by which playShow finds the icon again.
            m_board->addChild(icon, 0, index);
        }
        if (Sprite* text = Sprite::create(picture(std::string(kRewardNames[index]) + "_text"))) {
            text->setPosition(Vec2(board.width * 0.5f, board.height * 0.25f));
            // The texts share the claim button's place on the board (0.5, 0.25), so they stay at
            // scale 0 until popText grows them, after the buttons are hidden.
            text->setScale(0.f);
            m_board->addChild(text, 0, kFirstTextTag + index);
        }
    }
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    // Both buttons call the same handler; the tag tells them apart.
    const struct {
        const char* name;
        int tag;
        float x;
        float y;
    } buttons[] = {{kClaimButton, kClaimTag, 0.5f, 0.25f}, {kCloseButton, kCloseTag, 0.89f, 0.8f}};
    for (const auto& button : buttons) {
        MenuItem* item = MenuItemImage::create(picture(std::string(button.name) + "_static"),
                                               picture(std::string(button.name) + "_pressed"), this,
                                               menu_selector(VipRegistrationBonus::onRegistrationBonusClaimed));
        if (!item) continue;
        item->setTag(button.tag);
        item->setPosition(Vec2(board.width * button.x, board.height * button.y));
        menu->addChild(item);
    }
    m_board->addChild(menu, 2, kMenuTag);
    // Added last, when the screen is complete, so the early returns above have nothing to take out
    // of the lounge.
    m_lounge->addChild(m_screen, kScreenZOrder, kScreenTag);
}

bool VipRegistrationBonus::pay() {
    const int64_t amount = getRegistrationBonusAmount(g_nLevel);
    TimeMonitoredEventsManager* timer = TimeMonitoredEventsManager::sharedManager();
    // Worked out before the credit without moving the timer, so that the new date can be stored
    // together with the coins.
    const std::string nextCollect = timer->nextDateMovedBy(TIMER_MONITORED_VIP_COLLECT, -kCollectBonusSeconds);
    Wallet::Credit credit;
    credit.coins = static_cast<double>(amount);
    // The registered flag goes into the same call as the coins. It is what stops
    // presentBonusOnRegistryScreen from offering the bonus again, so the two must not be stored
    // apart.
    const Wallet::Records records = {{"IsVIPRegistered", true}, {"nextVIPCollectDate", nextCollect}};
    if (!Wallet::creditWithRecords(credit, records, "VipLounge::onRegistrationBonusClaimed")) {
        SmartLogger::log("VipRegistrationBonus - the claim could not be stored: nothing paid, the screen stays");
        return false;
    }
    // The running countdown moves only after the credit was stored; on the failed path above it is
    // still unchanged.
    timer->moveRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT, -kCollectBonusSeconds);
    const std::string parameters =
        String::createWithFormat("parameters={\"vip_balance_bonus\":%lld}", static_cast<long long>(amount))
            ->getString();
    AnalyticX::reportQXEvent(kClaimedEvent, "NO_ODDS", parameters);
    Tools::logEvent("Claimed VIP register bonus" + parameters);
    return true;
}

bool VipRegistrationBonus::claim() {
    // Turns away a claim without a screen and a second press after a paid one.
    if (!m_isShown || m_isClaimed || !m_board) return false;
    // m_isClaimed is still false if this fails, so the screen stays and the player can press
    // again.
    if (!pay()) return false;
    m_isClaimed = true;
    (m_lounge->*m_disableTouches)();
    // The grid's swipes stay off for the show; enableLounge registers them again.
    if (m_nodes.grid) m_nodes.grid->unregisterSwipeGestures();
    playShow();
    return true;
}

// Gives the node's place in the show layer's coordinates. Without a parent or a show layer there
// is nothing to convert and the result is the origin.
Vec2 VipRegistrationBonus::showPointOf(Node* node) const {
    if (!node || !node->getParent() || !m_showLayer) return Vec2::ZERO;
    return m_showLayer->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

void VipRegistrationBonus::bringForward(Node* node, bool withBubbles) {
    // A node that is already on the show layer is left alone, so it does not get a second set of
    // bubbles.
    if (!node || !m_showLayer || node->getParent() == m_showLayer) return;
    // Taken before the move, because the conversion needs the old parent. Set again below, it
    // keeps the node at the same spot on the screen.
    const Vec2 at = showPointOf(node);
    // Removal drops the old parent's reference, which may be the last one; this one keeps the node
    // alive until the show layer has it.
    node->retain();
    // No cleanup, so actions already running on the node survive the change of parent.
    node->removeFromParentAndCleanup(false);
    m_showLayer->addChild(node);
    node->setPosition(at);
    node->release();
    if (!withBubbles) return;
    if (ParticleSystemQuad* bubbles = createBubbleDropParticle()) {
        const Size size = node->getContentSize();
        bubbles->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        // As a child of the icon the bubbles travel with it, drawn behind it. stopBubbles and
        // leaveBubblesBehind find them by the tag.
        node->addChild(bubbles, -1, kBubblesTag);
    }
}

void VipRegistrationBonus::announce(Node* text) {
    if (!text) return;
    if (ParticleSystemQuad* implosion = createBubbleImplosionParticle()) {
        const Size size = text->getContentSize();
        implosion->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        text->addChild(implosion, -1);
    }
    playEffect(kTextSound);
}

void VipRegistrationBonus::popText(Node* text) {
    if (!text) return;
    bringForward(text, false);
    // Takes 3.25 seconds in all: wait 1.5, grow 0.2, settle 0.15, stay 1.2, shrink 0.2. The sound
    // and the burst come at the largest size. The offers' text, started at 4.5, is gone at 7.75,
    // well before the next one starts to grow at 9.0.
    text->runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.2f, 1.1f),
                                     CallFunc::create([this, text] { announce(text); }), ScaleTo::create(0.1f, 0.95f),
                                     ScaleTo::create(0.05f, 1.f), DelayTime::create(1.2f), ScaleTo::create(0.2f, 0.f),
                                     nullptr));
}

// The window's centre is right as a target only for nodes on the show layer, whose origin playShow
// puts at the window's corner; bringForward has to come first.
FiniteTimeAction* VipRegistrationBonus::toCentre() const {
    const Size window = Director::getInstance()->getWinSize();
    return Spawn::create(eased(ScaleTo::create(1.f, 1.1f)),
                         eased(MoveTo::create(1.f, Vec2(window.width * 0.5f, window.height * 0.5f))), nullptr);
}

void VipRegistrationBonus::stopBubbles(Node* icon) {
    if (auto* bubbles = icon ? dynamic_cast<ParticleSystemQuad*>(icon->getChildByTag(kBubblesTag)) : nullptr) {
        bubbles->stopSystem();
    }
}

// The icon shrinks to nothing right after this, and bubbles left on it would shrink too. On the
// show layer the last ones can fade out at their own size.
void VipRegistrationBonus::leaveBubblesBehind(Node* icon) {
    auto* bubbles = icon ? dynamic_cast<ParticleSystemQuad*>(icon->getChildByTag(kBubblesTag)) : nullptr;
    if (!bubbles || !m_showLayer) return;
    // The bubbles' position is relative to the icon, so the icon does the conversion to world
    // space.
    const Vec2 at = m_showLayer->convertToNodeSpace(icon->convertToWorldSpace(bubbles->getPosition()));
    bubbles->retain();
    bubbles->removeFromParentAndCleanup(false);
    m_showLayer->addChild(bubbles, -1);
    bubbles->setPosition(at);
    bubbles->stopSystem();
    bubbles->release();
}

void VipRegistrationBonus::fadeAtCentre(Node* icon, float fadeSeconds) {
    if (!icon) return;
    bringForward(icon, true);
    playEffect(kItemSound);
    // One second to the centre, 1.5 there, then the fade. The offers are gone at 8.0 seconds and
    // the vault, with its longer fade, at 16.0.
    icon->runAction(Sequence::create(toCentre(), DelayTime::create(1.5f),
                                     CallFunc::create([this, icon] { stopBubbles(icon); }),
                                     FadeOut::create(fadeSeconds), nullptr));
}

void VipRegistrationBonus::enableLounge() {
    // Reached from the timed step and again from the screen's removal; only the first call of a
    // showing acts.
    if (m_isLoungeGivenBack) return;
    m_isLoungeGivenBack = true;
    (m_lounge->*m_enableTouches)();
    if (m_nodes.grid) m_nodes.grid->registerSwipeGestures();
}

void VipRegistrationBonus::playShow() {
    Menu* menu = dynamic_cast<Menu*>(m_board->getChildByTag(kMenuTag));
    if (menu) {
        for (int tag : {kClaimTag, kCloseTag}) {
            if (Node* button = menu->getChildByTag(tag)) button->setVisible(false);
        }
    }
    // The dark behind the board fades out while the show layer's own dark fades in over the same
    // 0.3 seconds. The board itself thus ends up in the shade, with the rewards in front.
    if (Node* overlay = m_screen->getChildByTag(Tools::kOverlayTag)) overlay->runAction(FadeTo::create(0.3f, 0));
    m_showLayer = ModalLayer::create();
    if (!m_showLayer) {
        // The bonus is already paid at this point, so without a layer for the show the screen just
        // closes and the touches come back.
        removeRegistrationBonusScreen();
        return;
    }
    // Above the icons and texts at 0 and below the menu at 2.
    m_board->addChild(m_showLayer, 1);
    // Cancels the board's offset, so the layer's origin lies at the window's corner and window
    // coordinates can be used on it directly.
    m_showLayer->setPosition(m_board->convertToNodeSpace(Vec2::ZERO));
    Tools::initOpaqueBGEffect(m_showLayer, 0.3f, 180.f, true);

    Node* icons[kRewards] = {};
    Node* texts[kRewards] = {};
    // Collected now, while all of them are still on the board: bringForward moves them away, and a
    // later lookup by tag would not find them.
    for (int index = 0; index < kRewards; ++index) {
        icons[index] = m_board->getChildByTag(index);
        texts[index] = m_board->getChildByTag(kFirstTextTag + index);
    }
    // The delays run on the block, not on the screen, so a single stopAllActions on the block
    // cancels every step that is still waiting.
    auto at = [this](float seconds, const std::function<void()>& step) {
        runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(step), nullptr));
    };
    // Copied into the steps, since they run after playShow has returned. The target's place is
    // read when the reward's step builds its sequence; without a target the reward flies to the
    // middle of the top edge.
    auto flyTo = [this](Node* target) -> FiniteTimeAction* {
        const Size window = Director::getInstance()->getWinSize();
        const Vec2 point =
            target && target->getParent() ? showPointOf(target) : Vec2(window.width * 0.5f, window.height);
        return eased(MoveTo::create(0.75f, point));
    };
    for (int index = 0; index < kRewards; ++index) {
        Node* text = texts[index];
        at(kTextStart[index], [this, text] { popText(text); });
    }
    // The coins: to the centre, then to the balance.
    at(kIconStart[0], [this, icon = icons[0], flyTo] {
        if (!icon) return;
        bringForward(icon, true);
        // Takes 3.9 seconds (0.35 + 1 + 1.5 + 0.75 + 0.3), so the coins are gone before the offers
        // start at 4.5.
        icon->runAction(Sequence::create(DelayTime::create(0.35f), CallFunc::create([this] { playEffect(kItemSound); }),
                                         toCentre(), DelayTime::create(1.5f), flyTo(m_nodes.balanceBackground),
                                         CallFunc::create([this, icon] { leaveBubblesBehind(icon); }),
                                         eased(ScaleTo::create(0.3f, 0.f)),
                                         CallFunc::create([this] { playEffect(kMoneyBagSound); }), nullptr));
    });
    // The offers and the vault: to the centre, then fade (the screen goes when the vault has).
    at(kIconStart[1], [this, icon = icons[1]] { fadeAtCentre(icon, 1.f); });
    // The collect bonus: to the centre, then to the collect button (the hour was taken off at the claim).
    at(kIconStart[2], [this, icon = icons[2], flyTo] {
        if (!icon) return;
        bringForward(icon, true);
        playEffect(kItemSound);
        // The icon reaches the button 3.75 seconds after its start, at 11.25, and has shrunk away
        // at 11.55, just as the vault sets off.
        icon->runAction(Sequence::create(toCentre(), DelayTime::create(2.f), flyTo(m_nodes.collectButton),
                                         CallFunc::create([this, icon] {
                                             leaveBubblesBehind(icon);
                                             playEffect(kCollectBoostSound);
                                         }),
                                         eased(ScaleTo::create(0.3f, 0.f)), nullptr));
    });
    at(kIconStart[3], [this, icon = icons[3]] { fadeAtCentre(icon, 2.f); });
    // If this comes before the end of the show, the removal's own enableLounge call does nothing
    // more.
    at(kTouchesBackSeconds, [this] { enableLounge(); });
    at(kShowSeconds, [this] { removeRegistrationBonusScreen(); });
}

void VipRegistrationBonus::removeRegistrationBonusScreen() {
    // First of all, because the waiting steps hold pointers to icons and texts that go away with
    // the screen.
    stopAllActions();
    m_isShown = false;
    // The board, the show layer and the rewards on it are all below the screen, so this one
    // removal takes them along; the pointers are cleared to match.
    if (m_screen) m_screen->removeFromParentAndCleanup(true);
    m_screen = nullptr;
    m_board = nullptr;
    m_showLayer = nullptr;
    enableLounge();
}
