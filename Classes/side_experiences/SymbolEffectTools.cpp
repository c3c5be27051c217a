/*
 * Shared steps for side experiences that change symbols, with no state of their own beyond the
 * sprite frame cache. Frame animations are built from numbered pictures that are put in that cache
 * and read back by name. The cell and sound helpers only compute lists for the caller to act on.
 * The change to a wild is a chain of timed callbacks on a node the caller supplies, and it asks
 * for the host only when the change is due.
 */
#include "side_experiences/SymbolEffectTools.h"

#include <cstdio>

#include "actions/Actions.h"
#include "base/Ref.h"
#include "data/Array.h"
#include "machines/reels/BarStage.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

int SymbolEffectTools::typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

Sprite* SymbolEffectTools::picture(const std::string& name, const std::string& theme, float side, const char* owner) {
    return BarStage::themePicture(Tools::imageNameByStageWithStage(name, theme), Size(side, side), owner);
}

namespace {

// framePictures and frameAnimation both take their names from here, so the pictures decoded ahead
// are the ones the animation asks for: base "x" and index 3 give "x_3".
std::string frameName(const char* baseName, int index) {
    return std::string(baseName) + "_" + std::to_string(index);
}

}  // namespace

std::vector<std::string> SymbolEffectTools::framePictures(const char* baseName, int count, const std::string& theme) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(Tools::imageNameByStageWithStage(frameName(baseName, i), theme));
    return names;
}

Animation* SymbolEffectTools::frameAnimation(const char* baseName, int count, float duration, bool restoreOriginalFrame,
                                             const std::string& theme, float side, const char* owner) {
    if (count <= 0) return nullptr;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int i = 0; i < count; ++i) {
        const std::string name = frameName(baseName, i);
        if (Sprite* sprite = picture(name, theme, side, owner)) {
            if (SpriteFrame* frame = sprite->displayFrame()) cache->addSpriteFrame(frame, name);
        }
        // Read back by name even if no picture was made, so a frame cached earlier can serve. An
        // index with neither is skipped, and the animation then has fewer frames than count.
        if (SpriteFrame* frame = cache->findSpriteFrame(name)) frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, duration);
    if (animation) animation->setRestoreOriginalFrame(restoreOriginalFrame);
    return animation;
}

std::vector<int> SymbolEffectTools::neighbourCells(int index, int rowReach, int columnReach) {
    std::vector<int> cells;
    if (index < 0 || index > 14) return cells;
    const int row = index / 5;
    // The test against 0 has to come before the division, because -1 / 5 is 0 in C++ and would
    // pass for row 0. With both reaches 1, index 5 gives 6, 0 and 10: cell 4 lies in row 0 and is
    // left out.
    for (int k = 1; k <= rowReach && index - k >= 0 && (index - k) / 5 == row; ++k) cells.push_back(index - k);
    for (int k = 1; k <= rowReach && index + k <= 14 && (index + k) / 5 == row; ++k) cells.push_back(index + k);
    for (int k = 1; k <= columnReach && index - 5 * k >= 0; ++k) cells.push_back(index - 5 * k);
    for (int k = 1; k <= columnReach && index + 5 * k <= 14; ++k) cells.push_back(index + 5 * k);
    return cells;
}

std::vector<bool> SymbolEffectTools::chanceSounds(size_t count) {
    std::vector<bool> plays;
    plays.reserve(count);
    // The first symbol makes no draw, so count symbols use count - 1 random numbers.
    for (size_t k = 0; k < count; ++k) plays.push_back(k == 0 || RandomSource::nextModulo(3) == 0);
    return plays;
}

Vec2 SymbolEffectTools::positionOnStage(Node* node, Node* stage) {
    if (!node || !stage || !node->getParent()) return Vec2(0.f, 0.f);
    // A node's position is given in its parent's space, so the parent, not the node, converts it
    // to world space.
    return stage->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

void SymbolEffectTools::shrinkAndPopToWild(Node* runner, const std::function<BaseStage*()>& host, SymbolSprite* symbol,
                                           const std::function<void()>& popped) {
    if (!runner || !symbol) return;
    if (Sprite* image = symbol->getM_sprite()) {
        if (Node* parent = image->getParent()) parent->reorderChild(image, image->getZOrder() - 1);
    }
    // The symbol stays alive through the sequence even if its reel lets it go.
    const RefPtr<SymbolSprite> held(symbol);
    // The runner only keeps the time; the scaling runs on the picture itself. Cleaning up the
    // runner cancels the steps still to come, but not a scaling that has already started.
    runner->runAction(Sequence::create(
        DelayTime::create(0.25f), TZFuncHelper::create([held]() {
            if (Sprite* image = held->getM_sprite()) {
                image->runAction(Sequence::create(ScaleTo::create(0.05f, 1.05f), ScaleTo::create(0.15f, 0.f), nullptr));
            }
        }),
        DelayTime::create(0.2f), TZFuncHelper::create([runner, host, held]() {
            BaseStage* stage = host ? host() : nullptr;
            // Only this step is skipped without a stage: the next one still calls popped and
            // scales the present picture back to 1.
            if (!stage) return;
            stage->changeSymbolToWild(runner, held.get());
            // The picture is fetched again because the change may have replaced it.
            if (Sprite* image = held->getM_sprite()) image->setScale(0.f);
        }),
        DelayTime::create(0.05f), TZFuncHelper::create([held, popped]() {
            if (popped) popped();
            if (Sprite* image = held->getM_sprite()) {
                image->runAction(Sequence::create(ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.05f, 1.f), nullptr));
            }
        }),
        nullptr));
}
