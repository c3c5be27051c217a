#include "Host.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "DemoScene.h"
#include "GridMachineSeat.h"
#include "JavaHalfStandIns.h"
#include "LobbyBanners.h"
#include "MoneyLedger.h"
#include "PlayerStoreFile.h"
#include "SceneQuery.h"
#include "SessionScript.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/LastSpinResultData.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "renderer/HeadlessGLContext.h"
#include "renderer/ScreenCapture.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/FirstExperienceFilterLobbyNewUsers.h"
#include "tools/FirstExperienceLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace host {
namespace {

std::string className(const qx::Node* node) {
    return SceneQuery::className(node);
}

// The frame's own work: the other processes of a busy machine do not count.
double threadMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void dumpTree(std::ostream& out, const qx::Node* node, int depth) {
    const qx::Vec2& p = node->getPosition();
    const qx::Size& s = node->getContentSize();
    char line[256];
    std::snprintf(line, sizeof line,
                  "%*s%s tag=%d z=%d pos=(%.1f, %.1f) size=(%.0f, %.0f) rot=%.1f scale=(%.2f, %.2f)%s "
                  "actions=%zu\n",
                  depth * 2, "", className(node).c_str(), node->getTag(), node->getZOrder(), p.x, p.y, s.width,
                  s.height, node->getRotation(), node->getScaleX(), node->getScaleY(),
                  node->isVisible() ? "" : " hidden", node->getNumberOfRunningActions());
    out << line;
    for (const qx::Node* child : node->getChildren()) dumpTree(out, child, depth + 1);
}

size_t sessionStarts(const std::vector<std::string>& log) {
    size_t n = 0;
    for (const std::string& line : log) n += line.rfind("GameApplication::onSessionStart - session", 0) == 0;
    return n;
}

}  // namespace

Host::Host(HostOptions options) : _options(std::move(options)) {}

Host::~Host() {
    _glContext.reset();
    qx::setLogSink(nullptr);
    if (_gameLog) std::fclose(_gameLog);
}

bool Host::start() {
    // The session's calendar starts at noon of the same local day on every run, whatever the real date and
    // zone, and then moves with the frames: a scripted session sees the same times however fast the machine
    // runs it, and draws and stores the same on any day.
    double start = 0.0;
    if (!readCalendarDate(kSessionStartDate, start)) {
        std::fprintf(stderr, "quorvex_host: the local zone has no noon on %s\n", kSessionStartDate);
        return false;
    }
    qx::WallClock::pin(start);
    if (_options.seed != 0) RandomSource::seed(_options.seed);
    std::error_code ec;
    if (!_options.gameLogFile.empty()) {
        const std::filesystem::path parent = std::filesystem::path(_options.gameLogFile).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        _gameLog = std::fopen(_options.gameLogFile.c_str(), "w");
        if (!_gameLog) {
            std::fprintf(stderr, "quorvex_host: cannot write the game's log %s\n", _options.gameLogFile.c_str());
            return false;
        }
        std::setvbuf(_gameLog, nullptr, _IOLBF, BUFSIZ);
        std::printf("game log: %s\n", _options.gameLogFile.c_str());
    }
    // The game's log goes to the file when there is one, and to standard error without one (unless --quiet)
    // or with --verbose.
    const bool echo = _options.verbose || (_options.gameLogFile.empty() && !_options.quiet);
    std::FILE* file = _gameLog;
    qx::setLogSink([this, echo, file](const std::string& line) {
        _log.push_back(line);
        if (_options.reportPaid) reportPaid(line);
        if (file) std::fprintf(file, "%s\n", line.c_str());
        if (echo) std::fprintf(stderr, "%s\n", line.c_str());
    });

    std::filesystem::create_directories(_options.dataDir, ec);
    std::filesystem::create_directories(_options.snapshotDir, ec);
    if (!std::filesystem::is_directory(_options.dataDir)) {
        std::fprintf(stderr, "quorvex_host: cannot make the data folder %s\n", _options.dataDir.c_str());
        return false;
    }
    if (!std::filesystem::is_directory(_options.packageDir)) {
        std::fprintf(stderr, "quorvex_host: no app package at %s\n", _options.packageDir.c_str());
        return false;
    }

    qx::FileUtils* files = qx::FileUtils::getInstance();
    if (_options.packageArchive.empty()) {
        files->setPackageRoot(std::filesystem::absolute(_options.packageDir).string());
    } else if (!qx::engine::setPackageArchive(_options.packageArchive)) {
        std::fprintf(stderr, "quorvex_host: no app package in %s\n", _options.packageArchive.c_str());
        return false;
    }
    // As the Java half does: the files folder (the host's data folder) is handed over, and the first renderer
    // start opens the key-value store in it.
    const std::filesystem::path dataDir = std::filesystem::absolute(_options.dataDir);
    const std::filesystem::path cacheDir = dataDir.parent_path() / (dataDir.filename().string() + "-cache");
    std::filesystem::create_directories(cacheDir, ec);
    qx::engine::setDeviceFolders(dataDir.string(), cacheDir.string());
    // Pictures the package lists but does not hold yet draw as labelled boxes.
    files->setPlaceholderMode(true);
    // The app opens its store on its game thread: its syncs there count with the game's.
    qx::SyncCounters::setGameThread();

    // The package's generated sounds stand in for the names it lacks, as the placeholders do for pictures: the
    // game plays the same with and without --audio-out.
    qx::AudioEngine* audio = qx::AudioEngine::getInstance();
    audio->setStandInSounds(true);
    if (!_options.audioOutFile.empty()) {
        audio->startMixing();
        if (!_audioOut.open(_options.audioOutFile, audio->getMixer().getRate())) return false;
        std::printf("audio out: %s\n", _options.audioOutFile.c_str());
    }

    registerJavaHalfStandIns(_options);

    // The spin-end frames are the ones that post the end-of-spin notification (the tumbling-reels machines have
    // their own). Seen by the post listener, not by an observer: the game counts the observers of these names.
    qx::NotificationCenter::PostListener previous = qx::NotificationCenter::getInstance()->setPostListener(nullptr);
    qx::NotificationCenter::getInstance()->setPostListener([this, previous](const std::string& name, qx::Ref* object) {
        if (previous) previous(name, object);
        if (_measuring && (name == "BASESTAGE_END_OF_SPIN_EVENT" || name == "CASCADING_END_OF_SPIN_EVENT"))
            _spinEndPosted = true;
    });

    // Offline (no --server) the requests keep the build's production address; the connectivity stand-in
    // answers false, so the launch sends none of its online-only requests.
    if (!_options.server.empty()) g_baseApiUrl = _options.server;
    // Against a server the replies are handed to the game in the order of their requests, each in the frame
    // after its request at the earliest (settleRequests waits for it there), so a run plays again frame for
    // frame. Offline every request fails at once and the game sees the failures as a device would.
    TaskExecutor::setOrderedHandOvers(!_options.server.empty());
    std::printf("server: %s\n", _options.server.empty() ? "none (offline)" : _options.server.c_str());
    TaskManager::setCaBundlePath(_options.caBundle);
    // The returning player's values are in the store before the launch reads it, as after an earlier visit:
    // written once the renderer start has opened the store, before it makes the application.
    auto storeRead = std::make_shared<bool>(true);
    auto readStoreFile = [this, storeRead] {
        if (_options.storeFile.empty() || PlayerStoreFile::load(_options.storeFile, *qx::KeyValueStore::getInstance()))
            return true;
        std::fprintf(stderr, "quorvex_host: cannot read the player's store %s\n", _options.storeFile.c_str());
        *storeRead = false;
        return false;
    };
    if (_options.demo) {
        qx::engine::setApplicationFactory(
            [readStoreFile]() -> qx::Application* { return readStoreFile() ? new DemoApplication() : nullptr; });
    } else {
        qx::engine::setApplicationFactory([this, readStoreFile]() -> qx::Application* {
            if (!readStoreFile()) return nullptr;
            auto* app = new GameApplication();
            if (_options.lobbyBanners) {
                // The banners go where the running game looks for them: its launch takes the high-resolution
                // pictures, always.
                app->launch().highResolutionAssets = true;
                if (!layLobbyBanners(_options.packageDir)) fail("the lobby banners could not be laid");
            }
            return app;
        });
        qx::engine::setCloseHook(&GameApplication::onClose);
    }
    if (_options.gl) {
        // Current before the renderer starts, which then draws with GL.
        std::string whyNot;
        _glContext.reset(qx::HeadlessGLContext::create(&whyNot));
        if (!_glContext) {
            std::fprintf(stderr, "quorvex_host: --gl: no EGL context (%s); nothing was played\n", whyNot.c_str());
            _noGL = true;
            return false;
        }
        std::printf("gl: %s\n", _glContext->describe().c_str());
    }
    qx::engine::rendererStart(_options.width, _options.height);
    if (!*storeRead) return false;
    const std::string refused = qx::engine::startError();
    if (!refused.empty()) {
        std::fprintf(stderr, "quorvex_host: the game did not start: %s\n", refused.c_str());
        return false;
    }
    return true;
}

void Host::frame() {
    qx::Director* director = qx::Director::getInstance();
    if (_options.killAtFrame > 0 && director->getTotalFrames() >= static_cast<unsigned long long>(_options.killAtFrame))
        killNow();
    if (_options.reportOwed) reportOwedChange();
    holdFileWriter();
    if (_options.maxFrames > 0 && director->getTotalFrames() >= static_cast<unsigned long long>(_options.maxFrames)) {
        // Past the bound the clock stands still: every command that waits runs out its own count at once.
        if (!_frameLimitReached) {
            _frameLimitReached = true;
            fail("the session ran past its bound of " + std::to_string(_options.maxFrames) + " frames (" +
                 holdingPopups() + ")");
        }
        return;
    }
    if (!_options.server.empty()) settleRequests();
    // A device's frame leaves the texture cache's worker 16 ms; the host runs its frames back to back, so it
    // lets the worker finish what it was given first (outside the frame's time). The pictures a screen
    // preloads are then there when a player, at a player's pace, would find them, and every run is the same.
    qx::TextureCache::getInstance()->waitForAsyncLoads();
    // The store's writer and the background file writer hand some of their results back to the game thread
    // (a backup's report, a picture handed on once it is on the disk): they finish the jobs the last frames
    // gave them first too, so those results reach the game at the same frame on every run. A held file writer
    // writes nothing until its hold ends, on every run alike.
    qx::KeyValueStore::getInstance()->waitForJobs();
    if (!_writerHold) qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    // Input handled since the last frame belongs to this one: what stood before it counts as the frame's start.
    if (!_inputPending) {
        _inputScene = director->getRunningScene();
        _inputSwitch = director->isSceneSwitchPending();
        _inputDecodes = qx::TextureCache::getInstance()->decodesInPlace();
        _inputSpins = g_nSpinCount;
        _inputLevel = g_nLevel;
    }
    const void* before = _inputScene;
    const bool switchBefore = _inputSwitch || director->isSceneSwitchPending();
    const uint64_t decodesBefore = _inputDecodes;
    const int spinsBefore = _inputSpins;
    const int levelBefore = _inputLevel;
    const size_t picturesBefore = qx::TextureCache::getInstance()->getTotalBytes();
    _measuring = true;
    const double start = threadMicroseconds();
    director->mainLoop(kFrameSeconds);
    const double spent = threadMicroseconds() - start + _inputUs;
    _measuring = false;
    _inputPending = false;
    _inputUs = 0.0;
    // What the player saw at the frame's end, outside the frame's time. A screen stays up for many frames: a
    // look every fourth (about 15 us for the lobby's 1,900 shown nodes) keeps a run within a few microseconds a
    // frame of its own pace.
    if (!_options.screensSeenFile.empty() && director->getTotalFrames() % 4 == 0)
        _screensSeen.look(director->getRunningScene());
    // With --gl the frame is drawn as a device draws it, after its logic and outside its time (the frame
    // benchmarks measure the drawing); with --gl-snapshots-only only a snapshot's frame is (writePicture).
    if (!_options.glSnapshotsOnly) qx::engine::drawFrame();
    if (_audioOut.isOpen()) {
        qx::AudioEngine::getInstance()->mixFrame(kFrameSeconds, _audioFrame);
        _audioOut.write(_audioFrame);
    }
    // glibc keeps the pages of freed pictures (the trim threshold main.cpp sets); a frame that let pictures
    // go gives the heap's free pages back to the system, outside the frame's time, so that the next screen's
    // pictures are not counted on top of the holes the last one left (a device's allocator returns them too).
    if (qx::TextureCache::getInstance()->getTotalBytes() + kPicturesFreedForTrim < picturesBefore) malloc_trim(0);
    const bool loadsScene = switchBefore || director->isSceneSwitchPending() || director->getRunningScene() != before;
    if (loadsScene) {
        _spinEndPosted = false;
        return;
    }
    tagFrame(spent, spinsBefore, levelBefore, decodesBefore);
    const uint64_t decodedInPlay = qx::TextureCache::getInstance()->decodesInPlace() - decodesBefore;
    _picturesDecodedInPlay += decodedInPlay;
    if (_options.printPlayDecodes && decodedInPlay) {
        std::printf("play decode: frame %llu (%s)\n", static_cast<unsigned long long>(director->getTotalFrames()),
                    frameCause(decodesBefore).c_str());
    }
    const bool overBudget = spent > kFrameBudgetMs * 1000.0;
    if (overBudget) ++_framesOverBudget;
    if (spent > kFrameDeadlineMs * 1000.0) ++_framesOverDeadline;
    if (!overBudget && spent <= _longestFrameUs) return;
    // Named only for a long frame: the look at the windows stays out of the others.
    std::string cause = frameCause(decodesBefore);
    if (overBudget) {
        std::printf("long frame: %.2f ms at frame %llu (%s)\n", spent / 1000.0,
                    static_cast<unsigned long long>(director->getTotalFrames()), cause.c_str());
    }
    if (spent > _longestFrameUs) {
        _longestFrameUs = spent;
        _longestFrameCause = std::move(cause);
    }
}

std::string Host::frameCause(uint64_t decodesBefore) const {
    const std::vector<std::string> popups = SceneQuery::shownPopups(qx::Director::getInstance()->getRunningScene());
    std::string cause = _step + "; scene " + runningSceneName() + "; " +
                        (popups.empty() ? std::string("no window") : "window " + popups.back());
    const qx::TextureCache* textures = qx::TextureCache::getInstance();
    if (const uint64_t decoded = textures->decodesInPlace() - decodesBefore) {
        cause += "; " + std::to_string(decoded) + " pictures decoded in it, the last " + textures->lastDecodedInPlace();
    }
    return cause;
}

void Host::tagFrame(double spent, int spinsBefore, int levelBefore, uint64_t decodesBefore) {
    // A spin starts where the spin count moves (every machine counts its spins there, the grid machines too);
    // a level-up shows where the level moves.
    const bool spinStarted = g_nSpinCount > spinsBefore;
    bool spinEnded = _spinEndPosted;
    _spinEndPosted = false;
    // The grid machines post no end-of-spin notification: their spin ends where the machine stops spinning,
    // looked for only while one of their spins runs (a spin without a win may end in the frame it starts).
    if ((spinStarted || _gridSpinning) && !BaseStage::Instance()) {
        const GridMachineSeat seat = GridMachineSeat::find();
        const bool spinning = seat && seat.spinning();
        if (seat && !spinning) spinEnded = true;
        _gridSpinning = spinning;
    } else if (BaseStage::Instance()) {
        _gridSpinning = false;
    }
    const bool kinds[TaggedFrames::kKindCount] = {spinStarted, spinEnded, g_nLevel > levelBefore};
    const unsigned long long frame = qx::Director::getInstance()->getTotalFrames();
    const int decoded = static_cast<int>(qx::TextureCache::getInstance()->decodesInPlace() - decodesBefore);
    for (int i = 0; i < TaggedFrames::kKindCount; ++i) {
        if (!kinds[i]) continue;
        const auto kind = static_cast<TaggedFrames::Kind>(i);
        if (_tagged.wouldBeLongest(kind, spent)) _tagged.setLongestCause(kind, frameCause(decodesBefore));
        _tagged.add(kind, spent, frame, decoded);
    }
}

void Host::dispatchInput(const std::function<void()>& dispatch) {
    qx::Director* director = qx::Director::getInstance();
    if (!_inputPending) {
        _inputPending = true;
        _inputScene = director->getRunningScene();
        _inputSwitch = director->isSceneSwitchPending();
        _inputDecodes = qx::TextureCache::getInstance()->decodesInPlace();
        _inputSpins = g_nSpinCount;
        _inputLevel = g_nLevel;
    }
    _measuring = true;
    const double start = threadMicroseconds();
    dispatch();
    _inputUs += threadMicroseconds() - start;
    _measuring = false;
}

void Host::killNow() {
    // What the wallet shows and what is owed at the kill: a relaunch must show their sum, paid once.
    // The coins to the cent, as the wallet keeps them.
    std::printf("KILLED: frame=%llu balance=%.2f,%.0f,%.0f owed=%s\n",
                static_cast<unsigned long long>(qx::Director::getInstance()->getTotalFrames()),
                Wallet::balanceOf(CURRENCY_COINS), Wallet::balanceOf(CURRENCY_GEMS),
                Wallet::balanceOf(CURRENCY_BLACK_DIAMONDS), MoneyLedger::owedText(2).c_str());
    // Only this line is flushed: the game's own buffers and files stay as a killed process leaves them.
    std::fflush(stdout);
    std::_Exit(kKilledExitCode);
}

void Host::reportOwedChange() {
    // Read where the kill reads it, so the line of frame N is what a kill at frame N would report.
    std::string owed = MoneyLedger::owedText(2);
    for (const OwedPrizes::Prize& prize : OwedPrizes::owed()) owed += " " + prize.id;
    if (owed == _owedReported) {
        _writerHold.reset();
        return;
    }
    _owedReported = owed;
    const unsigned long long frame = qx::Director::getInstance()->getTotalFrames();
    std::printf("OWED: frame=%llu owed=%s\n", frame, owed.c_str());
    if (!_writerHold) return;
    // The files the writer held since the last frame's start: a kill at this frame would lose them after the
    // store's commit of the change.
    const std::filesystem::path dataDir = std::filesystem::absolute(_options.dataDir);
    const FileWriterHold::Files before = FileWriterHold::filesUnder(dataDir);
    waitForFileWrites();
    const std::vector<std::string> written = FileWriterHold::rewritten(before, FileWriterHold::filesUnder(dataDir));
    if (written.empty()) return;
    std::string names;
    for (const std::string& name : written) names += (names.empty() ? "" : ",") + name;
    std::printf("PENDING: frame=%llu files=%s\n", frame, names.c_str());
}

void Host::holdFileWriter() {
    const unsigned long long frame = qx::Director::getInstance()->getTotalFrames();
    const unsigned long long kill = static_cast<unsigned long long>(_options.killAtFrame);
    const bool beforeTheKill =
        kill > 0 && frame + static_cast<unsigned long long>(_options.killHoldsWritesFrames) >= kill;
    if (_writerHold || _closing || (!_options.reportOwed && !beforeTheKill)) return;
    _writerHold = std::make_unique<FileWriterHold>();
}

void Host::waitForFileWrites() {
    _writerHold.reset();
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
}

void Host::reportPaid(const std::string& line) {
    // "OwedPrizes::pay - ID paid (SOURCE)"
    static const std::string kPay = "OwedPrizes::pay - ";
    static const std::string kPaid = " paid (";
    if (line.compare(0, kPay.size(), kPay) != 0 || line.empty() || line.back() != ')') return;
    const size_t paid = line.find(kPaid, kPay.size());
    if (paid == std::string::npos) return;
    const std::string id = line.substr(kPay.size(), paid - kPay.size());
    const std::string source = line.substr(paid + kPaid.size(), line.size() - 1 - paid - kPaid.size());
    std::printf("PAID: frame=%llu id=%s source=%s\n",
                static_cast<unsigned long long>(qx::Director::getInstance()->getTotalFrames()), id.c_str(),
                source.c_str());
}

void Host::settleRequests() {
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    if (!executor) return;
    auto busy = [executor] {
        for (int queue = 0; queue < TaskExecutor::kWorkerCount; ++queue) {
            if (executor->getQueueLength(queue) > 0) return true;
        }
        return false;
    };
    // Real time, not the game's. Each task that ends is handed over, which wakes the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMilliseconds);
    while (!_settleTimedOut) {
        const uint64_t seen = TaskExecutor::getHandOverCount();
        if (!busy()) break;
        if (!TaskExecutor::waitForHandOver(seen, deadline)) {
            _settleTimedOut = true;
            fail("a request still ran after " + std::to_string(kSettleMilliseconds / 1000) +
                 " s of real time: the frames from " + std::to_string(qx::Director::getInstance()->getTotalFrames()) +
                 " on need not be those of a replay");
            break;
        }
    }
    // What the requests sent so far handed over may reach the game from this frame on.
    TaskExecutor::settle();
}

void Host::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

void Host::runSeconds(double seconds) {
    runFrames(static_cast<int>(seconds * 60.0 + 0.5));
}

void Host::tap(const qx::Vec2& designPoint) {
    drag(designPoint, designPoint, 0.0);
}

void Host::drag(const qx::Vec2& from, const qx::Vec2& to, double seconds) {
    qx::Director* director = qx::Director::getInstance();
    qx::TouchDispatcher* touches = director->getTouchDispatcher();
    const int id = _nextTouchId++;
    dispatchInput([&] { touches->touchBegan(id, director->convertToUI(from)); });
    frame();
    const int steps = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        dispatchInput([&] { touches->touchMoved(id, director->convertToUI(from + (to - from) * t)); });
        frame();
    }
    dispatchInput([&] { touches->touchEnded(id, director->convertToUI(to)); });
    frame();
}

void Host::stroke(const qx::Vec2& designPoint) {
    qx::Director* director = qx::Director::getInstance();
    qx::TouchDispatcher* touches = director->getTouchDispatcher();
    const int id = _nextTouchId++;
    dispatchInput([&] { touches->touchBegan(id, director->convertToUI(designPoint)); });
    frame();
    // Out and back in steps of a quarter of the reach.
    for (int step : {1, 2, 3, 4, 3, 2, 1, 0}) {
        const qx::Vec2 point = designPoint - qx::Vec2(0.25f * kStrokeReach * step, 0.f);
        dispatchInput([&] { touches->touchMoved(id, director->convertToUI(point)); });
    }
    dispatchInput([&] { touches->touchEnded(id, director->convertToUI(designPoint)); });
    frame();
}

void Host::hold(const qx::Vec2& designPoint, double seconds) {
    qx::Director* director = qx::Director::getInstance();
    qx::TouchDispatcher* touches = director->getTouchDispatcher();
    const int id = _nextTouchId++;
    dispatchInput([&] { touches->touchBegan(id, director->convertToUI(designPoint)); });
    runSeconds(seconds);
    dispatchInput([&] { touches->touchEnded(id, director->convertToUI(designPoint)); });
    frame();
}

void Host::back() {
    dispatchInput([] { qx::engine::backKey(); });
    frame();
}

void Host::background() {
    _backgroundAt = qx::WallClock::nowPrecise();
    // The pause waits for the writer.
    _writerHold.reset();
    qx::engine::pause();
    // A device's GL context does not live through the pause: the objects in it go with it, and nothing is
    // drawn until the new one of the return.
    if (_glContext) {
        _glContext.reset();
        _glLost = true;
    }
    frame();
}

void Host::foreground() {
    const double away = qx::WallClock::nowPrecise() - _backgroundAt;
    const size_t startsBefore = sessionStarts(_log);
    if (_glLost) {
        _glLost = false;
        _glContext.reset(qx::HeadlessGLContext::create());
        if (_glContext) {
            qx::engine::renderingContextRecreated();
        } else {
            fail("foreground: no new GL context");
        }
    }
    qx::engine::resume();
    frame();
    const bool started = sessionStarts(_log) > startsBefore;
    _lastSessionOutcome = started ? "new" : "kept";
    const std::string id = GameApplication::actionNode ? GameApplication::actionNode->getSessionId() : "-";
    // The calendar can be moved by any amount: the minutes stay a double.
    std::printf("session: away %.0f s (%.0f whole minutes) -> %s session %s\n", away, std::floor(away / 60.0),
                started ? "new" : "kept the", id.c_str());
}

bool Host::snapshot(const std::string& name) {
    if (_options.noSnapshots) return true;
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    std::filesystem::path path = std::filesystem::path(_options.snapshotDir) / (name + ".txt");
    std::ofstream out(path);
    if (!out) {
        fail("snapshot " + name + ": cannot write " + path.string());
        return false;
    }
    out << "frame " << qx::Director::getInstance()->getTotalFrames() << ", time "
        << qx::Director::getInstance()->getTotalTime() << " s\n";
    if (scene) {
        dumpTree(out, scene, 0);
    } else {
        out << "no running scene\n";
    }
    out.close();
    std::printf("snapshot: %s\n", path.string().c_str());
    std::filesystem::path picture = std::filesystem::path(_options.snapshotDir) / (name + ".png");
    if (!writePicture(picture.string())) return false;
    ++_snapshots;
    return true;
}

uint64_t Host::gameFileSyncs() const {
    return qx::SyncCounters::gameThreadFileSyncs() - _hostFileSyncs;
}

bool Host::writePicture(const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The host's own pictures are no work of the game's: their syncs are left out of its count.
    const uint64_t syncsBefore = qx::SyncCounters::gameThreadFileSyncs();
    // The frame of the picture goes on the screen too, as every frame does with --gl.
    if (_options.glSnapshotsOnly) qx::engine::drawFrame();
    const bool saved = qx::ScreenCapture::saveRunningScene(path);
    _hostFileSyncs += qx::SyncCounters::gameThreadFileSyncs() - syncsBefore;
    if (!saved) {
        fail("snapshot: cannot write the picture " + path);
        return false;
    }
    std::printf("snapshot: %s\n", path.c_str());
    return true;
}

std::string Host::runningSceneName() const {
    const qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    if (!scene) return "-";
    std::string name = className(scene);
    if (scene->getChildrenCount() > 0) name += "/" + className(scene->getChildren().front());
    return name;
}

std::string Host::holdingPopups() const {
    const std::vector<std::string> popups = SceneQuery::shownPopups(qx::Director::getInstance()->getRunningScene());
    std::string text;
    for (const std::string& name : popups) text += (text.empty() ? "" : ", ") + name;
    return (text.empty() ? std::string("no window on screen") : "window on screen: " + text) + ", open popups " +
           std::to_string(g_nNumOfOpenPopups);
}

void Host::fail(const std::string& what) {
    ++_failures;
    // With the steps, on their stream and at once, so that a file or a pipe of the console shows each failure
    // after the step it belongs to; the script line it failed in ends it.
    std::printf("FAILED: %s [%s]\n", what.c_str(), _step.c_str());
    std::fflush(stdout);
}

int Host::close() {
    // The close comes after the summary: its syncs on the game thread (the game's and its store's) are a
    // failure of their own.
    const uint64_t syncsBefore = gameFileSyncs();
    const uint64_t checkpointsBefore = qx::SyncCounters::gameThreadCheckpoints();
    // The close stops the writer after what it holds, and nothing holds it again.
    _writerHold.reset();
    _closing = true;
    qx::engine::close();
    frame();
    qx::KeyValueStore::getInstance()->close();
    // The last frame may have given the engine's workers more: they finish it and end before the process does.
    qx::engine::stopWorkers();
    if (_audioOut.isOpen()) std::printf("audio out: %.1f s written\n", _audioOut.close());
    if (!_options.screensSeenFile.empty() && !_screensSeen.write(_options.screensSeenFile))
        fail("cannot write " + _options.screensSeenFile);
    const uint64_t syncs = gameFileSyncs() - syncsBefore;
    const uint64_t checkpoints = qx::SyncCounters::gameThreadCheckpoints() - checkpointsBefore;
    if (syncs > 0) fail("the close made " + std::to_string(syncs) + " file syncs on the game thread");
    if (checkpoints > 0)
        fail("the close made " + std::to_string(checkpoints) + " store checkpoints on the game thread");
    return _failures == 0 ? 0 : 1;
}

}  // namespace host
