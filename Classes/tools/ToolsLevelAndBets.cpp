// The coins of a level-up (raised by a running level-up event on the levels of its spread) and the server's
// minimum bet by level, both read from the stored minimum-bet ladder "minimumBetsJson" (empty text: the
// player has no minimum bets).

#include <cmath>
#include <string>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

namespace {

std::string minimumBetsText() {
    return qx::KeyValueStore::getInstance()->getStringForKey("minimumBetsJson", "");
}

// The running level-up event's multiplier (the events answer it); 1 without one.
double levelUpEventMultiplier(int level) {
    const ToolsHooks& hooks = ToolsHooks::get();
    return hooks.levelUpBonusMultiplier ? hooks.levelUpBonusMultiplier(level) : 1.0;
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
        const AppServices* application = AppServices::get();
        const float needed = application ? application->getNeededScoreForNextLevel() : 0.f;
        const float factor = level <= 100 ? 0.0001f : 0.001f;
        amount += static_cast<double>(factor * needed);
    }
    return std::round(amount);
}

int Tools::getMinBetIndexFromServer(int currency) {
    if (currency != CURRENCY_COINS) return 0;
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
