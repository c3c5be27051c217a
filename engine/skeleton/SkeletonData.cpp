/*
 * Turns the text of a skeleton export into one box and a map from animation name to seconds, which
 * the lookups then read. Parsing first resets to the default, so an early return leaves a usable
 * object and a second parse drops the earlier names. While the default flag is set the map is
 * empty, and the lookups answer by rule instead.
 */
#include "skeleton/SkeletonData.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace qx {
namespace {

// Deep exports are a handful of levels; this only stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

// The largest "time" member anywhere below the item; -1 when there is none.
double largestTime(const cJSON* item, int depth) {
    // Past the depth limit a branch counts as having no key: its -1 loses to a time found
    // elsewhere.
    if (!item || depth > kMaxDepth) return -1.0;
    double best = -1.0;
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, item) {
        // Array elements carry no key, so child->string is tested before it is compared.
        if (child->string && std::string(child->string) == "time" && cJSON_IsNumber(child)) {
            if (std::isfinite(child->valuedouble)) best = std::max(best, child->valuedouble);
        } else if (cJSON_IsObject(child) || cJSON_IsArray(child)) {
            // Keys at 0 and 0.5 in one timeline and 0.8 in another give 0.8.
            best = std::max(best, largestTime(child, depth + 1));
        }
    }
    return best;
}

float numberOr(const cJSON* object, const char* key, float fallback) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsNumber(item) && std::isfinite(item->valuedouble) ? static_cast<float>(item->valuedouble) : fallback;
}

}  // namespace

void SkeletonData::makeDefault() {
    _default = true;
    _bounds = Rect(-kDefaultSide / 2.f, 0.f, kDefaultSide, kDefaultSide);
    _durations.clear();
}

void SkeletonData::parse(const std::string& json, const std::string& name) {
    makeDefault();
    cJSON* root = cJSON_ParseWithLength(json.data(), json.size());
    const cJSON* skeleton = cJSON_GetObjectItemCaseSensitive(root, "skeleton");
    const cJSON* animations = cJSON_GetObjectItemCaseSensitive(root, "animations");
    // Unparsable text gives a null root; the cJSON lookups and cJSON_Delete accept null, so this
    // one test covers that case too.
    if (!cJSON_IsObject(root) || (!cJSON_IsObject(skeleton) && !cJSON_IsObject(animations))) {
        log("SkeletonData: %s is not a skeleton export, using the default skeleton", name.c_str());
        cJSON_Delete(root);
        return;
    }
    _default = false;
    if (cJSON_IsObject(skeleton)) {
        float width = std::max(0.f, numberOr(skeleton, "width", 0.f));
        float height = std::max(0.f, numberOr(skeleton, "height", 0.f));
        // Without "x", a width of 80 puts the left edge at -40.
        _bounds = Rect(numberOr(skeleton, "x", -width / 2.f), numberOr(skeleton, "y", 0.f), width, height);
    } else {
        _bounds = Rect();
    }
    const cJSON* animation = nullptr;
    cJSON_ArrayForEach(animation, animations) {
        if (!animation->string || !*animation->string) continue;
        double last = cJSON_IsObject(animation) ? largestTime(animation, 0) : -1.0;
        // A lone key at time 0 gives a duration of 0; only -1, no key found, selects the default
        // duration.
        _durations[animation->string] = last >= 0.0 ? static_cast<float>(last) : kDefaultDuration;
    }
    cJSON_Delete(root);
}

bool SkeletonData::hasAnimation(const std::string& name) const {
    return _default ? !name.empty() : _durations.count(name) != 0;
}

float SkeletonData::getDuration(const std::string& name) const {
    if (_default) return name.empty() ? -1.f : kDefaultDuration;
    auto it = _durations.find(name);
    return it == _durations.end() ? -1.f : it->second;
}

std::vector<std::string> SkeletonData::getAnimationNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _durations) names.push_back(entry.first);
    return names;
}

}  // namespace qx
