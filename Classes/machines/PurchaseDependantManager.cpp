/*
 * Hands out the single manager and decides from package data whether a theme has a purchase bar.
 */
#include "machines/PurchaseDependantManager.h"

#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/FileUtils.h"

using namespace qx;

PurchaseDependantManager* PurchaseDependantManager::sharedManager() {
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static PurchaseDependantManager* instance = new PurchaseDependantManager();
    return instance;
}

bool PurchaseDependantManager::doesStageManagerHandleTheme(std::string tag) {
    // A build without the definitions has no bars; a broken file reads as an empty dictionary.
    const char* const file = "PurchaseBarDefinitions.plist";
    if (!FileUtils::getInstance()->isFileExist(file)) return false;
    Dictionary* definitions = Plist::readDictionary(file);
    // A missing tag and an entry that is not a dictionary both end as null, which means no bar.
    auto* bar = definitions ? dynamic_cast<Dictionary*>(definitions->objectForKey(tag)) : nullptr;
    if (!bar) return false;
    auto* type = dynamic_cast<String*>(bar->objectForKey("bonusType"));
    if (!type) return false;
    const std::string& kind = type->getString();
    return kind == "win_multiplier" || kind == "free_spins_increase" || kind == "respin_increase";
}
