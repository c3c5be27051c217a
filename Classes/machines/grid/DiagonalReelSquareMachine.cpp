/*
 * Builds the machine and its six strips, and answers where each strip, row and symbol lies. create
 * runs init, which settles the bet, builds the screen, measures one symbol and then has initReels
 * fill the strips through makeStripSymbol. A symbol sits under its reel's node with its row as
 * tag, and getSymbolOnReel finds it by that tag; the separator, scaling and cleaning methods reach
 * their symbols the same way. The length, result and anchor tables belong together, since a strip
 * fits the board only while all three agree with the slide steps.
 */
#include "machines/grid/DiagonalReelSquareMachine.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "machines/grid/GridMachineRewards.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A strip's length less its result count is twice its slide steps, because one step moves it by
// two rows: 21 - 3 = 18 for 9 steps, 21 - 5 = 16 for 8, 20 - 6 = 14 for 7. Change one of these
// numbers and the last rows no longer land where the first rows were.
constexpr int kReelLengths[DiagonalReelSquareMachine::kReelCount] = {21, 21, 20, 20, 21, 21};
constexpr int kResultCounts[DiagonalReelSquareMachine::kReelCount] = {3, 5, 6, 6, 5, 3};
// The centre of the square that holds each reel's row 0, from the window centre.
constexpr float kReelAnchors[DiagonalReelSquareMachine::kReelCount][2] = {{-73.f, -65.f}, {-148.f, 85.f}, {77.f, -65.f},
                                                                          {-73.f, 85.f},  {152.f, -65.f}, {77.f, 85.f}};
// The anchors above lie whole multiples of 75 apart (-148 to -73 across, 85 to -65 is two squares
// down), so neighbouring strips interlock only while the symbol step measured in init matches that
// spacing.
constexpr float kSymbolSide = 75.f;
constexpr float kCogSide = 96.f;

bool isReel(int reel) {
    return reel >= 0 && reel < DiagonalReelSquareMachine::kReelCount;
}

}  // namespace

Scene* DiagonalReelSquareMachine::scene() {
    Scene* scene = Scene::create();
    DiagonalReelSquareMachine* machine = create();
    if (!scene || !machine) return nullptr;
    scene->addChild(machine);
    return scene;
}

DiagonalReelSquareMachine* DiagonalReelSquareMachine::create() {
    auto* machine = new (std::nothrow) DiagonalReelSquareMachine();
    // autorelease is called only after init has succeeded, so a failed machine is still owned here
    // and can be deleted directly; delete also accepts the null of a failed allocation.
    if (machine && machine->init()) {
        machine->autorelease();
        return machine;
    }
    delete machine;
    return nullptr;
}

// The new service is built before the old one is released, so a failed build leaves the current
// service, if there is one, in place.
void DiagonalReelSquareMachine::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    if (!service) {
        SmartLogger::log("DiagonalReelSquareMachine::initSymbolRatesService - the odds service cannot be built");
        return;
    }
    // createWithOddsType hands over one reference, kept until the machine goes.
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

DiagonalReelSquareMachine::DiagonalReelSquareMachine() : GridMachine("DiagonalReelSquareMachine", kLineCount) {}

DiagonalReelSquareMachine::~DiagonalReelSquareMachine() {
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    // A player who leaves while the strips slide leaves no reel sound looping behind.
    if (m_nReelSoundId != kNoSound) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nReelSoundId);
    }
}

// The order matters: the bet is settled before the total bet and the labels that show it, and the
// symbol size is measured before initReels, which places symbols in multiples of it.
bool DiagonalReelSquareMachine::init() {
    if (!Layer::init()) return false;
    m_windowSize = Director::getInstance()->getWinSize();
    m_nBoostedSymbolType = kNoBoost;
    m_nBetCurrency = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme);
    m_bAutoSpin = false;
    m_bFreeSpinsWon = m_bBonusWon = m_bSpecialPatternWon = false;
    m_nFreeSpinPatternCount = m_nBonusPatternCount = 0;
    m_nLineCount = kLineCount;
    m_bWinSoundOn = true;
    m_sOddsId = kOddsId;
    initSymbolRatesService();
    m_dBet = AppSettings::getBetOfCurrency(m_nBetCurrency);
    calculateMaxBetIndex();
    holdBetInsideTable();
    calculateLevelPointNeededForNextLevel();
    calculateMaxBetIndex();
    // The shown amounts start at the wallet's values, so the per-frame counting in update has no
    // gap to run through when the machine opens.
    m_dDisplayedBalance = g_rMyBalance;
    // With currency 1 a bet of 2 gives a total of 20000; with the others a bet of 100 gives 100 x
    // 35 lines = 3500.
    m_dTotalBet = m_nBetCurrency == 1 ? m_dBet * 10000.0 : m_dBet * m_nLineCount;
    m_lShownGems = g_rMyGems;
    m_lShownBlackDiamonds = g_rMyBlackDiamonds;

    initUI();
    m_levelDisplay.setNodes(m_pTopBar, m_pLblLevel, m_pLblLevelProgress, m_pLevelProgressBar, m_pLevelProgressParticle);
    // The screen was built before the level nodes were known here: they show the level and its progress now.
    updateLevelLabel();
    dispScoreLabel();
    updateButtonsBetState();
    switchTouch(true);

    // A symbol is as large as a fresh picture of the first symbol.
    if (Sprite* probe = DiagonalReelSymbol::generateSpriteFromSymbolType(0, g_sCurrentTheme)) {
        const Size picture = probe->getContentSize();
        // Width and height share one factor, so the picture keeps its proportions: one twice as
        // wide as kPictureSide is halved both ways. A width of 0 would divide by zero, hence the
        // factor 1.
        const float fit = picture.width > 0.f ? DiagonalReelSymbol::kPictureSide / picture.width : 1.f;
        m_symbolSize = Size(picture.width * fit, picture.height * fit);
    }
    initBackground();
    initReels(kReelCount);
    addSpecialFeaturesOnStage();
    m_celebrationPictures.decode(GridMachineRewards::celebrationPictures());
    scheduleUpdate();
    return true;
}

// Clamps the stored bet between the table's first usable entry and the highest allowed one, then
// looks up its index. The bet and its index have to leave here as a pair, because the bet steps
// move by index.
void DiagonalReelSquareMachine::holdBetInsideTable() {
    const float* table = nBetArray;
    int count = kCoinBetCount;
    int first = 2;
    if (m_nBetCurrency == 1) {
        table = nGemBetArray;
        count = kGemBetCount;
        first = 0;
    } else if (m_nBetCurrency == 2) {
        table = nBlackDiamondBetArray;
        count = kBlackDiamondBetCount;
        first = 0;
    }
    const int last = getMaxBetIndexAllowed();
    if (!(m_dBet >= table[first])) m_dBet = table[first];  // also a stored bet that is not a number
    if (m_dBet > table[last]) m_dBet = table[last];
    m_nBetIndex = 0;
    for (int i = 0; i < count; ++i) {
        // Exact comparison works because a float converts to double without loss, so a bet just
        // clamped to a table entry matches it. A bet between two entries matches none and leaves
        // the index at 0.
        if (static_cast<double>(table[i]) == m_dBet) {
            m_nBetIndex = i;
            break;
        }
    }
    if (m_nBetCurrency == 0) {
        // Also catches a coin bet that matched no entry: its index 0 is below 2, so it becomes
        // table[2].
        if (m_nBetIndex <= first) {
            m_nBetIndex = first;
            m_dBet = table[first];
        }
        return;
    }
    const int minimum = AppSettings::getMinBetIdxByStage(g_sCurrentTheme);
    // A stage minimum of 2 lifts a bet at index 1 and leaves one at index 3 alone. Equality counts
    // too, so that an unmatched bet, left at index 0, takes a real table value even when the
    // minimum is 0.
    if (minimum >= m_nBetIndex && minimum >= 0 && minimum < count) {
        m_nBetIndex = minimum;
        m_dBet = table[minimum];
    }
}

// Draws a type, builds the symbol and hangs it on the reel's node, which must already be in
// m_vReels or the symbol stays without a parent. On null the strip has a gap at that row, which
// the lookups report as null and stripSymbols skips.
DiagonalReelSymbol* DiagonalReelSquareMachine::makeStripSymbol(int reel, int row) {
    const int type = generateItemWithOdds();
    // Headless a symbol is its type alone: no picture, no separator.
    DiagonalReelSymbol* symbol = m_bVisualMode ? DiagonalReelSymbol::generateRandomSymbolWithType(type, g_sCurrentTheme)
                                               : DiagonalReelSymbol::create();
    if (!symbol) return nullptr;
    if (m_bVisualMode) {
        addSymbolSeperatorToSymbol(symbol);
        setSymbolSeperatorState(false, symbol);
    } else {
        symbol->setSymbolType(type);
    }
    symbol->setRotation(getRotationOfSymbolOnReel(reel, row));
    symbol->setPosition(getInitialPositionForSymbolOnReel(reel, row));
    // The tag is the key for getSymbolOnReel, while the reel and row indices serve callers that
    // hold only the symbol; the tag and the row index have to stay equal.
    symbol->setTag(row);
    symbol->setReelIndex(reel);
    symbol->setRowIndex(row);
    if (Node* node = getReelNode(reel)) node->addChild(symbol, 0);
    return symbol;
}

void DiagonalReelSquareMachine::initReels(int count) {
    for (int i = 0; i < count; ++i) {
        // Each reel gets an empty result list here, so getResultSymbolsForReel has an entry to
        // return before any results are gathered.
        m_vResultSymbols.emplace_back();
        Node* node = Node::create();
        if (!node) continue;
        node->setTag(i);
        node->setPosition(getPositionForReel(i));
        addChild(node, 1);
        m_vReels.push_back(node);
        // The node is stored before the strip is filled, since makeStripSymbol looks it up. An
        // index past the sixth reel gets a node but no symbols.
        if (!isReel(i)) continue;
        for (int j = 0; j < getReelLength(i); ++j) makeStripSymbol(i, j);
    }
}

// Offsets are multiples of the cog's own size: at 96 x 96 the right one sits about 187 right of
// and 143 above the centre, the left one 192 left and 96 below. Z order 3 puts both above the
// reels (1) and the darkening overlay (2).
void DiagonalReelSquareMachine::addSpecialFeaturesOnStage() {
    const std::string file = Tools::imageNameByStageWithStage("special_item_cog", g_sCurrentTheme);
    m_pRightCog = StandInPicture::create(file, Size(kCogSide, kCogSide), "DiagonalReelSquareMachine");
    m_pLeftCog = StandInPicture::create(file, Size(kCogSide, kCogSide), "DiagonalReelSquareMachine");
    const float cx = m_windowSize.width / 2.f;
    const float cy = m_windowSize.height / 2.f;
    if (m_pRightCog) {
        const Size size = m_pRightCog->getContentSize();
        m_pRightCog->setPosition(Vec2(cx + 1.95f * size.width, cy + 1.49f * size.height));
        addChild(m_pRightCog, 3);
    }
    if (m_pLeftCog) {
        const Size size = m_pLeftCog->getContentSize();
        m_pLeftCog->setPosition(Vec2(cx - 2.f * size.width, cy - size.height));
        addChild(m_pLeftCog, 3);
    }
}

// The elapsed time is ignored, so the displays advance per frame rather than per second.
void DiagonalReelSquareMachine::update(float) {
    updateBalanceDisplay();
    updateGemsDisplay();
    updateButtonsBetState();
    updateBlackDiamondDisplay();
}

// ---- geometry --------------------------------------------------------------------------------------------

Vec2 DiagonalReelSquareMachine::getPositionForReel(int reel) {
    if (!isReel(reel)) return Vec2(0.f, 0.f);
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(window.width / 2.f + kReelAnchors[reel][0], window.height / 2.f + kReelAnchors[reel][1]);
}

// The 0 for an unknown reel makes loops over its rows do nothing.
int DiagonalReelSquareMachine::getReelLength(int reel) {
    return isReel(reel) ? kReelLengths[reel] : 0;
}

int DiagonalReelSquareMachine::getNumberOfResultSymbolsOnReel(int reel) {
    return isReel(reel) ? kResultCounts[reel] : 0;
}

// Rows alternate between the two halves of a square. Reels 0 to 2 start with an unturned triangle
// and reels 3 to 5 with a turned one, so strips running side by side fill each other's squares.
float DiagonalReelSquareMachine::getRotationOfSymbolOnReel(int reel, int row) {
    if (!isReel(reel)) return 0.f;
    const bool odd = (row % 2) != 0;
    if (reel <= 2) return odd ? 180.f : 0.f;
    return odd ? 0.f : 180.f;
}

// Two rows make one diagonal step: c counts whole steps and o adds the half step, along one axis
// only. On reel 0, row 2 (c 1, o 0) is at (-w, h) and row 3 (c 1, o 1) at (-2w, h), already beyond
// the board's left edge. Reels 0, 2 and 4 extend up and to the left, reels 1, 3 and 5 down and to
// the right.
Vec2 DiagonalReelSquareMachine::getInitialPositionForSymbolOnReel(int reel, int row) const {
    const float w = m_symbolSize.width;
    const float h = m_symbolSize.height;
    const int c = row / 2;
    const int o = row % 2;
    const Vec2 zero = getZeroPositionOnReel(reel);
    switch (reel) {
        case 0:
        case 2:
            return Vec2(zero.x - w * (c + o), zero.y + h * c);
        case 1:
            return Vec2(zero.x + w * c, zero.y - h * (c + o));
        case 4:
            return Vec2(zero.x - w * c, zero.y + h * (c + o));
        case 3:
        case 5:
            return Vec2(zero.x + w * (c + o), zero.y - h * c);
        default:
            if (reel % 2 != 0) return Vec2(zero.x + w * c, zero.y - h * c);
            return Vec2(zero.x - w * c, zero.y + h * c);
    }
}

Node* DiagonalReelSquareMachine::getReelNode(int reel) const {
    if (reel < 0 || reel >= static_cast<int>(m_vReels.size())) return nullptr;
    return m_vReels[reel];
}

// Null means an unknown reel, a row outside the strip or a row whose symbol is absent, so callers
// have to check. The cast also rejects a child with that tag that is no symbol.
DiagonalReelSymbol* DiagonalReelSquareMachine::getSymbolOnReel(int reel, int row) const {
    Node* node = getReelNode(reel);
    if (!node || row < 0) return nullptr;
    if (isReel(reel) && row >= getReelLength(reel)) return nullptr;
    return dynamic_cast<DiagonalReelSymbol*>(node->getChildByTag(row));
}

int DiagonalReelSquareMachine::getReelIndexForSymbol(const DiagonalReelSymbol* symbol) {
    return symbol ? symbol->getReelIndex() : -1;
}

int DiagonalReelSquareMachine::getRowIndexForSymbol(const DiagonalReelSymbol* symbol) {
    return symbol ? symbol->getRowIndex() : -1;
}

// Reel 4, row 7 gives 407. The numbers cannot collide while strips stay shorter than 100 rows.
int DiagonalReelSquareMachine::getUniqueSymbolNumber(const DiagonalReelSymbol* symbol) {
    if (!symbol) return -1;
    return symbol->getRowIndex() + 100 * symbol->getReelIndex();
}

// Judges by the stored row index, not by the place on screen: a symbol that has slid onto the
// board counts only once its row index is below the reel's result count.
bool DiagonalReelSquareMachine::isResultSymbol(const DiagonalReelSymbol* symbol) {
    if (!symbol || !isReel(symbol->getReelIndex())) return false;
    return symbol->getRowIndex() >= 0 && symbol->getRowIndex() < getNumberOfResultSymbolsOnReel(symbol->getReelIndex());
}

bool DiagonalReelSquareMachine::isCornerSymbol(const DiagonalReelSymbol* symbol) {
    if (!symbol || !isReel(symbol->getReelIndex())) return false;
    // Comparing floats exactly is fine here, as the rotation is returned as the literal 0 or 180
    // and never computed.
    return getRotationOfSymbolOnReel(symbol->getReelIndex(), symbol->getRowIndex()) == 0.f;
}

void DiagonalReelSquareMachine::addSymbolSeperatorToSymbol(DiagonalReelSymbol* symbol) {
    // The tag check makes a repeated call harmless: a symbol carries at most one separator.
    if (!symbol || symbol->getChildByTag(kSeparatorTag)) return;
    Sprite* separator = StandInPicture::create(Tools::imageNameByStageWithStage("symbol_seperator", g_sCurrentTheme),
                                               Size(kSymbolSide, kSymbolSide), "DiagonalReelSquareMachine");
    if (!separator) return;
    separator->setPosition(symbol->getSprite() ? symbol->getSprite()->getPosition() : Vec2(0.f, 0.f));
    separator->setTag(kSeparatorTag);
    symbol->addChild(separator);
}

void DiagonalReelSquareMachine::setSymbolSeperatorState(bool shown, DiagonalReelSymbol* symbol) {
    if (!symbol) return;
    auto* separator = dynamic_cast<Sprite*>(symbol->getChildByTag(kSeparatorTag));
    if (!separator) return;
    separator->setVisible(true);
    // The opacity is set to the opposite end first, so the fade runs its full course whatever
    // state the separator was in. The cast below gives both branches a common pointer type, which
    // the conditional needs.
    separator->setOpacity(shown ? 0 : 254);
    separator->runAction(shown ? static_cast<Action*>(FadeIn::create(0.2f)) : FadeOut::create(0.2f));
}

// Gaps are left out, so a position in the returned list equals the row only when the strip is
// complete.
std::vector<DiagonalReelSymbol*> DiagonalReelSquareMachine::stripSymbols(int reel) const {
    std::vector<DiagonalReelSymbol*> symbols;
    if (!isReel(reel)) return symbols;
    for (int row = 0; row < getReelLength(reel); ++row) {
        if (DiagonalReelSymbol* symbol = getSymbolOnReel(reel, row)) symbols.push_back(symbol);
    }
    return symbols;
}

void DiagonalReelSquareMachine::setVirtualReelSeperatorOnReelState(bool shown, int reel) {
    for (DiagonalReelSymbol* symbol : stripSymbols(reel)) setSymbolSeperatorState(shown, symbol);
}

void DiagonalReelSquareMachine::setScaleOfSymbolsOnReel(int reel, float scale, float duration) {
    for (DiagonalReelSymbol* symbol : stripSymbols(reel)) {
        // Scales the picture and not the symbol, so the separator, a child of the symbol, keeps
        // its size. Each picture gets its own action, and headless symbols have no picture to
        // scale.
        if (symbol->getSprite()) symbol->getSprite()->runAction(ScaleTo::create(duration, scale));
    }
}

std::vector<DiagonalReelSymbol*> DiagonalReelSquareMachine::getResultSymbolsForReel(int reel) const {
    if (reel < 0 || reel >= static_cast<int>(m_vResultSymbols.size())) return {};
    return m_vResultSymbols[reel];
}

// Keeps the last rows, the ones the slide brings onto the board: on reel 0 it starts at 21 - 3 - 1
// = 17 and clears down to 0, leaving 18 to 20. The survivors keep their old tags and row indices,
// so isResultSymbol does not yet accept them.
void DiagonalReelSquareMachine::cleanReelFromAllSymbolsButResult(int reel) {
    if (!isReel(reel) || !getReelNode(reel)) return;
    for (int row = getReelLength(reel) - getNumberOfResultSymbolsOnReel(reel) - 1; row >= 0; --row) {
        DiagonalReelSymbol* symbol = getSymbolOnReel(reel, row);
        if (!symbol) continue;
        symbol->removeSprite();
        symbol->removeFromParentAndCleanup(true);
    }
}
