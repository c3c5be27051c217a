#pragma once
// The lounge's building blocks on a stand-in lounge: a layer on the running scene with the lounge's busy
// flag and its two steps, a bottom bar with the collect button's pictures and timer label, and a top bar
// with the buy buttons, the store button and the balance background; the collect countdown set at will
// and ticking once a second with the deterministic clock. The lounge's package is on the device, as the test
// server serves it.

#include <string>

#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"
#include "vip/ComponentHourlyCollect.h"
#include "vip/VipLoungeStores.h"

namespace viptest {

class StandInLounge : public qx::Layer {
public:
    static StandInLounge* create() {
        auto* lounge = new StandInLounge();
        lounge->init();
        lounge->autorelease();
        return lounge;
    }
    bool isBusy() const { return busy; }
    void disableTouches() {
        busy = true;
        gridTouches = false;
    }
    void enableTouches() {
        busy = false;
        gridTouches = true;
    }

    bool busy = false;
    bool gridTouches = true;
};

class LoungeBlocksFixture : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        bonustest::installMachinePackage(VipLoungeStores::kStage);
        scene = runScene();
        lounge = StandInLounge::create();
        scene->addChild(lounge);
        AppSettings::setIsVIPRegistered(false);
        TimeMonitoredEventsManager::sharedManager()->startTimer();
        setCollectRemaining(0);
    }
    void TearDown() override {
        TimeMonitoredEventsManager::sharedManager()->stopTimer();
        setCollectRemaining(0);
        qxtest::GameTest::TearDown();
    }

    static TimeMonitoredEventsManager* timer() { return TimeMonitoredEventsManager::sharedManager(); }
    static int collectRemaining() { return timer()->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT); }
    static void setCollectRemaining(int seconds) {
        timer()->addOrReduceTimeOnceForEvent(TIMER_MONITORED_VIP_COLLECT, seconds - collectRemaining());
    }
    static std::string loungeImage(const std::string& name) {
        return Tools::imageNameByStageWithStage(name, VipLoungeStores::kStage);
    }

    // The collect button's pictures and timer label as the lounge builds them, on the lounge.
    bool buildCollectArt() {
        collectButton = qx::Sprite::create(loungeImage("btn_collect_bg"));
        collectText = qx::Sprite::create(loungeImage("btn_collect_text"));
        timerLabel = qx::LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
        if (!collectButton || !collectText || !timerLabel) return false;
        const qx::Size size = collectButton->getContentSize();
        collectButton->setPosition(qx::Vec2(500.f, 60.f));
        collectText->setPosition(qx::Vec2(size.width * 0.5f, size.height * 0.5f));
        timerLabel->setPosition(qx::Vec2(size.width * 0.5f, size.height * 0.4f));
        collectButton->addChild(collectText);
        collectButton->addChild(timerLabel);
        lounge->addChild(collectButton, 3);
        return true;
    }
    // The component on them.
    ComponentHourlyCollect* attachCollect(qx::Ref* target, qx::SEL_CallFunc onCollect) {
        ComponentHourlyCollect* collect = ComponentHourlyCollect::initWithVIPLobby(
            target, "vip_lounge", collectText, collectButton, timerLabel, onCollect);
        if (collect) {
            collect->setPosition(collectButton->getPosition());
            lounge->addChild(collect);
        }
        return collect;
    }
    ComponentHourlyCollect* createCollect(qx::Ref* target, qx::SEL_CallFunc onCollect) {
        return buildCollectArt() ? attachCollect(target, onCollect) : nullptr;
    }

    // The top bar's buttons and the store block on them.
    VipLoungeStores* createStores() {
        // Any picture stands in for the lounge's own buttons.
        auto button = [] {
            return qx::MenuItemImage::create(Tools::imageNameForName("Others/SinglePackPromo/sale_back_image"),
                                             Tools::imageNameForName("Others/SinglePackPromo/sale_back_image"));
        };
        nodes.coinsButton = button();
        nodes.gemsButton = button();
        nodes.blackDiamondButton = button();
        nodes.storeButton = button();
        qx::Menu* menu =
            qx::Menu::create(nodes.coinsButton, nodes.gemsButton, nodes.blackDiamondButton, nodes.storeButton, nullptr);
        menu->setPosition(qx::Vec2::ZERO);
        lounge->addChild(menu, 2);
        balance = qx::Sprite::create(Tools::imageNameForName("Others/SinglePackPromo/sale_back_image"));
        balance->setPosition(qx::Vec2(400.f, 600.f));
        lounge->addChild(balance, 2);
        nodes.balanceBackground = balance;
        nodes.collectButton = collectButton;
        return VipLoungeStores::createWithLounge(
            lounge, nodes, static_cast<VipLoungeStores::SEL_Query>(&StandInLounge::isBusy),
            callfunc_selector(StandInLounge::disableTouches), callfunc_selector(StandInLounge::enableTouches));
    }

    void tapCollect() { tap(collectButton->getParent()->convertToWorldSpace(collectButton->getPosition())); }

    // Frames until the condition holds, at most `frames` of them; whether it held.
    template <typename Condition>
    bool runUntil(Condition condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            advance();
        }
        return condition();
    }

    size_t played(const std::string& path) const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            if (e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path == path) ++count;
        }
        return count;
    }

    qx::Scene* scene = nullptr;
    StandInLounge* lounge = nullptr;
    qx::Sprite* collectButton = nullptr;
    qx::Sprite* collectText = nullptr;
    qx::LabelBMFont* timerLabel = nullptr;
    qx::Sprite* balance = nullptr;
    VipLoungeStores::Nodes nodes;
};

}  // namespace viptest
