#pragma once
// A machine open in a scene of its own for the frame benchmarks, on a wallet that never runs out: its spins
// pressed as a player would, frames until the end-of-spin notification, and the popups that wait for the
// player closed as the host's sessions close them (a bonus game ended at once). Frames are timed in the thread's
// processor time.

#include <ctime>
#include <functional>
#include <string>

#include "BenchGame.h"
#include "SceneQuery.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "bonus/common/Bonus.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace machinebench {

constexpr float kFrame = 1.f / 60.f;
// A spin that has not ended after a minute of frames is stuck: the benchmark reports it and stops.
constexpr int kMaxFramesPerSpin = 60 * 60;
// However long the free spins it won, a machine busy for an hour of frames is stuck.
constexpr int kMaxFramesIdle = 60 * kMaxFramesPerSpin;
// The reels of a plain spin have stopped by then.
constexpr int kReelFrames = 150;
// A wallet no run of spins uses up.
constexpr double kBenchBalance = 1e15;

// The frames' own work, in the thread's processor time: the other processes of a busy machine do not count.
struct Clock {
    using time_point = double;
    static double now() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
};

inline double microsecondsSince(double start) {
    return Clock::now() - start;
}

class EndOfSpinCounter : public qx::Ref {
public:
    int ends = 0;
};

// The machine open in a scene of its own, on a wallet that never runs out.
class MachineBench {
public:
    explicit MachineBench(const char* machine = "casino") {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        g_sCurrentTheme = machine;
        g_nLevel = 400;
        Wallet::putBalance(kBenchBalance, "bench");
        _stage = BaseStage::create();
        if (!_stage) return;
        scene->addChild(_stage);
        director->mainLoop(kFrame);
        _experience = g_rSumTotalBet;
        _counter = new EndOfSpinCounter();
        EndOfSpinCounter* counter = _counter;
        qx::NotificationCenter::getInstance()->addObserver(counter, "BASESTAGE_END_OF_SPIN_EVENT",
                                                           [counter](qx::Ref*) { ++counter->ends; });
    }

    ~MachineBench() {
        if (!_counter) return;
        qx::NotificationCenter::getInstance()->removeAllObservers(_counter);
        _counter->release();
    }

    BaseStage* stage() const { return _stage; }

    // The wallet and the level as at the start: every spin is a plain one of the same player (a level-up,
    // its popup and its store sync do not pile up over a long run).
    void resetPlayer() const {
        // Put back only once the bets have used a part of it: every put stores the wallet.
        if (g_rMyBalance < 0.5 * kBenchBalance) Wallet::putBalance(kBenchBalance, "bench");
        g_nLevel = 400;
        g_rSumTotalBet = _experience;
    }
    int ends() const { return _counter ? _counter->ends : 0; }

    // Frames until the spin button can be tapped, closing the popups that wait for the player (and what
    // `alsoClose` closes first, when given); false when the machine stays busy a minute without starting a
    // spin. A run of free spins plays on by itself for as long as it lasts: each spin it starts gives the
    // machine another minute.
    bool waitUntilIdle(const std::function<bool()>& alsoClose = {}) {
        qx::Director* director = qx::Director::getInstance();
        int spins = _stage->getSessionSpins();
        for (int frames = 0, total = 0; frames < kMaxFramesPerSpin && total < kMaxFramesIdle; ++frames, ++total) {
            if (_stage->isContinueProcess() && host::SceneQuery::shownPopups(director->getRunningScene()).empty()) {
                return true;
            }
            if (_stage->getSessionSpins() != spins) {
                spins = _stage->getSessionSpins();
                frames = 0;
            }
            if (frames % 30 == 29 && !(alsoClose && alsoClose())) closeWaitingPopup();
            director->mainLoop(kFrame);
        }
        return false;
    }

    // A touch that begins and ends on the point, ending in the frame it times: the one a button answers in.
    double timedTap(const qx::Vec2& designPoint) {
        qx::Director* director = qx::Director::getInstance();
        const qx::Vec2 view = director->convertToUI(designPoint);
        director->getTouchDispatcher()->touchBegan(_nextTouch, view);
        director->mainLoop(kFrame);
        const Clock::time_point start = Clock::now();
        director->getTouchDispatcher()->touchEnded(_nextTouch++, view);
        director->mainLoop(kFrame);
        return microsecondsSince(start);
    }

    // A bonus game the machine opened, ended at once as won nothing: some answer no tap (cut the rope is a
    // swipe game), and free spins that win one open it after the end-of-spin notification. True when one was.
    static bool endBonusGame() {
        qx::Node* bonus =
            host::SceneQuery::findShownNodeWhere(qx::Director::getInstance()->getRunningScene(), [](qx::Node* node) {
                auto* game = dynamic_cast<Bonus*>(node);
                return game && !game->isClosed();
            });
        if (!bonus) return false;
        static_cast<Bonus*>(bonus)->onClose(0.0);
        return true;
    }

    // The popups the default session closes, closed the same way: a bonus game ended at once, the level-up
    // popup by its collect button (its tag), the others by their first button or, without one, a tap in the
    // middle. True when one was.
    bool closeWaitingPopup() {
        static const char* const kWaiting[] = {"FreeSpinWonLayer", "BigWinLayer",        "MegaWinLayer",
                                               "VelloraWinLayer",  "BonusSelectLayer",   "BonusWinLayer",
                                               "MysteryBoxLayer",  "MysteryBoxWinLayer", "NoMoneyLayer"};
        qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
        const qx::Size win = qx::Director::getInstance()->getWinSize();
        if (endBonusGame()) return true;
        if (qx::Node* collect = host::SceneQuery::findShownNode(scene, kLevelUpCollectTag, "")) {
            timedTap(host::SceneQuery::worldCentre(collect));
            return true;
        }
        for (const char* name : kWaiting) {
            qx::Node* popup = host::SceneQuery::findShownNode(scene, 0, name);
            if (!popup || !popup->getParent()) continue;
            qx::MenuItem* button = host::SceneQuery::findButton(popup);
            timedTap(button ? host::SceneQuery::worldCentre(button) : qx::Vec2(0.5f * win.width, 0.5f * win.height));
            return true;
        }
        // Any other popup (the machine-unlocked card inside the level-up popup): the topmost, by its first
        // button.
        qx::Node* top = topPopup(scene);
        if (!top) return false;
        qx::MenuItem* button = host::SceneQuery::findButton(top);
        timedTap(button ? host::SceneQuery::worldCentre(button) : qx::Vec2(0.5f * win.width, 0.5f * win.height));
        return true;
    }

private:
    // The last shown popup of a depth-first walk: the one drawn over the others.
    static qx::Node* topPopup(qx::Node* root) {
        if (!root || !root->isVisible()) return nullptr;
        qx::Node* found = dynamic_cast<ModalLayer*>(root) ? root : nullptr;
        for (qx::Node* child : root->getChildren()) {
            if (qx::Node* below = topPopup(child)) found = below;
        }
        return found;
    }

    static constexpr int kLevelUpCollectTag = 1609221540;

    BenchGame _game;
    BaseStage* _stage = nullptr;
    EndOfSpinCounter* _counter = nullptr;
    double _experience = 0.0;
    int _nextTouch = 1;
};

}  // namespace machinebench
