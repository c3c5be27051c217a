#include "machines/hosts/GameBoardStage.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/EasterEggCollectedScreen.h"
#include "machines/hosts/EasterEggGallery.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/DrawLine.h"
#include "stage/StageScene.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

Scene* GameBoardStage::scene() {
    return sceneHoldingStage<GameBoardStage>("GameBoardStage");
}

GameBoardStage* GameBoardStage::create() {
    auto* stage = new (std::nothrow) GameBoardStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

bool GameBoardStage::init() {
    if (!GameBoardWithoutCollectionStage::init()) return false;
    loadCurrentEgg();
    return true;
}

GameBoardStage::~GameBoardStage() {
    SmartLogger::log("~GameBoardStage");
    clearEggMarks();
    m_sCurrentEgg.clear();
}

// ---- BaseStage steps ----------------------------------------------------------------------------------------

void GameBoardStage::processSpin() {
    if (!m_bRollPending && !m_bSpinHeldForEgg) clearEggMarks();
    GameBoardWithoutCollectionStage::processSpin();
}

void GameBoardStage::processStopSpin() {
    if (m_bSpinHeldForEgg) {
        // The stop waits for the egg screens; their call back runs it once.
        SmartLogger::log("GameBoardStage::processStopSpin - held for the egg of %s", m_sCurrentEgg.c_str());
        return;
    }
    if (m_bEggWon) {
        // Recorded before anything is shown, so leaving during the animation or the screens keeps the egg.
        AppSettings::setWonEggOnTheme(m_sCurrentEgg);
        // The last egg completes the hunt: its prize is owed from here, not from the screen shown later.
        completeHuntIfEveryEggIsWon();
        m_bSpinHeldForEgg = true;
        startEggWin();
        return;
    }
    GameBoardWithoutCollectionStage::processStopSpin();
}

void GameBoardStage::drawLineMode() {
    GameBoardWithoutCollectionStage::drawLineMode();
    // The Easter symbols are larger than the base's boxes; the offsets stay the base's.
    for (int i = 0; i < kMaxDrawLines; ++i) {
        if (DrawLine* line = getDrawLine(i)) line->setSquareSize(140.f);
    }
}

void GameBoardStage::addSymbolsToReels() {
    addEasterSymbolsToReels();
}

// ---- the bunny ------------------------------------------------------------------------------------------------

std::string GameBoardStage::getPawnOrientationForTileIndex(int index) {
    if (index >= 7 && index <= 12) return "bunny_back";
    if (index >= 13 && index <= 20) return "bunny_right";
    if (index >= 21 && index <= 26) return "bunny_front";
    return "bunny_left";
}

int GameBoardStage::getWalkFrameCount(const std::string& orientation) const {
    return orientation == "bunny_front" || orientation == "bunny_back" ? 6 : 19;
}

void GameBoardStage::setPawnPosition() {
    if (!m_pPawnSprite) return;
    const std::string orientation = getPawnOrientationForTileIndex(m_nPawnPosition);
    // The side views stand on their feet lower in the picture.
    const bool side = orientation == "bunny_left" || orientation == "bunny_right";
    m_pPawnSprite->setAnchorPoint(side ? Vec2(0.5f, 0.3f) : Vec2(0.5f, 0.5f));
    m_pPawnSprite->setPosition(getBoardPositionByTileIndex(m_nPawnPosition));
}

bool GameBoardStage::didEnterBoardStage() {
    return AppSettings::getDidEnterEasterStage();
}

void GameBoardStage::setDidEnterBoardStage() {
    AppSettings::setDidEnterEasterStage(true);
}

// ---- the move -------------------------------------------------------------------------------------------------

FiniteTimeAction* GameBoardStage::createStepAction(const Vec2& to, bool normal) {
    if (!normal) return MoveTo::create(0.3f, to);
    return Sequence::create(EaseIn::create(MoveTo::create(0.3f, to), 2.0f), DelayTime::create(0.1f), nullptr);
}

void GameBoardStage::movePawn(int steps, float delay, bool normal) {
    startBunnyAnimation();
    std::vector<FiniteTimeAction*> actions;
    actions.push_back(DelayTime::create(delay));
    appendWalkActions(actions, steps, normal,
                      [this]() -> FiniteTimeAction* { return TZFuncHelper::create([this] { onGoalPass(); }); });
    actions.push_back(TZFuncHelper::create([this] { onPawnMoveEnd(); }));
    runPawnMove(actions, steps);
}

void GameBoardStage::onPawnMoveEnd() {
    stopBunnyAnimation();
    displayBoardResult();
}

void GameBoardStage::displayBoardResult() {
    // The bat's landing without its report: this board sends none.
    displayBoardResultWithReportData(nullptr);
}

// ---- prizes ---------------------------------------------------------------------------------------------------

void GameBoardStage::onGoalPass() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(getGoalSound(), m_sThemeTag);
    const double amount = std::max(5.0 * m_dBet, 1.0);
    creditBoardPrize(amount, "GameBoardStage::onGoalPass");
    displayFlyingWinAtPosition(m_pPawnSprite ? m_pPawnSprite->getPosition() : getBoardPositionByTileIndex(0), amount);
}

Vec2 GameBoardStage::getMoneyTileFlyTarget() {
    // The balance label's place within the header bar, taken as a place on the stage.
    if (!m_pBalanceLabel) return getGlobalBalancePosition();
    return convertToWorldSpace(m_pBalanceLabel->getPosition());
}

std::string GameBoardStage::getFlyingWinText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "+%.0f", amount);
    return text;
}

std::string GameBoardStage::getFlyingWinFont() {
    return Tools::fontBonusForName("komika");
}
