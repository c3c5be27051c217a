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

template <class Game>
Bonus* make() {
    return Game::create();
}

struct ThemeBonus {
    const char* theme;
    Bonus* (*create)();
};

constexpr ThemeBonus kThemeBonuses[] = {
    {"candy", make<ClawCrane>},
    {"dragon", make<DragonHunt>},
    {"egytian", make<EgyptMatchBonusLayer>},
    {"haunted", make<TrickOrTreatTrampoline>},
    {"ladybug", make<SnailRace>},
    {"flowers", make<MatchBonus>},
    {"bluestreef", make<MatchBonus>},
    {"pirateslegends", make<PiratesCannon>},
    {"kronos_mystery", make<KronosFireBonus>},
};

}  // namespace

Bonus* ThemeBonusTable::create(const std::string& theme) {
    for (const ThemeBonus& row : kThemeBonuses) {
        if (theme == row.theme) return row.create();
    }
    return nullptr;
}
