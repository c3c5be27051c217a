/*
 * Turns wilds on freshly built strips into three-cell pictures and holds back the end of a spin
 * while the ones a win reaches are animated. A spin goes through the base first, then layTallWilds
 * uses the last spin's lists to hide cells and refills them from the new strips. The stop
 * evaluates the lines, matches the wins against those lists, and arrives at the base stop through
 * TallWildsEnd, either at once or after a delay. Pictures and animation frames are found by names
 * built from kind and frame number, so the loading and the lookup code must form them alike.
 */
#include "machines/reels/TallWildsStage.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SymbolAnimationTable.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/InfoScreenLayer.h"
#include "stage/OddsType.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The pattern must hold exactly one %d, or two for the overload below. Text beyond 63 characters
// is cut off, not overrun.
std::string format(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A missing cell or a cell without symbol info gives -1, which matches neither the wild type nor
// the special types.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

bool isSpecialType(int type) {
    return type >= 11 && type <= 14;
}

const char* const kWheelStopSound = "Sound/AllSound/wheel_stop.mp3";

constexpr const char* kWildInfoSymbol = "wild_info";
constexpr const char* kWildInfoPanel = "wild_info_bg";

}  // namespace

Scene* TallWildsStage::scene() {
    return sceneHoldingStage<TallWildsStage>("TallWildsStage");
}

// The stage is returned autoreleased, so it must be retained or added to a parent to outlive the
// current frame. A failed init gives null.
TallWildsStage* TallWildsStage::create() {
    auto* stage = new (std::nothrow) TallWildsStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

TallWildsStage::~TallWildsStage() = default;

bool TallWildsStage::init() {
    if (!BaseStage::init()) return false;
    preloadAnimations();
    // This symbol pays from three in a row on these machines.
    if (SymbolInfo* symbol = getSymbolInfoAt(2)) symbol->setNMatch(3);
    return true;
}

void TallWildsStage::setBtnStates(bool enabled) {
    BaseStage::setBtnStates(enabled);
}

void TallWildsStage::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_TALL_WILDS);
    if (!service) {
        SmartLogger::log("TallWildsStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    // The old service is let go only once the new one exists; when creation fails, the stage keeps
    // the service it had.
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// Each frame is a picture of its own, cached whole under a key such as "tall_wild_2_7" for frame 7
// of kind 2. getAnimationForTallSymbol asks for the same key, so both must change together.
void TallWildsStage::preloadAnimations() {
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (int kind = 1; kind <= 2; ++kind) {
        const int count = getNumberOfAnimationFrames(kind);
        for (int f = 1; f <= count; ++f) {
            const std::string name = format("tall_wild_%d_%d", kind, f);
            const std::string path = Tools::imageNameByStage(name);
            // A machine whose download has not come has no frames: the animation then only waits.
            if (!textures->hasPicture(path)) continue;
            Texture2D* texture = textures->addImage(path);
            if (!texture) continue;
            SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
            if (frame) frames->addSpriteFrame(frame, name);
        }
    }
}

// A theme that is not in the table has 0 frames, which makes the preload loop empty and lets the
// stop go on without waiting.
int TallWildsStage::getNumberOfAnimationFrames(int kind) {
    const auto& table = SymbolAnimationTable::tallWildFrames();
    auto it = table.find(m_sThemeTag);
    if (it == table.end()) return 0;
    return kind == 1 ? it->second[0] : it->second[1];
}

// Seconds per frame: 20 frames last 1 second at 0.05 and 2 seconds at 0.1.
float TallWildsStage::getAnimationStep() {
    return m_sThemeTag == "mermaid" ? 0.1f : 0.05f;
}

// The index counts the tall wilds in the lists, not the reels.
bool TallWildsStage::hasTallWildAnimation(int index) {
    if (index < 0 || index >= static_cast<int>(m_vTallKinds.size())) return false;
    return getNumberOfAnimationFrames(m_vTallKinds[index]) > 0;
}

// Takes 0 to 4, unlike the columns 1 to 5 kept in the lists. Any other value, -1 or 7 for
// instance, falls back to the last reel.
SymbolSprite** TallWildsStage::getColumnByIndex(int column) {
    return getSymbolsForReel(column >= 0 && column <= 3 ? column : 4);
}

bool TallWildsStage::checkForSpecialWins() {
    if (!m_pWinInfoArray) return false;
    for (Ref* object : *m_pWinInfoArray) {
        auto* win = dynamic_cast<WinInfo*>(object);
        if (win && win->getSymInfo() && isSpecialType(win->getSymInfo()->getNType())) return true;
    }
    return false;
}

// ---- the spin ---------------------------------------------------------------------------------------------

void TallWildsStage::processSpin() {
    stopAllActions();
    BaseStage::processSpin();
    if (!m_bSpinFlag) {
        // Refused: nothing is laid, and the last spin's lists stay.
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
        return;
    }
    resumeThemeMusic();
    layTallWilds();
    // The tall wilds turn the cells they cover wild after the reels' start read the result: read again with
    // them, a result they push near a big win has its win screens decoded while the reels run.
    if (!m_vTallStartPositions.empty()) preloadSpinResultPictures();
}

// The hiding has to come first because it reads the start positions of the last spin, which the
// next line empties. Columns count from 1 while the reel accessors count from 0, hence the column
// - 1.
void TallWildsStage::layTallWilds() {
    hideSymbolsOnTopOfTalls();
    m_vTallStartPositions.clear();
    m_vTallSprites.clear();
    m_vTallKinds.clear();
    m_vTallColumns.clear();
    for (int column = 1; column <= kReelCount; ++column) {
        addTallSymbols(getSymbolsForReel(column - 1), getReelLength(column - 1), column);
    }
}

// A start row is also the position of its cell among the kept ones: row 1 hides positions 1, 2 and
// 3, row 3 only position 3. Entries with row 0 are passed over.
void TallWildsStage::hideSymbolsOnTopOfTalls() {
    for (const Vec2& start : m_vTallStartPositions) {
        const int column = static_cast<int>(start.x);
        const int row = static_cast<int>(start.y);
        SymbolSprite** cells = getSymbolsForReel(column - 1);
        if (!cells || row <= 0) continue;
        // Only the four kept cells (positions 0 to 3) lay under last spin's picture: the cells above them
        // are new symbols of this spin (on a short strip even result rows) and must stay visible.
        for (int position = row; position <= row + 2 && position < 4; ++position) {
            SymbolSprite* cell = cells[position];
            if (cell && cell->getM_sprite()) cell->getM_sprite()->setOpacity(0);
        }
    }
}

// Both kinds are loaded because the kind is drawn at random only when the strip is laid.
void TallWildsStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    // The tall wilds are laid as the reels start.
    TextureCache::getInstance()->preloadImages(
        {Tools::imageNameByStage(format("tall_wild_%d", 1)), Tools::imageNameByStage(format("tall_wild_%d", 2))});
}

Sprite* TallWildsStage::createTallPicture(int kind, Sprite* cellPicture) {
    const std::string path = Tools::imageNameByStage(format("tall_wild_%d", kind));
    if (TextureCache::getInstance()->hasPicture(path)) {
        if (Sprite* picture = Sprite::create(path)) return picture;
    }
    Sprite* standIn = Sprite::create();
    if (standIn && cellPicture) {
        const Size cell = cellPicture->getContentSize();
        standIn->setTextureRect(Rect(0.f, 0.f, cell.width, 3.f * cell.height));
    }
    return standIn;
}

// Only the cell's own picture is made transparent. A tall picture may be its child, so it shows
// only as long as opacity is not passed down to children.
void TallWildsStage::makeCellWild(SymbolSprite* cell) {
    cell->setHasAnimation(false);
    if (SymbolInfo* wild = getSymbolInfoAt(kWildType)) cell->setSymbolInfo(wild);
    if (Sprite* picture = cell->getM_sprite()) picture->setOpacity(0);
}

// Walks the strip upwards and turns each run of three cells, starting at a wild, into one tall
// wild. A wild inside a run starts no second one: with wilds at 10, 11 and 13, the first run
// covers 10 to 12 and the next starts at 13. A run cut off by the end of the strip covers fewer
// cells.
void TallWildsStage::addTallSymbols(SymbolSprite** cells, int n, int column) {
    if (!cells || n < 6 || n > kMaxReelLength) return;
    bool inside = false;
    int covered = 0;
    // Entries 0 to 4 are left alone, as the lowest four still hold the cells kept from the last
    // spin. On a strip of six this leaves only entry 5, the one above the window.
    for (int i = 5; i < n; ++i) {
        SymbolSprite* cell = cells[i];
        // A missing cell does not count towards the three, so a run reaches one entry further past
        // it.
        if (!cell) continue;
        if (!inside && typeOf(cell) == kWildType) {
            // The lowest random bit picks kind 1 or 2.
            const int kind = static_cast<int>(RandomSource::next() & 1u) + 1;
            // The picture hangs from the bottom result cell when the tall wild starts below the window, so
            // that it is on screen with the rows it covers.
            SymbolSprite* holder = (i == n - 5 || i == n - 6) ? cells[n - 4] : cell;
            Sprite* holderPicture = holder ? holder->getM_sprite() : nullptr;
            Sprite* picture = createTallPicture(kind, holderPicture);
            if (picture && holderPicture) {
                const Size size = holderPicture->getContentSize();
                // On a strip of 30, a wild at 25 covers 25 to 27. Its middle cell is the holder,
                // 26, so the two centres are laid on each other.
                if (i == n - 5) {
                    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
                    picture->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
                } else if (i == n - 6) {
                    // A wild at 24 of 30 covers 24 to 26, so the top of the picture meets the top
                    // of holder 26 and the rest hangs below the window.
                    picture->setAnchorPoint(Vec2(0.5f, 0.99f));
                    picture->setPosition(Vec2(size.width / 2.f, size.height));
                } else {
                    // Here the holder is the starting cell itself, and the picture rises from just
                    // above its bottom edge.
                    picture->setAnchorPoint(Vec2(0.5f, 0.f));
                    picture->setPosition(Vec2(size.width / 2.f, 0.03f * size.height));
                }
                holderPicture->addChild(picture);
            } else {
                SmartLogger::log("TallWildsStage::addTallSymbols - no picture for the tall wild on column %d", column);
            }
            // A start below the window is recorded as row 0, although only one or two result rows
            // are covered. Runs that end below the window, such as 20 to 22 on a strip of 30, are
            // not recorded at all.
            if (i == n - 5 || i == n - 6) {
                m_vTallStartPositions.emplace_back(static_cast<float>(column), 0.f);
            } else if (i > n - 5) {
                m_vTallStartPositions.emplace_back(static_cast<float>(column), static_cast<float>(i - (n - 4)));
                // Only a start on the bottom result row fills these three lists. They share one
                // index and must grow together, whereas the start positions also hold partly
                // visible tall wilds and cannot be indexed with them. The picture may be null
                // here.
                if (i == n - 4) {
                    m_vTallSprites.emplace_back(picture);
                    m_vTallKinds.push_back(kind);
                    m_vTallColumns.push_back(column);
                }
            }
            inside = true;
        }
        if (inside) {
            // This includes the starting cell, whose own picture has to vanish under the tall one.
            makeCellWild(cell);
            if (++covered == 3) {
                inside = false;
                covered = 0;
            }
        }
    }
}

// ---- the stop ---------------------------------------------------------------------------------------------

void TallWildsStage::processStopSpin() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    if (m_nDelayStopSpinCount > 0) return;
    stopBackgroundMusic();
    TallWildsStopSpin();
}

void TallWildsStage::TallWildsStopSpin() {
    // The wins have to be evaluated before the loop below goes through them.
    processMatchingSymbols();
    bool waitForAnimation = false;
    // A win of four symbols reaches a tall wild on column 3, a win of two does not. One win is
    // enough, so each picture is started at most once per stop.
    for (size_t k = 0; k < m_vTallSprites.size(); ++k) {
        bool reached = false;
        if (m_pWinInfoArray) {
            for (Ref* object : *m_pWinInfoArray) {
                auto* win = dynamic_cast<WinInfo*>(object);
                // A line win of that many symbols passes the tall wild, which covers its whole column.
                if (win && win->getNMatchNum() >= m_vTallColumns[k]) {
                    reached = true;
                    break;
                }
            }
        }
        if (!reached) continue;
        animateTallSymbol(m_vTallSprites[k].get(), m_vTallKinds[k]);
        // The wait depends on the frame count in the table, not on the frames actually cached. The
        // sound is played in either case.
        if (getNumberOfAnimationFrames(m_vTallKinds[k]) > 0) waitForAnimation = true;
    }
    if (waitForAnimation) {
        scheduleOnce(schedule_selector(TallWildsStage::TallWildsEnd), kAnimatedStopDelay);
    } else {
        TallWildsEnd();
    }
}

void TallWildsStage::TallWildsEnd(float) {
    // The call must name the base class: the stage's own override would start the tall-wild stop
    // again. The music is decided afterwards, on the state the base stop leaves behind.
    BaseStage::processStopSpin();
    fadeMusicIfDone();
}

// One remaining free spin does not count as a following spin; stopHighlightSpin draws the same
// limit.
void TallWildsStage::fadeMusicIfDone() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    const bool spinsFollow = (m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft()) || m_nFreeSpinsLeft >= 2;
    if (!spinsFollow) {
        sound->fadeOutMusic(this);
        return;
    }
    // A celebration interrupts the run of spins: the music makes room for it.
    if (checkForSpecialWins() || (m_dBet > 0.0 && m_dLastWin / m_dBet >= 200.0) || m_bLevelUpPending ||
        m_bLevelCompleteDisplayed) {
        sound->fadeOutMusic(this);
    }
}

// Without a picture there is neither sound nor animation. With 20 frames at 0.05 seconds the cycle
// takes 3 seconds: 1 of movement, then a pause of 2, repeated until the action is stopped or the
// picture goes.
void TallWildsStage::animateTallSymbol(Sprite* picture, int kind) {
    if (!picture) return;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playStageEffect(format("tall_wild_%d_sfx.mp3", kind), m_sThemeTag);
    }
    Animate* animation = getAnimationForTallSymbol(kind);
    if (!animation) return;
    picture->runAction(RepeatForever::create(Sequence::create(animation, DelayTime::create(2.f), nullptr)));
}

Animate* TallWildsStage::getAnimationForTallSymbol(int kind) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    const int count = getNumberOfAnimationFrames(kind);
    for (int f = 1; f <= count; ++f) {
        if (SpriteFrame* frame = cache->spriteFrameByName(format("tall_wild_%d_%d", kind, f))) frames.push_back(frame);
    }
    // Without frames (a machine that has none, or whose download has not come) the animation lasts no
    // time, and the endless sequence only waits.
    Animation* animation = Animation::createWithSpriteFrames(frames, getAnimationStep());
    if (!animation) return nullptr;
    // Keeps the last frame in view during the pause instead of jumping back to the picture from
    // before the animation.
    animation->setRestoreOriginalFrame(false);
    return Animate::create(animation);
}

// ---- sounds, info screen, highlight ------------------------------------------------------------------------

void TallWildsStage::playStopSound() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    if (Tools::isStageFolderContainsAsset(kWheelStopSound, m_sThemeTag)) {
        sound->playStageEffect(kWheelStopSound, m_sThemeTag);
    } else {
        sound->playReelStopEffect();
    }
}

// The five overrides differ only in their number; each must call the base method of its own reel.
void TallWildsStage::resetPosition1() {
    playStopSound();
    BaseStage::resetPosition1();
}
void TallWildsStage::resetPosition2() {
    playStopSound();
    BaseStage::resetPosition2();
}
void TallWildsStage::resetPosition3() {
    playStopSound();
    BaseStage::resetPosition3();
}
void TallWildsStage::resetPosition4() {
    playStopSound();
    BaseStage::resetPosition4();
}
void TallWildsStage::resetPosition5() {
    playStopSound();
    BaseStage::resetPosition5();
}

void TallWildsStage::onLine(Ref*) {}

// These are the two paths openInfoScreen looks up, so a picture added there belongs in this list
// too.
std::vector<std::string> TallWildsStage::infoScreenPictures() {
    std::vector<std::string> names = BaseStage::infoScreenPictures();
    names.push_back(Tools::imageNameByStage(kWildInfoSymbol));
    names.push_back(Tools::imageNameByStage(kWildInfoPanel));
    return names;
}

void TallWildsStage::openInfoScreen() {
    BaseStage::openInfoScreen();
    auto* screen = dynamic_cast<InfoScreenLayer*>(m_pInfoScreenLayer);
    // The layer is missing or of another type when the cast gives null, and there is nothing to
    // fill in.
    if (!screen) return;
    TextureCache* textures = TextureCache::getInstance();
    const std::string symbolPath = Tools::imageNameByStage(kWildInfoSymbol);
    const std::string panelPath = Tools::imageNameByStage(kWildInfoPanel);
    // Either picture may be absent, so setWildInfo has to accept null for both.
    Sprite* symbol = textures->hasPicture(symbolPath) ? Sprite::create(symbolPath) : nullptr;
    Sprite* panel = textures->hasPicture(panelPath) ? Sprite::create(panelPath) : nullptr;
    if (symbol) symbol->setAnchorPoint(Vec2(0.5f, 0.4f));
    screen->setWildInfo(symbol, panel);
}

void TallWildsStage::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    // Between the spins of a running series the music plays on; it fades here only when no spin is
    // running and at most one free spin is left.
    if (!m_bSpinFlag && m_nFreeSpinsLeft <= 1) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}
