// MoneyTrain: the chest and its reward, the popup, the collect and the hand-back.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "features/MoneyTrain.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = MoneyTrain::kFeatureTag;

}  // namespace

// ---- the chest and the reward ---------------------------------------------------------------------------------

MoneyTrain::ChestKind MoneyTrain::drawChestKind(int bothOdds, int coinOdds, int gemOdds) {
    // The drawn index is cast straight to ChestKind below, so the order of these weights has to
    // match the values of that enum.
    const int weights[3] = {bothOdds, coinOdds, gemOdds};
    const int index = RandomSource::weightedIndex(weights, 3);
    // A negative index means nothing could be drawn from these odds. With this fallback a draw
    // ends in a real chest, and getChestKind can keep CHEST_NONE for "not drawn yet".
    if (index < 0) {
        SmartLogger::log("MoneyTrain::drawChestKind - chest odds %d, %d, %d: the coin chest", bothOdds, coinOdds,
                         gemOdds);
        return CHEST_COIN;
    }
    return static_cast<ChestKind>(index);
}

// The three flags come from a single draw in initPrizeOdds, so at most one is true. CHEST_NONE
// means no draw has happened, which DisplayWinningScreen tests before it draws by itself.
MoneyTrain::ChestKind MoneyTrain::getChestKind() const {
    if (m_bBothChest) return CHEST_BOTH;
    if (m_bCoinChest) return CHEST_COIN;
    if (m_bGemChest) return CHEST_GEM;
    return CHEST_NONE;
}

// Loads the odds, factors and coin cap, then draws the chest. It has to run before setReward,
// which reads both the factors and the chest flags. Without a rates service the members keep the
// values they already had.
void MoneyTrain::initPrizeOdds() {
    SymbolRatesService* rates = m_pRatesService;
    if (rates) {
        m_nBothChestOdds = rates->returnMoneyTrainBothChestOdds();
        m_nCoinChestOdds = rates->returnMoneyTrainCoinChestOdds();
        m_nGemChestOdds = rates->returnMoneyTrainGemChestOdds();
        m_nCoinBothFactor = rates->returnMoneyTrainCoinBothFactor();
        m_nGemBothFactor = rates->returnMoneyTrainGemBothFactor();
        m_nCoinFactor = rates->returnMoneyTrainCoinFactor();
        m_nGemFactor = rates->returnMoneyTrainGemFactor();
        m_lMaxCoinsReward = rates->returnMoneyTrainMaxCoinsReward();
    } else {
        SmartLogger::log("MoneyTrain::initPrizeOdds - no odds service: the coin chest without a reward");
    }
    const ChestKind kind = drawChestKind(m_nBothChestOdds, m_nCoinChestOdds, m_nGemChestOdds);
    m_bBothChest = kind == CHEST_BOTH;
    m_bCoinChest = kind == CHEST_COIN;
    m_bGemChest = kind == CHEST_GEM;
}

// Turns the bet, the chest and the factors into the two amounts. Only amounts that belong to the
// drawn chest are written, so a caller has to zero both first or an earlier amount would survive;
// DisplayWinningScreen and calcAndShootReward do so.
void MoneyTrain::setReward() {
    const double bet = m_dBet;
    // The cap is tested before the cast because converting a double that does not fit into an int
    // is undefined in C++.
    const auto wholeGems = [](double gems) {
        // Truncated toward zero; far past the cap stays the cap.
        return gems >= kMaxGemReward ? kMaxGemReward : static_cast<int>(gems);
    };
    if (m_eCurrency == CURRENCY_COINS) {
        if (m_bBothChest) {
            m_dCoinReward = bet * m_nCoinBothFactor;
            // A coin bet of 50000 with a factor of 3 gives 150000 / 10000 = 15 gems. A bet of 200
            // gives 0.06, floored to 0, and the next line lifts it to 1, so a small bet still wins
            // a gem.
            const int gems = wholeGems(std::floor(bet * m_nGemBothFactor / 10000.0));
            m_nGemReward = gems < 1 ? 1 : gems;
        } else if (m_bCoinChest) {
            m_dCoinReward = bet * m_nCoinFactor;
        } else if (m_bGemChest) {
            const int gems = wholeGems(std::floor(bet * m_nGemFactor / 10000.0));
            m_nGemReward = gems == 0 ? 1 : gems;
        }
    } else if (m_eCurrency == CURRENCY_GEMS) {
        if (m_bBothChest) {
            // The reverse of the division above: a gem bet of 5 with a factor of 2 gives 5 * 2 *
            // 10000 = 100000 coins. Gems won on a gem bet have no minimum of one.
            m_dCoinReward = bet * m_nCoinBothFactor * 10000.0;
            m_nGemReward = wholeGems(bet * m_nGemBothFactor);
        } else if (m_bCoinChest) {
            m_dCoinReward = bet * m_nCoinFactor;
        } else if (m_bGemChest) {
            m_nGemReward = wholeGems(bet * m_nGemFactor);
        }
    }
    // A negative bet or factor would take coins or gems away: nothing is won then.
    if (!(m_dCoinReward > 0.0)) m_dCoinReward = 0.0;
    if (m_nGemReward < 0) m_nGemReward = 0;
    // The cap comes last and applies to both bet currencies. An amount at or above it becomes
    // exactly the cap, and a cap of 0 leaves no coins.
    if (m_dCoinReward >= static_cast<double>(m_lMaxCoinsReward)) m_dCoinReward = static_cast<double>(m_lMaxCoinsReward);
}

// Leads from the stop phase to the popup: the stop controls go, the chest is drawn, the train
// fades out within 2 s, and the callback after that fade puts up the overlay and calls
// DisplayWinningScreen.
void MoneyTrain::onTrainOpen() {
    removeFromStage(m_pStopOff);
    removeFromStage(m_pTooltip);
    m_pStopOff = nullptr;
    m_pTooltip = nullptr;
    // The lever goes on its own once faded; the train keeps no pointer to it.
    if (Sprite* lever = m_pStopOn)
        lever->runAction(Sequence::create(FadeOut::create(1.3f), RemoveSelf::create(true), nullptr));
    m_pStopOn = nullptr;
    fadeTo(m_pHand, 1.0f, 0);
    if (m_pStopMenu) m_pStopMenu->setEnabled(false);
    if (m_pStopItem) m_pStopItem->setEnabled(false);

    // The draw has to come before the preload, since the chest flags choose which pictures are
    // decoded.
    initPrizeOdds();
    // The currency the chest flies at the collect, decoded on the workers while the popup comes.
    TextureCache::getInstance()->preloadImages(picturesOf((m_bCoinChest || m_bBothChest ? COIN_PICTURES : 0) |
                                                          (m_bGemChest || m_bBothChest ? GEM_PICTURES : 0)));
    if (m_pChestCar) {
        m_pChestInCar = picture("QX_money-train_chest-coins_small");
        const Size size = m_pChestCar->getContentSize();
        m_pChestInCar->setPosition(Vec2(0.47f * size.width, 0.51f * size.height));
        m_pChestCar->addChild(m_pChestInCar, 1);
    }
    // The sequence runs on the train itself, so cleaning up the train's actions also drops the
    // callback with its captured pointer.
    runAction(Sequence::create(FadeTo::create(2.f, 0), CallFunc::create([this] {
                                   m_pOverlay =
                                       LayerColor::create(Color4B(0, 0, 0, 0), m_sizeWindow.width, m_sizeWindow.height);
                                   m_pOverlay->setAnchorPoint(Vec2::ZERO);
                                   m_pOverlay->setPosition(Vec2::ZERO);
                                   m_pOverlay->setTag(kOverlayTag);
                                   addStageNode(m_pOverlay, 0);
                                   m_pOverlay->runAction(FadeTo::create(0.5f, 150));
                                   DisplayWinningScreen();
                               }),
                               nullptr));
}

// Returns null when neither font can be loaded. Positioning, the fade-in and both text setters
// therefore test the label first.
LabelBMFont* MoneyTrain::rewardLabel() {
    LabelBMFont* label = nullptr;
    const std::string font = Tools::fontNameByFeatureWithFeatureWithNoCache("FeatureFontBig", kFeature);
    if (FileUtils::getInstance()->isFileExist(font)) label = LabelBMFont::create("0", font);
    // Without the package's font the amounts still show, in the app's number font.
    if (!label) label = LabelBMFont::create("0", Tools::fontNameForName("generic-numbers-font-regular"));
    if (label) label->setScale(0.8f * m_fLabelScaleBase);
    return label;
}

// The node stays invisible for 1 s and is fully shown after 1.5 s. Its opacity is set at once so
// that it does not show during the wait.
void MoneyTrain::fadeInLater(Node* node) {
    if (!node) return;
    setOpacityOf(node, 0);
    node->runAction(Sequence::create(DelayTime::create(1.f), FadeIn::create(0.5f), nullptr));
}

// Builds the popup with the nodes of all three chests, invisible, then works out the reward,
// records it as owed, fills the labels and fades in only what the drawn chest needs. The amounts
// are settled before the collect button exists, so a tap always comes after them.
void MoneyTrain::DisplayWinningScreen() {
    const Size& size = m_sizeWindow;
    m_balancePoint = at(size, 0.2f, 0.95f);
    m_dCoinReward = 0.0;
    m_nGemReward = 0;
    m_chestPoint = at(size, 0.5f, 0.55f);

    m_pPopup = picture("win_bg-Popup");
    m_pPopup->setPosition(at(size, 0.51f, 0.62f));
    addStageNode(m_pPopup, kPopupZ);
    const char* lights[3] = {"Light_green", "Light_red", "Light_yellow"};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            Sprite* light = picture(lights[i]);
            light->setPosition(Vec2((side == 0 ? 0.23f : 0.78f) * size.width, 0.33f * size.width));
            light->setOpacity(0);
            addStageNode(light, kPopupZ);
            // Slots 0 to 2 are the left side and 3 to 5 the right, each in the order green, red,
            // yellow. runLights picks a colour by the index modulo 3, so the order of the names
            // matters.
            m_pLights[side * 3 + i] = light;
        }
    }
    const Size popupSize = m_pPopup->getContentSize();
    const auto inPopup = [&popupSize](float a, float b) { return Vec2(a * popupSize.width, b * popupSize.height); };
    m_pRewardBox = picture("Reward_Box-Large");
    m_pRewardBox->setPosition(inPopup(0.48f, 0.04f));
    m_pPopup->addChild(m_pRewardBox, 22);
    m_pMainLabel = rewardLabel();
    m_pSecondaryLabel = rewardLabel();
    for (LabelBMFont* label : {m_pMainLabel, m_pSecondaryLabel}) {
        if (!label) continue;
        label->setPosition(inPopup(0.5f, 0.035f));
        m_pPopup->addChild(label, 23);
    }
    m_pCoinIcon = picture("coin-reward");
    m_pCoinIcon->setPosition(inPopup(0.27f, 0.04f));
    m_pPopup->addChild(m_pCoinIcon, 22);
    m_pGemIcon = picture("gem-reward");
    m_pGemIcon->setPosition(inPopup(0.27f, 0.04f));
    m_pPopup->addChild(m_pGemIcon, 22);

    Sprite** chests[3] = {&m_pChestBoth, &m_pChestCoin, &m_pChestGems};
    const char* chestNames[3] = {"chestBoth", "chestCoin", "chestGems"};
    for (int i = 0; i < 3; ++i) {
        *chests[i] = picture(chestNames[i]);
        (*chests[i])->setPosition(m_chestPoint);
        (*chests[i])->setScale(0.6f);
        addStageNode(*chests[i], kPopupZ);
    }
    // Everything starts at opacity 0 and only the needed nodes are faded in later.
    // removeAssetsFromBaseStage reads the opacity again to tell whether the second label and the
    // gem icon were shown.
    for (Node* node : std::initializer_list<Node*>{m_pPopup, m_pRewardBox, m_pMainLabel, m_pSecondaryLabel, m_pCoinIcon,
                                                   m_pGemIcon, m_pChestBoth, m_pChestCoin, m_pChestGems})
        setOpacityOf(node, 0);

    m_bCollected = false;
    // Normally onTrainOpen has drawn the chest already. Drawing again regardless could change the
    // chest after its flying pictures were preloaded.
    if (getChestKind() == CHEST_NONE) initPrizeOdds();
    setReward();
    // Has to follow setReward, whose amounts it copies. The debt is recorded before the player
    // sees the reward, and the collect pays it through the stored id.
    oweReward();
    if (m_bBothChest) {
        dispRewardLabel(m_dCoinReward);
        dispRewardSecondaryLabel(m_nGemReward);
    } else if (m_bCoinChest) {
        dispRewardLabel(m_dCoinReward);
    } else if (m_bGemChest) {
        // With gems alone the main label carries the gem count, and the secondary label stays
        // hidden.
        dispRewardLabel(m_nGemReward);
    }
    reportAnalytics();

    m_pCollectItem = MenuItemImage::create(Tools::imageNameByFeatureTag("bt_collect-static", kFeature),
                                           Tools::imageNameByFeatureTag("bt_collect-pressed", kFeature),
                                           Tools::imageNameByFeatureTag("bt_collect-static", kFeature), this,
                                           menu_selector(MoneyTrain::onCollectClick));
    // Without its pictures the button becomes a bare item of 20 by 10 percent of the window. It
    // still takes the tap; otherwise nothing on the popup would lead to onCollectClick.
    if (!m_pCollectItem) {
        SmartLogger::log("MoneyTrain::DisplayWinningScreen - the collect button's pictures are missing");
        m_pCollectItem = MenuItemImage::create();
        m_pCollectItem->setTarget(this, menu_selector(MoneyTrain::onCollectClick));
        m_pCollectItem->setContentSize(Size(0.2f * size.width, 0.1f * size.height));
    }
    m_pCollectItem->setPosition(at(size, 0.5f, 0.23f));
    m_pCollectMenu = Menu::createWithItem(m_pCollectItem);
    m_pCollectMenu->setPosition(Vec2::ZERO);
    m_pCollectMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addStageNode(m_pCollectMenu, kCollectZ);

    std::vector<Node*> shown;
    // Both amounts share one box here: the coin icon and label move to 0.25 and 0.4 of the popup's
    // width, the gem icon and label to 0.55 and 0.65.
    if (m_bBothChest) {
        shown = {m_pChestBoth, m_pRewardBox, m_pPopup, m_pCoinIcon, m_pMainLabel, m_pSecondaryLabel, m_pGemIcon};
        if (m_pMainLabel) m_pMainLabel->setPosition(inPopup(0.4f, 0.035f));
        if (m_pSecondaryLabel) m_pSecondaryLabel->setPosition(inPopup(0.65f, 0.035f));
        m_pGemIcon->setPosition(inPopup(0.55f, 0.04f));
        m_pCoinIcon->setPosition(inPopup(0.25f, 0.04f));
    } else if (m_bCoinChest) {
        shown = {m_pPopup, m_pRewardBox, m_pChestCoin, m_pCoinIcon, m_pMainLabel};
    } else {
        shown = {m_pPopup, m_pRewardBox, m_pChestGems, m_pGemIcon, m_pMainLabel};
    }
    for (Node* node : shown) fadeInLater(node);  // a missing label is skipped there
    fadeInLater(m_pCollectItem);

    // The 1 s matches the wait in fadeInLater, so the sound, the particles and the lights start as
    // the popup begins to appear.
    runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([this] {
                                   playFeatureEffect("choir-win.mp3");
                                   if (ParticleSystemQuad* poof =
                                           Tools::emitterByFeatureWithFeature("poof1", kFeature)) {
                                       poof->setAutoRemoveOnFinish(true);
                                       poof->setPositionType(ParticleSystem::PositionType::FREE);
                                       poof->setPosition(at(m_sizeWindow, 0.5f, 0.5f));
                                       addChild(poof, 30);
                                   }
                                   runLights();
                               }),
                               nullptr));
}

void MoneyTrain::runLights() {
    // Red, yellow, green in turn, each 0.5 s, on both sides; the other lights off.
    auto only = [this](int colour) {
        return CallFunc::create([this, colour] {
            for (int i = 0; i < 6; ++i)
                if (m_pLights[i]) m_pLights[i]->setOpacity(i % 3 == colour ? 255 : 0);
        });
    };
    Action* lights = RepeatForever::create(Sequence::create(
        only(1), DelayTime::create(0.5f), only(2), DelayTime::create(0.5f), only(0), DelayTime::create(0.5f), nullptr));
    // The round takes 1.5 s and repeats without end, so the action is kept for
    // removeAssetsFromBaseStage to stop.
    keep(m_pLightsAction, lights);
    runAction(lights);
}

// Truncating before formatting keeps the label from rounding up: 1234.9 is passed on as 1234.
void MoneyTrain::dispRewardLabel(double amount) {
    if (m_pMainLabel)
        m_pMainLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(std::trunc(amount)));
}

void MoneyTrain::dispRewardSecondaryLabel(double amount) {
    if (m_pSecondaryLabel)
        m_pSecondaryLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(std::trunc(amount)));
}

void MoneyTrain::reportAnalytics() {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create("money_train"), "behind_reels_type");
    parameters->setObject(Double::create(m_dCoinReward), "coins_reward");
    parameters->setObject(Integer::create(m_nGemReward), "gems_reward");
    const char* chest = m_bBothChest ? "both_chest" : m_bCoinChest ? "coin_chest" : "gem_chest";
    parameters->setObject(String::create(chest), "chest_type");
    AnalyticX::reportQXEvent("BEHIND_REELS", "parameters", parameters);
}

// ---- collect and hand-back -------------------------------------------------------------------------------------

void MoneyTrain::onCollectClick(Ref*) {
    // A second tap while the button fades would otherwise start another flight and another
    // hand-back.
    if (m_bCollected) return;
    m_bCollected = true;
    if (m_pCollectItem) {
        m_pCollectItem->stopAllActions();
        m_pCollectItem->runAction(FadeOut::create(0.5f));
        m_pCollectItem->setEnabled(false);
    }
    // The reward is paid here, at the tap. The delayed steps below only clear the screen and hand
    // back.
    shootCurrencyAtBalance();
    SmartLogger::log("MoneyTrain - user collected reward");
    // Both delays count from the tap: the second wait is only the difference, so the hand-back
    // comes kCallbackDelay after it.
    runAction(Sequence::create(DelayTime::create(kAssetsRemovalDelay),
                               CallFunc::create([this] { removeAssetsFromBaseStage(); }),
                               DelayTime::create(kCallbackDelay - kAssetsRemovalDelay),
                               CallFunc::create([this] { removeLayerOnDelay(); }), nullptr));
}

// A fixed number of coins flies whatever the amount, while one piece flies for each gem won. The
// payment does not wait for the pieces to land.
void MoneyTrain::shootCurrencyAtBalance() {
    if (m_bCoinChest || m_bBothChest) shootCoinsAtBalance(kCoinsFlown);
    if (m_bGemChest || m_bBothChest) shootGemsAtBalance(m_nGemReward);
    payReward();
}

// Sends count pictures from the chest to the target; a count of zero sends none. For a chest with
// both, the gem call comes second, so m_balancePoint ends on the gem target.
void MoneyTrain::flyToBalance(const std::string& pictureName, const Vec2& target, int count) {
    m_balancePoint = target;
    for (int i = 0; i < count; ++i) {
        Sprite* piece = picture(pictureName);
        piece->setVisible(false);
        piece->setPosition(m_chestPoint);
        addStageNode(piece, kFlyingZ);
        // The piece ends on its own sequence: it lives on the stage, not on the train.
        piece->runAction(Sequence::create(Tools::surpriseFlight(i, target), CallFunc::create([] {
                                              if (SoundHelper* sound = getSharedSoundHelper())
                                                  sound->playEffect("Sound/StageSelect/coin_collect.mp3");
                                          }),
                                          RemoveSelf::create(true), nullptr));
    }
}

void MoneyTrain::shootCoinsAtBalance(int count) {
    flyToBalance(kFlyingCoinPicture, at(m_sizeWindow, 0.2f, 0.95f), count);
    SmartLogger::log("user collected Behind Reels experience prize, with %.2f Coins", m_dCoinReward);
}

void MoneyTrain::shootGemsAtBalance(int count) {
    flyToBalance(kFlyingGemPicture, at(m_sizeWindow, 0.35f, 0.95f), count);
    SmartLogger::log("user collected Behind Reels experience prize, with %d Gems", m_nGemReward);
}

void MoneyTrain::oweReward() {
    if (!m_pStage) return;
    Wallet::Credit credit;
    if (m_dCoinReward > 0.0) {
        // On a theme whose bets are in black diamonds the coin amount is credited in that currency
        // instead. Gems are credited as gems in either case.
        if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS) {
            credit.blackDiamonds = Wallet::prizeCount(m_dCoinReward, "MoneyTrain::oweReward");
        } else {
            credit.coins = m_dCoinReward;
        }
    }
    if (m_nGemReward > 0) credit.gems = m_nGemReward;
    m_sPrizeId = OwedPrizes::oweCommitted("moneyTrain", credit, "MoneyTrain reward");
}

void MoneyTrain::payReward() {
    // The id is copied out and cleared before paying, so a repeated call finds an empty id and
    // pays nothing.
    const std::string id = m_sPrizeId;
    m_sPrizeId.clear();
    if (!id.empty()) OwedPrizes::pay(id, "MoneyTrain collect");
}

// Gives the reward without the popup: it draws a fresh chest, computes, owes, reports and pays in
// one go, then passes the amounts to the collected selector. It shares its guard with
// onCollectClick, so once either has run the other does nothing.
void MoneyTrain::calcAndShootReward() {
    if (m_bCollected) return;
    m_bCollected = true;
    initPrizeOdds();
    m_dCoinReward = 0.0;
    m_nGemReward = 0;
    setReward();
    oweReward();
    reportAnalytics();
    shootCurrencyAtBalance();
    Ref* target = m_pResponderTarget;
    SEL_CallFuncO collected = m_pfnCollectedSelector;
    // Cleared before the call, so a callback that comes back into the train finds no responder to
    // notify a second time.
    m_pResponderTarget = nullptr;
    m_pfnClosedSelector = nullptr;
    m_pfnCollectedSelector = nullptr;
    if (!target || !collected) return;
    Array* rewards = Array::create();
    // The receiver can tell the amounts apart only by position: coins first, gems second.
    rewards->addObject(Number::create(m_dCoinReward));
    rewards->addObject(Number::createWithLong(m_nGemReward));
    // The callback may drop the last reference to the train or to the target. Holding both keeps
    // them alive until the call has returned.
    retain();
    target->retain();
    (target->*collected)(rewards);
    target->release();
    release();
}

void MoneyTrain::removeAssetsFromBaseStage() {
    // The light cycle has to stop first, or its next step, at most 0.5 s away, would set lamps
    // back to full opacity in the middle of the fade.
    if (m_pLightsAction) stopAction(m_pLightsAction);
    std::vector<Node*> fading = {m_pOverlay, m_pPopup, m_pMainLabel, m_pRewardBox, m_pCoinIcon};
    for (Sprite* light : m_pLights) fading.push_back(light);
    if (opacityOf(m_pSecondaryLabel) > 0) fading.push_back(m_pSecondaryLabel);
    if (opacityOf(m_pGemIcon) > 0) fading.push_back(m_pGemIcon);
    fading.push_back(m_bBothChest ? m_pChestBoth : m_bCoinChest ? m_pChestCoin : m_pChestGems);
    for (Node* node : fading) fadeTo(node, 1.f, 0);
    // The wait is half a second longer than the 1 s fade, so the nodes are out of sight before
    // they are removed.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   removeStageNodes();
                                   // The vectors hold plain pointers, each with a reference that
                                   // is given back here. Clearing them keeps a later pass from
                                   // releasing twice, and the chest car pointers are nulled
                                   // because their sprites may be gone now.
                                   for (Sprite* car : m_preparedCars) car->release();
                                   for (Sprite* door : m_preparedDoors) door->release();
                                   m_preparedCars.clear();
                                   m_preparedDoors.clear();
                                   m_pChestCar = nullptr;
                                   m_pChestCarDoors[0] = m_pChestCarDoors[1] = nullptr;
                               }),
                               nullptr));
}

// Removes the nodes and nulls the members, so that the timed clean-up and onExit can both call it,
// in either order.
void MoneyTrain::removeStageNodes() {
    const auto drop = [](auto*& piece) {
        removeFromStage(piece);
        piece = nullptr;
    };
    drop(m_pStopOn);
    drop(m_pStopOff);
    drop(m_pHand);
    drop(m_pTooltip);
    drop(m_pPopup);
    drop(m_pChestBoth);
    drop(m_pChestCoin);
    drop(m_pChestGems);
    drop(m_pOverlay);
    drop(m_pCollectMenu);
    for (Sprite*& light : m_pLights) drop(light);
    // Children of the popup and the collect menu, gone with them.
    m_pMainLabel = m_pSecondaryLabel = nullptr;
    m_pRewardBox = m_pCoinIcon = m_pGemIcon = nullptr;
    m_pCollectItem = nullptr;
}

// These nodes hang on the stage and not under the train, so a train that leaves before its timed
// clean-up has to take them off itself. The base's exit comes last.
void MoneyTrain::onExit() {
    if (m_pStage && m_pStage->isRunning()) removeStageNodes();
    BehindReels::onExit();
}

void MoneyTrain::removeLayerOnDelay() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    // The debt was settled at the tap; this only passes the amounts on.
    notifyResponderWithRewards(m_dCoinReward, m_nGemReward);
}

void MoneyTrain::removeSprite(Node* sprite) {
    removeFromStage(sprite);
}

// Only a direct child of the train is removed; another sprite or null is left alone. Touch is
// switched off in either case.
void MoneyTrain::removeLayer(Node*, Sprite* sprite) {
    if (sprite && sprite->getParent() == this) removeChild(sprite, true);
    setTouchEnabled(false);
}
