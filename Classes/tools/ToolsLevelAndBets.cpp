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
#include "tools/SpecialTimedEventLevelup.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

std::string minimumBetsText() {
    return qx::KeyValueStore::getInstance()->getStringForKey("minimumBetsJson", "");
}

// The multiplier of the running level-up timed event when the level is a multiple of its spread; 1
// otherwise. A spread below 1 matches no level (and is never divided by); a multiplier that is not a
// positive finite number is ignored, so a bad event can never put a NaN or a negative bonus in the wallet.
double levelUpEventMultiplier(int level) {
    SpecialTimedEvent* running =
        SpecialTimedEventManager::sharedManager()->getActiveEventOfType(EVENT_TYPE_LEVEL_UP_BONUS);
    if (!running) return 1.0;
    auto* event = dynamic_cast<SpecialTimedEventLevelup*>(running);
    if (!event) {
        SmartLogger::log("Tools::getLevelUpBonusAmount - the level-up event has no level spread: no multiplier");
        return 1.0;
    }
    const int spread = event->getModuloForLevelupBonusLevelSpread();
    if (spread < 1 || level % spread != 0) return 1.0;
    return event->usableMultiplier("Tools::getLevelUpBonusAmount");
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
        const float needed = AppServices::get().getNeededScoreForNextLevel();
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
