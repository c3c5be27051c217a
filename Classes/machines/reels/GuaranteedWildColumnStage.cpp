#include "machines/reels/GuaranteedWildColumnStage.h"

#include <algorithm>
#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/OddsType.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kResultEvent = "GUARANTEED_WILD_SYMBOL_RESULT_EVENT";
constexpr int kColumnCount = 5;
// The strip of a column that moves here: four kept cells and the three wild rows with the cell above.
constexpr int kMovingColumnLength = 8;

// A picture of the machine, or an empty stand-in of that size when its art is not there, so that a
// machine without its download still shows where its wild column is.
Sprite* machinePicture(const char* name, const Size& standInSize) {
    const std::string path = Tools::imageNameByStage(name);
    if (TextureCache::getInstance()->hasPicture(path)) {
        if (Sprite* picture = Sprite::create(path)) return picture;
    }
    Sprite* standIn = Sprite::create();
    if (standIn) standIn->setTextureRect(Rect(Vec2::ZERO, standInSize));
    return standIn;
}

}  // namespace

Scene* GuaranteedWildColumnStage::scene() {
    return sceneHoldingStage<GuaranteedWildColumnStage>("GuaranteedWildColumnStage");
}

GuaranteedWildColumnStage* GuaranteedWildColumnStage::create() {
    auto* stage = new (std::nothrow) GuaranteedWildColumnStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

GuaranteedWildColumnStage::~GuaranteedWildColumnStage() = default;

bool GuaranteedWildColumnStage::init() {
    if (!BaseStage::init()) return false;
    m_nShownWildColumn = 0;
    m_nWildColumn = 0;
    chooseWildColumn();
    if (m_nWildColumn >= 2 && m_nWildColumn <= 4) {
        layInitialColumn();
    } else {
        SmartLogger::log("GuaranttedWildColumnStage:: an unsupported column was selected!");
    }
    m_nShownWildColumn = m_nWildColumn;
    // These symbols pay from three in a row on these machines.
    for (int type = 0; type <= 2; ++type) {
        if (SymbolInfo* symbol = getSymbolInfoAt(type)) symbol->setNMatch(3);
    }
    return true;
}

void GuaranteedWildColumnStage::layInitialColumn() {
    SymbolSprite** cells = getSymbolsForReel(m_nWildColumn - 1);
    if (!cells) return;
    // The column that stands on the board is a column of wilds in all three rows: if it is drawn again it
    // does not move, and its rows are the next result.
    for (int row = 0; row < 3; ++row) {
        SymbolSprite* cell = cells[row];
        if (!cell) continue;
        changeSymbol(cell, kWildType);
        if (row != 1 && cell->getM_sprite()) cell->getM_sprite()->setOpacity(0);
    }
    if (cells[1]) changeSymbolTo3X(cells[1], kWildType);
}

void GuaranteedWildColumnStage::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_GUARANTEED_WILD_COLUMN);
    if (!service) {
        SmartLogger::log("GuaranteedWildColumnStage::initSymbolRatesService - no odds service for %s",
                         m_sThemeTag.c_str());
        return;
    }
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

void GuaranteedWildColumnStage::loadSymbolRatesFromServer() {
    requestSymbolRatesFromServer("coins");
}

// ---- the draw ----------------------------------------------------------------------------------------------

void GuaranteedWildColumnStage::chooseWildColumn() {
    int ratios[kColumnCount] = {};
    int total = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        ratios[column] = m_pSymbolRatesService ? m_pSymbolRatesService->getWildColumnRatioByIndex(column) : 0;
        if (ratios[column] > 0) total += ratios[column];
    }
    int drawn = 0;
    if (total > 0) {
        const int r = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(total)));
        int sum = 0;
        for (int column = 0; column < kColumnCount; ++column) {
            if (ratios[column] > 0) sum += ratios[column];
            if (sum > r) {
                drawn = column + 1;
                break;
            }
        }
    }
    if (drawn < 2 || drawn > 4) {
        SmartLogger::log("GuranteedWildsColumnStage:: an unsuppored column was selected defaulting to column 4");
        drawn = kFallbackColumn;
    }
    m_nWildColumn = drawn;
}

// ---- the spin ----------------------------------------------------------------------------------------------

void GuaranteedWildColumnStage::processSpin() {
    m_bSpinRefused = false;
    chooseWildColumn();
    BaseStage::processSpin();
    // A spin that did not start (no funds, or the confirmation of a paid currency still open) built no
    // strips: the board keeps its column.
    if (!m_bSpinFlag) m_bSpinRefused = true;
    if (!m_bSpinRefused) changeColumnToWilds();
}

void GuaranteedWildColumnStage::processNonSpin() {
    m_bSpinRefused = true;
    BaseStage::processNonSpin();
}

void GuaranteedWildColumnStage::changeColumnToWilds() {
    switch (m_nWildColumn) {
        case 2:
            changeColumn2ToWilds();
            break;
        case 3:
            changeColumn3ToWilds();
            break;
        case 4:
            changeColumn4ToWilds();
            break;
        default:
            SmartLogger::log("GuaranttedWildColumnStage:: an unsupported column was selected!");
            break;
    }
    NotificationCenter::getInstance()->postNotification(kResultEvent);
}

void GuaranteedWildColumnStage::changeColumn2ToWilds() {
    changeColumnNToWilds(2);
}
void GuaranteedWildColumnStage::changeColumn3ToWilds() {
    changeColumnNToWilds(3);
}
void GuaranteedWildColumnStage::changeColumn4ToWilds() {
    changeColumnNToWilds(4);
}

void GuaranteedWildColumnStage::cleanupSymbolsInRange(SymbolSprite** cells, int from, int to) {
    if (!cells) return;
    for (int i = std::max(from, 0); i < to && i < kMaxReelLength; ++i) {
        recycleReelSymbol(cells[i]);
        cells[i] = nullptr;
    }
}

void GuaranteedWildColumnStage::changeColumnNToWilds(int column) {
    const int reel = column - 1;
    SymbolSprite** cells = getSymbolsForReel(reel);
    if (!cells) return;
    const int n = m_nReelLength[reel];
    if (m_nShownWildColumn == column) {
        // The column stays: the reel does not move and the board keeps its wilds (positions 0 to 2). Its
        // strip is the four kept cells, as a stopped reel's is: the frame keeps drawing them, and the next
        // result rows (length - 4 to - 2) are the board's, which is what the result event's observers read.
        if (n > 4) cleanupSymbolsInRange(cells, 4, n);
        m_nReelLength[reel] = 4;
        unschedule(reelStepSelector(reel));
        m_bReelScheduled[reel] = false;
        m_bReelSpinning[reel] = false;
    } else if (n >= kMovingColumnLength) {
        // The column moves here: the reel spins four cells and lands three wilds under one picture.
        for (int i = 4; i <= 6; ++i) {
            if (!cells[i]) continue;
            changeSymbol(cells[i], kWildType);
            if (cells[i]->getM_sprite()) cells[i]->getM_sprite()->setOpacity(0);
        }
        if (n > kMovingColumnLength) cleanupSymbolsInRange(cells, kMovingColumnLength, n);
        if (cells[5]) changeSymbolTo3X(cells[5], kWildType);
        m_nReelLength[reel] = kMovingColumnLength;
    } else {
        SmartLogger::log("GuaranteedWildColumnStage::changeColumnNToWilds - reel %d has only %d cells", column, n);
    }
    m_nShownWildColumn = m_nWildColumn;
    for (int right = column + 1; right <= kColumnCount; ++right) offsetColumnResultSymbolsBy(right, 3);
}

void GuaranteedWildColumnStage::offsetColumnResultSymbolsBy(int column, int k) {
    const int reel = column - 1;
    SymbolSprite** cells = getSymbolsForReel(reel);
    if (!cells) return;
    const int n = m_nReelLength[reel];
    if (n - k - 4 < 0) {
        SmartLogger::log("GuaranteedWildColumnStage::offsetColumnResultSymbolsBy - reel %d of %d cells by %d", column,
                         n, k);
        return;
    }
    offSetResultSymbols(cells, n, k);
    m_nReelLength[reel] = n - k;
}

void GuaranteedWildColumnStage::offsetColumn3ResultSymbolsBy(int k) {
    offsetColumnResultSymbolsBy(3, k);
}
void GuaranteedWildColumnStage::offsetColumn4ResultSymbolsBy(int k) {
    offsetColumnResultSymbolsBy(4, k);
}
void GuaranteedWildColumnStage::offsetColumn5ResultSymbolsBy(int k) {
    offsetColumnResultSymbolsBy(5, k);
}

void GuaranteedWildColumnStage::changeSymbolTo3X(SymbolSprite* cell, int type) {
    if (!cell) return;
    if (SymbolInfo* info = getSymbolInfoAt(type)) cell->setSymbolInfo(info);
    Sprite* old = cell->getM_sprite();
    const Size cellSize = old ? old->getContentSize()
                              : Size(static_cast<float>(getHDSymbolSize()), static_cast<float>(getHDSymbolSize()));
    Sprite* picture = machinePicture("bg_3xwild", Size(cellSize.width, 3.f * cellSize.height));
    if (!picture) return;
    const Size size = picture->getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    if (ParticleSystemQuad* sparkles = Tools::emitterForName("wildMagicalSprites")) {
        sparkles->setPositionType(ParticleSystem::PositionType::GROUPED);
        sparkles->setPosition(centre);
        picture->addChild(sparkles);
    }
    if (Sprite* mark = machinePicture("3xwild", cellSize)) {
        mark->setPosition(centre);
        picture->addChild(mark);
    }
    if (old) {
        picture->setPosition(old->getPosition());
        if (old->getParent() == this) {
            addChild(picture, old->getZOrder());
            old->removeFromParent();
        }
    } else {
        addChild(picture, 2);
    }
    cell->setM_sprite(picture);
    cell->setHasAnimation(false);
}

void GuaranteedWildColumnStage::setHiddenReplaceScene() {
    for (int reel = 1; reel <= 3; ++reel) m_nReelLength[reel] = 4;
    BaseStage::setHiddenReplaceScene();
}

// ---- scatter anticipation ---------------------------------------------------------------------------------

void GuaranteedWildColumnStage::processScatter(int reel) {
    // The scatters are counted again without the drawn column, whose result the wilds will cover.
    int count = m_bReelHasScatter[0] ? 1 : 0;
    int anticipationReel = reel;
    for (int column = 2; column <= kColumnCount; ++column) {
        if (column <= 4 && column == m_nWildColumn) continue;
        if (!m_bReelHasScatter[column - 1]) continue;
        if (++count == 2) anticipationReel = column;
    }
    if (anticipationReel == kColumnCount || count < 2) {
        m_spin.scatterAnticipation = false;
        return;
    }
    BaseStage::processScatter(anticipationReel);
    // The reels right of the column were lengthened as if the column spun; it is cut short below, so they
    // lose the column's share again.
    if (anticipationReel < m_nWildColumn) {
        if (m_nWildColumn == 4) {
            offsetColumnResultSymbolsBy(5, 16);
        } else if (m_nWildColumn == 3) {
            offsetColumnResultSymbolsBy(4, 16);
            offsetColumnResultSymbolsBy(5, 16);
        }
    }
}

void GuaranteedWildColumnStage::processScatterAni(int reel) {
    BaseStage::processScatterAni(reel == m_nShownWildColumn ? reel + 1 : reel);
}
