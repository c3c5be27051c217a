#include "support/GameTest.h"

#include <sstream>

#include "app/GameApplication.h"
#include "app/ModalLayer.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "net/HttpResponse.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"
#include "stage/BaseStage.h"
#include "stage/RandomSource.h"
#include "stage/SpecialSpinResultController.h"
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

}  // namespace

void GameTest::SetUp() {
    EngineTest::SetUp();
    _savedTheme = g_sCurrentTheme;
    _savedBaseUrl = g_baseApiUrl;
    g_baseApiUrl = "http://127.0.0.1:1/mobile/";

    // What the launch sets before the first screen.
    if (!GameApplication::actionNode) _app = new GameApplication();
    app()->highResolutionAssets = true;
    qx::Director::getInstance()->setContentScaleFactor(1.f);
    qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
    qx::FileUtils::getInstance()->setPlaceholderMode(true);
    g_rX = g_rY = g_rScale = 2.f;

    g_rMyBalance = kBalance;
    g_rMyGems = 50;
    g_rMyBlackDiamonds = 100;
    g_nLevel = kLevel;
    g_nSpinCount = 0;
    g_isInChallenge = false;
    g_eSpinType = 0;
    g_nNumOfOpenPopups = 0;
    g_visibleModalLayers = 0;
}

void GameTest::TearDown() {
    // The application's destructor ends the director: the scene goes first.
    qx::Director::getInstance()->reset();
    delete _app;
    _app = nullptr;
    g_nNumOfOpenPopups = 0;
    g_visibleModalLayers = 0;
    g_sCurrentTheme = _savedTheme;
    g_baseApiUrl = _savedBaseUrl;
    EngineTest::TearDown();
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

}  // namespace qxtest
