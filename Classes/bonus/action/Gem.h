#pragma once
// One item on the gem miner's belts: a gem, an asteroid, a power-up or the flying saucer. The node itself is
// never shown and has no size; its sprite is a child of the game screen, held here (one reference) for as
// long as the item lives. The kind decides the picture, the points, the weight that slows the pull and the
// collect sound, from one table (kindTable).

#include <array>
#include <string>
#include <vector>

#include "nodes/Node.h"

namespace qx {
class Sprite;
}

class Gem : public qx::Node {
public:
    static constexpr int kSmallGem = 0;
    static constexpr int kMediumGem = 1;
    static constexpr int kBigGem = 2;
    static constexpr int kSmallAsteroid = 3;
    static constexpr int kBigAsteroid = 4;
    static constexpr int kStrengthPotion = 5;
    static constexpr int kTimeFreeze = 6;
    static constexpr int kFlyingSaucer = 7;
    static constexpr int kKindCount = 8;

    // One kind: its name (none for the saucer), picture base name, the numbers its picture is drawn from
    // (firstNumber + random % numberCount; 0 numbers: the base name alone), points, weight and collect sound
    // (none for the clock).
    struct Kind {
        const char* name;
        const char* picture;
        int firstNumber;
        int numberCount;
        int value;
        float weight;
        const char* collectSound;
    };
    static const std::array<Kind, kKindCount>& kindTable();

    // The pictures of every kind and number, for the game to have decoded as it opens.
    static std::vector<std::string> pictures();
    static Gem* create(int kind);
    bool initGem(int kind);
    ~Gem() override;

    int getType() const { return type; }
    int getValue() const { return value; }
    float getWeight() const { return weight; }
    bool isCaught() const { return caught; }
    void setCaught(bool flag) { caught = flag; }
    qx::Sprite* getSprite() const { return sprite; }
    // The picture file the item was drawn with.
    const std::string& getPictureName() const { return pictureName; }

protected:
    Gem() = default;

    qx::Sprite* sprite = nullptr;
    bool caught = false;
    int value = 0;
    float weight = 0.f;
    int type = kSmallGem;
    std::string pictureName;
};
