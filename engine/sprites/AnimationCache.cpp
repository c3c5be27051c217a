/*
 * Maps names to retained animations. Adding takes a reference and drops that of any animation it
 * displaces, lookup hands out the stored pointer without retaining it, and removal takes the entry
 * out of the map before giving the reference back.
 */
#include "sprites/AnimationCache.h"

#include "base/Log.h"
#include "sprites/Animation.h"

namespace qx {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        log("AnimationCache::addAnimation - refused %s", animation ? "an empty name" : "a null animation");
        return;
    }
    // Retaining first matters when the same animation is added again under its name: the release
    // below then cannot drop the last reference.
    animation->retain();
    auto it = _animations.find(name);
    if (it != _animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        _animations.emplace(name, animation);
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        log("AnimationCache: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    Animation* animation = it->second;
    _animations.erase(it);
    animation->release();
}

void AnimationCache::removeAllAnimations() {
    std::unordered_map<std::string, Animation*> animations;
    // The map is already empty when the releases run, so a destructor that reaches this cache does
    // not disturb the loop.
    animations.swap(_animations);
    for (auto& a : animations) a.second->release();
}

}  // namespace qx
