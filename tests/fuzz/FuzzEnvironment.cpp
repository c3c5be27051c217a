/*
 * Builds one headless game per process and drives reply handlers through it, one input at a time.
 * The constructor fixes the start state and records how to put it back as a list of restore steps.
 * For each input, runReplyHandlers calls beginInput, which runs those steps and notes the wallet,
 * then the chosen handler, then endInput, which runs a frame and clears the scene. The wallet
 * check comes last, so it also sees what that frame changed. State reached by neither a restore
 * step nor endInput carries over into the next input.
 */
#include "fuzz/FuzzEnvironment.h"

#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/GameApplication.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/WallClock.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "net/AccountSyncGlobals.h"
#include "net/PendingGift.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/AdManager.h"
#include "stage/BaseStage.h"
#include "stage/SurpriseCounters.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

// The sanitizers' defaults for every target, so that a target run by hand behaves as in CI: any report
// ends the run (UBSan is built recoverable only so that its suppression file can work), with the
// repository's suppression files.
extern "C" const char* __ubsan_default_options() {
    // The adjacent literals join at compile time, so this path comes from the macro alone; the
    // environment variable read by sourceDir() has no effect here.
    return "halt_on_error=1:print_stacktrace=1:suppressions=" QX_SOURCE_DIR "/tests/fuzz/ubsan.supp";
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" QX_SOURCE_DIR "/scripts/lsan.supp:print_suppressions=0";
}
// The requests the handlers send are dropped (the hub's workers are stopped), so their replies never come:
// a one-shot reply block, which frees itself when its reply has run, then stays. In the game every request
// gets a reply, a failed one at worst.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:TZBlock*::createRetained\n";
}

namespace qxfuzz {

namespace {

// The same moment and seed as the unit tests' fixture.
constexpr double kWallClockStart = 1781517600.0;
constexpr uint32_t kSeed = 20261226;
constexpr float kFrame = 1.f / 60.f;

std::string sourceDir() {
    // An empty variable counts as unset, so the data root never collapses to "/data".
    const char* env = std::getenv("QX_SOURCE_DIR");
    return env && *env ? env : QX_SOURCE_DIR;
}

std::string& writableForCleanup() {
    static std::string path;
    return path;
}

void removeWritable() {
    // The error_code overload keeps a failed removal from throwing during exit.
    std::error_code ec;
    if (!writableForCleanup().empty()) std::filesystem::remove_all(writableForCleanup(), ec);
}

}  // namespace

FuzzEnvironment& FuzzEnvironment::get() {
    // Allocated once and never deleted, so no destructor runs at exit while other statics are
    // going away. The constructor must not call get(), since that would re-enter this
    // initialisation.
    static FuzzEnvironment* environment = new FuzzEnvironment();
    return *environment;
}

FuzzEnvironment::FuzzEnvironment() {
    const char* verbose = std::getenv("QX_FUZZ_LOG");
    // Just the first character is tested: "1" and "10" both turn the log on, "true" does not.
    if (verbose && *verbose == '1') {
        qx::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    } else {
        qx::setLogSink([](const std::string&) {});
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "qxfuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "FuzzEnvironment: cannot make a temporary folder\n");
        std::abort();
    }
    _writable = pattern + "/";
    // This call constructs the static string before atexit registers the handler. Exit work runs
    // in reverse order, so removeWritable still finds the path alive.
    writableForCleanup() = _writable;
    std::atexit(removeWritable);

    qx::engine::resetEntries();
    qx::Director* director = qx::Director::getInstance();
    director->reset();
    qx::WallClock::pin(kWallClockStart);
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(sourceDir() + "/data");
    files->setSearchPaths({});
    files->setWritablePath(_writable);
    files->purgeCachedEntries();
    // No file: the handlers flush after nearly every write, and a memory store makes that free.
    qx::KeyValueStore::getInstance()->open("");
    qx::JniHelper::clearStandIns();
    // Nothing listens here, and the stopped workers never try.
    g_baseApiUrl = "http://127.0.0.1:1/mobile/";

    director->setFrameSize(1136.f, 640.f);
    director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    _scene = qx::Scene::create();
    director->runWithScene(_scene);
    director->mainLoop(kFrame);

    TaskManager::getTaskManager()->getExecutor()->shutdown();
    _application = new GameApplication();

    // The wallet is put back through its step, as every other writer does.
    const auto putWallet = [] {
        Wallet::putBalance(100000.0, "fuzz");
        Wallet::putGems(50, "fuzz");
        Wallet::putBlackDiamonds(100, "fuzz");
    };
    putWallet();
    // Run once above for set-up and registered here as the first restore step, so steps added
    // later by a target find the wallet already in place.
    onReset(putWallet);
    // keep() copies the value a global has at the time of the call, so these assignments must come
    // before the keep() lines.
    g_nLevel = 10;
    g_nSpinCount = 0;
    g_sCurrentTheme = "casino";
    keep(g_nLevel);
    keep(g_rSumTotalBet);
    keep(g_nSpinCount);
    keep(g_sCurrentTheme);
    keep(g_nPageState);
    keep(g_CoinGiftValue);
    keep(g_GemGiftValue);
    keep(g_BlackDiamondsGiftValue);
    keep(g_fSpecialGift);
    keep(g_bIsDuringFacebookSync);
    keep(g_fHasUserClickedFacebookConnect);
    keep(g_fServerSync);
    keep(g_fShouldDisplayAds);
    keep(g_fShouldDisplayVideoAds);
    keep(g_nBonusTimeSec);
    keep(g_nServerMaxLevel);
    keep(g_rServerMaxBalance);
    keep(g_rServerMaxGems);
    keep(g_rServerMaxBlackDiamonds);
    keep(g_nSpinsCountOnFlyingDiamond);
    keep(g_nSpinsCountOnFlyingSack);
    keep(g_nSpinsCountOnGenie);
    keep(g_nSpinsCountOnHotMachine);
    keep(g_nSpinsCountOnLeprechaun);
    keep(g_nSpinsCountOnRotatingSanta);
    markSceneBaseline();
}

void FuzzEnvironment::markSceneBaseline() {
    _sceneBaseline = _scene->getChildrenCount();
}

void FuzzEnvironment::addResident(qx::Node* node) {
    node->retain();
    _scene->addChild(node);
    markSceneBaseline();
}

void FuzzEnvironment::beginInput() {
    qx::KeyValueStore::getInstance()->open("");
    // The restores follow the emptying of the store because they write the wallet again; in the
    // other order checkWallet would find store and globals apart.
    for (const auto& restore : _restores) restore();
    qx::WallClock::pin(kWallClockStart);
    qx::Random::getInstance()->setSeed(kSeed);
    RandomSource::clearScriptedSequence();
    RandomSource::seed(kSeed);
    SmartLogger* logger = SmartLogger::sharedLogger();
    logger->disableSmartLogger();
    logger->disableLogTracking();
    logger->resetLogPools();
    if (_application) _application->launch().killApp = false;
    // Taken after the restores, as the reference for replies that may grant nothing.
    _balance = g_rMyBalance;
    _gems = g_rMyGems;
    _blackDiamonds = g_rMyBlackDiamonds;
}

void FuzzEnvironment::checkWallet(const char* handler, bool mayChange) const {
    const double limit = static_cast<double>(AppSettings::kMaxWalletAmount);
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    const int64_t blackDiamonds = g_rMyBlackDiamonds;
    const char* fault = nullptr;
    // NaN compares false with both limits, so without isfinite it would pass as in range.
    if (!std::isfinite(balance) || balance < 0.0 || balance > limit) {
        fault = "a balance outside the wallet's range";
    } else if (!AppSettings::isSoundWalletAmount(gems) || !AppSettings::isSoundWalletAmount(blackDiamonds)) {
        fault = "a count outside the wallet's range";
    } else if (AppSettings::getBalance() != balance || AppSettings::getGems() != gems ||
               AppSettings::getBlackDiamonds() != blackDiamonds) {
        // Exact comparison is intended, even for the double: the store must give back the very
        // value shown.
        fault = "a store that does not hold the wallet shown";
    } else if (!mayChange && (balance != _balance || gems != _gems || blackDiamonds != _blackDiamonds)) {
        fault = "a wallet changed by a reply that grants nothing";
    }
    if (!fault) return;
    std::fprintf(stderr,
                 "FuzzEnvironment: %s after %s: balance %.2f (was %.2f), gems %" PRId64 " (was %" PRId64
                 "), black diamonds %" PRId64 " (was %" PRId64 ")\n",
                 fault, handler, balance, _balance, gems, _gems, blackDiamonds, _blackDiamonds);
    std::abort();
}

void FuzzEnvironment::endInput() {
    // The frame runs while the input's nodes are still on the scene, so work they queued meets
    // them there.
    qx::Director::getInstance()->mainLoop(kFrame);
    // With a baseline of 1 and 3 children, two are removed.
    while (_scene->getChildrenCount() > _sceneBaseline) {
        _scene->getChildren().back()->removeFromParentAndCleanup(true);
    }
    // Records that would otherwise grow with every input.
    qx::JniHelper::clearCallRecord();
    qx::AudioEngine::getInstance()->clearRecord();
    // Drained after the nodes are detached, so references the pool still holds are dropped before
    // the next input.
    qx::AutoreleasePool::getInstance()->clear();
}

int FuzzEnvironment::runReplyHandlers(const std::vector<ReplyHandler>& handlers, const uint8_t* data, size_t size) {
    if (size == 0 || handlers.empty()) return 0;
    // The cast wraps the offset into 0 to 255, so any byte picks a valid handler. With two
    // handlers 'c' gives 2 % 2 = 0, the first; the byte before 'a' gives 255 % 2 = 1, the second.
    const ReplyHandler& handler = handlers[static_cast<uint8_t>(data[0] - 'a') % handlers.size()];
    FuzzEnvironment& environment = get();
    environment.beginInput();
    HttpResponse* reply =
        HttpResponse::create(200, std::string(reinterpret_cast<const char*>(data) + 1, size - 1), handler.tag);
    // Our own reference keeps the reply valid until the handler returns, whatever the handler does
    // with the pool.
    reply->retain();
    handler.call(reply);
    reply->release();
    environment.endInput();
    bool mayChange = false;
    if (handler.wallet == WalletRule::mayGrant) {
        rapidjson::Document document;
        // Parsed from the raw input, as the reply is already released and a handler may have
        // altered it. For a granting handler the body {} allows a change, while a cut-off { does
        // not.
        mayChange = ReplyReader::parseStored(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), document);
    }
    environment.checkWallet(handler.name, mayChange);
    return 0;
}

}  // namespace qxfuzz
