#include "bonus/common/Bonus.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "base/Director.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "stage/BonusHost.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

Bonus* Bonus::create() {
    auto* game = new (std::nothrow) Bonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* Bonus::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (Bonus* game = Bonus::create()) scene->addChild(game);
    }
    return scene;
}

Bonus::~Bonus() {
    if (m_pResponderTarget) m_pResponderTarget->release();
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
}

bool Bonus::init() {
    if (!ModalLayer::init()) return false;
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    m_bClosed = false;
    PromotionsHook::get().disableDisplay();
    return true;
}

void Bonus::onEnter() {
    ModalLayer::onEnter();
    if (m_bSharedPlay && !m_bSharedPlayStarted && !m_bClosed) startSharedPlay();
}

void Bonus::onExit() {
    // A game taken off the screen without closing (one that ends its own way, or a screen torn down under
    // it) would otherwise hold the promotion popups back for the rest of the session.
    if (!m_bClosed) {
        SmartLogger::log("Bonus::onExit - left unclosed, promotions shown again");
        PromotionsHook::get().enableDisplay();
    }
    ModalLayer::onExit();
}

void Bonus::registerResponder(Ref* target, SEL_CallFuncO selector) {
    // The target is held while it is registered: it is called when the game ends, whenever that is.
    if (target) target->retain();
    if (m_pResponderTarget) m_pResponderTarget->release();
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

double Bonus::closingScore(double win, bool uncapped) {
    if (std::isnan(win)) return 0.0;
    // An uncapped win is paid as it stands: one that is no finite amount pays nothing rather than putting an
    // endless number in the wallet.
    if (uncapped) return std::isfinite(win) && win >= 0.0 ? win : 0.0;
    return std::max(std::min(win, kMaxWin), 0.0);
}

void Bonus::oweScore(double win, bool uncapped) {
    if (m_bClosed) return;
    if (auto* host = dynamic_cast<BonusHost*>(m_pResponderTarget)) host->oweBonusScore(closingScore(win, uncapped));
}

void Bonus::onClose(double win) {
    onClose(win, false);
}

void Bonus::onClose(double win, bool uncapped) {
    if (m_bClosed) return;
    m_bClosed = true;
    unschedule(schedule_selector(Bonus::onSharedPlayTimeOut));
    PromotionsHook::get().enableDisplay();
    win = closingScore(win, uncapped);
    if (!hasResponder()) {
        SmartLogger::log("bonus opened without registering a close method at the opening node");
        // Nobody will remove it, and left on screen it would swallow every touch of the machine below.
        removeFromParentAndCleanup(true);
        return;
    }
    // The responder usually removes (and so frees) this game; its target stays alive for the call.
    RefPtr<Ref> target(m_pResponderTarget);
    (m_pResponderTarget->*m_pfnResponderSelector)(Double::create(win));
}

void Bonus::startSharedPlay() {
    m_bSharedPlayStarted = true;
    m_dSharedPlayScore = kSharedPlayMinScore + static_cast<double>(RandomSource::nextModulo(kSharedPlayScoreRange));
    SmartLogger::log("Bonus::startSharedPlay - score %.0f", m_dSharedPlayScore);

    const Size window = Director::getInstance()->getWinSize();
    setColor(Color3B(0, 0, 0));
    setOpacity(200);
    const std::string font = Tools::fontNameForName("LobbyFontBig");
    if (LabelBMFont* title = LabelBMFont::create("BONUS!", font)) {
        title->setPosition(Vec2(window.width * 0.5f, window.height * 0.62f));
        addChild(title, 2);
    }
    if (LabelBMFont* prompt = LabelBMFont::create("TAP TO COLLECT", font)) {
        prompt->setScale(0.6f);
        prompt->setPosition(Vec2(window.width * 0.5f, window.height * 0.4f));
        addChild(prompt, 2);
    }
    // A tap anywhere collects; the menu registers after the popup, so it is asked before the blocker.
    if (MenuItem* collect = MenuItem::create(this, menu_selector(Bonus::onSharedPlayCollect))) {
        collect->setContentSize(window);
        collect->setAnchorPoint(Vec2::ZERO);
        if (Menu* menu = Menu::create(collect, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 3);
        }
    }
    scheduleOnce(schedule_selector(Bonus::onSharedPlayTimeOut), kSharedPlayAutoCollectTime);
}

void Bonus::onSharedPlayCollect(Ref*) {
    if (!isSharedPlayRunning()) return;
    // The responder removes (and may free) this game while it takes the score.
    RefPtr<Bonus> keep(this);
    onClose(m_dSharedPlayScore);
}

void Bonus::onSharedPlayTimeOut(float) {
    onSharedPlayCollect(nullptr);
}
