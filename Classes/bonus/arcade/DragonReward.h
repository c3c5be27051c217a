#pragma once
// One treasure the dragon drops when hit: its picture (at the node's origin), its kind and what it adds to
// the score.

#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

enum DragonRewardType : int {
    DRAGON_REWARD_GEM_1 = 0,
    DRAGON_REWARD_GEM_2 = 1,
    DRAGON_REWARD_GEM_3 = 2,
    DRAGON_REWARD_GEM_4 = 3,
    DRAGON_REWARD_GOLD_COIN = 4,
    DRAGON_REWARD_RING = 5,
};

class DragonReward : public qx::Node {
public:
    static DragonReward* create();

    void setType(DragonRewardType kind) { type = kind; }
    DragonRewardType getType() const { return type; }
    // The picture becomes the node's child at its origin (a previous one is removed).
    void setSprite(qx::Sprite* picture);
    qx::Sprite* getSprite() const { return sprite; }
    void setValue(int amount) { value = amount; }
    int getValue() const { return value; }

protected:
    DragonReward() = default;

    qx::Sprite* sprite = nullptr;
    DragonRewardType type = DRAGON_REWARD_GOLD_COIN;
    int value = 0;
};
