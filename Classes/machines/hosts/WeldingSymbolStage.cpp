// WeldingSymbolStage: its life, the joker roll and placement, the gathering of the cells the jokers burst,
// the column drop, the win sound and the paytable. The animations are in WeldingSymbolStageEffects.cpp.

#include "machines/hosts/WeldingSymbolStage.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "machines/hosts/CascadingSymbolSprite.h"
#include "machines/hosts/WeldingThemeSettings.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/LineSystemInfo.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The tag that switches this machine's special rules on: jelly frames cached at init, a fresh
// joker roll after each burst wave, a tenfold ratio for the win sound and a paytable built here
// instead of by the base.
constexpr const char* kReelSweet = "reel_sweet";

// Scatter, bonus, jackpot, mystery box and wild: never a joker, never burst.
bool isProtectedType(int type) {
    // Relies on the SymbolType values from scatter to wild lying side by side. The line-win tests
    // further down end their range at the mystery box, so a wild is protected from bursting yet
    // still counts as a line win.
    return type >= SCATTER_SYMBOL && type <= WILD_SYMBOL;
}

// A null symbol, or one without info, reads as RANDOM_SYMBOL, so callers can compare types without
// testing pointers first.
int typeOfSymbol(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : RANDOM_SYMBOL;
}

}  // namespace

Scene* WeldingSymbolStage::scene() {
    return sceneHoldingStage<WeldingSymbolStage>("WeldingSymbolStage");
}

WeldingSymbolStage* WeldingSymbolStage::create() {
    auto* stage = new (std::nothrow) WeldingSymbolStage();
    if (stage && stage->init()) {
        // The caller gets an autoreleased stage and must retain it or add it to a node to keep it.
        // A failed init deletes it below and yields nullptr.
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

WeldingSymbolStage::~WeldingSymbolStage() {
    // PaidLine holds plain pointers, so destroying the vector would not give back the references
    // taken in rememberPaidLines.
    forgetPaidLines();
    m_vJokerCells.clear();
    m_vJokerShapes.clear();
}

bool WeldingSymbolStage::init() {
    if (!CascadingSymbolsStage::init()) return false;
    m_vJokerCells.clear();
    m_vJokerShapes.clear();
    m_bBurst = m_bCollapseAnimationGuard = false;
    m_nJokerCount = 0;
    if (m_sThemeTag == kReelSweet) cacheJelloAnimationFrames();
    return true;
}

// Registers each whole picture as a sprite frame under its bare name, "jello_anim_0" to
// "jello_anim_49"; the stage-specific path serves only to find the file. Missing pictures are
// skipped and a shortfall is merely logged, so init does not fail over them.
void WeldingSymbolStage::cacheJelloAnimationFrames() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    int cached = 0;
    for (int i = 0; i < kJelloFrameCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "jello_anim_%i", i);
        const std::string path = Tools::imageNameByStage(name);
        // A machine whose package is not on the device has none: the vortex then plays without them.
        if (!textures->hasPicture(path)) continue;
        Texture2D* texture = textures->addImage(path);
        if (!texture) continue;
        const Size size = texture->getContentSize();
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height))) {
            frames->addSpriteFrame(frame, name);
            ++cached;
        }
    }
    if (cached < kJelloFrameCount) {
        SmartLogger::log("WeldingSymbolStage::cacheJelloAnimationFrames - %d of %d jelly frames", cached,
                         kJelloFrameCount);
    }
}

void WeldingSymbolStage::initSymbolRatesService() {
    const int type = settings().oddsType;
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(static_cast<OddsType>(type));
    if (!service) {
        SmartLogger::log("WeldingSymbolStage::initSymbolRatesService - no odds service of type %d", type);
        return;
    }
    // The former service goes only once its successor exists, so a failed creation above leaves
    // the stage with the one it had.
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// ---- the theme's settings ------------------------------------------------------------------------------------

const WeldingThemeSettings& WeldingSymbolStage::settings() const {
    return WeldingThemeSettings::forTheme(m_sThemeTag);
}

int WeldingSymbolStage::getBurstRowReach() const {
    return settings().rowReach;
}

int WeldingSymbolStage::getBurstColumnReach() const {
    return settings().columnReach;
}

float WeldingSymbolStage::getAnimationLength() const {
    return settings().burstPhase;
}

float WeldingSymbolStage::getVortexAnimationLength() const {
    return settings().vortexPhase;
}

// ---- cells -------------------------------------------------------------------------------------------------------

int WeldingSymbolStage::getColumnIndexFromSymbolIndex(int cell) {
    // Cell 7 gives column 2 here and row 1 below. Anything outside 0 to 14 gives -1, which
    // gatherSymbolsAroundJokerWithJokerIndex tests before it counts neighbours.
    return cell >= 0 && cell < 15 ? cell % 5 : -1;
}

int WeldingSymbolStage::getRowIndexFromSymbolIndex(int cell) {
    return cell >= 0 && cell < 15 ? cell / 5 : -1;
}

SymbolSprite* WeldingSymbolStage::getSymbolFromTableWithIndex(int cell) const {
    if (cell < 0 || cell > 14) return nullptr;
    // The strips hold the bottom row at position 0.
    return m_pReelSymbols[cell % 5][2 - cell / 5];
}

const char* WeldingSymbolStage::decideAnimationShapeAndReturnProperName(int shape) {
    return WeldingThemeSettings::flashNameForShape(shape);
}

void WeldingSymbolStage::rotateAnimationAccordingly(Node* sprite, int shape) {
    if (sprite) sprite->setRotation(WeldingThemeSettings::rotationForShape(shape));
}

// Wins of scatter, bonus, jackpot and mystery box do not count. No win list at all means no line
// wins.
bool WeldingSymbolStage::hasLineWins() const {
    if (!m_pWinInfoArray) return false;
    for (Ref* object : *m_pWinInfoArray) {
        auto* win = static_cast<WinInfo*>(object);
        const int type = win && win->getSymInfo() ? win->getSymInfo()->getNType() : RANDOM_SYMBOL;
        if (type < SCATTER_SYMBOL || type > MYSTERYBOX_SYMBOL) return true;
    }
    return false;
}

// ---- the spin and the jokers ----------------------------------------------------------------------------------

void WeldingSymbolStage::processSpin() {
    // Cleared before the base runs, because isWinningSpin and removeLinesAlreadyPaid read this
    // state and would otherwise carry the last spin's burst and payments into the new one.
    m_bBurst = m_bCollapseAnimationGuard = false;
    forgetPaidLines();
    CascadingSymbolsStage::processSpin();
    m_bDisappearSoundPlayed = false;
    // Jokers for every spin that started: the bet is already taken here, so the base's funds test would
    // ask whether the player could pay the next spin, and the last affordable spin would never get any.
    if (!getSpinFlag()) return;
    // Comes after the base's processSpin because the placement looks at the symbols standing in
    // the reels, which must be those of the new result.
    processJokerInsertion();
}

void WeldingSymbolStage::processJokerInsertion() {
    // Reset before the roll, so a losing roll leaves a count of 0, and that is what stops
    // gatherCascadingSymbols from starting a wave.
    m_nJokerCount = 0;
    m_vJokerCells.clear();
    m_vJokerShapes.clear();
    if (!isShowJokers()) return;
    // This is the number of draws, not of jokers placed: m_vJokerCells can be shorter when draws
    // coincide.
    m_nJokerCount = calculateNumberOfJokers();
    insertNumberOfJokersOverSpinResult(m_nJokerCount);
}

bool WeldingSymbolStage::isShowJokers() {
    // An odd draw brings no joker.
    return (RandomSource::next() & 1u) == 0;
}

int WeldingSymbolStage::calculateNumberOfJokers() {
    // The modulo gives 0, 1 or 2, hence 1 to 3 jokers.
    return 1 + static_cast<int>(RandomSource::nextModulo(3));
}

void WeldingSymbolStage::insertNumberOfJokersOverSpinResult(int count) {
    m_vJokerCells.clear();
    m_vJokerShapes.clear();
    // The ordinary cells are listed first, so no draw is wasted on a protected one. The list does
    // not shrink between draws: three draws landing on cells 4, 9 and 4 place two jokers.
    std::vector<int> candidates;
    for (int cell = 0; cell < 15; ++cell) {
        SymbolSprite* symbol = getSymbolFromTableWithIndex(cell);
        if (symbol && !isProtectedType(typeOfSymbol(symbol))) candidates.push_back(cell);
    }
    // Leaving here also keeps the modulo in the loop from being zero.
    if (candidates.empty()) return;
    for (int draw = 0; draw < count; ++draw) {
        const int cell = candidates[RandomSource::nextModulo(static_cast<uint32_t>(candidates.size()))];
        // Two draws on one cell make one joker.
        if (std::find(m_vJokerCells.begin(), m_vJokerCells.end(), cell) != m_vJokerCells.end()) continue;
        m_vJokerCells.push_back(cell);
        // The cell is already recorded, so a joker whose effect cannot be made still bursts.
        addJokerEffectAtIndex(cell);
    }
}

void WeldingSymbolStage::addJokerEffectAtIndex(int cell) {
    SymbolSprite* symbol = getSymbolFromTableWithIndex(cell);
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    ParticleSystemQuad* effect = Tools::emitterForName(kJokerEffect);
    if (!effect) return;
    effect->setSourcePosition(effect->getSourcePosition() * 3.f);
    effect->setStartSize(effect->getStartSize() * 2.f);
    effect->setAutoRemoveOnFinish(true);
    const Size size = picture->getContentSize();
    // Half the picture's content size is its centre in its own coordinates, which are the ones a
    // child is placed in.
    effect->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    picture->addChild(effect);
}

// ---- gathering -----------------------------------------------------------------------------------------------------

void WeldingSymbolStage::gatherCascadingSymbols() {
    if (m_bBurst) {
        // A burst wave has just fallen in. Elsewhere that ends the spin's cascades; on "reel_sweet" new
        // jokers may come over the symbols now in the window.
        if (m_sThemeTag != kReelSweet) {
            // The joker count still holds this spin's value, so without the return the test at the
            // end would burst the same cells again.
            m_bBurst = false;
            return;
        }
        processJokerInsertion();
    }
    // Lowered before gathering; addSymbolToCollapsableSymbols raises it again for a new wave. When
    // the roll brought no joker it stays false and the chain ends.
    m_bBurst = false;
    if (m_nJokerCount != 0) collapeSymbolsAroundJokers();
}

void WeldingSymbolStage::collapeSymbolsAroundJokers() {
    for (int cell : m_vJokerCells) {
        // No type test is needed for the joker's own cell, since only ordinary cells were drawn.
        // Cells and shapes are filled in the same order, so one index finds both for a joker.
        addSymbolToCollapsableSymbols(cell);
        m_vJokerShapes.push_back(WeldingThemeSettings::shapeForCell(cell));
        gatherSymbolsAroundJokerWithJokerIndex(cell, getBurstRowReach(), getBurstColumnReach());
    }
    // Without a line to show, the next step of the win display collapses at once.
    if (!hasLineWins()) m_bReadyToCollapse = true;
}

void WeldingSymbolStage::gatherSymbolsAroundJokerWithJokerIndex(int cell, int rowReach, int columnReach) {
    const int column = getColumnIndexFromSymbolIndex(cell);
    const int row = getRowIndexFromSymbolIndex(cell);
    if (column < 0 || row < 0) return;
    std::vector<int> cells;
    // The edge tests keep a reach from wrapping into another row: cell 5 minus 1 would be cell 4,
    // the far end of the row above. With a reach of 1 both ways, cell 7 collects 6, 8, 2 and 12;
    // cell 0 collects only 1 and 5.
    for (int k = 1; k <= rowReach && column - k >= 0; ++k) cells.push_back(cell - k);
    for (int k = 1; k <= rowReach && column + k <= 4; ++k) cells.push_back(cell + k);
    for (int k = 1; k <= columnReach && row - k >= 0; ++k) cells.push_back(cell - 5 * k);
    for (int k = 1; k <= columnReach && row + k <= 2; ++k) cells.push_back(cell + 5 * k);
    // Each cell is judged by itself, so a protected symbol survives but does not shield the cells
    // beyond it.
    for (int neighbour : cells) {
        SymbolSprite* symbol = getSymbolFromTableWithIndex(neighbour);
        if (symbol) testAndAddSymbolToCollapsableSymbols(typeOfSymbol(symbol), neighbour);
    }
}

void WeldingSymbolStage::addSymbolToCollapsableSymbols(int cell) {
    if (cell < 0 || cell > 14) return;
    // Two jokers may reach the same cell; it is listed once, so it is not collapsed twice.
    if (std::find(m_vCascadePositions.begin(), m_vCascadePositions.end(), cell) == m_vCascadePositions.end()) {
        m_vCascadePositions.push_back(cell);
    }
    // Makes isWinningSpin true, and tells the next gatherCascadingSymbols that a wave has taken
    // place.
    m_bBurst = true;
    m_bShouldCascade = true;
}

void WeldingSymbolStage::testAndAddSymbolToCollapsableSymbols(int type, int cell) {
    if (isProtectedType(type)) return;
    addSymbolToCollapsableSymbols(cell);
}

// ---- lines paid in this spin ---------------------------------------------------------------------------------

std::array<SymbolSprite*, 5> WeldingSymbolStage::lineSymbols(int line) const {
    std::array<SymbolSprite*, 5> symbols{};
    // Lines count from 1. The test for less than 1 comes before the cast to size_t, which would
    // turn a negative number into a huge one. A bad line yields five null pointers.
    if (!m_pLineSystemInfoArray || line < 1 || static_cast<size_t>(line) > m_pLineSystemInfoArray->count()) {
        return symbols;
    }
    auto* info = static_cast<LineSystemInfo*>(m_pLineSystemInfoArray->objectAtIndex(static_cast<size_t>(line - 1)));
    if (!info) return symbols;
    // The line table numbers cells from 1, so a stored 1 is cell 0. A value out of range becomes
    // nullptr in the lookup.
    for (int reel = 0; reel < 5; ++reel) symbols[reel] = getSymbolFromTableWithIndex(info->getLineSystemInfo(reel) - 1);
    return symbols;
}

void WeldingSymbolStage::processMatchingSymbols() {
    CascadingSymbolsStage::processMatchingSymbols();
    removeLinesAlreadyPaid();
}

void WeldingSymbolStage::removeLinesAlreadyPaid() {
    if (!m_pWinInfoArray || m_vPaidLines.empty()) return;
    // Repeated wins are collected first and removed after the loop, so the array does not change
    // while it is being walked.
    std::vector<Ref*> repeated;
    for (Ref* object : *m_pWinInfoArray) {
        auto* win = static_cast<WinInfo*>(object);
        if (!win || !win->getSymInfo()) continue;
        const int type = win->getSymInfo()->getNType();
        if (type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL) continue;
        const std::array<SymbolSprite*, 5> now = lineSymbols(win->getNLineIdx());
        // Clamped to 0 to 5 so the comparison stays inside both arrays.
        const int matched = std::min(std::max(win->getNMatchNum(), 0), 5);
        for (const PaidLine& paid : m_vPaidLines) {
            if (paid.line != win->getNLineIdx()) continue;
            // Compares the symbol objects, not their types, and only the matched reels from the
            // left. With three matched, a change on reels four or five does not pay the line
            // again; if a new symbol on reel four extends the win to four, the line pays. A new
            // symbol of the same type inside the win counts as a change too.
            if (std::equal(now.begin(), now.begin() + matched, paid.symbols.begin())) repeated.push_back(object);
            break;
        }
    }
    for (Ref* object : repeated) m_pWinInfoArray->removeObject(object);
}

void WeldingSymbolStage::calcWinScore() {
    CascadingSymbolsStage::calcWinScore();
    // Recorded here and not when the wins are found: removeLinesAlreadyPaid must compare with
    // earlier evaluations, and a line recorded before that test would match itself.
    rememberPaidLines();
}

void WeldingSymbolStage::rememberPaidLines() {
    if (!m_pWinInfoArray) return;
    for (Ref* object : *m_pWinInfoArray) {
        auto* win = static_cast<WinInfo*>(object);
        if (!win || !win->getSymInfo()) continue;
        const int type = win->getSymInfo()->getNType();
        if (type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL) continue;
        const int line = win->getNLineIdx();
        auto paid = std::find_if(m_vPaidLines.begin(), m_vPaidLines.end(),
                                 [line](const PaidLine& entry) { return entry.line == line; });
        if (paid == m_vPaidLines.end()) {
            m_vPaidLines.push_back(PaidLine());
            // The push may move the vector's storage, so the iterator is taken anew.
            paid = m_vPaidLines.end() - 1;
            paid->line = line;
        }
        const std::array<SymbolSprite*, 5> now = lineSymbols(line);
        // The new symbols are retained before the old ones are released, because a symbol that
        // stayed on the line is in both sets and could otherwise be freed in between.
        for (SymbolSprite* symbol : now) {
            if (symbol) symbol->retain();
        }
        for (SymbolSprite* symbol : paid->symbols) {
            if (symbol) symbol->release();
        }
        // A line dropped as repeated is no longer in the win list, so its entry keeps the symbols
        // of its last payment.
        paid->symbols = now;
    }
}

void WeldingSymbolStage::forgetPaidLines() {
    for (PaidLine& paid : m_vPaidLines) {
        for (SymbolSprite* symbol : paid.symbols) {
            if (symbol) symbol->release();
        }
    }
    // Emptying the list goes with the releases above: a second call would otherwise release the
    // same symbols again.
    m_vPaidLines.clear();
}

bool WeldingSymbolStage::isWinningSpin() {
    // A burst keeps the spin going as a win does, with or without a line.
    if (m_bBurst) return true;
    return BaseStage::isWinningSpin();
}

// ---- the win display and the collapse ------------------------------------------------------------------------

void WeldingSymbolStage::onMatchDisp(float dt) {
    // Each new win display lets collapseSymbols run its animations once more.
    m_bCollapseAnimationGuard = false;
    CascadingSymbolsStage::onMatchDisp(dt);
}

void WeldingSymbolStage::displaySpecialWin() {
    // A burst makes isWinningSpin true even without a line, so the display can be reached with
    // nothing to celebrate.
    if (hasLineWins()) CascadingSymbolsStage::displaySpecialWin();
}

void WeldingSymbolStage::collapseSymbols() {
    // One wave's animations once, however often the display asks.
    if (m_bCollapseAnimationGuard) return;
    m_bCollapseAnimationGuard = true;
    m_bWinDisplayRunning = false;
    m_bReadyToCollapse = false;
    // Only starts the wave; the cells go when the last step calls afterAnimation. With a burst
    // phase of 1 second and a vortex phase of 0.5, that is after 1.5 seconds. Both lengths are
    // read now, when the sequence is built.
    runAction(Sequence::create(
        CallFunc::create([this] { animateAllBursts(); }), DelayTime::create(getAnimationLength()),
        CallFunc::create([this] { animateAllVortexes(); }), DelayTime::create(getVortexAnimationLength()),
        CallFunc::create([this] { afterAnimation(); })));
}

void WeldingSymbolStage::afterAnimation() {
    // The base version is named on purpose: a plain collapseSymbols() would enter the override
    // above and stop at its guard.
    CascadingSymbolsStage::collapseSymbols();
}

// ---- falling -----------------------------------------------------------------------------------------------------

float WeldingSymbolStage::dropSymbols() {
    const int speed = getSpinSpeedState();
    // Any speed state other than 1 or 2 uses the first delay.
    const float columnDelay = settings().columnDropDelay[speed == 1 || speed == 2 ? speed : 0];
    float end = 0.f;
    for (int reel = 0; reel < kReelCount; ++reel) {
        // Columns start one after another from the left: with a delay of 0.1 seconds, the fourth
        // reel starts at 0.3.
        const float delay = static_cast<float>(reel) * columnDelay;
        for (int p = 0; p < 3; ++p) {
            auto* symbol = dynamic_cast<CascadingSymbolSprite*>(m_pReelSymbols[reel][p]);
            if (!symbol) continue;
            const float landed = moveCascadeingSymbol(symbol, delay);
            // The bottom row falls furthest: its landing is the column's.
            if (p == 0) end = std::max(end, landed);
        }
    }
    // The latest landing over all columns, or 0 when no bottom cell holds a cascading symbol.
    return end;
}

float WeldingSymbolStage::getMovementDurationForCascadingSymbol(float distance) {
    const int speed = getSpinSpeedState();
    const float pointsPerSecond = speed == 2 ? 1631.f : (speed == 1 ? 1333.f : 1080.f);
    // A fall of 540 points takes 0.5 seconds at 1080 points per second. A negative distance counts
    // as no fall.
    return std::max(distance, 0.f) / pointsPerSecond;
}

// ---- sounds ------------------------------------------------------------------------------------------------------

void WeldingSymbolStage::playWinSound() {
    const double lineBet = getLineBetInCurrentCurrency();
    // Without a line bet the ratio is 0, which avoids the division and leads to the quietest
    // sound.
    double ratio = lineBet > 0.0 ? m_dSpinWin / lineBet : 0.0;
    // On this theme a win of 6 line bets counts as 60 and so earns the second sound.
    if (m_sThemeTag == kReelSweet) ratio *= 10.0;
    const char* name = "win1.mp3";
    if (ratio <= 50.0) {
        // A burst alone is no win to cheer.
        if (m_bBurst && !hasLineWins()) return;
    } else {
        // The limits belong to the lower sound: exactly 50 plays the first, exactly 100 the
        // second, and only more than 100 the third.
        name = ratio <= 100.0 ? "win2.mp3" : "win3.mp3";
    }
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // The all-ones value signals that the theme's own sound did not play; the common folder's
    // sound of the same name then stands in.
    if (sound->playStageEffect(name, m_sThemeTag) == static_cast<unsigned int>(-1)) {
        sound->playEffect(std::string("Sound/AllSound/") + name);
    }
}

// ---- paytable ----------------------------------------------------------------------------------------------------

void WeldingSymbolStage::dispSymbolLayer() {
    if (m_sThemeTag != kReelSweet) {
        CascadingSymbolsStage::dispSymbolLayer();
        return;
    }
    // One paytable at a time: a second would leave the first without its close button's target.
    if (!m_pPaytableLayer) {
        ModalLayer* layer = ModalLayer::createWithoutPopupNotify();
        if (!layer) {
            SmartLogger::log("WeldingSymbolStage::dispSymbolLayer - the paytable cannot be built");
            return;
        }
        // Not retained: the layer lives as a child of the stage, so whoever removes it must also
        // reset this pointer, as onPaytableClosed does.
        m_pPaytableLayer = layer;
        layer->setAnchorPoint(Vec2(0.f, 0.f));
        layer->setPosition(Vec2(0.f, 0.f));
        addChild(layer, kPaytableZOrder);
        const Size window = Director::getInstance()->getWinSize();
        float paytableX = window.width / 2.f;
        if (Sprite* picture = Sprite::create(Tools::imageNameByStage("paytable"))) {
            picture->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
            paytableX = picture->getPositionX();
            layer->addChild(picture);
        }
        MenuItem* close = PictureButton::create(
            Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed"), this,
            menu_selector(WeldingSymbolStage::onPaytableClosed), PictureButton::fingerSize(), "WeldingSymbolStage");
        if (close) {
            // In a window of 1136 by 640 points the button sits at about (1079, 602), near the top
            // right corner.
            close->setPosition(Vec2(paytableX + 0.45f * window.width, 0.94f * window.height));
            if (Menu* menu = Menu::create(close, nullptr)) {
                // The layer beneath is modal and swallows touches, so the menu takes the layer's
                // own priority instead of its default one.
                menu->setTouchPriority(ModalLayer::kTouchPriority);
                menu->setPosition(Vec2(0.f, 0.f));
                layer->addChild(menu);
            }
        }
    }
    // Posted also when the paytable was already open, but not when the layer could not be built.
    NotificationCenter::getInstance()->postNotification(kInfoPressedEvent);
}

void WeldingSymbolStage::onPaytableClosed(Ref*) {
    // A second press that arrives after the layer has gone does nothing.
    if (!m_pPaytableLayer) return;
    m_pPaytableLayer->removeFromParentAndCleanup(true);
    // Resetting the pointer is what lets dispSymbolLayer open the paytable again.
    m_pPaytableLayer = nullptr;
}
