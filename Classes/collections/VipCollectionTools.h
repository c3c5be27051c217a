#pragma once
// The one place that knows how the thirty VIP collection items ("VipItem01" to "VipItem30" of
// "VIP_COLLECTION_TAG") are stored: which the player holds (the collection record of the player data store),
// which are still new to the hall's drawer, where each placed item stands in the hall, their gem prices, and
// the two flags of the completion celebration. Static members only.
//
// Storage:
// - held items: the collection's list file, through Collections::getCollectionByTag (read afresh on every call);
// - new items: the list file <writable path>VIP_COLLECTION_ITEM_NEW_DICTIONARY_TAG.json, one member of the same
//   name holding an array of tags (a tag may appear more than once; marking it seen removes every copy);
// - hall layout: the key "VIP_COLLECTION_ITEM_LOCATION_DICTIONARY_TAG" of the key-value store, a JSON object of
//   tag -> JSON text of {"xval": x, "yval": y}.
// A new-items list or layout text that does not read counts as empty (logged) and the next write replaces it
// with a well-formed one; the held items live in their own file and are never touched by either.

#include <string>

#include "base/Types.h"
#include "data/Wallet.h"

class Collection;
class VipCollectionRatesService;

class VipCollectionTools {
public:
    VipCollectionTools() = delete;

    static constexpr const char* kCollectionTag = "VIP_COLLECTION_TAG";
    static constexpr const char* kNewItemsName = "VIP_COLLECTION_ITEM_NEW_DICTIONARY_TAG";
    static constexpr const char* kLocationsKey = "VIP_COLLECTION_ITEM_LOCATION_DICTIONARY_TAG";
    // The key-value store's keys of the celebration's flags (a prize paid stores both with the coins).
    static constexpr const char* kCelebratedKey = "didUserCelebrateVipCollectionCompletion";
    static constexpr const char* kCelebrationDueKey = "doesNeedToShowVipCollectionCompletionCelebration";
    // The completion prize is owed (OwedPrizes) from the commit of the thirtieth item until it is paid.
    static constexpr const char* kCompletionPrizeId = "vipCollectionCompletion";

    // A catalogue item the player does not hold yet is held from now on and marked new; any other tag (held
    // already, outside the catalogue) changes nothing. False when nothing was added: a caller that sells the
    // item takes its price only on true. The item that completes the collection is stored in one commit with
    // the completion prize owed (completionPrize()).
    static bool addVipCollectionItem(const std::string& tag);
    // The coins of the completion prize: the stored amount, else the rates' (the compiled-in default without
    // them); an amount no wallet could hold is no prize and the compiled-in one stands (logged).
    static int64_t completionPrize(const VipCollectionRatesService* rates);
    // The flags stored with the prize's payment: celebrated, no celebration due.
    static Wallet::Records completionPaidRecords();
    // The held items' list file is there but neither it nor its stored copy reads. Nothing is added then (an
    // add would replace the player's list, and the next backup of it, with the new item alone) and nothing is
    // offered next, so that a restore of the backup still finds the player's items.
    static bool isHeldListUnreadable();
    static Collection* getVipCollectionItems();
    static int getNumberOfCollectedVipCollectionItems();
    static int getTotalNumOfVipCollectionItems();
    static bool isVipCollectionCompleted();
    // The first catalogue item not held, "" when every item is held or the held list does not read.
    static std::string getNextUncollectedVipItemTag();
    static bool isVipItemTagExist(const std::string& tag);
    // The price in gems of a catalogue item; 0 (logged) for any other tag, which addVipCollectionItem refuses.
    static int getGemsPriceForItem(const std::string& tag);

    static void saveVipCollectionItemNewState(const std::string& tag, bool isNew);
    static bool getVipCollectionItemIsNewState(const std::string& tag);
    // The new-items file's full path.
    static std::string newItemsFilePath();

    // Positions in the hall's item node, in points; (0, 0) for an item without one.
    static void saveItem(const std::string& tag, const qx::Vec2& point);
    static void removeItem(const std::string& tag);
    static bool getVipCollectionItemSavedState(const std::string& tag);
    static qx::Vec2 getPositionOfItem(const std::string& tag);

    static bool getDidUserCelebrateVipCollectionCompletion();
    static void setDidUserCelebrateVipCollectionCompletion(bool celebrated);
    static bool getDoesNeedToShowVipCollectionCompletionCelebration();
    static void setDoesNeedToShowVipCollectionCompletionCelebration(bool due);
};
