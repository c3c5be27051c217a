// The coins of a level-up and the server's minimum bet by level, both read from the stored minimum-bet
// ladder "minimumBetsJson" (empty text: the player has no minimum bets).

#include <cmath>
#include <string>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

namespace {

std::string minimumBetsText() {
    return qx::KeyValueStore::getInstance()->getStringForKey("minimumBetsJson", "");
}

// The multiplier of a running level-up timed event whose level spread holds the level; 1 without one.
// Stand-in until the special timed events manager comes: no such event runs yet.
double levelUpEventMultiplier(int /*level*/) {
    return 1.0;
}

// An absent or unusable field of a ladder entry counts as 0.
int ladderField(const qx::Dictionary* entry, const char* key) {
    const int value = entry ? ParseUtils::parseInt(entry, key) : 0;
    return value == ParseUtils::MISSING ? 0 : value;
}

}  // namespace

bool Tools::isUserInMinimumBetABTest() {
    return !minimumBetsText().empty();
}

double Tools::getLevelUpBonusAmount() {
    const int level = g_nLevel;
    double amount = levelUpEventMultiplier(level) * (50.0 * level + 300.0);
    if (isUserInMinimumBetABTest()) {
        const GameApplication* application = GameApplication::actionNode;
        const float needed = application ? application->getNeededScoreForNextLevel() : 0.f;
        const float factor = level <= 100 ? 0.0001f : 0.001f;
        amount += static_cast<double>(factor * needed);
    }
    return std::round(amount);
}

int Tools::getMinBetIndexFromServer(int currency) {
    if (currency != 0) return 0;
    const std::string text = minimumBetsText();
    if (text.empty()) return 0;
    qx::Dictionary* ladder = AppSettings::dictionaryFromJSON(text);
    if (!ladder) return 0;
    int index = 0;
    for (const qx::DictElement& element : *ladder) {
        auto* entry = dynamic_cast<qx::Dictionary*>(element.getObject());
        if (ladderField(entry, "starting_level") > g_nLevel) break;
        index = ladderField(entry, "bet_index");
    }
    return index;
}
