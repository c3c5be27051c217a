// Collecting a hunt's item: the tap, the reward and the effect. The reward is paid at the tap, before any
// effect, and stored together with the item's collected record in one commit of the player data: a game
// killed mid-effect has either paid and remembered the item or done neither, so the item is never paid
// twice across runs, and never remembered unpaid. The report to the server is not awaited.

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "adventure/AdventureMapLayer.h"
#include "base/Director.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/LobbyScreen.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "events/EasterEgg2018Manager.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Manager.h"
#include "events/Halloween2018Service.h"
#include "events/HuntManager.h"
#include "events/WorldCup2018Manager.h"
#include "events/WorldCup2018Service.h"
#include "labels/LabelBMFont.h"
#include "stage/BaseStage.h"
#include "tools/BalanceTool.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOfflineTitle = "No Internet Connection";
constexpr int kRewardLabelZOrder = 19;
constexpr float kFadeTime = 1.5f;
constexpr float kRewardRise = 0.8f;
// The balance panel of a screen without a balance display of its own: coins only, flown in one by one.
constexpr unsigned int kCoinsPanelOptions = 319;
constexpr float kPanelX = 0.17f;
constexpr float kPanelY = 0.93f;

bool isOnline() {
    return AppServices::get().isConnectedToInternet();
}

// The centre of the menu's box in its screen's coordinates (the menu stands by its lower-left corner).
Vec2 centreOfMenu(const Node* menu) {
    const Size& size = menu->getContentSize();
    return Vec2(menu->getPositionX() + 0.5f * size.width, menu->getPositionY() + 0.5f * size.height);
}

}  // namespace

template <class Derived, class Item, class Service>
int64_t HuntManager<Derived, Item, Service>::wholeCoinsOf(double rewardValue) {
    int64_t coins = 0;
    if (Wallet::wholeCountOf(rewardValue, coins)) return coins;
    // The service lets through only finite amounts from 0; one past the wallet's limit pays the limit.
    return std::isfinite(rewardValue) && rewardValue > 0.0 ? AppSettings::kMaxWalletAmount : 0;
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::handleItemClick(Ref* sender) {
    const HuntManagerNames& names = Derived::names();
    auto* image = dynamic_cast<Node*>(sender);
    Item* item = image ? dynamic_cast<Item*>(image->getUserObject()) : nullptr;
    if (!isOnline()) {
        Tools::dispAlertViewMessage(names.offlineMessage, kOfflineTitle, "");
        return;
    }
    if (!item || item->m_isClaimed) return;
    // The list holds the item; the picture lets go of it so that a second tap finds nothing.
    RefPtr<Item> held(item);
    image->setUserObject(nullptr);
    const int64_t amount = wholeCoinsOf(item->m_rewardValue);
    if (!shootCoinsAndAddToBalance(image, amount, item)) {
        SmartLogger::log("%s::handleItemClick - the reward could not be stored; the item stays to tap again",
                         names.name);
        image->setUserObject(item);
        return;
    }
    collectItemReward(image, item);
    rememberCollected(item);
    if (m_service) {
        const std::string scheduleId = m_service->m_scheduleId;
        m_service->reportCollected(item, scheduleId);
    }
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::collectItemReward(Node* itemImage, Item* item) {
    Node* menu = itemImage ? itemImage->getParent() : nullptr;
    Node* screen = menu ? menu->getParent() : nullptr;
    if (!screen || !item) return;
    // The hop stops where the item is; a squash or wobble under way on the picture runs out.
    menu->stopAllActions();
    SmartLogger::log(Derived::names().collectLog, item->m_rewardValue);

    // The label shows the whole coins paid: the formatter rounds, so 2500.9 would read "+2,501" for 2500 paid.
    const double paid = static_cast<double>(wholeCoinsOf(item->m_rewardValue));
    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(paid);
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(kHuntRewardFont))) {
        label->setColor(Color3B(255, 255, 0));
        label->setPosition(centreOfMenu(menu));
        screen->addChild(label, kRewardLabelZOrder);
        const float rise = kRewardRise * itemImage->getContentSize().height;
        label->runAction(Sequence::create(
            Spawn::create(FadeOut::create(kFadeTime), MoveBy::create(kFadeTime, Vec2(0.f, rise)), nullptr),
            RemoveSelf::create(true), nullptr));
    } else {
        SmartLogger::log("%s::collectItemReward - no reward label font", Derived::names().name);
    }
    itemImage->runAction(FadeOut::create(kFadeTime));
    menu->runAction(Sequence::create(DelayTime::create(kFadeTime), RemoveSelf::create(true), nullptr));
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::shootCoinsAndAddToBalance(Node* itemImage, int64_t amount, Item* collected) {
    const char* source = Derived::names().name;
    const double coins = static_cast<double>(amount);
    const bool paid =
        collected ? Wallet::creditWithRecords(Wallet::Credit{coins, 0, 0},
                                              {{Derived::names().collectedKey, collectedTextWith(collected)}}, source)
                  : Wallet::addToBalance(coins, source);
    if (!paid) return false;

    Node* menu = itemImage ? itemImage->getParent() : nullptr;
    Node* screen = menu ? menu->getParent() : nullptr;
    if (!screen) return true;
    const Vec2 from = screen->convertToWorldSpace(centreOfMenu(menu));
    if (auto* map = dynamic_cast<AdventureMapLayer*>(screen)) {
        map->shootCurrencyToBalanceFromPosition(from, nullptr, true, false, false);
    } else if (auto* stage = dynamic_cast<BaseStage*>(screen)) {
        stage->shootCurrencyToBalanceFromPosition(from, nullptr, true, false, false);
    } else if (LobbyScreen* lobby = LobbyScreen::of(screen)) {
        lobby->shootCurrencyToBalanceFromPosition(from, nullptr, true, false, false);
    } else {
        const Size window = Director::getInstance()->getWinSize();
        const float W = m_screenWidth > 0.f ? m_screenWidth : window.width;
        const float H = m_screenHeight > 0.f ? m_screenHeight : window.height;
        BalanceTool::showAsChildOfNode(screen, screen->convertToWorldSpace(Vec2(kPanelX * W, kPanelY * H)), from,
                                       kFadeTime, g_rMyBalance - coins, g_rMyBalance, g_rMyGems, g_rMyGems,
                                       g_rMyBlackDiamonds, g_rMyBlackDiamonds, kCoinsPanelOptions, nullptr, nullptr);
    }
    return true;
}

#define QX_HUNT_COLLECTION(D, I, S)                                   \
    template int64_t HuntManager<D, I, S>::wholeCoinsOf(double);      \
    template void HuntManager<D, I, S>::handleItemClick(Ref*);        \
    template void HuntManager<D, I, S>::collectItemReward(Node*, I*); \
    template bool HuntManager<D, I, S>::shootCoinsAndAddToBalance(Node*, int64_t, I*)

QX_HUNT_COLLECTION(EasterEgg2018Manager, EasterEgg2018, EasterEgg2018Service);
QX_HUNT_COLLECTION(Halloween2018Manager, Halloween2018Pumpkin, Halloween2018Service);
QX_HUNT_COLLECTION(WorldCup2018Manager, WorldCup2018Ball, WorldCup2018Service);
