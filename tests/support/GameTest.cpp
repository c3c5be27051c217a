#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

#include "SceneQuery.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/Ref.h"
#include "collections/SuperCardsMetaDataService.h"
#include "data/AppSettings.h"
#include "data/DeviceBridge.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/PlatformTools.h"
#include "data/ShellGlobals.h"
#include "data/Wallet.h"
#include "events/ValentineStageManager.h"
#include "features/RainbowJackpotManager.h"
#include "menus/MenuItem.h"
#include "net/BannerDownloadManager.h"
#include "net/CoinStoreService.h"
#include "net/ContentManager.h"
#include "net/DownloadManager.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "net/VipStatusService.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"
#include "renderer/Image.h"
#include "social/AdManager.h"
#include "social/FacebookManager.h"
#include "stage/BaseStage.h"
#include "stage/SpecialSpinResultController.h"
#include "store/promotions/PromotionsManager.h"
#include "support/StoreProbe.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace qxtest {

namespace {

constexpr uint32_t kGameSeed = 20261226;

// The game's draws repeat from test to test too; a test scripts them where it needs a given grid.
void resetRandomSource() {
    RandomSource::clearScriptedSequence();
    RandomSource::seed(kGameSeed);
}

// Every test binary that links the game's test support resets the random source, fixture or not.
const bool kRandomSourceResetAdded = (EngineTest::addStateReset(&resetRandomSource), true);
// A test that launched the app named its thread the game thread; the next one starts without one.
const bool kGameThreadResetAdded = (EngineTest::addStateReset(&qx::SyncCounters::clearGameThread), true);
// The game keeps the platform's first answer; each test stands in its own.
const bool kPlatformResetAdded = (EngineTest::addStateReset(&PlatformTools::forgetPlatform), true);
// Each test has a writable folder of its own: what the game remembers of the packages there is forgotten.
const bool kPackagesResetAdded = (EngineTest::addStateReset(&DownloadManager::notePackagesChanged), true);
// A download one test started (or a progress it reported) is not the next test's.
const bool kDownloadsResetAdded = (EngineTest::addStateReset(&ContentManager::forgetDownloads), true);
// The super-card catalogue is read once per process; each test reads its own package file again.
const bool kSuperCardsResetAdded = (EngineTest::addStateReset(&SuperCardsMetaDataService::releaseSharedService), true);
// A loading overlay one test left up (a login that never answered) does not reach the next test.
const bool kLoadingResetAdded = (EngineTest::addStateReset(&LoadingManager::releaseLoadingManager), true);
// A login one test reported is not the next test's: each stands in its own answer.
const bool kSocialResetAdded = (EngineTest::addStateReset(&FacebookManager::forgetReportedStatus), true);
// The request hub one test used (its workers, and replies still on their way to the game thread, which takes one
// a frame) is not the next test's.
const bool kRequestHubResetAdded = (EngineTest::addStateReset(&TaskManager::purgeTaskManager), true);
// The offers one test was shown or refused, and the placement it asked for last, are not the next test's.
const bool kPromotionsResetAdded = (EngineTest::addStateReset(&PromotionsManager::releasePromotionsManager), true);
// The ad manager one test made (its networks, table and observers) is not the next test's, nor the video
// availability its lobby saw last.
const bool kAdsResetAdded = (EngineTest::addStateReset(&AdManager::resetToLaunch), true);
// The device facts the Java half gave one test (its model, identifiers, version) are not the next test's.
const bool kDeviceFactsResetAdded = (EngineTest::addStateReset(&DeviceBridge::forgetDeviceFacts), true);
// The rainbow jackpot grows on the timers of the scene a test ran: the next test's manager sets its own.
const bool kRainbowResetAdded = (EngineTest::addStateReset(&RainbowJackpotManager::releaseSharedManager), true);
// The VIP status the server gave one test (a VIP service button shown) is not the next test's.
const bool kVipStatusResetAdded = (EngineTest::addStateReset(&VipStatusService::releaseVipStatusService), true);
// The Valentine machine's manager holds one test's collection and service: the next test makes its own.
const bool kValentineResetAdded = (EngineTest::addStateReset(&ValentineStageManager::releaseSharedManager), true);
// The adventure manager's one-shot news of one test (a stage unlocked, a chapter completed) would play its
// celebration, with touches off, on the next test's map.
const bool kAdventureNewsResetAdded =
    (EngineTest::addStateReset(&AdventureModeChallengeManager::forgetSharedNews), true);

// After the last test: the request hub's workers are stopped and joined as the app's close does (they would
// otherwise still hand tasks over while the static objects are destroyed), then the engine's.
class GameWorkersStop : public ::testing::Environment {
public:
    void TearDown() override {
        TaskManager::purgeTaskManager();
        qx::engine::stopWorkers();
    }
};
::testing::Environment* const kGameWorkersStop = ::testing::AddGlobalTestEnvironment(new GameWorkersStop());

}  // namespace

void GameTest::SetUp() {
    EngineTest::SetUp();
    _savedTheme = g_sCurrentTheme;
    _savedBaseUrl = g_baseApiUrl;
    g_baseApiUrl = "http://127.0.0.1:1/mobile/";

    // What the launch sets before the first screen.
    if (!GameApplication::actionNode) _app = new GameApplication();
    app()->launch().highResolutionAssets = true;
    qx::Director::getInstance()->setContentScaleFactor(1.f);
    qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
    qx::FileUtils::getInstance()->setPlaceholderMode(true);
    g_rX = g_rY = g_rScale = 2.f;

    putWallet(kBalance, kGems, kBlackDiamonds);
    g_nLevel = kLevel;
    // No experience since the last level-up: a test that fills the bar leaves none to the next.
    g_rSumTotalBet = 0.f;
    g_nSpinCount = 0;
    g_isInChallenge = false;
    // No entry transition's dequeue of offers is under way (an early return of one leaves the mark set).
    g_isAfterTransition = false;
    // No screen has said which it is (the lobby, a machine, the lounge set it as they open).
    g_nPageState = 0;
    // Sound effects, music and notifications on, as a new install has them.
    g_fSound = true;
    g_fMusic = true;
    g_fLocalNotificationsEnabledState = true;
    g_eSpinType = 0;
    g_nNumOfOpenPopups = 0;
    g_visibleModalLayers = 0;
    // The store catalogues have arrived, as on a device that is online (a case of one that has not says so).
    StoreProbe::cataloguesLoaded();
}

void GameTest::TearDown() {
    endApp();
    CoinStoreService::sharedCoinStoreService()->resetToDefaults();
    g_nNumOfOpenPopups = 0;
    g_visibleModalLayers = 0;
    g_sCurrentTheme = _savedTheme;
    g_baseApiUrl = _savedBaseUrl;
    EngineTest::TearDown();
}

void GameTest::giveEveryBanner() {
    BannerDownloadManager* banners = ContentManager::sharedContentManager()->getBannerDownloadManager();
    for (const std::string& tag : GameConstants::getStageTags()) {
        if (banners->shouldDownloadBanner(tag)) {
            writeFile(Tools::getAssetsPathByBanner(tag).substr(writablePath().size()), "png");
        }
    }
}

std::string GameTest::pngBytes(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 180);
    qx::Image* image = qx::Image::create();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
    const std::string path = writablePath() + "made.png";
    EXPECT_TRUE(image->saveToFile(path));
    const std::string bytes = qx::FileUtils::getInstance()->getStringFromFile(path);
    qx::FileUtils::getInstance()->removeFile(path);
    return bytes;
}

void putWallet(double balance, int64_t gems, int64_t blackDiamonds) {
    Wallet::putBalance(balance, "test");
    Wallet::putGems(gems, "test");
    Wallet::putBlackDiamonds(blackDiamonds, "test");
}

void expectWalletStored() {
    EXPECT_DOUBLE_EQ(g_rMyBalance, AppSettings::getBalance());
    EXPECT_EQ(g_rMyGems, AppSettings::getGems());
    EXPECT_EQ(g_rMyBlackDiamonds, AppSettings::getBlackDiamonds());
}

void emptyStore() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string path = store->getFilePath();
    store->close();
    std::error_code ec;
    // The close's snapshot goes too: beside an empty file it would give the player back.
    for (const char* suffix : {"", "-wal", "-shm", "-snapshot"}) std::filesystem::remove(path + suffix, ec);
    ASSERT_TRUE(store->open(path)) << path;
}

void startAsNewPlayer() {
    putWallet(10000.0, 0, 0);
    g_nLevel = 1;
    emptyStore();
}

void loadWalletAsTheLaunch() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setBoolForKey("notFirstTime", true);
    store->setBoolForKey("isFirstTime", false);
    store->setBoolForKey("gaveBD", true);
    ASSERT_NE(GameApplication::actionNode, nullptr);
    GameApplication::actionNode->loadHistoryVariables();
}

void relaunchAfterAStop() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    EXPECT_EQ(store->getPendingCount(), 0u) << "changes a stop would lose";
    const std::string path = store->getFilePath();
    store->close();
    ASSERT_TRUE(store->open(path)) << path;
    loadWalletAsTheLaunch();
    GameApplication::actionNode->payOwedPrizes();
}

std::vector<std::string> GameTest::toastsShown() const {
    std::vector<std::string> texts;
    for (const qx::JniCall& call : jniCalls()) {
        if (call.methodName == "showToast" && !call.args.empty()) texts.push_back(call.args.front().asString());
    }
    return texts;
}

void GameTest::endApp() {
    // The application's destructor ends the director: the scene goes first, and a fresh director follows.
    qx::Director::getInstance()->reset();
    if (!_app) return;
    delete _app;
    _app = nullptr;
    qx::Director::getInstance()->reset();
}

GameApplication* GameTest::app() const {
    return GameApplication::actionNode;
}

bool GameTest::placeNextGrid(BaseStage* stage, const std::vector<int>& cells) {
    SpecialSpinResultController* controller = stage ? stage->getSpecialSpinResultController() : nullptr;
    if (!controller) return false;
    if (!controller->isServerQueueEnabled()) {
        // No fetch of the queue comes due within a test.
        controller->responseFrequenciesOfSpinResultsPoll(
            HttpResponse::create(200, R"({"enabled":true,"frequency":1000000})", "test"));
    }
    std::ostringstream body;
    body << R"([{"symbols":[)";
    for (size_t i = 0; i < cells.size(); ++i) body << (i ? "," : "") << cells[i];
    body << R"(],"id":"TEST-GRID"}])";
    const int before = controller->getQueuedResultsCount();
    controller->responseSpinResults(HttpResponse::create(200, body.str(), "test"));
    return controller->getQueuedResultsCount() == before + 1;
}

bool GameTest::closesByItsOnlyButton(qx::Node* window) {
    if (!window) return false;
    // Held: the tap removes the window, which may be its last owner.
    qx::RefPtr<qx::Node> held(window);
    const std::vector<qx::MenuItem*> buttons = host::SceneQuery::findButtons(window);
    if (buttons.size() != 1) {
        ADD_FAILURE() << "the window shows " << buttons.size() << " buttons";
        return false;
    }
    tap(host::SceneQuery::worldCentre(buttons.front()));
    return !window->getParent();
}

void installThemePackage(const std::string& theme) {
    namespace fs = std::filesystem;
    std::string folder = theme;
    if (!folder.empty()) folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    const fs::path source = packageDir() + "/Images/Big/Stage/" + folder;
    std::error_code error;
    // A theme the app package keeps no pictures of has nothing to install.
    if (!fs::is_directory(source, error)) return;
    const fs::path target = Tools::getAssetsPathByStage(theme);
    fs::create_directories(target, error);
    fs::copy(source, target, fs::copy_options::overwrite_existing | fs::copy_options::recursive, error);
    if (error) ADD_FAILURE() << "installThemePackage " << theme << ": " << error.message();
    qx::FileUtils::getInstance()->purgeCachedEntries();
}

void layMissingPictures(const std::vector<std::string>& paths) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::vector<uint8_t> png = files->getFileData(Tools::imageNameForName("Coin"));
    ASSERT_FALSE(png.empty());
    for (const std::string& path : paths) {
        if (files->isFileExist(path)) continue;
        files->createDirectory(path.substr(0, path.rfind('/') + 1));
        EXPECT_TRUE(files->writeDataToFile(png, path)) << path;
    }
    files->purgeCachedEntries();
}

}  // namespace qxtest
