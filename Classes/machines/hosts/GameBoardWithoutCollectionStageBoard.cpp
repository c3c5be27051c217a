// GameBoardWithoutCollectionStage: the tiles, their deal, pictures and file, and the pawn.

#include <cmath>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Keeps a board game's ring of tiles as codes in m_vTiles and as pictures in m_pBoardSprites. A
// deal draws codes by weight and hands them to loadBoard, which retires the old pictures and pops
// in new ones. The two stores share no index: a picture is found again by its place on screen, so
// whatever moves or retires one must also take it off the list. The pawn's tile, m_nPawnPosition,
// steers the deal, the saved board and the way the pawn faces. The walk animation runs under its
// own tag beside the pawn's move.
constexpr int kTileZOrder = 3;
constexpr float kTileScale = 0.7f;
constexpr float kBoardWidth = 1090.f;
constexpr int kMysteryBoxType = 14;

// An entry that is not an Integer, or is null, reads as an empty tile rather than stopping the
// load.
int codeAt(Array* tiles, size_t i) {
    auto* code = dynamic_cast<Integer*>(tiles->objectAtIndex(i));
    return code ? code->getValue() : GameBoardWithoutCollectionStage::TILE_EMPTY;
}

// One code by the weights: the first whose running sum exceeds a draw below the sum of all six.
int drawTileCode(const int* weights) {
    // With weights 50, 10, 10, 10, 10, 10 the sum is 100: a draw of 49 gives code 0, 50 gives code
    // 1 and 99 gives code 5. A code of weight 0 is never drawn, because it does not raise the
    // running sum.
    int sum = 0;
    for (int code = 0; code < GameBoardWithoutCollectionStage::kTileCodeCount; ++code) sum += weights[code];
    if (sum <= 0) return GameBoardWithoutCollectionStage::TILE_EMPTY;
    const int r = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(sum)));
    int cumulative = 0;
    for (int code = 0; code < GameBoardWithoutCollectionStage::kTileCodeCount; ++code) {
        cumulative += weights[code];
        if (r < cumulative) return code;
    }
    return GameBoardWithoutCollectionStage::TILE_EMPTY;
}

}  // namespace

// ---- the deal ---------------------------------------------------------------------------------------------------

int GameBoardWithoutCollectionStage::getRandomTile() {
    // Draws from tileProbabilities directly, while makeBoard takes its table from getTileWeights.
    return drawTileCode(tileProbabilities);
}

// Tile 0 and the pawn's tile are dealt empty. During a walk m_nPawnPosition already holds the
// destination, so a deal made on the way clears the landing tile, not the tile the pawn is
// passing.
void GameBoardWithoutCollectionStage::makeBoard() {
    const int* weights = getTileWeights();
    Array* tiles = Array::createWithCapacity(kTileCount);
    for (int i = 0; i < kTileCount; ++i) {
        const bool keptEmpty = i == 0 || i == m_nPawnPosition;
        tiles->addObject(Integer::create(keptEmpty ? static_cast<int>(TILE_EMPTY) : drawTileCode(weights)));
    }
    loadBoard(tiles);
}

// The old pictures leave the list at once but stay children of this node until their shrinking
// ends, so lookups for the new board no longer find them.
void GameBoardWithoutCollectionStage::removePreviousBoard() {
    if (m_pBoardSprites) {
        for (size_t i = 0; i < m_pBoardSprites->count(); ++i) {
            auto* sprite = static_cast<Sprite*>(m_pBoardSprites->objectAtIndex(i));
            // A picture may still be waiting or growing from its own deal; that scaling would work
            // against the shrinking.
            sprite->stopAllActions();
            sprite->runAction(
                Sequence::create(EaseElasticIn::create(ScaleTo::create(0.7f, 0.f)), RemoveSelf::create(), nullptr));
        }
        m_pBoardSprites->release();
    }
    // The fresh array is retained because it must outlive the current frame; the release above
    // balances this on the next deal.
    m_pBoardSprites = Array::create();
    m_pBoardSprites->retain();
}

// A null list leaves the present board as it is. A list shorter than kTileCount gives a shorter
// m_vTiles, which is why the landing checks its index against the size.
void GameBoardWithoutCollectionStage::loadBoard(Array* tiles) {
    if (!tiles) return;
    // The new codes may be the caller's own list: they are read before anything else changes.
    tiles->retain();
    removePreviousBoard();
    m_vTiles.clear();
    for (size_t i = 0; i < static_cast<size_t>(kTileCount) && i < tiles->count(); ++i) {
        const int code = codeAt(tiles, i);
        // The code is stored before the picture is looked for, so a tile whose picture cannot be
        // made still counts when the pawn lands on it.
        m_vTiles.push_back(code);
        const std::string picture = getTilePictureName(code);
        // The range test relies on the picture codes lying together between TILE_TELEPORT and
        // TILE_MONEY; a code outside it stays in m_vTiles without a picture.
        if (code < TILE_TELEPORT || code > TILE_MONEY || picture.empty()) continue;
        Sprite* sprite = boardPicture(picture, Size(100.f, 100.f));
        if (!sprite) continue;
        sprite->setPosition(getBoardPositionByTileIndex(static_cast<int>(i)));
        sprite->setScale(0.f);
        addChild(sprite, kTileZOrder);
        m_pBoardSprites->addObject(sprite);
        // The 1.0 second wait outlasts the 0.7 seconds in which the old pictures shrink away, so
        // the two boards do not overlap.
        sprite->runAction(Sequence::create(DelayTime::create(1.0f),
                                           EaseElasticOut::create(ScaleTo::create(0.7f, kTileScale)), nullptr));
    }
    tiles->release();
}

void GameBoardWithoutCollectionStage::saveBoardData() {
    AppSettings::setGameBoardForStage(m_sBoardFileTag.empty() ? getBoardTag() : m_sBoardFileTag, m_nPawnPosition,
                                      m_vTiles);
}

// The outputs are written only on success. The tiles array still belongs to the dictionary and is
// not retained here, so the caller must use it while the dictionary lives.
bool GameBoardWithoutCollectionStage::readStoredBoard(Dictionary* board, int& pawn, Array*& tiles) {
    if (!board) return false;
    auto* position = dynamic_cast<Integer*>(board->objectForKey("pawnPosition"));
    auto* codes = dynamic_cast<Array*>(board->objectForKey("tilesArray"));
    // A board of another length or a pawn off the ring cannot be played: the player gets a new deal.
    if (!position || !codes || codes->count() != static_cast<size_t>(kTileCount) || position->getValue() < 0 ||
        position->getValue() >= kTileCount) {
        SmartLogger::log(
            "GameBoardWithoutCollectionStage::init - the stored board of %s is not a board of %d tiles "
            "with the pawn on one of them; a new board is dealt",
            getBoardTag().c_str(), kTileCount);
        return false;
    }
    // Without this check codeAt would quietly turn a foreign entry into an empty tile. Only the
    // type is tested, not the value.
    for (size_t i = 0; i < codes->count(); ++i) {
        if (!dynamic_cast<Integer*>(codes->objectAtIndex(i))) {
            SmartLogger::log(
                "GameBoardWithoutCollectionStage::init - the stored board of %s has a tile that is not "
                "a code; a new board is dealt",
                getBoardTag().c_str());
            return false;
        }
    }
    pawn = position->getValue();
    tiles = codes;
    return true;
}

// ---- layout -------------------------------------------------------------------------------------------------------

Vec2 GameBoardWithoutCollectionStage::getBoardPositionByTileIndex(int index) {
    // The cell width is fixed at 0.079 * 1090 = 86.11, while the cell height follows the window.
    // At height 640 and multiplier (2, 1) the centre lies at x = margin + 48.5 + 172.22 + 43.055
    // and y = 54.4 + 81.28 + 40.64 = 176.32.
    const float height = Director::getInstance()->getWinSize().height;
    const float cellWidth = 0.079f * kBoardWidth;
    const float cellHeight = 0.127f * height;
    const Vec2 origin(Tools::getLeftMargin() + 48.5f, 0.085f * height);
    const Vec2 m = getTileMultiplier(index);
    return origin + Vec2(cellWidth * m.x, cellHeight * m.y) + Vec2(0.5f * cellWidth, 0.5f * cellHeight);
}

// Works because loadBoard places pictures with the same position function and they only change
// scale while listed. The result is null for a tile without a picture.
Sprite* GameBoardWithoutCollectionStage::getSpriteOnTile(int index) {
    if (!m_pBoardSprites) return nullptr;
    const Vec2 tile = getBoardPositionByTileIndex(index);
    for (size_t i = 0; i < m_pBoardSprites->count(); ++i) {
        auto* sprite = static_cast<Sprite*>(m_pBoardSprites->objectAtIndex(i));
        const Vec2 at = sprite->getPosition();
        if (std::hypot(at.x - tile.x, at.y - tile.y) < 1.f) return sprite;
    }
    return nullptr;
}

void GameBoardWithoutCollectionStage::removeBoardSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->runAction(
        Sequence::create(EaseElasticIn::create(ScaleTo::create(0.7f, 0.f)), RemoveSelf::create(), nullptr));
    // Off the list, the picture is not animated again by the next deal; its parent keeps it until
    // RemoveSelf.
    if (m_pBoardSprites) m_pBoardSprites->removeObject(sprite);
}

// ---- the pawn -------------------------------------------------------------------------------------------------------

std::string GameBoardWithoutCollectionStage::getPawnOrientationForTileIndex(int index) {
    // Each range is one side of the ring. The left-facing rest covers tiles 0 to 6 and those from
    // 27 up.
    if (index >= 7 && index <= 12) return "pawn_back";
    if (index >= 13 && index <= 20) return "pawn_right";
    if (index >= 21 && index <= 26) return "pawn_front";
    return "pawn_left";
}

std::string GameBoardWithoutCollectionStage::getWalkAnimationName(const std::string& orientation) const {
    // The bat flies the same way in every direction.
    if (m_sThemeTag == "golden_bat") return "bat_fly";
    return orientation;
}

// Expects the orientation, not the animation name: the front and back walks have 6 frames, the
// side walks 19.
int GameBoardWithoutCollectionStage::getWalkFrameCount(const std::string& orientation) const {
    if (m_sThemeTag == "golden_bat") return 19;
    return orientation == "pawn_front" || orientation == "pawn_back" ? 6 : 19;
}

void GameBoardWithoutCollectionStage::setPawnPosition() {
    if (!m_pPawnSprite) return;
    // Tile positions are cell centres, so the pawn must be anchored at its own centre.
    m_pPawnSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pPawnSprite->setPosition(getBoardPositionByTileIndex(m_nPawnPosition));
}

void GameBoardWithoutCollectionStage::addAnimationToPawn(const std::string& name, int frames) {
    if (!m_pPawnSprite) return;
    // Only the tagged animation is stopped. The move runs on the same sprite, and stopping every
    // action would cut it off before its landing callback.
    m_pPawnSprite->stopActionByTag(kPawnAnimationTag);
    m_sWalkAnimation = name;
    Array* cached = Array::create();
    TextureCache* textures = TextureCache::getInstance();
    for (int i = 1; i <= frames; ++i) {
        // Frame files count from 1, as in pawn_left_1 to pawn_left_19; a missing one is skipped
        // and the rest still play.
        const std::string path = Tools::imageNameByStage(name + "_" + std::to_string(i));
        // Without the machine's package the pawn keeps its still picture.
        if (!FileUtils::getInstance()->isFileExist(path)) continue;
        Texture2D* texture = textures->addImage(path);
        if (!texture) continue;
        const Size size = texture->getContentSize();
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height))) {
            cached->addObject(frame);
        }
    }
    if (cached->count() == 0) return;
    Animation* animation = Animation::createWithSpriteFrames(cached, getWalkFrameDelay());
    if (!animation) return;
    // The last frame stays after a pass, so the still picture does not flash up between repeats.
    animation->setRestoreOriginalFrame(false);
    Action* walk = RepeatForever::create(Animate::create(animation));
    walk->setTag(kPawnAnimationTag);
    m_pPawnSprite->runAction(walk);
}

// Reads the pawn's tile, so it must run before runPawnMove sets that to the destination.
void GameBoardWithoutCollectionStage::startPawnAnimation() {
    const std::string orientation = getPawnOrientationForTileIndex(m_nPawnPosition);
    m_sPawnOrientation = orientation;
    addAnimationToPawn(getWalkAnimationName(orientation), getWalkFrameCount(orientation));
}

// Takes the direction from the caller, since during a walk m_nPawnPosition no longer tells which
// side the pawn is on.
void GameBoardWithoutCollectionStage::changePawnOrientation(const std::string& name) {
    m_sPawnOrientation = name;
    addAnimationToPawn(getWalkAnimationName(name), getWalkFrameCount(name));
}

void GameBoardWithoutCollectionStage::stopPawnAnimation() {
    if (!m_pPawnSprite) return;
    m_pPawnSprite->stopActionByTag(kPawnAnimationTag);
    m_sWalkAnimation.clear();
    // By the landing m_nPawnPosition is the tile under the pawn, so the still picture faces the
    // right way.
    m_sPawnOrientation = getPawnOrientationForTileIndex(m_nPawnPosition);
    // This sprite is never added to the scene; it only lends its texture and rectangle to the
    // pawn.
    if (Sprite* still = boardPicture(m_sPawnOrientation, Size(90.f, 90.f))) {
        if (Texture2D* texture = still->getTexture()) {
            m_pPawnSprite->setDisplayFrame(SpriteFrame::createWithTexture(texture, still->getTextureRect()));
        }
    }
}

void GameBoardWithoutCollectionStage::changeOrientation(Node* node, const std::string& name) {
    (void)node;
    changePawnOrientation(name);
}

// ---- mystery boxes
// ----------------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::scaleDownAllMysteryBoxes() {
    // Swaps the picture of each symbol of the mystery box type for the board's own, made to the
    // size of the one it replaces, or 150 by 150 if there is none.
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int position = 0; position < m_nReelLength[reel]; ++position) {
            SymbolSprite* symbol = m_pReelSymbols[reel][position];
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (!info || info->getNType() != kMysteryBoxType) continue;
            Sprite* current = symbol->getM_sprite();
            Sprite* box = boardPicture("mysterybox", current ? current->getContentSize() : Size(150.f, 150.f));
            if (!box) continue;
            if (current) {
                // Position, parent and z order are read before the old picture is removed, so the
                // new one takes exactly its place.
                box->setPosition(current->getPosition());
                if (Node* parent = current->getParent()) parent->addChild(box, current->getZOrder());
                current->removeFromParentAndCleanup(true);
            }
            symbol->setM_sprite(box);
        }
    }
}
