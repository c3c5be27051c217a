/*
 * Looks a theme up in one constant table and either creates its game or lists its pictures. Both
 * lookups scan the same rows, so a further game needs just one row.
 */
#include "bonus/common/ThemeBonusTable.h"

#include "bonus/arcade/ClawCrane.h"
#include "bonus/arcade/DragonHunt.h"
#include "bonus/arcade/EgyptMatchBonusLayer.h"
#include "bonus/arcade/KronosFireBonus.h"
#include "bonus/arcade/PiratesCannon.h"
#include "bonus/arcade/SnailRace.h"
#include "bonus/arcade/TrickOrTreatTrampoline.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/MatchBonus.h"

namespace {

// A pointer to a function that returns a derived type does not convert to one that returns Bonus*;
// this wrapper converts the returned game instead, so the games can share one column.
template <class Game>
Bonus* make() {
    return Game::create();
}

struct ThemeBonus {
    const char* theme;
    Bonus* (*create)();
    // The pictures the game makes sprites of as it opens.
    std::vector<std::string> (*pictures)();
};

// Keys are compared exactly as spelled, case included. Two themes may share a game, as flowers and
// bluestreef do.
constexpr ThemeBonus kThemeBonuses[] = {
    {"candy", make<ClawCrane>, ClawCrane::pictures},
    {"dragon", make<DragonHunt>, DragonHunt::pictures},
    {"egytian", make<EgyptMatchBonusLayer>, EgyptMatchBonusLayer::pictures},
    {"haunted", make<TrickOrTreatTrampoline>, TrickOrTreatTrampoline::pictures},
    {"ladybug", make<SnailRace>, SnailRace::pictures},
    {"flowers", make<MatchBonus>, MatchBonus::pictures},
    {"bluestreef", make<MatchBonus>, MatchBonus::pictures},
    {"pirateslegends", make<PiratesCannon>, PiratesCannon::pictures},
    {"kronos_mystery", make<KronosFireBonus>, KronosFireBonus::pictures},
};

}  // namespace

Bonus* ThemeBonusTable::create(const std::string& theme) {
    for (const ThemeBonus& row : kThemeBonuses) {
        if (theme == row.theme) return row.create();
    }
    return nullptr;
}

std::vector<std::string> ThemeBonusTable::pictures(const std::string& theme) {
    for (const ThemeBonus& row : kThemeBonuses) {
        if (theme == row.theme) return row.pictures();
    }
    return {};
}
