#pragma once
// Animations kept under a name (retained), so a screen can build them once and its sprites look them up.
// Game-thread only.

#include <string>
#include <unordered_map>

namespace qx {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();

    AnimationCache() = default;
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Replaces an animation already under the name.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr (logged) when absent.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();
    size_t getAnimationCount() const { return _animations.size(); }

private:
    std::unordered_map<std::string, Animation*> _animations;
};

}  // namespace qx
