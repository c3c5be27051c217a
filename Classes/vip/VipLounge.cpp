#include "vip/VipLounge.h"

#include <new>

#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/TZBlock.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

VipLounge* VipLounge::m_instance = nullptr;

Scene* VipLounge::scene() {
    Scene* scene = Scene::create();
    VipLounge* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

VipLounge* VipLounge::create() {
    auto* layer = new (std::nothrow) VipLounge();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string VipLounge::imageName(const std::string& baseName) {
    return Tools::imageNameForName("Others/VipLounge/" + baseName + "_vip_lounge");
}

bool VipLounge::init() {
    if (!Layer::init()) return false;
    m_instance = this;
    initUI();
    // A lounge the player could not leave is not shown.
    if (!m_homeButton) {
        SmartLogger::log("VipLounge::init - no home button: the lounge is not opened");
        return false;
    }
    setKeypadEnabled(true);
    CoinStoreService::sharedCoinStoreService()->fetchVipCoinStore();
    showAdminFreeSpinsIndicators(AppSettings::getAdminFreeSpins());
    SmartLogger::log("user entered VIP Lounge");
    return true;
}

void VipLounge::showAdminFreeSpinsIndicators(AdminFreeSpins* grant) {
    m_adminFreeSpinsMachines.clear();
    if (!grant || !grant->isVip()) return;
    m_adminFreeSpinsMachines = grant->getThemeTags();
    SmartLogger::log("VipLounge::showAdminFreeSpinsIndicators - %d machines granted",
                     static_cast<int>(m_adminFreeSpinsMachines.size()));
}

void VipLounge::initUI() {
    g_nPageState = kPageState;
    m_isBusy = false;
    m_winSize = Director::getInstance()->getWinSize();
    const Vec2 centre(m_winSize.width * 0.5f, m_winSize.height * 0.5f);

    m_background = Sprite::create(imageName("bg"));
    if (m_background) {
        m_background->setPosition(centre);
        addChild(m_background, 0);
    } else {
        SmartLogger::log("VipLounge::initUI - no background picture");
    }

    m_topBar = Sprite::create(imageName("top_bar"));
    if (!m_topBar) {
        SmartLogger::log("VipLounge::initUI - no top bar picture");
        return;
    }
    const Size bar = m_topBar->getContentSize();
    m_topBar->setPosition(Vec2(centre.x, m_winSize.height - bar.height * 0.5f));
    addChild(m_topBar, 2, kTopBarTag);

    m_homeButton = MenuItemImage::create(imageName("btn_home_static"), imageName("btn_home_pressed"), this,
                                         menu_selector(VipLounge::onHome));
    if (!m_homeButton) {
        SmartLogger::log("VipLounge::initUI - no home button picture");
        return;
    }
    m_homeButton->setPosition(Vec2(bar.width * 0.8f, bar.height * 0.56f));
    Menu* menu = Menu::create(m_homeButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    m_topBar->addChild(menu);
}

VipLounge::~VipLounge() {
    SmartLogger::log("VipLounge::~VipLounge");
    if (m_instance == this) m_instance = nullptr;
}

VipLounge* VipLounge::Instance() {
    return m_instance;
}

void VipLounge::onHome(Ref*) {
    if (m_isBusy) return;
    m_isBusy = true;
    exitTo(VIP_LOUNGE_EXIT_TO_LOBBY);
    Tools::logEvent("VIP Home button pressed");
    getSharedSoundHelper()->playButtonClickSound();
}

void VipLounge::exitTo(int option) {
    PromotionsManager::getPromotionsManager()->disableDisplay();
    if (option != VIP_LOUNGE_EXIT_TO_LOBBY) return;
    SmartLogger::log("VipLounge::exitTo - the lobby");
    // The block is kept by the transition's action on this lounge until its step runs, so the lounge is
    // there when it runs; a lounge freed before frees it unrun.
    TZBlock<void()>* block = TZBlock<void()>::create([this] {
        Scene* lobby = StageSelectLayer::scene();
        if (!lobby) {
            SmartLogger::log("VipLounge::exitTo - the lobby cannot be built: the lounge stays");
            m_isBusy = false;
            return;
        }
        Director::getInstance()->replaceScene(TransitionFade::create(kLobbyFadeDuration, lobby));
    });
    Tools::addTransitionLayer(this, kExitTransitionZOrder, block, callfunc_selector(TZBlock<void()>::execute));
}

void VipLounge::keyBackClicked() {
    Tools::showBackDialog();
}

void VipLounge::emailEditBoxCallbackFunc(const std::string& text) {
    m_email = text;
    SmartLogger::log("VipLounge::emailEditBoxCallbackFunc - an address of %zu characters", text.size());
}
