/*
 * Makes the items of the gem game from one table of kinds. create() checks the kind, copies its
 * points and weight, draws one of its pictures at random and makes a sprite that the caller has to
 * place on its own screen. pictures() walks the same table, so a row added there is also covered
 * by the loading. The new item is autoreleased, so whoever wants to keep it must retain it.
 */
#include "bonus/action/Gem.h"

#include <new>

#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

// The rows are indexed by the kind constants, so their order must follow kSmallGem (0) to
// kFlyingSaucer (7). Name and collect sound can be null and need a test before use.
const std::array<Gem::Kind, Gem::kKindCount>& Gem::kindTable() {
    static const std::array<Kind, kKindCount> kKinds = {{
        {"SMALL_GEM", "Others/SpaceGems/diamonds", 1, 2, 35, 5.f, "Sound/BonusSpaceGems/gem-small-collect.mp3"},
        {"MEDIUM_GEM", "Others/SpaceGems/gem", 1, 2, 10, 15.f, "Sound/BonusSpaceGems/gem-medium-collect.mp3"},
        {"BIG_GEM", "Others/SpaceGems/gem", 3, 2, 25, 40.f, "Sound/BonusSpaceGems/gem-big-collect.mp3"},
        {"SMALL_ASTEROID", "Others/SpaceGems/asteroids", 4, 6, 1, 15.f, "Sound/BonusSpaceGems/asteroid-collect.mp3"},
        {"BIG_ASTEROID", "Others/SpaceGems/asteroids", 1, 3, 5, 40.f, "Sound/BonusSpaceGems/asteroid-collect.mp3"},
        {"STRENGTH_POTION", "Others/SpaceGems/potion", 0, 0, 0, 10.f, "Sound/BonusSpaceGems/potion-collect.mp3"},
        {"TIME_FREEZE", "Others/SpaceGems/clock", 0, 0, 0, 10.f, nullptr},
        {nullptr, "Others/SpaceGems/flying-spaceship", 0, 0, 40, 30.f, "Sound/BonusSpaceGems/gem-big-collect.mp3"},
    }};
    return kKinds;
}

std::vector<std::string> Gem::pictures() {
    std::vector<std::string> names;
    for (const Kind& kind : kindTable()) {
        if (kind.numberCount == 0) names.push_back(Tools::imageNameForName(kind.picture));
        // Four asteroid numbers from 1 would give asteroids1 to asteroids4; the small asteroid's
        // row, first 4 and count 6, gives asteroids4 to asteroids9.
        for (int i = 0; i < kind.numberCount; ++i)
            names.push_back(Tools::imageNameForName(kind.picture + std::to_string(kind.firstNumber + i)));
    }
    return names;
}

Gem* Gem::create(int kind) {
    auto* gem = new (std::nothrow) Gem();
    if (gem && gem->initGem(kind)) {
        gem->autorelease();
        return gem;
    }
    delete gem;
    return nullptr;
}

bool Gem::initGem(int kind) {
    if (!Node::init()) return false;
    // The check comes before the table is indexed: 8 and -1 are both refused, and create() then
    // returns null.
    if (kind < 0 || kind >= kKindCount) {
        SmartLogger::log("Gem::initGem - unknown kind %d", kind);
        return false;
    }
    const Kind& row = kindTable()[static_cast<size_t>(kind)];
    type = kind;
    caught = false;
    value = row.value;
    weight = row.weight;
    pictureName = row.picture;
    // The test keeps a count of 0 away from the modulo. For a big gem, first 3 and count 2, the
    // draw is 0 or 1 and the picture gem3 or gem4.
    if (row.numberCount > 0)
        pictureName += std::to_string(row.firstNumber + static_cast<int>(RandomSource::nextModulo(row.numberCount)));
    // A missing picture: the item still rides and can be caught, an empty picture of a plain item's size in
    // its place.
    sprite =
        BonusArt::spriteOrStandIn(Tools::imageNameForName(pictureName), "Gem::initGem", pictureName, Size(60.f, 60.f));
    if (!sprite) return false;
    // This reference keeps getSprite() usable after the screen has removed the sprite; the
    // destructor gives it back.
    sprite->retain();
    return true;
}

Gem::~Gem() {
    if (sprite) sprite->release();
    sprite = nullptr;
}
