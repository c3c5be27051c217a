// BaseStage: reel symbol generation and the result grid.

#include <algorithm>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "stage/BaseStage.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WeightedSymbolDraw.h"

using namespace qx;

namespace {

// How many of the last kept reel symbols are looked through for one of the record asked for.
constexpr size_t kSameRecordSpareLookback = 48;

SymbolInfo* symbolAt(Array* table, size_t index) {
    if (!table || index >= table->count()) return nullptr;
    return static_cast<SymbolInfo*>(table->objectAtIndex(index));
}

std::vector<int> tableTypes(Array* table) {
    std::vector<int> types;
    if (!table) return types;
    types.reserve(table->count());
    for (Ref* object : *table) types.push_back(static_cast<SymbolInfo*>(object)->getNType());
    return types;
}

}  // namespace

bool BaseStage::isUsingSlotNetworkOdds() {
    return AppSettings::isUsingSlotNetworkOddsSystem(m_sThemeTag);
}

int BaseStage::generateRandomIdx() {
    if (m_bReelFillActive) return m_reelGenerator.draw();
    return WeightedSymbolDraw::drawForSymbolTypes(m_pSymbolRatesService, tableTypes(m_pSymbolInfoArray),
                                                  isUsingSlotNetworkOdds());
}

void BaseStage::beginReelFill() {
    for (int reel = 0; reel < kReelCount; ++reel) {
        m_bReelHasScatter[reel] = false;
        m_bReelHasMysteryBox[reel] = false;
        m_bReelHasBonus[reel] = false;
        m_bReelHasJackpot[reel] = false;
    }
    // Read into the kept vectors: a spin allocates nothing here, and an unchanged table and weight set keep
    // the generator's draw table.
    const size_t count = m_pSymbolInfoArray ? m_pSymbolInfoArray->count() : 0;
    m_vFillTypes.resize(count);
    m_vFillJackpotSymbols.resize(count);
    for (size_t i = 0; i < count; ++i) {
        SymbolInfo* symbol = symbolAt(m_pSymbolInfoArray, i);
        m_vFillTypes[i] = symbol->getNType();
        m_vFillJackpotSymbols[i] = isJackpotSymbol(symbol);
    }
    // The odds cannot change in the middle of a fill: the weights are read once for the whole spin.
    WeightedSymbolDraw::weightsForSymbolTypes(m_pSymbolRatesService, m_vFillTypes, m_vFillWeights);
    const int rateTotal = m_pSymbolRatesService ? m_pSymbolRatesService->returnRateTotalNum() : 0;
    m_reelGenerator.setEntries(m_vFillTypes, m_vFillJackpotSymbols);
    m_reelGenerator.setWeights(m_vFillWeights, rateTotal, isUsingSlotNetworkOdds());
    m_bReelFillActive = true;
}

int BaseStage::getForcedResultSymbol(int row, int reel) {
    return SpecialSpinResultController::getSymbolIdxRow(row, reel);
}

void BaseStage::fillReel(int reel) {
    if (reel < 0 || reel >= kReelCount) {
        SmartLogger::log("BaseStage::fillReel - no reel %d", reel);
        return;
    }
    if (reel == 0 || !m_bReelFillActive) beginReelFill();
    m_reelGenerator.beginReel();
    const int length = m_nReelLength[reel];
    for (int i = 4; i < length; ++i) {
        const int drawn = generateRandomIdx();
        int entry = drawn;
        // Positions length - 4, - 3, - 2 become the bottom, middle and top rows; below them the run-up,
        // above them the spare symbol.
        const int row = length - 2 - i;
        if (row >= 0 && row <= 2) {
            entry = m_reelGenerator.resultRowEntry(getForcedResultSymbol(row, reel), drawn,
                                                   [this] { return generateRandomIdx(); });
        }
        placeReelSymbol(reel, i, entry);
    }
    keepReelSpecials(reel);
    if (reel == kReelCount - 1) m_bReelFillActive = false;
}

inline void BaseStage::keepReelSpecials(int reel) {
    m_bReelHasScatter[reel] = m_reelGenerator.hasSpecial(ReelSymbolGenerator::SPECIAL_SCATTER);
    m_bReelHasMysteryBox[reel] = m_reelGenerator.hasSpecial(ReelSymbolGenerator::SPECIAL_MYSTERYBOX);
    m_bReelHasBonus[reel] = m_reelGenerator.hasSpecial(ReelSymbolGenerator::SPECIAL_BONUS);
    m_bReelHasJackpot[reel] = m_reelGenerator.hasSpecial(ReelSymbolGenerator::SPECIAL_JACKPOT);
}

void BaseStage::beginHeadlessSpins() {
    beginReelFill();
    m_bReelFillActive = false;
}

void BaseStage::fillResultGrid(int* grid) {
    for (int reel = 0; reel < kReelCount; ++reel) {
        m_reelGenerator.fillReelRows(reel, grid, [](int, int) { return ReelSymbolGenerator::kNoForcedSymbol; });
        keepReelSpecials(reel);
    }
}

int BaseStage::returnIdxBySymbolIdx(int type) {
    if (!m_pSymbolInfoArray) return 0;
    for (size_t i = 0; i < m_pSymbolInfoArray->count(); ++i) {
        if (symbolAt(m_pSymbolInfoArray, i)->getNType() == type) return static_cast<int>(i);
    }
    return 0;
}

bool BaseStage::isSymbolExistsInResults(int type, const std::vector<int>& types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

SymbolInfo* BaseStage::getSymbolInfoForSymbolType(int type) {
    if (type < 0) return nullptr;
    return symbolAt(m_pSymbolInfoArray, static_cast<size_t>(type));
}

SymbolSprite** BaseStage::getSymbolsForReel(int reel) {
    if (reel < 0 || reel >= kReelCount) return nullptr;
    return m_pReelSymbols[reel];
}

int BaseStage::getReelLength(int reel) {
    if (reel < 0 || reel >= kReelCount) return 0;
    return m_nReelLength[reel];
}

SymbolSprite* BaseStage::getCurrentResultSymbolAtRow(int row, int reel) {
    if (row < 0 || row > 2 || reel < 0 || reel >= kReelCount) return nullptr;
    // Between spins positions 0, 1, 2 are the bottom, middle and top rows.
    return m_pReelSymbols[reel][2 - row];
}

SymbolSprite* BaseStage::getSymbolAtRow(int row, int reel) {
    if (row < 0 || row > 4 || reel < 0 || reel > 4) return nullptr;
    return m_pReelSymbols[reel][row];
}

std::vector<int> BaseStage::getResultSymbols() {
    std::vector<int> types(15, RANDOM_SYMBOL);
    for (int cell = 0; cell < 15; ++cell) {
        SymbolSprite* symbol = getCurrentResultSymbolAtRow(cell / 5, cell % 5);
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        if (info) types[cell] = info->getNType();
    }
    return types;
}

std::vector<SymbolSprite*> BaseStage::getResultSymbolSprites() {
    std::vector<SymbolSprite*> symbols(15, nullptr);
    for (int cell = 0; cell < 15; ++cell) symbols[cell] = getCurrentResultSymbolAtRow(cell / 5, cell % 5);
    return symbols;
}

void BaseStage::getResultGrid(int* grid) {
    for (int cell = 0; cell < 15; ++cell) {
        SymbolSprite* symbol = getCurrentResultSymbolAtRow(cell / 5, cell % 5);
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        grid[cell] = info ? info->getNArrayIdx() : -1;
    }
}

void BaseStage::getComingResultGrid(int* grid) {
    for (int cell = 0; cell < 15; ++cell) {
        const int row = cell / kReelCount;
        const int reel = cell % kReelCount;
        const int position = m_nReelLength[reel] - 2 - row;
        SymbolSprite* symbol = position >= 0 && position < kMaxReelLength ? m_pReelSymbols[reel][position] : nullptr;
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        grid[cell] = info ? info->getNArrayIdx() : -1;
    }
}

int BaseStage::getTopVisibleSymbol(SymbolSprite** symbols, int length) {
    if (!symbols) return 0;
    for (int i = std::min(length, kMaxReelLength) - 1; i >= 0; --i) {
        if (symbols[i] && symbols[i]->getM_fVisible()) return i;
    }
    return 0;
}

bool BaseStage::isReelSpinning(SymbolSprite** symbols, int length) {
    return length - getTopVisibleSymbol(symbols, length) > 4;
}

void BaseStage::changeSymbol(SymbolSprite* symbol, int index) {
    if (!symbol) return;
    SymbolInfo* info = index < 0 ? nullptr : symbolAt(m_pSymbolInfoArray, static_cast<size_t>(index));
    if (!info) {
        SmartLogger::log("BaseStage::changeSymbol - no symbol %d in the table", index);
        return;
    }
    symbol->setSymbolInfo(info);
    // A new picture of the entry takes the old picture's place on the stage (what was attached to the old
    // one goes with it).
    Sprite* picture = SymbolSprite::createPicture(info);
    if (picture) {
        Sprite* old = symbol->getM_sprite();
        if (old) {
            picture->setPosition(old->getPosition());
            if (old->getParent() == this) {
                addChild(picture, old->getZOrder());
                old->removeFromParent();
            }
        }
        symbol->setM_sprite(picture);
    }
}

SymbolSprite* BaseStage::takeReelSymbol(SymbolInfo* info) {
    // A kept symbol of the same record first, among the last few kept: its picture already has the record's
    // image, so changing it asks nothing of its parent.
    const size_t spares = m_vSpareReelSymbols.size();
    for (size_t i = spares, seen = 0; i-- > 0 && seen < kSameRecordSpareLookback; ++seen) {
        if (m_vSpareReelSymbols[i]->getSymbolInfo() == info) {
            std::swap(m_vSpareReelSymbols[i], m_vSpareReelSymbols[spares - 1]);
            break;
        }
    }
    while (!m_vSpareReelSymbols.empty()) {
        SymbolSprite* symbol = m_vSpareReelSymbols.back();
        m_vSpareReelSymbols.pop_back();
        if (symbol->reuseFor(info)) return symbol;
        symbol->release();
    }
    return info ? SymbolSprite::create(info) : nullptr;
}

void BaseStage::attachReelPicture(Sprite* picture, Node* parent, int zOrder) {
    if (!picture || !parent) return;
    if (picture->getParent() == parent) {
        // A kept picture: placed in the drawing order as a child added now would be.
        parent->reorderChild(picture, zOrder);
        return;
    }
    if (picture->getParent()) picture->removeFromParentAndCleanup(true);
    parent->addChild(picture, zOrder);
}

void BaseStage::recycleReelSymbol(SymbolSprite* symbol) {
    if (!symbol) return;
    Sprite* image = symbol->getM_sprite();
    // What runs on the picture stops first, as when it leaves the screen: an action may hold the symbol.
    const bool onStage = image && image->getParent() == this;
    if (onStage) {
        image->cleanup();
    } else if (image) {
        image->removeFromParentAndCleanup(true);
    }
    // Only a symbol nothing else holds (a surprise's list, a pending action, the frame's autorelease pool)
    // is turned into another; never more than the reels can hold at once.
    if (symbol->getReferenceCount() == 1 &&
        m_vSpareReelSymbols.size() < static_cast<size_t>(kReelCount * kMaxReelLength)) {
        // A picture on the stage stays there hidden: taking it off and putting it back at every spin would
        // make and drop a paused record in the action manager and the scheduler for each one.
        if (onStage) image->setVisible(false);
        m_vSpareReelSymbols.push_back(symbol);
    } else {
        if (onStage) image->removeFromParentAndCleanup(true);
        symbol->release();
    }
}

void BaseStage::releaseSpareReelSymbols() {
    for (SymbolSprite* symbol : m_vSpareReelSymbols) symbol->release();
    m_vSpareReelSymbols.clear();
}

SymbolSprite* BaseStage::replaceReelSymbol(int reel, int position, int type) {
    SymbolSprite* old = m_pReelSymbols[reel][position];
    SymbolInfo* info = getSymbolInfoAt(type);
    SymbolSprite* symbol = info ? takeReelSymbol(info) : nullptr;
    if (!symbol) {
        SmartLogger::log("BaseStage::replaceReelSymbol - no symbol of type %d for reel %d", type, reel + 1);
        return nullptr;
    }
    int zOrder = 2;
    Vec2 picturePosition;
    Node* parent = this;
    if (old) {
        symbol->setM_anchorPt(old->getM_anchorPt());
        symbol->setM_pt(old->getM_pt());
        symbol->setM_fVisible(old->getM_fVisible());
        if (Sprite* picture = old->getM_sprite()) {
            zOrder = picture->getZOrder();
            picturePosition = picture->getPosition();
            if (picture->getParent()) parent = picture->getParent();
        }
    }
    if (Sprite* picture = symbol->getM_sprite()) {
        picture->setPosition(picturePosition);
        attachReelPicture(picture, parent, zOrder);
    }
    recycleReelSymbol(old);
    m_pReelSymbols[reel][position] = symbol;
    return symbol;
}

void BaseStage::offSetResultSymbols(SymbolSprite** symbols, int length, int k) {
    if (!symbols || k <= 0 || length > kMaxReelLength || length - k - 4 < 0) {
        SmartLogger::log("BaseStage::offSetResultSymbols - cannot move a reel of %d by %d", length, k);
        return;
    }
    int types[4];
    for (int j = 0; j < 4; ++j) {
        SymbolSprite* symbol = symbols[length - 4 + j];
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        types[j] = info ? info->getNType() : RANDOM_SYMBOL;
    }
    for (int j = 0; j < 4; ++j) changeSymbol(symbols[length - k - 4 + j], types[j]);
    for (int i = length - k; i < length; ++i) {
        recycleReelSymbol(symbols[i]);
        symbols[i] = nullptr;
    }
}

bool BaseStage::isNormalSymbol(int type) {
    return type >= NORMAL_SYMBOL1 && type <= RANDOM_SYMBOL;
}

int BaseStage::drawNormalSymbol() {
    auto normal = [this](int entry) {
        SymbolInfo* info = getSymbolInfoAt(entry);
        return info && info->getNType() >= NORMAL_SYMBOL1 && info->getNType() <= RANDOM_SYMBOL;
    };
    for (int attempt = 0; attempt < kMaxNormalSymbolRedraws; ++attempt) {
        const int entry = generateRandomIdx();
        if (normal(entry)) return entry;
    }
    // Weights that (almost) never give a normal symbol must not hold the spin.
    Array* table = getSymbolInfoArray();
    for (int entry = 0; table && entry < static_cast<int>(table->count()); ++entry) {
        if (normal(entry)) return entry;
    }
    return -1;
}

bool BaseStage::symbolBehavesLikeJackpot(SymbolInfo* symbol) {
    return symbol && symbol->getNType() == JACKPOT_SYMBOL;
}

bool BaseStage::isJackpotSymbol(SymbolInfo* symbol) {
    return symbol && symbol->getNType() == JACKPOT_SYMBOL && symbolBehavesLikeJackpot(symbol);
}
