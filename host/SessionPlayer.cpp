#include "SessionPlayer.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "GridMachineSeat.h"
#include "Host.h"
#include "JavaHalfStandIns.h"
#include "NumberText.h"
#include "SceneQuery.h"
#include "SpinStartWatch.h"
#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "bonus/common/Bonus.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/LastSpinResultData.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "features/MoneyTrain.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/grid/MatchGridCell.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"
#include "side_experiences/BombExperienceLayer.h"
#include "skeleton/SkeletonAnimation.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/FirstExperienceFilterLobbyNewUsers.h"
#include "tools/FirstExperienceLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/ComponentUIStagesManager.h"
#include "vip/VipLounge.h"

namespace host {
namespace {

// The longest a scripted spin may wait for the machine to become idle, and then the longest the spin may take
// from the tap, before the session calls it stuck. The two are apart: the wait plays out the last spin's free
// spins and bonus, and a long wait must not shorten a genie's show or the reels of the spin after it.
constexpr int kMaxFramesPerSpin = 60 * 60;
// How far into an explosion its snapshot is taken (the items' animation lasts 0.6 s).
constexpr double kMidExplosionSeconds = 0.3;

std::string className(const qx::Node* node) {
    return SceneQuery::className(node);
}

// The target of the player's notification observers (the spin command's end-of-spin count, the scroller's
// move reports).
struct ObserverTarget : qx::Ref {};

// The machine waits for the player's next spin: nothing of the last spin runs and no popup is on screen (a
// popup can be up while the machine counts itself idle, the free-spins popup waiting for its start button).
bool waitsForTheNextSpin(BaseStage* stage) {
    return stage && stage->isContinueProcess() &&
           SceneQuery::shownPopups(qx::Director::getInstance()->getRunningScene()).empty();
}

}  // namespace

SessionPlayer::SessionPlayer(Host& host) : _host(host), _explorer(host, host.options().seed) {
    // The lobby's scroller reports each step of a drag that moves it.
    _scrollerObserver = new ObserverTarget();
    qx::NotificationCenter::getInstance()->addObserver(_scrollerObserver, PanZoomScrollLayer::kScrollerMovingEvent,
                                                       [this](qx::Ref*) { ++_scrollerMoves; });
}

SessionPlayer::~SessionPlayer() {
    qx::NotificationCenter::getInstance()->removeAllObservers(_scrollerObserver);
    _scrollerObserver->release();
}

void SessionPlayer::drag(const qx::Vec2& from, const qx::Vec2& to, double seconds) {
    // A drag over the lobby: its scroller's offset before, for expect-scroller-moved.
    if (seconds > 0.0) {
        StageSelectLayer* lobby = StageSelectLayer::Instance();
        _scrollerDragged = lobby && lobby->getScroller();
        if (_scrollerDragged) _scrollerOffsetBeforeDrag = lobby->getScroller()->getContentOffset().x;
        _scrollerMoves = 0;
    }
    _host.drag(from, to, seconds);
}

bool SessionPlayer::expectSession(const std::string& outcome) {
    ++_expectations;
    if (outcome != "kept" && outcome != "new") {
        _host.fail("expect-session " + outcome + ": say kept or new");
        return false;
    }
    if (_host.lastSessionOutcome() != outcome) {
        _host.fail("expect-session " + outcome + ": the last foreground " +
                   (_host.lastSessionOutcome().empty() ? std::string("has not happened")
                                                       : "gave " + _host.lastSessionOutcome()));
        return false;
    }
    return true;
}

bool SessionPlayer::answerDialog(const std::string& methodAndAnswer) {
    const size_t space = methodAndAnswer.find_first_of(" \t");
    const std::string method = methodAndAnswer.substr(0, space);
    const std::string answer =
        space == std::string::npos ? "" : methodAndAnswer.substr(methodAndAnswer.find_first_not_of(" \t", space));
    if (!setDialogAnswer(method, answer)) {
        _host.fail("answer " + method + ": the host answers only " + answerableDialogs());
        return false;
    }
    return true;
}

bool SessionPlayer::expectScene(const std::string& name) {
    ++_expectations;
    const qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    bool ok = scene && (className(scene) == name ||
                        (scene->getChildrenCount() > 0 && className(scene->getChildren().front()) == name));
    if (!ok) _host.fail("expect-scene " + name + ": running " + _host.runningSceneName());
    return ok;
}

namespace {

bool isSceneOf(const qx::Scene* scene, const std::string& name) {
    return scene && (className(scene) == name ||
                     (scene->getChildrenCount() > 0 && className(scene->getChildren().front()) == name));
}

}  // namespace

bool SessionPlayer::waitForScene(const std::string& name, double seconds) {
    ++_expectations;
    const int limit = static_cast<int>(seconds * 60.0 + 0.5);
    for (int frames = 0; frames <= limit; ++frames) {
        if (isSceneOf(qx::Director::getInstance()->getRunningScene(), name)) {
            std::printf("wait-scene %s: after %.2f s\n", name.c_str(), frames / 60.0);
            return true;
        }
        if (frames < limit) _host.frame();
    }
    _host.fail("wait-scene " + name + ": still running " + _host.runningSceneName() + " after " +
               std::to_string(seconds) + " s");
    return false;
}

bool SessionPlayer::expectLog(const std::string& text) {
    ++_expectations;
    auto logged = [this, &text] {
        for (const std::string& line : _host.log()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    };
    if (logged()) return true;
    // A step that waits on the background writer (a picture handed on once it is on the disk) logs on the game
    // thread a frame after the write: the write's time is the machine's, not the frames', so a loaded machine
    // may not have finished it yet. The writes done and one frame run, the line is there or it never comes.
    _host.waitForFileWrites();
    _host.frame();
    if (logged()) return true;
    _host.fail("expect-log \"" + text + "\": not logged");
    return false;
}

void SessionPlayer::openStage(const std::string& tag) {
    // As a banner tap does: a locked machine's popup opens over the lobby that asked.
    Tools::openStage(tag, StageSelectLayer::Instance());
    _host.frame();
}

bool SessionPlayer::spin(int count) {
    bool arrived = false;
    return spinTimes(count, nullptr, arrived);
}

bool SessionPlayer::spinUntil(const std::string& name, int count) {
    ++_expectations;
    const int spinsBefore = _spins;
    bool arrived = isShown(name);
    _awaited = name;
    const bool ok = arrived || spinTimes(
                                   count, [this, &name] { return isShown(name); }, arrived);
    _awaited.clear();
    if (arrived) {
        std::printf("spin-until %s: shown after %d spin(s)\n", name.c_str(), _spins - spinsBefore);
        return true;
    }
    if (ok) _host.fail("spin-until " + name + ": not shown after " + std::to_string(count) + " spin(s)");
    return false;
}

bool SessionPlayer::spinUntilFires(const std::string& name, int count) {
    ++_expectations;
    const int spinsBefore = _spins;
    bool arrived = false;
    const bool ok = spinTimes(
        count, [this, &name] { return isFiring(name); }, arrived);
    if (arrived) {
        std::printf("spin-until-fires %s: firing in spin %d\n", name.c_str(), _spins - spinsBefore);
        return true;
    }
    if (ok) _host.fail("spin-until-fires " + name + ": did not fire in " + std::to_string(count) + " spin(s)");
    return false;
}

bool SessionPlayer::isFiring(const std::string& name) const {
    // Both hosts run their side experiences one at a time; the current one is firing while the run is busy.
    BaseStage* stage = BaseStage::Instance();
    const SideExperience* firing = nullptr;
    if (auto* line = dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(stage)) {
        if (line->isBusy()) firing = line->getCurrentSideExperience();
    } else if (auto* cascading = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(stage)) {
        if (cascading->isBusy()) firing = cascading->getCurrentSideExperience();
    }
    return firing && SceneQuery::className(firing) == name;
}

bool SessionPlayer::isShown(const std::string& name) const {
    // A name that reads as a whole number is a tag (a machine's own node without a class of its own).
    long long tag = 0;
    const bool byTag = readWholeNumber(name, INT_MIN, INT_MAX, tag);
    return SceneQuery::findShownNode(qx::Director::getInstance()->getRunningScene(), static_cast<int>(tag),
                                     byTag ? "" : name) != nullptr;
}

bool SessionPlayer::spinTimes(int count, const std::function<bool()>& until, bool& arrived) {
    if (count < 1) {
        _host.fail("spin: the count must be at least 1");
        return false;
    }
    // What is awaited stops the spins where it comes, the spin's end or not.
    auto came = [&] { return until && (arrived = until()); };
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // The grid machines play beside the reel stage: their own buttons and state.
    if (!BaseStage::Instance() && GridMachineSeat::find()) return spinGridTimes(count, came, arrived);
    // Notifications need a Ref to observe them; the counter lives as long as this command.
    qx::Ref* observer = new ObserverTarget();
    int ends = 0;
    center->addObserver(observer, "BASESTAGE_END_OF_SPIN_EVENT", [&ends](qx::Ref*) { ++ends; });
    // The tumbling-reels machines end their spins with their own notification, after the last cascade.
    center->addObserver(observer, "CASCADING_END_OF_SPIN_EVENT", [&ends](qx::Ref*) { ++ends; });
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        BaseStage* stage = BaseStage::Instance();
        if (!stage) {
            _host.fail("spin: no machine is open");
            ok = false;
            break;
        }
        // The bound is one spin's: the free spins a bonus gives play spin after spin before the machine is idle
        // again, and each spin it starts by itself counts its frames afresh.
        int frames = 0;
        SpinStartWatch spins;
        while (!came() && !waitsForTheNextSpin(stage) && frames < kMaxFramesPerSpin) {
            _host.frame();
            ++frames;
            // A popup that waits for the player (the level-up popup): tapped away like the player would.
            if (frames % 30 == 0) tapDismissButton();
            if (spins.started()) frames = 0;
            stage = BaseStage::Instance();
            if (!stage) break;
        }
        if (arrived) break;
        if (!waitsForTheNextSpin(stage)) {
            _host.fail("spin " + std::to_string(i + 1) + ": the machine did not become idle (" + _host.holdingPopups() +
                       ")");
            ok = false;
            break;
        }
        const double balanceBefore = g_rMyBalance;
        const int endsBefore = ends;
        const int spinsBefore = stage->getSessionSpins();
        // The player's way: a tap on the spin button where it stands on the screen.
        qx::MenuItem* button = stage->getSpinButton();
        if (!button || !button->isVisible() || !button->isEnabled()) {
            _host.fail("spin " + std::to_string(i + 1) + ": the spin button is not there to tap (" +
                       _host.holdingPopups() + ")");
            ok = false;
            break;
        }
        _host.tap(stage->getGlobalPositionForNode(button));
        // A popup over the button takes the tap: it is closed, then the button is tapped again.
        for (int tries = 0; tries < 5 && stage && stage->getSessionSpins() == spinsBefore && tapDismissButton();
             ++tries) {
            _host.runSeconds(0.5);
            stage = BaseStage::Instance();
            if (stage && stage->isContinueProcess()) _host.tap(stage->getGlobalPositionForNode(stage->getSpinButton()));
            stage = BaseStage::Instance();
        }
        if (!stage) break;
        if (stage->getSessionSpins() == spinsBefore) {
            // The spin was refused (no funds): nothing to wait for.
            _host.fail("spin " + std::to_string(i + 1) + ": the machine refused the spin (" + _host.holdingPopups() +
                       ")");
            ok = false;
            break;
        }
        // The dismiss taps keep their rhythm (every 30 frames since the wait began): only the budget starts again.
        const int tapFrame = frames;
        while (ends == endsBefore && frames - tapFrame < kMaxFramesPerSpin && !came()) {
            _host.frame();
            ++frames;
            if (frames % 30 == 0) tapDismissButton();
        }
        if (arrived) {
            ++_spins;
            break;
        }
        if (ends == endsBefore) {
            stage = BaseStage::Instance();
            std::string state = "no machine";
            if (stage) {
                state = std::string("spinning ") + (stage->getSpinFlag() ? "yes" : "no") + ", during the spin " +
                        (stage->isDuringSpin() ? "yes" : "no") + ", free spins " +
                        (stage->isFreeSpinMode() ? "yes" : "no") + ", stop holds " +
                        std::to_string(stage->delayStopSpinCount());
            }
            _host.fail("spin " + std::to_string(i + 1) + ": no end-of-spin notification (" + state + "; " +
                       _host.holdingPopups() + ")");
            ok = false;
            break;
        }
        stage = BaseStage::Instance();
        const double win = stage ? stage->getLastWin() : 0.0;
        // The bet the spin was charged, as the machine recorded it at the charge: a level-up during the spin
        // may have raised the machine's bet for the next one since.
        const LastSpinResultData* charged = stage ? stage->getLastSpinResultData() : nullptr;
        countSpin(charged ? charged->getTotalBet() : 0.0, win, balanceBefore);
        if (came()) break;
    }
    center->removeAllObservers(observer);
    observer->release();
    return ok && winSnapshotTaken();
}

void SessionPlayer::countSpin(double totalBet, double win, double balanceBefore) {
    ++_spins;
    _wins += win;
    std::printf("spin %d: bet %.0f, win %.0f, balance %.0f -> %.0f\n", _spins, totalBet, win, balanceBefore,
                g_rMyBalance);
    if (win > 0.0 && !_snapshotAfterWin.empty()) {
        // Let the win display settle a moment so the paylines and the win label show.
        _host.runSeconds(0.5);
        _host.snapshot(_snapshotAfterWin);
        _snapshotAfterWin.clear();
    }
}

bool SessionPlayer::winSnapshotTaken() {
    bool taken = true;
    if (!_snapshotAfterWin.empty()) {
        _host.fail("spin: no spin won, so the snapshot " + _snapshotAfterWin + " was not taken");
        _snapshotAfterWin.clear();
        taken = false;
    }
    if (!_snapshotAtExplosion.empty()) {
        _host.fail("spin: no items exploded, so the snapshot " + _snapshotAtExplosion + " was not taken");
        _snapshotAtExplosion.clear();
        taken = false;
    }
    return taken;
}

bool SessionPlayer::spinGridTimes(int count, const std::function<bool()>& came, bool& arrived) {
    for (int i = 0; i < count; ++i) {
        GridMachineSeat seat = GridMachineSeat::find();
        // The bound is one spin's: a free-spin run plays spin after spin before it gives the machine back, and
        // each spin the machine starts by itself counts its frames afresh.
        int frames = 0;
        SpinStartWatch spins;
        const auto step = [&] {
            _host.frame();
            ++frames;
            if (frames % 30 == 0) tapDismissButton();
            if (spins.started()) frames = 0;
            seat = GridMachineSeat::find();
        };
        while (seat && !came() && !seat.waitsForTheNextSpin() && frames < kMaxFramesPerSpin) step();
        if (arrived) break;
        if (!seat.waitsForTheNextSpin()) {
            _host.fail("spin " + std::to_string(i + 1) + ": the machine did not become idle (" + _host.holdingPopups() +
                       ")");
            return false;
        }
        const double balanceBefore = g_rMyBalance;
        const double totalBet = seat.totalBet();
        const int spinsBefore = g_nSpinCount;
        _host.tap(SceneQuery::worldCentre(seat.spinButton()));
        // A popup that asks before the spin (the first gem or black-diamond spin's alert) is answered as the
        // player would: its yes starts the spin.
        for (int tries = 0; tries < 5 && g_nSpinCount == spinsBefore; ++tries) {
            _host.runSeconds(0.2);
            if (!tapDismissButton()) break;
        }
        seat = GridMachineSeat::find();
        spins.catchUp();
        // A spin without a win may be over within the tap: the spin count tells it was played.
        if (g_nSpinCount == spinsBefore) {
            _host.fail("spin " + std::to_string(i + 1) + ": the machine refused the spin (" + _host.holdingPopups() +
                       ")");
            return false;
        }
        // The spin has its own bound, apart from the wait for the machine before it.
        frames = 0;
        while (seat && seat.spinning() && frames < kMaxFramesPerSpin && !came()) {
            step();
            if (seat && seat.exploding() && !_snapshotAtExplosion.empty()) {
                // Halfway through the items' explosion.
                _host.runSeconds(kMidExplosionSeconds);
                _host.snapshot(_snapshotAtExplosion);
                _snapshotAtExplosion.clear();
                seat = GridMachineSeat::find();
            }
        }
        if (arrived) {
            ++_spins;
            break;
        }
        if (!seat || seat.spinning()) {
            _host.fail("spin " + std::to_string(i + 1) + ": the spin did not end (" + _host.holdingPopups() + ")");
            return false;
        }
        countSpin(totalBet, seat.lastWin(), balanceBefore);
        if (came()) break;
    }
    return winSnapshotTaken();
}

namespace {

// The word a `dismiss` line names every bonus game by: the base class they all share.
constexpr const char* kAnyBonusGame = "Bonus";

}  // namespace

qx::Node* SessionPlayer::findShownBonusGame(qx::Node* root) const {
    return SceneQuery::findShownNodeWhere(
        root, [this](qx::Node* node) { return dynamic_cast<Bonus*>(node) && SceneQuery::className(node) != _awaited; });
}

bool SessionPlayer::tapDismissButton() {
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    for (const std::string& what : _dismiss) {
        if (what == _awaited) continue;
        // A name that reads as a whole number is a tag; any other word a class.
        long long tag = 0;
        const bool byTag = readWholeNumber(what, INT_MIN, INT_MAX, tag);
        qx::Node* node = what == kAnyBonusGame
                             ? findShownBonusGame(scene)
                             : SceneQuery::findShownNode(scene, static_cast<int>(tag), byTag ? "" : what);
        if (!node || !node->getParent()) continue;
        // A popup named by its class: its first button; one without buttons closes on a tap anywhere, or on
        // a swipe (cut the rope): a stroke through the middle is both.
        qx::Node* button = byTag ? node : SceneQuery::findButton(node);
        if (!button) {
            const qx::Size win = qx::Director::getInstance()->getWinSize();
            std::printf("dismiss: tapping %s\n", what.c_str());
            _host.stroke({0.5f * win.width, 0.5f * win.height});
            return true;
        }
        std::printf("dismiss: tapping %s (%s)\n", className(button).c_str(), what.c_str());
        _host.tap(SceneQuery::worldCentre(button));
        return true;
    }
    return false;
}

namespace {

qx::Vec2 worldCentre(const qx::Node* node) {
    return SceneQuery::worldCentre(node);
}

qx::Vec2 tapPoint(const qx::Node* node) {
    return SceneQuery::tapPoint(node);
}

bool insideWindow(const qx::Vec2& point) {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    return point.x >= 0.f && point.y >= 0.f && point.x <= win.width && point.y <= win.height;
}

// A button the player can press: on screen, shown with all its ancestors, enabled.
bool isPressable(const qx::MenuItem* item) {
    return item && item->getParent() && item->isVisibleInTree() && item->isEnabled() && insideWindow(worldCentre(item));
}

}  // namespace

bool SessionPlayer::followGuidance() {
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    // The guidance builds its screen an action tick after it is shown: give it a moment.
    for (int frames = 0; frames < 120; ++frames) {
        scene = qx::Director::getInstance()->getRunningScene();
        if (auto* lobbyGuide = dynamic_cast<FirstExperienceFilterLobbyNewUsers*>(
                SceneQuery::findShownNode(scene, 0, "FirstExperienceFilterLobbyNewUsers"))) {
            qx::MenuItem* target = lobbyGuide->getTapTarget();
            if (lobbyGuide->isInputArmed() && target && target->getParent()) {
                const qx::Vec2 at = worldCentre(target);
                std::printf("guidance: new-player screen %d, tapping where it points (%.0f, %.0f)\n",
                            lobbyGuide->getStep() - 1, at.x, at.y);
                _host.tap(at);
                return true;
            }
        } else if (auto* layer = dynamic_cast<FirstExperienceLayer*>(
                       SceneQuery::findShownNode(scene, 0, "FirstExperienceLayer"))) {
            if (qx::MenuItem* proceed = layer->getProceedButton()) {
                const qx::Vec2 at = worldCentre(proceed);
                std::printf("guidance: tapping its button (%.0f, %.0f)\n", at.x, at.y);
                _host.tap(at);
                return true;
            }
        } else if (auto* mapGuide = dynamic_cast<AdventureMapFirstExperienceLayer*>(
                       SceneQuery::findShownNode(scene, 0, "AdventureMapFirstExperienceLayer"))) {
            // The adventure tutorial: its way forward on the screen shown (continue, skip connect, the stage,
            // play, the in-machine bar).
            qx::MenuItem* target = mapGuide->getGuidedButton();
            if (mapGuide->isAcceptingInput() && target && target->getParent()) {
                const qx::Vec2 at = worldCentre(target);
                std::printf("guidance: adventure tutorial step %d, tapping its way on (%.0f, %.0f)\n",
                            mapGuide->getStep(), at.x, at.y);
                _host.tap(at);
                return true;
            }
        } else if (qx::Node* update = SceneQuery::findShownNode(scene, 0, "FirstExperienceFilterLobbyUpdatingUsers")) {
            // The screens after an update: each has its next button.
            if (qx::MenuItem* next = SceneQuery::findButton(update)) {
                const qx::Vec2 at = worldCentre(next);
                std::printf("guidance: update screen, tapping its next button (%.0f, %.0f)\n", at.x, at.y);
                _host.tap(at);
                return true;
            }
        }
        _host.frame();
    }
    _host.fail("follow-guidance: no first-run guidance waits for a tap (running " + _host.runningSceneName() + ")");
    return false;
}

bool SessionPlayer::dragScroller(float dx, double seconds) {
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    PanZoomScrollLayer* scroller = lobby ? lobby->getScroller() : nullptr;
    if (!scroller || !scroller->getParent()) {
        _host.fail("drag-scroller: no lobby scroller on the screen");
        return false;
    }
    // The middle of the scroller's view, kept inside the window and the pan's frame (the view's size at
    // the origin), where a drag starts.
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 origin = scroller->convertToWorldSpace(qx::Vec2::ZERO);
    const float left = std::max(0.f, origin.x);
    const float right = std::min({win.width, origin.x + scroller->viewSize.width, scroller->viewSize.width});
    const float bottom = std::max(0.f, origin.y);
    const float top = std::min({win.height, origin.y + scroller->viewSize.height, scroller->viewSize.height});
    if (right <= left || top <= bottom) {
        _host.fail("drag-scroller: the scroller's view is off the screen");
        return false;
    }
    const qx::Vec2 from(0.5f * (left + right), 0.5f * (bottom + top));
    std::printf("drag-scroller: from (%.0f, %.0f) by %.0f over %.2f s\n", from.x, from.y, dx, seconds);
    drag(from, from + qx::Vec2(dx, 0.f), seconds > 0.0 ? seconds : Host::kFrameSeconds);
    return true;
}

bool SessionPlayer::expectScrollerMoved() {
    ++_expectations;
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    PanZoomScrollLayer* scroller = lobby ? lobby->getScroller() : nullptr;
    if (!_scrollerDragged || !scroller) {
        _host.fail("expect-scroller-moved: no drag over a lobby scroller");
        return false;
    }
    const float now = scroller->getContentOffset().x;
    std::printf("scroller: offset %.1f -> %.1f, %d move report(s)\n", _scrollerOffsetBeforeDrag, now, _scrollerMoves);
    if (_scrollerMoves == 0 || std::fabs(now - _scrollerOffsetBeforeDrag) < 1.f) {
        _host.fail("expect-scroller-moved: the scroller did not move");
        return false;
    }
    return true;
}

bool SessionPlayer::bannerPoint(const std::string& verb, const std::string& tag, qx::Vec2& at) {
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!lobby || !lobby->getScroller()) {
        _host.fail(verb + " " + tag + ": no lobby scroller on the screen");
        return false;
    }
    const std::vector<std::string>& tags = lobby->getCurrentStageTags();
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
        _host.fail(verb + " " + tag + ": the shown tab does not list that machine");
        return false;
    }
    // A banner's tag is its machine's index; the VIP lounge's banners count in their own list.
    const int index = AppSettings::getStageIndex(tag);
    const std::vector<int>& vip = lobby->getVipBannerSlots();
    for (int slot = 0; slot < StageSelectLayer::kBannerSlotCount; ++slot) {
        qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
        if (!banner || banner->getTag() != index || std::find(vip.begin(), vip.end(), slot) != vip.end()) continue;
        // The middle of the banner's part on the screen; of its part where a touch also starts the scroller's
        // pan when there is one (a touch outside the pan would find the scroller still marked as dragged by
        // the last drag, and the banner refuses such a press).
        const qx::Size size = banner->getContentSize();
        const qx::Vec2 low = banner->convertToWorldSpace(qx::Vec2::ZERO);
        const qx::Vec2 high = banner->convertToWorldSpace(qx::Vec2(size.width, size.height));
        const qx::Size win = qx::Director::getInstance()->getWinSize();
        float left = std::max(0.f, std::min(low.x, high.x)), right = std::min(win.width, std::max(low.x, high.x));
        float bottom = std::max(0.f, std::min(low.y, high.y)), top = std::min(win.height, std::max(low.y, high.y));
        const qx::Size pan = lobby->getScroller()->viewSize;
        if (std::min(right, pan.width) > left && std::min(top, pan.height) > bottom) {
            right = std::min(right, pan.width);
            top = std::min(top, pan.height);
        }
        if (!isPressable(banner) || right <= left || top <= bottom) {
            _host.fail(verb + " " + tag + ": its banner is not on the screen to touch (drag the scroller)");
            return false;
        }
        at = qx::Vec2(0.5f * (left + right), 0.5f * (bottom + top));
        std::printf("%s %s: slot %d at (%.0f, %.0f)\n", verb.c_str(), tag.c_str(), slot, at.x, at.y);
        return true;
    }
    _host.fail(verb + " " + tag + ": no banner of that machine in the scroller");
    return false;
}

bool SessionPlayer::tapBanner(const std::string& tag) {
    qx::Vec2 at;
    if (!bannerPoint("tap-banner", tag, at)) return false;
    _host.tap(at);
    return true;
}

bool SessionPlayer::holdBanner(const std::string& tag, double seconds) {
    qx::Vec2 at;
    if (!bannerPoint("hold-banner", tag, at)) return false;
    _host.hold(at, seconds);
    return true;
}

bool SessionPlayer::leaveMachine() {
    // On an adventure map: its home button, once the map is idle (the entry and its animations over).
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (map && map->isRunning() && !BaseStage::Instance()) return leaveMap(map);
    if (!BaseStage::Instance() && GridMachineSeat::find()) return leaveGridMachine();
    if (!BaseStage::Instance() && VideoPokerLayer::Instance()) {
        // The video poker table: its menu button once no hand runs.
        if (!tapNode(std::to_string(VideoPokerLayer::kMenuButtonTag))) return false;
        std::printf("leave-machine: the video poker table's menu button\n");
        return true;
    }
    BaseStage* stage = BaseStage::Instance();
    for (int frames = 0; stage && !waitsForTheNextSpin(stage) && frames < kMaxFramesPerSpin; ++frames) {
        _host.frame();
        if (frames % 30 == 29) tapDismissButton();
        stage = BaseStage::Instance();
    }
    qx::MenuItem* button = stage ? stage->getMenuButton() : nullptr;
    if (!stage || !isPressable(button)) {
        _host.fail(
            std::string("leave-machine: ") +
            (stage ? "the menu button is not there to tap (" + _host.holdingPopups() + ")" : "no machine is open"));
        return false;
    }
    const qx::Vec2 at = worldCentre(button);
    std::printf("leave-machine: tapping the menu button (%.0f, %.0f)\n", at.x, at.y);
    _host.tap(at);
    return true;
}

bool SessionPlayer::playPokerHands(int count) {
    // Frames until the button takes a tap (at most a spin's time), popups of the dismiss list answered.
    const auto pressWhenReady = [this](qx::MenuItem* (VideoPokerLayer::*button)() const, const char* name) {
        for (int frames = 0; frames < kMaxFramesPerSpin; ++frames) {
            VideoPokerLayer* poker = VideoPokerLayer::Instance();
            if (!poker) break;
            qx::MenuItem* item = (poker->*button)();
            if (isPressable(item) && poker->areTouchesEnabled()) {
                _host.tap(worldCentre(item));
                return true;
            }
            _host.frame();
            if (frames % 30 == 29) tapDismissButton();
        }
        _host.fail(std::string("poker-hand: the ") + name + " button never took a tap (" + _host.holdingPopups() + ")");
        return false;
    };
    for (int hand = 1; hand <= count; ++hand) {
        if (!VideoPokerLayer::Instance()) {
            _host.fail("poker-hand: no video poker table is open");
            return false;
        }
        const double balanceBefore = g_rMyBalance;
        if (!pressWhenReady(&VideoPokerLayer::getDealButton, "deal")) return false;
        if (!pressWhenReady(&VideoPokerLayer::getDrawButton, "draw")) return false;
        // The result shows 1.75 s after the draw.
        _host.runSeconds(2.0);
        VideoPokerLayer* poker = VideoPokerLayer::Instance();
        const int64_t win = poker ? poker->getCurrentWin() : 0;
        if (win > 0 && !_snapshotAfterWin.empty()) {
            _host.snapshot(_snapshotAfterWin);
            _snapshotAfterWin.clear();
        }
        if (win > 0 && !pressWhenReady(&VideoPokerLayer::getTakeWinButton, "take win")) return false;
        ++_spins;
        _wins += static_cast<double>(win);
        std::printf("poker-hand %d: win %lld, balance %.0f -> %.0f\n", hand, static_cast<long long>(win), balanceBefore,
                    g_rMyBalance);
    }
    return winSnapshotTaken();
}

bool SessionPlayer::leaveGridMachine() {
    GridMachineSeat seat = GridMachineSeat::find();
    for (int frames = 0; seat && !seat.waitsForTheNextSpin() && frames < kMaxFramesPerSpin; ++frames) {
        _host.frame();
        if (frames % 30 == 29) tapDismissButton();
        seat = GridMachineSeat::find();
    }
    qx::MenuItem* button = seat.menuButton();
    if (!isPressable(button)) {
        _host.fail("leave-machine: the grid machine's menu button is not there to tap (" + _host.holdingPopups() + ")");
        return false;
    }
    const qx::Vec2 at = worldCentre(button);
    std::printf("leave-machine: tapping the menu button (%.0f, %.0f)\n", at.x, at.y);
    _host.tap(at);
    return true;
}

bool SessionPlayer::leaveMap(AdventureMapLayer* map) {
    for (int frames = 0; (map->isBusy() || !map->isMapTouchEnabled()) && frames < kMaxFramesPerSpin; ++frames) {
        _host.frame();
        if (AdventureMapLayer::instance() != map) break;
    }
    qx::Node* home = AdventureMapLayer::instance() == map ? map->getHomeButton() : nullptr;
    if (!home || !home->getParent() || !home->isVisibleInTree() || map->isBusy() || !map->isMapTouchEnabled()) {
        _host.fail("leave-machine: the map's home button is not there to tap (" + _host.holdingPopups() + ")");
        return false;
    }
    const qx::Vec2 at = home->getParent()->convertToWorldSpace(home->getPosition());
    std::printf("leave-machine: tapping the map's home button (%.0f, %.0f)\n", at.x, at.y);
    _host.tap(at);
    return true;
}

bool SessionPlayer::tapCollect() {
    ++_expectations;
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    qx::MenuItem* button = lobby ? lobby->getCollectButton() : nullptr;
    if (!isPressable(button)) {
        _host.fail(std::string("tap-collect: ") + (lobby ? "the collect button is not there to tap" : "no lobby"));
        return false;
    }
    const double before = g_rMyBalance;
    const qx::Vec2 at = worldCentre(button);
    _host.tap(at);
    const double paid = g_rMyBalance - before;
    std::printf("tap-collect: at (%.0f, %.0f), paid %.0f, balance %.0f -> %.0f\n", at.x, at.y, paid, before,
                g_rMyBalance);
    if (!(paid > 0.0)) {
        _host.fail("tap-collect: nothing was paid");
        return false;
    }
    _collected += paid;
    return true;
}

bool SessionPlayer::expectIdle(double seconds) {
    ++_expectations;
    const int limit = static_cast<int>(seconds * 60.0 + 0.5);
    bool machineOnScreen = false;
    bool machineIdle = false;
    bool popups = true;
    for (int frames = 0;; ++frames) {
        BaseStage* stage = BaseStage::Instance();
        machineOnScreen = stage && stage->isRunning();
        machineIdle = !machineOnScreen || (stage->isContinueProcess() && stage->getBtnState());
        popups =
            !SceneQuery::shownPopups(qx::Director::getInstance()->getRunningScene()).empty() || g_nNumOfOpenPopups != 0;
        if ((machineIdle && !popups) || frames >= limit) break;
        _host.frame();
        if (frames % 30 == 29) tapDismissButton();
    }
    if (machineIdle && !popups) {
        std::printf("expect-idle: %s idle, no window\n", machineOnScreen ? "the machine is" : "the screen is");
        return true;
    }
    std::string what;
    if (!machineIdle) {
        what = BaseStage::Instance()->isDuringAutoSpin() ? "the machine is busy (auto spin on), "
                                                         : "the machine is busy, ";
    }
    _host.fail("expect-idle: " + what + _host.holdingPopups());
    return false;
}

bool SessionPlayer::expectPopup(const std::string& name) {
    ++_expectations;
    const std::vector<std::string> popups = SceneQuery::shownPopups(qx::Director::getInstance()->getRunningScene());
    if (std::find(popups.begin(), popups.end(), name) != popups.end()) return true;
    _host.fail("expect-popup " + name + ": " + _host.holdingPopups());
    return false;
}

void SessionPlayer::setCoins(double coins) {
    const double before = g_rMyBalance;
    _ledger.countAsSets([&] { Wallet::putBalance(coins, "SessionPlayer::setCoins"); });
    if (BaseStage* stage = BaseStage::Instance()) stage->updateBalanceDisplay();
    std::printf("set-coins: %.0f -> %.0f\n", before, g_rMyBalance);
}

void SessionPlayer::setGems(int64_t gems) {
    const int64_t before = g_rMyGems;
    _ledger.countAsSets([&] { Wallet::putGems(gems, "SessionPlayer::setGems"); });
    if (BaseStage* stage = BaseStage::Instance()) stage->updateBalanceDisplay();
    std::printf("set-gems: %lld -> %lld\n", static_cast<long long>(before), static_cast<long long>(g_rMyGems));
}

void SessionPlayer::setBlackDiamonds(int64_t blackDiamonds) {
    const int64_t before = g_rMyBlackDiamonds;
    _ledger.countAsSets([&] { Wallet::putBlackDiamonds(blackDiamonds, "SessionPlayer::setBlackDiamonds"); });
    if (BaseStage* stage = BaseStage::Instance()) stage->updateBalanceDisplay();
    std::printf("set-black-diamonds: %lld -> %lld\n", static_cast<long long>(before),
                static_cast<long long>(g_rMyBlackDiamonds));
}

bool SessionPlayer::holdSpinButton(BaseStage* stage) {
    // The player's way: the spin button held past its hold time switches auto spin on; the release that
    // follows spins nothing more. The switch is seen by its notification: a first spin that cannot be
    // paid switches auto spin off again at once.
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    qx::Ref* observer = new ObserverTarget();
    int switches = 0;
    center->addObserver(observer, SpinOptionsLayer::kAutoSpinPressedEvent, [&switches](qx::Ref*) { ++switches; });
    _host.hold(worldCentre(stage->getSpinButton()), 1.2);
    center->removeAllObservers(observer);
    observer->release();
    std::printf("auto-spin: %s, balance %.0f\n", switches > 0 ? "switched on" : "the hold switched nothing",
                g_rMyBalance);
    return switches > 0;
}

bool SessionPlayer::autoSpin(double seconds) {
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        _host.fail("auto-spin: no machine is open");
        return false;
    }
    const int spinsBefore = stage->getSessionSpins();
    // The end: a spin the coins cannot pay shows the out-of-coins offer, and auto spin is off.
    auto refused = [](BaseStage* machine) { return machine->returnNoMoneyLayer() || machine->isCoinStoreOpen(); };
    const int limit = static_cast<int>(seconds * 60.0 + 0.5);
    const int startFrame = static_cast<int>(qx::Director::getInstance()->getTotalFrames());
    auto elapsed = [startFrame] {
        return static_cast<int>(qx::Director::getInstance()->getTotalFrames()) - startFrame;
    };
    int holds = 0;
    for (int frames = 0; elapsed() < limit && frames < limit; ++frames) {
        stage = BaseStage::Instance();
        if (!stage || (refused(stage) && !stage->isDuringAutoSpin())) break;
        // Switched off by the game on the way (a level-up does that): the player switches it on again.
        if (!stage->isDuringAutoSpin() && !refused(stage) && waitsForTheNextSpin(stage) &&
            isPressable(stage->getSpinButton())) {
            if (!holdSpinButton(stage) && ++holds > 3) break;
            continue;
        }
        _host.frame();
        // What waits for the player between the automatic spins is answered as the player would.
        if (frames % 30 == 29) tapDismissButton();
    }
    stage = BaseStage::Instance();
    const int spins = stage ? stage->getSessionSpins() - spinsBefore : 0;
    _spins += spins;
    if (!stage || stage->isDuringAutoSpin() || !refused(stage)) {
        std::string state = !stage                      ? "no machine"
                            : stage->isDuringAutoSpin() ? "auto spin still on"
                                                        : "no spin was refused";
        char took[32];
        std::snprintf(took, sizeof took, "%.1f", elapsed() / 60.0);
        _host.fail("auto-spin: " + state + " after " + took + " s and " + std::to_string(spins) + " spins (" +
                   _host.holdingPopups() + ")");
        return false;
    }
    std::printf("auto-spin: off after %d spins and %.2f s, balance %.0f\n", spins, elapsed() / 60.0, g_rMyBalance);
    return true;
}

void SessionPlayer::storeText(const std::string& keyAndText) {
    const size_t space = keyAndText.find_first_of(" \t");
    const std::string key = keyAndText.substr(0, space);
    const size_t text = space == std::string::npos ? std::string::npos : keyAndText.find_first_not_of(" \t", space);
    const std::string value = text == std::string::npos ? std::string() : keyAndText.substr(text);
    // As the Java half writes it: straight into the store the game reads, between two frames.
    qx::KeyValueStore::getInstance()->setStringForKey(key, value);
    qx::KeyValueStore::getInstance()->flush();
    std::printf("store-text: %s = \"%s\"\n", key.c_str(), value.c_str());
}

namespace {

// The first shown node of that class on the running scene, as that class; nullptr when none.
template <class T>
T* shownOfClass(const char* name) {
    return dynamic_cast<T*>(SceneQuery::findShownNode(qx::Director::getInstance()->getRunningScene(), 0, name));
}

// The buttons a script names, on the screen that has them.
qx::Node* namedButton(const std::string& name) {
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    BaseStage* stage = BaseStage::Instance();
    if (name == "settings-button") return lobby ? lobby->getSettingsButton() : nullptr;
    if (name == "collect-button") return lobby ? lobby->getCollectButton() : nullptr;
    if (name == "coin-buy-button") return lobby ? lobby->getCoinBuyButton() : nullptr;
    if (name == "gem-buy-button") return lobby ? lobby->getGemBuyButton() : nullptr;
    if (name == "inbox-button") return lobby ? lobby->getInboxBtn() : nullptr;
    if (name == "collections-button") return lobby ? lobby->getCollectionZoneButton() : nullptr;
    if (name == "watch-video-button") return lobby ? lobby->getWatchVideoArea() : nullptr;
    if (name == "connect-button") return lobby ? lobby->getFacebookConnectButton() : nullptr;
    if (name == "black-diamond-buy-button") return stage ? stage->getBuyBlackDiamondsButton() : nullptr;
    if (name == "spin-button") return stage ? stage->getSpinButton() : nullptr;
    if (name == "menu-button") return stage ? stage->getMenuButton() : nullptr;
    if (name == "info-button") return stage ? stage->getInfoButton() : nullptr;
    if (name == "gamble-button") return stage ? stage->getGambleButton() : nullptr;
    if (name == "bet-plus-button") return stage ? stage->getBetPlusButton() : nullptr;
    // The money train puts its brake and its collect button on the stage, out of its own tree.
    if (auto* train = name.compare(0, 6, "train-") == 0 ? shownOfClass<MoneyTrain>("MoneyTrain") : nullptr) {
        if (name == "train-brake") return train->getStopItem();
        if (name == "train-collect") return train->getCollectItem();
    }
    if (auto* bombs =
            name.compare(0, 5, "bomb-") == 0 ? shownOfClass<BombExperienceLayer>("BombExperienceLayer") : nullptr) {
        if (name == "bomb-detonate") return bombs->getDetonateButton();
        if (name == "bomb-skip") return bombs->getSkipButton();
    }
    if (name == "character") {
        MatchAnyMachine* match = MatchAnyMachine::Instance();
        return match ? match->getCharacter() : nullptr;
    }
    // A VIP lounge machine's tile: "lounge-tile-TAG" (the tiles' tags are their places in the lounge's list).
    const std::string loungeTile = "lounge-tile-";
    if (name.compare(0, loungeTile.size(), loungeTile) == 0) {
        VipLounge* lounge = VipLounge::Instance();
        ComponentUIStagesManager* tiles = lounge ? lounge->getStagesManager() : nullptr;
        return tiles ? tiles->getMenuItemByThemeTag(name.substr(loungeTile.size())) : nullptr;
    }
    if (name == "paytable-close-button") {
        RetroStyleSlotMachine* retro = RetroStyleSlotMachine::Instance();
        return retro && retro == stage ? retro->getPaytableCloseButton() : nullptr;
    }
    // A name that reads as a whole number is a tag, as for expect-node (a machine's own button); of many
    // alike, the first a player can reach on the window.
    long long tag = 0;
    const bool byTag = readWholeNumber(name, INT_MIN, INT_MAX, tag);
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    return SceneQuery::findShownNodeInWindow(scene, static_cast<int>(tag), byTag ? "" : name);
}

}  // namespace

bool SessionPlayer::tapNode(const std::string& name) {
    qx::Node* node = namedButton(name);
    if (!node || !node->getParent() || !node->isVisibleInTree() || !insideWindow(tapPoint(node))) {
        _host.fail("tap-node " + name + ": not shown (" + _host.holdingPopups() + ")");
        return false;
    }
    if (!SceneQuery::takesATap(node)) {
        _host.fail("tap-node " + name + ": the button is switched off (" + _host.holdingPopups() + ")");
        return false;
    }
    const qx::Vec2 at = tapPoint(node);
    std::printf("tap-node %s: at (%.0f, %.0f)\n", name.c_str(), at.x, at.y);
    _host.tap(at);
    return true;
}

bool SessionPlayer::tapButton(const std::string& name, int n) {
    // A name that reads as a whole number is a tag, as for tap-node (a hunt's item menu holds its picture).
    long long tag = 0;
    const bool byTag = readWholeNumber(name, INT_MIN, INT_MAX, tag);
    qx::Node* node = SceneQuery::findShownNode(qx::Director::getInstance()->getRunningScene(), static_cast<int>(tag),
                                               byTag ? "" : name);
    if (!node) {
        _host.fail("tap-button " + name + ": not shown (" + _host.holdingPopups() + ")");
        return false;
    }
    const std::vector<qx::MenuItem*> buttons = SceneQuery::findButtons(node);
    if (n < 1 || static_cast<size_t>(n) > buttons.size()) {
        _host.fail("tap-button " + name + " " + std::to_string(n) + ": it shows " + std::to_string(buttons.size()) +
                   " button(s)");
        return false;
    }
    const qx::Vec2 at = worldCentre(buttons[static_cast<size_t>(n - 1)]);
    std::printf("tap-button %s %d: at (%.0f, %.0f)\n", name.c_str(), n, at.x, at.y);
    _host.tap(at);
    return true;
}

bool SessionPlayer::expectNode(const std::string& name) {
    ++_expectations;
    if (isShown(name)) return true;
    _host.fail("expect-node " + name + ": not shown (running " + _host.runningSceneName() + "; " +
               _host.holdingPopups() + ")");
    return false;
}

bool SessionPlayer::waitForNode(const std::string& name, double seconds) {
    ++_expectations;
    const int limit = static_cast<int>(seconds * 60.0 + 0.5);
    for (int frames = 0; frames <= limit; ++frames) {
        if (isShown(name)) {
            std::printf("wait-node %s: after %.2f s\n", name.c_str(), frames / 60.0);
            return true;
        }
        if (frames < limit) _host.frame();
    }
    _host.fail("wait-node " + name + ": not shown after " + std::to_string(seconds) + " s (running " +
               _host.runningSceneName() + "; " + _host.holdingPopups() + ")");
    return false;
}

bool SessionPlayer::waitForButton(const std::string& name, double seconds) {
    ++_expectations;
    const int limit = static_cast<int>(seconds * 60.0 + 0.5);
    for (int frames = 0; frames <= limit; ++frames) {
        if (SceneQuery::takesATap(namedButton(name))) {
            std::printf("wait-button %s: after %.2f s\n", name.c_str(), frames / 60.0);
            return true;
        }
        if (frames < limit) _host.frame();
    }
    _host.fail("wait-button " + name + ": no button to tap after " + std::to_string(seconds) + " s (" +
               _host.holdingPopups() + ")");
    return false;
}

bool SessionPlayer::setMatchOdds(int kind, int weight) {
    if (kind >= MatchGridCell::kKindCount) {
        _host.fail("match-odds " + std::to_string(kind) + ": the kinds run from 0 to " +
                   std::to_string(MatchGridCell::kKindCount - 1));
        return false;
    }
    MatchAnyMachine::overrideSpecificOddsWithOddsDictionary({{kind, weight}});
    std::printf("match-odds: kind %d drops with weight %d\n", kind, weight);
    return true;
}

bool SessionPlayer::downloadMachine(const std::string& tag, double seconds) {
    ++_expectations;
    ThemeDownloadManager* themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
    if (!themes) {
        _host.fail("download-machine " + tag + ": the game has no theme downloader");
        return false;
    }
    return downloadPackage(themes, "download-machine", tag, seconds);
}

bool SessionPlayer::downloadFeature(const std::string& tag, double seconds) {
    ++_expectations;
    FeatureDownloadManager* features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    if (!features) {
        _host.fail("download-feature " + tag + ": the game has no feature downloader");
        return false;
    }
    return downloadPackage(features, "download-feature", tag, seconds);
}

bool SessionPlayer::downloadPackage(DownloadManager* downloads, const std::string& verb, const std::string& tag,
                                    double seconds) {
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    qx::Ref* observer = new ObserverTarget();
    bool failed = false;
    center->addObserver(observer, downloads->getFailedEvent(), [&failed, &tag](qx::Ref* object) {
        auto* text = dynamic_cast<qx::String*>(object);
        if (text && text->getString() == tag) failed = true;
    });
    const bool wanted = downloads->shouldDownloadPackage(tag);
    // The lobby's way for an unlocked machine whose package is not on the device (the application's for a
    // feature).
    if (wanted) downloads->downloadSinglePackage(tag);
    const int limit = static_cast<int>(seconds * 60.0 + 0.5);
    int frames = 0;
    auto inPlace = [&] {
        return !downloads->shouldDownloadPackage(tag) && !downloads->isCurrentlyDownloadingPackage(tag);
    };
    while (!failed && !inPlace() && frames < limit) {
        _host.frame();
        ++frames;
    }
    center->removeAllObservers(observer);
    observer->release();
    if (inPlace()) {
        std::printf("%s %s: %s after %.2f s\n", verb.c_str(), tag.c_str(),
                    wanted ? "in place" : "already on the device", frames / 60.0);
        return true;
    }
    _host.fail(verb + " " + tag + ": " + (failed ? "the download failed" : "not in place") + " after " +
               std::to_string(frames / 60.0) + " s (see the log's DownloadManager and TaskManager::getZipUrl lines)");
    return false;
}

void SessionPlayer::openMachine(const std::string& tag) {
    std::printf("open-machine %s\n", tag.c_str());
    Tools::trasitToStage(tag);
    _host.frame();
}

bool SessionPlayer::openChallenge(int stage) {
    ++_expectations;
    const std::string verb = "open-challenge " + std::to_string(stage);
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (manager->getCurrentActiveMap().empty()) manager->setCurrentActiveMap("adventure_world");
    // As the map's stage does on Play: the stage's current challenge, by its index from 0.
    AdventureModeChallenge* challenge = manager->getCurrentChallengeForStage(stage - 1);
    if (!challenge) {
        _host.fail(verb + ": " + manager->getCurrentActiveMap() + " has no challenge to play on that stage");
        return false;
    }
    std::printf("%s: %s on %s\n", verb.c_str(), challenge->getUUID().c_str(), challenge->getThemeTag().c_str());
    if (!manager->openChallenge(challenge)) {
        _host.fail(verb + ": the challenge manager did not open " + challenge->getUUID());
        return false;
    }
    _host.frame();
    return true;
}

bool SessionPlayer::tapGate(int chapter) {
    AdventureMapLayer* map = AdventureMapLayer::instance();
    return tapOnMap("tap-gate " + std::to_string(chapter), map ? map->getGate(chapter - 1) : nullptr);
}

bool SessionPlayer::tapStage(int stage) {
    AdventureMapLayer* map = AdventureMapLayer::instance();
    AdventureMapStage* node = map && stage <= map->getStageSlotCount() ? map->getStage(stage - 1) : nullptr;
    return tapOnMap("tap-stage " + std::to_string(stage), node && node->getIsInView() ? node : nullptr);
}

bool SessionPlayer::tapOnMap(const std::string& verb, qx::Node* node) {
    ++_expectations;
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map || !map->isRunning()) {
        _host.fail(verb + ": no adventure map is up (running " + _host.runningSceneName() + ")");
        return false;
    }
    if (!node || !node->getParent() || !node->isVisibleInTree()) {
        _host.fail(verb + ": not built on the map (its chapter is not loaded)");
        return false;
    }
    const qx::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
    if (!insideWindow(at)) {
        _host.fail(verb + ": off the window at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                   "): turn the wheel first");
        return false;
    }
    std::printf("%s: at (%.0f, %.0f)\n", verb.c_str(), at.x, at.y);
    _host.tap(at);
    return true;
}

void SessionPlayer::facebookLogin() {
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(true); });
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    std::printf("facebook-login: logged in\n");
    _host.frame();
}

bool SessionPlayer::winBonus(int kind) {
    ++_expectations;
    const std::string verb = "bonus " + std::to_string(kind);
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        _host.fail(verb + ": no machine is open (running " + _host.runningSceneName() + ")");
        return false;
    }
    if (!waitsForTheNextSpin(stage)) {
        _host.fail(verb + ": the machine is not idle (" + _host.holdingPopups() + ")");
        return false;
    }
    // What the machine does when a spin wins a bonus, up to the chest screen's pick: the bonus announced,
    // the machine's buttons and touches off while it runs, the bonus counted as displayed.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_START");
    stage->setTouchEnabled(false);
    stage->setBtnEnabled(false);
    stage->setSpeedButtonState(false);
    stage->setBonusIsDiplayed(true);
    // The chest screen's hand-on: the machine makes the game, registers its own end of the bonus, adds it.
    stage->removeBonusBoxedLayer(kind);
    qx::Node* game = stage->getBonusGame(kind);
    if (!game || game->getParent() != stage) {
        // The machine ended it as a bonus that scored nothing (its win popup shows 0).
        _host.fail(verb + ": " + stage->getThemeTag() + " has no bonus game of that kind");
        return false;
    }
    std::printf("%s: %s on %s\n", verb.c_str(), className(game).c_str(), stage->getThemeTag().c_str());
    _host.frame();
    return true;
}

bool SessionPlayer::expectPicturesListed() {
    const std::vector<std::string> missing = qx::PackageManifest::getInstance()->missingImages();
    for (const std::string& name : missing) {
        _host.fail("picture asked for that is neither in the package nor in its manifest.json: " + name);
    }
    return missing.empty();
}

bool SessionPlayer::expectNoGameThreadSyncs() {
    // A file sync or a store checkpoint costs milliseconds on a phone: the background writers make them.
    const uint64_t syncs = _host.gameFileSyncs();
    const uint64_t checkpoints = qx::SyncCounters::gameThreadCheckpoints();
    if (syncs > 0) _host.fail("the game thread made " + std::to_string(syncs) + " file syncs");
    if (checkpoints > 0) _host.fail("the game thread made " + std::to_string(checkpoints) + " store checkpoints");
    return syncs == 0 && checkpoints == 0;
}

bool SessionPlayer::expectEveryJavaMethodStoodIn() {
    // The phone's Java half has every method the game calls; a call the host cannot answer is a path of the
    // game that the session does not play as the phone would.
    size_t missing = 0;
    for (const std::string& line : _host.log()) {
        if (line.find(qx::JniHelper::NO_STAND_IN) == std::string::npos) continue;
        if (missing++ == 0) _host.fail("a Java method without a stand-in in the host: " + line);
    }
    if (missing > 1) _host.fail(std::to_string(missing) + " calls of Java methods without a stand-in in the host");
    return missing == 0;
}

bool SessionPlayer::expectMoneyReconciled() {
    std::printf("money: %s\n", _ledger.text().c_str());
    const std::vector<std::string> mismatches = _ledger.mismatches();
    for (const std::string& line : mismatches) _host.fail("money does not reconcile: " + line);
    return mismatches.empty();
}

bool SessionPlayer::runScript(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        const auto& a = c.args;
        // The numbers were read and range-checked with the script.
        const auto& n = c.numbers;
        auto point = [&n](size_t i) { return static_cast<float>(n[i]); };
        auto count = [&n](size_t i) { return static_cast<int>(n[i]); };
        if (c.verb != "explore") _explorer.notePlayed(c.rest.empty() ? c.verb : c.verb + " " + c.rest);
        _host.setStep("line " + std::to_string(c.line) + ": " + (c.rest.empty() ? c.verb : c.verb + " " + c.rest));
        if (c.verb == "wait") {
            _host.runSeconds(n[0]);
        } else if (c.verb == "clock") {
            // The calendar jumps on (the player was away); no frame runs.
            qx::WallClock::advance(n[0]);
        } else if (c.verb == "calendar") {
            // Noon of that local day, read with the script.
            qx::WallClock::pin(n[0]);
        } else if (c.verb == "frames") {
            _host.runFrames(count(0));
        } else if (c.verb == "tap") {
            _host.tap({point(0), point(1)});
        } else if (c.verb == "drag") {
            drag({point(0), point(1)}, {point(2), point(3)}, n[4]);
        } else if (c.verb == "back") {
            _host.back();
        } else if (c.verb == "background") {
            _host.background();
        } else if (c.verb == "foreground") {
            _host.foreground();
        } else if (c.verb == "snapshot") {
            _host.snapshot(a[0]);
        } else if (c.verb == "expect-scene") {
            expectScene(a[0]);
        } else if (c.verb == "expect-log") {
            expectLog(c.rest);
        } else if (c.verb == "expect-session") {
            expectSession(a[0]);
        } else if (c.verb == "answer") {
            answerDialog(c.rest);
        } else if (c.verb == "echo") {
            std::printf("%s\n", c.rest.c_str());
        } else if (c.verb == "open-stage") {
            openStage(a[0]);
        } else if (c.verb == "dismiss") {
            _dismiss.push_back(a[0]);
        } else if (c.verb == "snapshot-after-win") {
            _snapshotAfterWin = a[0];
        } else if (c.verb == "snapshot-at-explosion") {
            _snapshotAtExplosion = a[0];
        } else if (c.verb == "spin") {
            spin(count(0));
        } else if (c.verb == "poker-hand") {
            playPokerHands(count(0));
        } else if (c.verb == "wait-scene") {
            waitForScene(a[0], n[1]);
        } else if (c.verb == "follow-guidance") {
            followGuidance();
        } else if (c.verb == "drag-scroller") {
            dragScroller(point(0), n[1]);
        } else if (c.verb == "expect-scroller-moved") {
            expectScrollerMoved();
        } else if (c.verb == "tap-banner") {
            tapBanner(a[0]);
        } else if (c.verb == "hold-banner") {
            holdBanner(a[0], n[1]);
        } else if (c.verb == "leave-machine") {
            leaveMachine();
        } else if (c.verb == "tap-collect") {
            tapCollect();
        } else if (c.verb == "expect-idle") {
            expectIdle(n[0]);
        } else if (c.verb == "expect-popup") {
            expectPopup(a[0]);
        } else if (c.verb == "set-coins") {
            setCoins(n[0]);
        } else if (c.verb == "set-gems") {
            setGems(static_cast<int64_t>(n[0]));
        } else if (c.verb == "set-black-diamonds") {
            setBlackDiamonds(static_cast<int64_t>(n[0]));
        } else if (c.verb == "auto-spin") {
            autoSpin(n[0]);
        } else if (c.verb == "store-text") {
            storeText(c.rest);
        } else if (c.verb == "tap-node") {
            tapNode(a[0]);
        } else if (c.verb == "tap-button") {
            tapButton(a[0], count(1));
        } else if (c.verb == "expect-node") {
            expectNode(a[0]);
        } else if (c.verb == "wait-node") {
            waitForNode(a[0], n[1]);
        } else if (c.verb == "wait-button") {
            waitForButton(a[0], n[1]);
        } else if (c.verb == "match-odds") {
            setMatchOdds(count(0), count(1));
        } else if (c.verb == "spin-until") {
            spinUntil(a[0], count(1));
        } else if (c.verb == "spin-until-fires") {
            spinUntilFires(a[0], count(1));
        } else if (c.verb == "seed") {
            RandomSource::seed(static_cast<uint32_t>(n[0]));
        } else if (c.verb == "open-machine") {
            openMachine(a[0]);
        } else if (c.verb == "download-machine") {
            downloadMachine(a[0], n[1]);
        } else if (c.verb == "download-feature") {
            downloadFeature(a[0], n[1]);
        } else if (c.verb == "bonus") {
            winBonus(count(0));
        } else if (c.verb == "open-challenge") {
            openChallenge(count(0));
        } else if (c.verb == "tap-gate") {
            tapGate(count(0));
        } else if (c.verb == "tap-stage") {
            tapStage(count(0));
        } else if (c.verb == "facebook-login") {
            facebookLogin();
        } else if (c.verb == "hold") {
            _host.hold({point(0), point(1)}, n[2]);
        } else if (c.verb == "explore") {
            startReplay();
            ++_expectations;
            _explorer.explore(count(0));
        } else if (c.verb == "escape") {
            ++_expectations;
            _explorer.escape();
        }
    }
    return _host.failures() == 0;
}

std::string SessionPlayer::replayPath() const {
    return (std::filesystem::path(_host.options().snapshotDir) / "explore.session").string();
}

void SessionPlayer::startReplay() {
    if (_explored) return;
    _explored = true;
    // The explorer's run as a session that plays it again, with the seed, the store, the banners and the server it
    // needs.
    const HostOptions& options = _host.options();
    std::string header =
        "# The explorer's run as a session: it plays the same frames again with\n#   quorvex_host --seed " +
        std::to_string(options.seed) + " --script explore.session\n";
    if (!options.testServerOptions.empty()) header += "#! test-server " + options.testServerOptions + "\n";
    if (!options.storeFile.empty())
        header += "#! store " + std::filesystem::absolute(options.storeFile).string() + "\n";
    if (options.lobbyBanners) header += "#! banners\n";
    if (!options.dataFileName.empty())
        header += "#! data-file " + options.dataFileName + " " + options.dataFileText + "\n";
    if (options.videosComplete) header += "#! videos-complete\n";
    if (!_explorer.startReplay(replayPath(), header)) _host.fail("explore: cannot write " + replayPath());
}

int SessionPlayer::finish() {
    qx::Director* director = qx::Director::getInstance();
    // The checks of the whole run fail at its end, not at the script's last line.
    _host.setStep("the end of the run");
    // Every run: a picture the screens asked for and the package cannot give is a fault of the manifest.
    const size_t missingPictures = qx::PackageManifest::getInstance()->missingImages().size();
    expectPicturesListed();
    expectNoGameThreadSyncs();
    expectEveryJavaMethodStoodIn();
    // The engine's demo runs no game: no launch loads the wallet from the store, nothing changes it, and the
    // store keeps none, so it has no books to reconcile.
    if (_host.options().demo) {
        std::printf("money: none (the engine's demo runs no game)\n");
    } else {
        expectMoneyReconciled();
    }
    // The process's peak resident memory so far (the kernel's high-water mark, in kilobytes on Linux).
    struct rusage usage {};
    const long peakRssMb = ::getrusage(RUSAGE_SELF, &usage) == 0 ? (usage.ru_maxrss + 1023) / 1024 : 0;
    const int ceiling = _host.options().peakRssCeilingMb;
    if (ceiling > 0 && peakRssMb > ceiling) {
        _host.fail("the peak resident memory of " + std::to_string(peakRssMb) + " MB is over the ceiling of " +
                   std::to_string(ceiling) + " MB");
    }
    // Every spin-start, spin-end and level-up frame, for a percentile over many sessions.
    const std::string tagged = (std::filesystem::path(_host.options().snapshotDir) / "tagged-frames.txt").string();
    if (!_host.options().snapshotDir.empty() && !_host.taggedFrames().write(tagged)) {
        _host.fail("cannot write " + tagged);
    }
    if (_explored) {
        std::printf(
            "EXPLORE: actions=%d checkpoints=%d stuck=%d failed=%d longest-frame-ms=%.2f frames-over-4ms=%d "
            "frames-over-16ms=%d play-pictures-decoded=%llu replay=%s\n",
            _explorer.actions(), _explorer.checkpoints(), _explorer.stuck(), _host.failures(), _host.longestFrameMs(),
            _host.framesOverBudget(), _host.framesOverDeadline(),
            static_cast<unsigned long long>(_host.picturesDecodedInPlay()), replayPath().c_str());
    }
    std::printf(
        "SUMMARY: frames=%llu time=%.2fs scene=%s expectations=%d failed=%d snapshots=%d log-lines=%zu "
        "balance=%.0f owed=%s wins=%.0f spins=%d level=%d collected=%.0f missing-pictures=%zu launch-syncs=%llu "
        "game-thread-syncs=%llu game-thread-checkpoints=%llu longest-frame-ms=%.2f frames-over-4ms=%d "
        "frames-over-16ms=%d peak-rss-mb=%ld longest-frame-cause=\"%s\" %s play-pictures-decoded=%llu\n",
        static_cast<unsigned long long>(director->getTotalFrames()), director->getTotalTime(),
        _host.runningSceneName().c_str(), _expectations, _host.failures(), _host.snapshots(), _host.log().size(),
        g_rMyBalance, MoneyLedger::owedText().c_str(), _wins, _spins, g_nLevel, _collected, missingPictures,
        // The launch's own syncs before the first frame (the rebuild of a damaged store): no frame waited for them.
        static_cast<unsigned long long>(qx::SyncCounters::launchFileSyncs()),
        static_cast<unsigned long long>(_host.gameFileSyncs()),
        static_cast<unsigned long long>(qx::SyncCounters::gameThreadCheckpoints()), _host.longestFrameMs(),
        _host.framesOverBudget(), _host.framesOverDeadline(), peakRssMb, _host.longestFrameCause().c_str(),
        _host.taggedFrames().summaryFields().c_str(), static_cast<unsigned long long>(_host.picturesDecodedInPlay()));
    return _host.close();
}

}  // namespace host
