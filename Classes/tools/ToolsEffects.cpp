// Particle emitters nested anywhere below a node, and flip-book animations of numbered pictures.

#include <functional>
#include <string>
#include <vector>

#include "data/Array.h"
#include "data/SmartLogger.h"
#include "particles/ParticleSystem.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/AnimationFrame.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kBlackDiamondFrames =
    "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond";
// The count includes picture 0, so the last number is 42. Each picture shows for 1.2 s / 43, about
// 0.028 s.
constexpr int kBlackDiamondFrameCount = 43;
constexpr float kBlackDiamondDuration = 1.2f;

// Each particle system among the children, then the same walk below it.
void walkEmitters(Node* node, const std::function<void(ParticleSystem*)>& act) {
    // The node passed in is not tested itself, so an emitter given as the root is left alone. Only
    // what hangs below it is reached.
    if (!node) return;
    // A copy: an emitter that removes itself must not shift the walk.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        // The reference outlives the action: an emitter that leaves its parent there could
        // otherwise be freed before the walk goes below it on the next lines.
        RefPtr<Node> keep(child);
        if (auto* emitter = dynamic_cast<ParticleSystem*>(child)) act(emitter);
        walkEmitters(child, act);
    }
}

// Numbers are not padded: picture 7 of "coin" is "coin_7", never "coin_07", and the art must be
// named the same way.
std::string numbered(const std::string& name, int number) {
    return name + "_" + std::to_string(number);
}

// The displayed frame of each picture in order; a missing picture is logged and left out.
std::vector<SpriteFrame*> framesFromFiles(const std::vector<std::string>& files, bool antiAlias) {
    std::vector<SpriteFrame*> frames;
    frames.reserve(files.size());
    for (const std::string& file : files) {
        Sprite* sprite = Sprite::create(file);
        SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
        if (!frame) {
            SmartLogger::log("Tools - no animation frame %s", file.c_str());
            continue;
        }
        // The smoothing is set on the texture, not on the frame, so whatever else draws from that
        // texture is smoothed too.
        if (antiAlias && frame->getTexture()) frame->getTexture()->setAntiAliasTexParameters();
        frames.push_back(frame);
    }
    return frames;
}

// Shared last step of the numbered-picture animations. The caller's name only serves the log, and
// nullptr tells the caller that there is nothing to run.
Animate* animateFrames(const std::vector<SpriteFrame*>& frames, float duration, bool restoreOriginalFrame,
                       const char* caller) {
    // An empty list must stop here, because the delay below divides by the number of frames.
    if (frames.empty()) {
        SmartLogger::log("%s - no frames", caller);
        return nullptr;
    }
    // The divisor is the number of frames found, not the number asked for, so the whole run keeps
    // its duration. Ten pictures over 1 s take 0.1 s each; with two missing, the other eight take
    // 0.125 s each.
    Animation* animation = Animation::createWithSpriteFrames(frames, duration / static_cast<float>(frames.size()));
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    return Animate::create(animation);
}

// Both ends are included: 0 to 3 gives four names, and a last number below the first gives none.
// The number is added before the complete callback turns the name into a picture name, so any
// suffix or folder comes around the numbered name.
std::vector<std::string> numberedFiles(const std::string& name, int first, int last,
                                       const std::function<std::string(const std::string&)>& complete) {
    std::vector<std::string> files;
    for (int n = first; n <= last; ++n) files.push_back(complete(numbered(name, n)));
    return files;
}

}  // namespace

void Tools::stopAndRemoveAllSubEmitters(Node* node) {
    if (!node) return;
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        if (auto* emitter = dynamic_cast<ParticleSystem*>(child)) {
            // The flag goes on before the stop, so it already holds whenever the emitter finishes.
            emitter->setAutoRemoveOnFinish(true);
            emitter->stopSystem();
        }
        stopAllSubEmitters(child);
    }
}

void Tools::stopAllSubEmitters(Node* node) {
    walkEmitters(node, [](ParticleSystem* emitter) { emitter->stopSystem(); });
}

void Tools::resetAllSubEmitters(Node* node) {
    walkEmitters(node, [](ParticleSystem* emitter) { emitter->resetSystem(); });
}

// Objects of another type in the array are skipped and do not count towards the delay: four frames
// and one stray object over 2 s give 0.5 s a frame. A null array is treated like an empty one and
// gives nullptr.
Animation* Tools::buildAnimationWithSpriteFrames(Array* frames, float duration) {
    std::vector<SpriteFrame*> list;
    if (frames) {
        for (Ref* object : *frames) {
            if (auto* frame = dynamic_cast<SpriteFrame*>(object)) list.push_back(frame);
        }
    }
    if (list.empty()) {
        SmartLogger::log("Tools::buildAnimationWithSpriteFrames - no frames");
        return nullptr;
    }
    return Animation::createWithSpriteFrames(list, duration / static_cast<float>(list.size()));
}

// Gives the frames name_0 to name_(count - 1), taken from the shared cache where possible. A
// picture that cannot be loaded is left out without a log, so the array may be shorter than count;
// it is empty, not null, when nothing is found.
Array* Tools::cachedFramesOfSequence(const std::string& name, int count) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        const std::string frameName = imageNameForUniAssetSizeName(name + "_" + std::to_string(i));
        SpriteFrame* frame = cache->spriteFrameByName(frameName);
        if (!frame) {
            Sprite* sprite = Sprite::create(frameName);
            frame = sprite ? sprite->displayFrame() : nullptr;
            // Stored under the same completed name that the lookup above uses, so the next call
            // finds the frame without loading the picture again.
            if (frame) cache->addSpriteFrame(frame, frameName);
        }
        if (frame) frames->addObject(frame);
    }
    return frames;
}

// Unlike buildAnimationWithSpriteFrames, this keeps the delay units each entry carries, which is
// why the animation starts empty and is filled frame by frame.
Animation* Tools::buildAnimationWithAnimationFrames(Array* frames, float duration) {
    std::vector<AnimationFrame*> list;
    if (frames) {
        for (Ref* object : *frames) {
            if (auto* frame = dynamic_cast<AnimationFrame*>(object)) list.push_back(frame);
        }
    }
    if (list.empty()) {
        SmartLogger::log("Tools::buildAnimationWithAnimationFrames - no frames");
        return nullptr;
    }
    Animation* animation = Animation::create();
    if (!animation) return nullptr;
    for (AnimationFrame* frame : list) animation->addSpriteFrame(frame->getSpriteFrame(), frame->getDelayUnits());
    // One delay unit is the duration over the number of usable entries: four entries over 1.2 s
    // make a unit of 0.3 s.
    animation->setDelayPerUnit(duration / static_cast<float>(list.size()));
    animation->setLoops(1);
    return animation;
}

// Pictures run from 0 to count - 1, so a count of 0 names no file and ends in nullptr. Unlike the
// createFrameAnimation variants, this one also smooths the textures.
Animate* Tools::getAnimationForImage(std::string name, std::string stage, int count, float duration,
                                     bool restoreOriginalFrame) {
    // An empty stage selects the general picture name, any other the stage's own. Capturing the
    // stage by reference is enough, as the callback is used up before numberedFiles returns.
    const std::vector<std::string> files = numberedFiles(name, 0, count - 1, [&stage](const std::string& frame) {
        return stage.empty() ? imageNameForName(frame) : imageNameByStageWithStage(frame, stage);
    });
    return animateFrames(framesFromFiles(files, true), duration, restoreOriginalFrame, "Tools::getAnimationForImage");
}

Animate* Tools::getBlackDiamondAnimation() {
    return createFrameAnimation(kBlackDiamondFrames, 0, kBlackDiamondFrameCount - 1, kBlackDiamondDuration, false);
}

// The last number is included, so a sequence of n pictures starting at 0 must pass n - 1, as
// getBlackDiamondAnimation does.
Animate* Tools::createFrameAnimation(std::string name, int first, int last, float duration, bool restoreOriginalFrame) {
    const std::vector<std::string> files =
        numberedFiles(name, first, last, [](const std::string& frame) { return imageNameForName(frame); });
    return animateFrames(framesFromFiles(files, false), duration, restoreOriginalFrame, "Tools::createFrameAnimation");
}

// Same steps as createFrameAnimation, except that the feature tag takes part in finding each
// picture.
Animate* Tools::createFrameAnimationFromFeatureAnimationFrames(std::string feature, std::string name, int first,
                                                               int last, float duration, bool restoreOriginalFrame) {
    const std::vector<std::string> files = numberedFiles(
        name, first, last, [&feature](const std::string& frame) { return imageNameByFeatureTag(frame, feature); });
    return animateFrames(framesFromFiles(files, false), duration, restoreOriginalFrame,
                         "Tools::createFrameAnimationFromFeatureAnimationFrames");
}
