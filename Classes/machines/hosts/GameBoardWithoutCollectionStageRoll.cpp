// GameBoardWithoutCollectionStage: the die on the reels, its cut of the line wins, and the roll.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/LineSystemInfo.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Cells count row by row over five reels and rows 0 to 2: cell % 5 is the reel and cell / 5 the
// row, so cell 7 is reel 2, row 1.
constexpr int kCells = 15;
constexpr int kTrailZOrder = 6;
constexpr int kFlashZOrder = 3;
constexpr int kDiceZOrder = 10;
constexpr int kTumbleCount = 8;
// Seconds each tumbling face stays up. The last two are longer, so the die slows down, and
// together they take 1.99 s. The array must keep kTumbleCount entries, since rollDice draws one
// face for each delay.
constexpr float kTumbleDelays[kTumbleCount] = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.33f, 0.46f};
// A decoy rides a symbol of the run-up, which never stops in view: 4 cells at each end of the strip stay
// clear of it.
constexpr int kDecoyMargin = 8;

// A null symbol or one without info gives -1, which the caller's check for types 0 to 9 turns
// away.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

std::string diceFace(int value) {
    return "dice" + std::to_string(value);
}

// Takes the pointer by reference and leaves it null, so a second call does nothing. The release
// pairs with the retain made when the mark was placed and comes last, because the parent's hold
// may already be gone.
void releaseMark(Sprite*& sprite) {
    if (!sprite) return;
    sprite->removeFromParentAndCleanup(true);
    sprite->release();
    sprite = nullptr;
}

}  // namespace

// ---- the die and the decoy on the reels ------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::clearReelMarks() {
    releaseMark(m_pDieSprite);
    releaseMark(m_pDecoySprite);
    // placeDieOnCell made this picture transparent. Without the reset the symbol would stay
    // invisible after its die is gone.
    if (m_pDieCoveredPicture) {
        m_pDieCoveredPicture->setOpacity(255);
        m_pDieCoveredPicture->release();
        m_pDieCoveredPicture = nullptr;
    }
}

void GameBoardWithoutCollectionStage::placeDieOnADrawnNormalCell() {
    std::vector<int> candidates;
    for (int cell = 0; cell < kCells; ++cell) {
        const int reel = cell % 5;
        // Row 0 is the last entry of the strip but one, and each further row lies one index lower.
        // With a strip of 30, cell 0 is index 28, cell 5 index 27 and cell 10 index 26.
        const int position = m_nReelLength[reel] - 2 - cell / 5;
        if (position < 0) continue;
        const int type = typeOf(m_pReelSymbols[reel][position]);
        if (type >= 0 && type <= 9) candidates.push_back(cell);
    }
    // With no symbol of types 0 to 9 in view the spin goes on without a die, and
    // m_bDieSymbolThisSpin keeps the false set by addSymbolsToReels.
    if (candidates.empty()) return;
    placeDieOnCell(candidates[RandomSource::nextModulo(static_cast<uint32_t>(candidates.size()))]);
}

void GameBoardWithoutCollectionStage::addSymbolsToReels() {
    // Cleared before the draw because placeDieOnCell sets it only after a die is really on the
    // reels, and it has several early exits.
    m_bDieSymbolThisSpin = false;
    // The draw runs from 0 to 99, so it falls below the percentage in exactly that many cases of a
    // hundred. Once it does, no decoy is tried, even when no cell could take the die.
    if (static_cast<int>(RandomSource::nextModulo(100)) < kDieChancePercent) {
        placeDieOnADrawnNormalCell();
        return;
    }
    // The values 0 to 29 out of 50 pass, which is 60 percent of the spins that did not draw the
    // die.
    if (RandomSource::nextModulo(50) <= 29) addDecoyToReels();
}

void GameBoardWithoutCollectionStage::placeDieOnCell(int cell) {
    if (cell < 0 || cell >= kCells) return;
    const int reel = cell % 5;
    const int position = m_nReelLength[reel] - 2 - cell / 5;
    SymbolSprite* symbol = position >= 0 ? m_pReelSymbols[reel][position] : nullptr;
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    // The old marks must go before the new picture is hidden. If the earlier die covered this same
    // picture, clearing later would set its opacity back to 255 and show the symbol under the die.
    clearReelMarks();
    Sprite* die = boardPicture("roll_symbol", picture->getContentSize());
    if (!die) return;
    // With the anchor in the corner and no position set, the die starts at the picture's own lower
    // left corner.
    die->setAnchorPoint(Vec2::ZERO);
    picture->addChild(die);
    // The symbol's picture is made transparent and not removed, since it carries the die as its
    // child while the reel moves.
    picture->setOpacity(0);
    m_pDieSprite = die;
    // Both pointers are retained because the reel may drop the symbol while they are still needed:
    // the trail starts from the covered picture, and clearReelMarks restores it.
    m_pDieSprite->retain();
    m_pDieCoveredPicture = picture;
    m_pDieCoveredPicture->retain();
    // Set last, so that a failed placement never makes processMatchingSymbols cut wins at a stale
    // cell.
    m_bDieSymbolThisSpin = true;
    m_nDieCell = cell;
}

void GameBoardWithoutCollectionStage::addDecoyToReels() {
    const int reel = static_cast<int>(RandomSource::nextModulo(kReelCount));
    const int length = m_nReelLength[reel];
    // A strip this short has no cell that passes by without stopping in view.
    if (length <= kDecoyMargin) return;
    // The index runs from 4 to length - 5. With a strip of 30 that is 4 to 25, below the indices
    // 26 to 28 where the rows in view stop.
    const int position = 4 + static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(length - kDecoyMargin)));
    SymbolSprite* symbol = m_pReelSymbols[reel][position];
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    Sprite* decoy = boardPicture("roll_symbol", picture->getContentSize());
    if (!decoy) return;
    decoy->setAnchorPoint(Vec2::ZERO);
    picture->addChild(decoy);
    // Unlike the die, the decoy leaves its symbol visible and sets no flag, so the wins are not
    // cut. The earlier decoy is released only once the new one is attached.
    releaseMark(m_pDecoySprite);
    m_pDecoySprite = decoy;
    m_pDecoySprite->retain();
}

// ---- the cut
// ----------------------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::processMatchingSymbols() {
    // The base class goes first, because the cut below works on the win list as that call leaves
    // it.
    BaseStage::processMatchingSymbols();
    m_bRollPending = false;
    if (!m_bDieSymbolThisSpin) return;
    m_bRollPending = true;
    // The die's reel index is also the number of reels to its left, and so the length of match
    // that can remain.
    const int dieReel = m_nDieCell % 5;
    // Wins to drop are gathered here and removed after the loop, since removing them inside would
    // change the array being iterated.
    std::vector<WinInfo*> removed;
    if (m_pWinInfoArray) {
        for (Ref* object : *m_pWinInfoArray) {
            auto* win = static_cast<WinInfo*>(object);
            SymbolInfo* symbol = win->getSymInfo();
            if (!symbol) continue;
            const int type = symbol->getNType();
            const int match = win->getNMatchNum();
            if (type > 10 || match < 1) continue;
            LineSystemInfo* line = getLineInfoFromWinInfo(win);
            if (!line) continue;
            bool throughDie = false;
            for (int reel = 0; reel < std::min(match, static_cast<int>(kReelCount)); ++reel) {
                // Line entries number the cells from 1 and m_nDieCell counts from 0, so a die on
                // cell 8 is found as entry 9. Only the matched reels are looked at: a die further
                // along the line leaves the win whole.
                if (line->getLineSystemInfo(reel) == m_nDieCell + 1) throughDie = true;
            }
            if (!throughDie) continue;
            // A match of five with the die on reel 3 is cut to three. Its pay is then looked up
            // with 5 - 3 = 2 as the last argument, and a result below 1 drops the win. A die on
            // reel 0 leaves nothing to match, so that win goes without a lookup.
            win->setNMatchNum(dieReel);
            const int pay =
                m_pSymbolRatesService && dieReel >= 1
                    ? static_cast<int>(m_pSymbolRatesService->returnMatchingValueWithType(type, type, 5 - dieReel))
                    : 0;
            if (dieReel < 1 || pay < 1) removed.push_back(win);
        }
        for (WinInfo* win : removed) m_pWinInfoArray->removeObject(win);
    }
    if (m_pRollButton) {
        // A pop still running from before would go on changing the scale that is set to 0 here.
        m_pRollButton->stopAllActions();
        m_pRollButton->setScale(0.f);
        m_pRollButton->runAction(
            Sequence::create(DelayTime::create(0.2f), EaseElasticOut::create(ScaleTo::create(0.7f, 1.0f)), nullptr));
    }
    sendDiceTrailToRollButton();
    toggleRollButtonToState(true);
}

// ---- the trail and the flash
// ------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::sendDiceTrailToRollButton() {
    if (!m_pRollButton) return;
    const Vec2 target = getGlobalPositionForNode(m_pRollButton);
    ParticleSystemQuad* trail = Tools::emitterForName("roll_button_dice_trail");
    // Without the emitter the flash comes at once and not after the trail's second of flight.
    if (!trail) {
        flashRollButton(m_pRollButton);
        return;
    }
    // If no covered picture is held, the trail starts on the button itself and the flash still
    // follows after one second.
    Vec2 start = target;
    if (m_pDieCoveredPicture) {
        const Size size = m_pDieCoveredPicture->getContentSize();
        start = m_pDieCoveredPicture->convertToWorldSpace(Vec2(0.5f * size.width, 0.5f * size.height));
    }
    trail->setPosition(start);
    addChild(trail, kTrailZOrder);
    // The ease with rate 2 starts slowly: after 0.5 s the trail has covered a quarter of the way.
    trail->runAction(Sequence::create(EaseIn::create(MoveTo::create(1.0f, target), 2.0f),
                                      TZFuncHelper::create([this](Node* node) {
                                          stopSystem(static_cast<ParticleSystemQuad*>(node));
                                          flashRollButton(m_pRollButton);
                                      }),
                                      nullptr));
}

void GameBoardWithoutCollectionStage::flashRollButton(Node* node) {
    ParticleSystemQuad* flash = Tools::emitterForName("roll_button_flash");
    if (!flash) return;
    flash->setAutoRemoveOnFinish(true);
    flash->setPosition(node ? getGlobalPositionForNode(node) : Vec2::ZERO);
    addChild(flash, kFlashZOrder);
}

void GameBoardWithoutCollectionStage::stopSystem(ParticleSystemQuad* emitter) {
    if (!emitter) return;
    // Emission stops but the particles already out live on, and the emitter removes itself when
    // the last one is gone.
    emitter->stopSystem();
    emitter->setAutoRemoveOnFinish(true);
}

// ---- the roll
// ----------------------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::rollDice() {
    // A second call during a roll would restart the tumble and draw another result.
    if (m_bRollInProgress) return;
    if (m_bFreeSpinMode && returnRemainFreeSpinLayer()) returnRemainFreeSpinLayer()->setVisible(false);
    setBtnStates(false);
    m_bRollInProgress = true;
    if (m_pRollButton) m_pRollButton->setEnabled(false);

    // The flags a new spin would clear; the spin's win stays, the board's prizes add to it.
    m_bBigWinPending = false;
    m_bJackpotWinPending = false;
    m_bMysteryWinPending = false;
    m_bWillDispFreeSpinsWon = false;
    m_bBonusPending = false;
    // The display of the matches is stopped and its lines are hidden, so that it does not run on
    // beneath the die.
    unschedule(schedule_selector(BaseStage::onMatchDisp));
    nonVisibleLineSys();

    if (m_pDiceSprite) m_pDiceSprite->removeFromParentAndCleanup(true);
    const Size window = Director::getInstance()->getWinSize();
    // The die is not retained and lives only as a child of the stage, so the pointer has to be
    // nulled or replaced whenever the sprite is removed.
    m_pDiceSprite = boardPicture(diceFace(1), Size(120.f, 120.f));
    m_sShownDiceFace = diceFace(1);
    if (m_pDiceSprite) {
        m_pDiceSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_pDiceSprite->setPosition(0.5f * window.width, 0.5f * window.height);
        addChild(m_pDiceSprite, kDiceZOrder);
    }

    // Eight faces from a bag of the six: the first six a permutation, the last two two different faces.
    m_vTumbleFaces.clear();
    std::vector<std::string> bag;
    for (int i = 0; i < kTumbleCount; ++i) {
        if (bag.empty()) {
            for (int face = 1; face <= 6; ++face) bag.push_back(diceFace(face));
        }
        // Faces are drawn without putting them back. The bag is filled at i = 0 and again at i =
        // 6, so the seventh face may repeat the sixth.
        const size_t at = RandomSource::nextModulo(static_cast<uint32_t>(bag.size()));
        m_vTumbleFaces.push_back(bag[at]);
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
    }
    m_nTumbleIndex = 0;

    std::vector<FiniteTimeAction*> steps;
    for (float delay : kTumbleDelays) {
        steps.push_back(TZFuncHelper::create([this] { changeDiceSpriteToRandomResult(); }));
        steps.push_back(DelayTime::create(delay));
    }
    steps.push_back(TZFuncHelper::create([this] { showDiceResult(); }));
    steps.push_back(DelayTime::create(2.0f));
    steps.push_back(TZFuncHelper::create([this](Node* node) { onDiceRollEnd(node); }));
    // The result is independent of the tumbling faces. The steps read the field only when they
    // run, so it is enough to set it before runAction. The whole sequence takes 1.99 s of tumbling
    // and 2 s of showing the result.
    m_nDiceResult = 1 + static_cast<int>(RandomSource::nextModulo(6));
    // Without its picture the die still runs its time on the stage.
    Node* runner = m_pDiceSprite ? static_cast<Node*>(m_pDiceSprite) : static_cast<Node*>(this);
    runner->runAction(Sequence::create(steps));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(getDiceRollSound(), m_sThemeTag);
}

void GameBoardWithoutCollectionStage::changeDiceSpriteToRandomResult() {
    if (m_vTumbleFaces.empty()) return;
    const std::string& face = m_vTumbleFaces[static_cast<size_t>(m_nTumbleIndex) % m_vTumbleFaces.size()];
    ++m_nTumbleIndex;
    // The name is recorded before the sprite is checked, so the shown face is known even when the
    // die has no picture.
    m_sShownDiceFace = face;
    if (!m_pDiceSprite) return;
    if (Sprite* picture = boardPicture(face, Size(120.f, 120.f))) {
        if (Texture2D* texture = picture->getTexture()) {
            // Only the frame of the existing sprite changes. The roll's sequence runs on that
            // sprite, and swapping the sprite for a new one would end the roll halfway.
            m_pDiceSprite->setDisplayFrame(SpriteFrame::createWithTexture(texture, picture->getTextureRect()));
        }
    }
}

void GameBoardWithoutCollectionStage::showDiceResult() {
    m_sShownDiceFace = diceFace(m_nDiceResult);
    if (!m_pDiceSprite) return;
    if (Sprite* picture = boardPicture(m_sShownDiceFace, Size(120.f, 120.f))) {
        if (Texture2D* texture = picture->getTexture()) {
            m_pDiceSprite->setDisplayFrame(SpriteFrame::createWithTexture(texture, picture->getTextureRect()));
        }
    }
    if (ParticleSystemQuad* flash = Tools::emitterForName("roll_button_flash")) {
        // The button's flash is reused with its end size tripled, so an end size of 40 becomes
        // 120. Its lower z order keeps it behind the die.
        flash->setEndSize(3.f * flash->getEndSize());
        flash->setAutoRemoveOnFinish(true);
        flash->setPosition(m_pDiceSprite->getPosition());
        addChild(flash, kFlashZOrder);
    }
}

void GameBoardWithoutCollectionStage::onDiceRollEnd(Node* node) {
    (void)node;
    if (m_pDiceSprite) {
        m_pDiceSprite->removeFromParentAndCleanup(true);
        // The next rollDice tests this pointer, which would dangle after the removal.
        m_pDiceSprite = nullptr;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        m_nPawnSound = sound->playStageEffect(getPawnMoveSound(), m_sThemeTag);
    }
    movePawn(m_nDiceResult, 0.f, true);
}
