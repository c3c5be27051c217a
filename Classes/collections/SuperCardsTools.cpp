/*
 * Answers questions about the super-card albums by walking the catalogue on each query, and books
 * a won card into the player's collection. Album and card queries go through getAlbumsArray, which
 * keeps the active albums; forEachCard and findAlbum build on it. What the player holds comes from
 * AppSettings or from the Collection object, both under the same tag, and is matched to the
 * catalogue by card name. addSuperCardsCollectionCard does the writing: it must decide whether a
 * card completes its album before adding the copy, because afterwards the gap is gone. Prizes are
 * owed and withdrawn under the id that albumPrizeId builds.
 */
#include "collections/SuperCardsTools.h"

#include <algorithm>
#include <cstdlib>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/CollectionsTable.h"
#include "collections/SuperCard.h"
#include "collections/SuperCardsMetaDataService.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/FileUtils.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// An absent key and a value that is not a String both fail the cast and read as "", so callers
// need no check of their own. The entry itself must not be null.
std::string textOf(Dictionary* entry, const char* key) {
    auto* text = dynamic_cast<qx::String*>(entry->objectForKey(key));
    return text ? text->getString() : std::string();
}

// The same rule with 0: "2" gives 2, a missing value gives 0. For "rarity" that 0 equals
// SUPER_CARDS_CARD_TYPE_COMMON, so an entry without a rarity counts as common.
int numberOf(Dictionary* entry, const char* key) {
    auto* text = dynamic_cast<qx::String*>(entry->objectForKey(key));
    return text ? text->intValue() : 0;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Calls visit(album, card) for every card entry of the active albums, in file order, until it answers true.
template <typename Visit>
void forEachCard(Visit visit) {
    Array* albums = SuperCardsTools::getAlbumsArray();
    if (!albums) return;
    for (Ref* element : *albums) {
        // The unchecked cast holds because getAlbumsArray lets in dictionaries only. Card entries
        // below have passed no such filter, so they are cast with a check and skipped when they
        // are something else.
        auto* album = static_cast<Dictionary*>(element);
        auto* cards = dynamic_cast<Array*>(album->objectForKey("cards"));
        if (!cards) continue;
        for (Ref* cardElement : *cards) {
            auto* card = dynamic_cast<Dictionary*>(cardElement);
            // This leaves both loops: a visitor that answers true ends the whole walk, not just
            // the current album.
            if (card && visit(album, card)) return;
        }
    }
}

// The first card entry of that name in the active albums, with its album; nothing when none.
Dictionary* findCard(const std::string& name, Dictionary** albumOut = nullptr) {
    Dictionary* found = nullptr;
    forEachCard([&](Dictionary* album, Dictionary* card) {
        if (textOf(card, "name") != name) return false;
        found = card;
        // Written on a match only, so a caller must test the returned card before it uses the
        // album.
        if (albumOut) *albumOut = album;
        return true;
    });
    return found;
}

// The first active album of that name.
Dictionary* findAlbum(const std::string& name) {
    Array* albums = SuperCardsTools::getAlbumsArray();
    if (!albums) return nullptr;
    for (Ref* element : *albums) {
        auto* album = static_cast<Dictionary*>(element);
        if (textOf(album, "name") == name) return album;
    }
    return nullptr;
}

// The album's cards the player holds (or does not), in album order.
std::vector<std::string> cardsOfAlbumHeldOrNot(const std::string& album, bool held) {
    // Read once, before the loop, so all cards are compared with the same list. With album cards
    // A, B, C and only B collected, held = true gives B and held = false gives A, C.
    const std::vector<std::string> collected = AppSettings::getCollection(CollectionsTable::kSuperCardsTag);
    std::vector<std::string> cards;
    for (const std::string& card : SuperCardsTools::getAllCardsForAlbum(album)) {
        if (contains(collected, card) == held) cards.push_back(card);
    }
    return cards;
}

}  // namespace

Dictionary* SuperCardsTools::getPlistDefaultsDictionary() {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(kCatalogueFile);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        SmartLogger::log("SuperCardsTools::getPlistDefaultsDictionary - no %s", kCatalogueFile);
        // An empty dictionary instead of null lets the caller look up keys without a check.
        return Dictionary::create();
    }
    return Plist::readDictionary(path);
}

Dictionary* SuperCardsTools::getSuperCardsDictionary() {
    SuperCardsMetaDataService* service = SuperCardsMetaDataService::sharedService();
    return service ? service->getSuperCardsMetaData() : nullptr;
}

Array* SuperCardsTools::getAlbumsArray() {
    Dictionary* metadata = getSuperCardsDictionary();
    if (!metadata) {
        SmartLogger::log("SuperCardsTools::getAlbumsArray - getSuperCardsDictionary returned nullptr");
        return nullptr;
    }
    // Made before "albums" is looked up, so a catalogue without that key gives an empty array,
    // while null is kept for a missing catalogue.
    Array* albums = Array::create();
    auto* all = dynamic_cast<Array*>(metadata->objectForKey("albums"));
    if (!all) return albums;
    for (Ref* element : *all) {
        auto* album = dynamic_cast<Dictionary*>(element);
        // This filter decides what the album and card queries see: the cards of an inactive album
        // are not found by findCard either, so their rarity and id read 0 and their album name "".
        if (album && textOf(album, "isActive") == "1") albums->addObject(album);
    }
    return albums;
}

std::vector<std::string> SuperCardsTools::getAlbumList() {
    std::vector<std::string> names;
    Array* albums = getAlbumsArray();
    if (!albums) return names;
    for (Ref* element : *albums) names.push_back(textOf(static_cast<Dictionary*>(element), "name"));
    return names;
}

std::vector<std::string> SuperCardsTools::getAllCardsForAlbum(const std::string& album) {
    std::vector<std::string> cards;
    forEachCard([&](Dictionary* entry, Dictionary* card) {
        if (textOf(entry, "name") == album) cards.push_back(textOf(card, "name"));
        // Answers false throughout so that the walk reaches the end; stopping after the first
        // match would lose the cards of a second album with the same name.
        return false;
    });
    return cards;
}

std::vector<std::string> SuperCardsTools::getAllCardsForAlbum(const std::string& album, SUPER_CARDS_CARD_TYPE type) {
    std::vector<std::string> cards;
    forEachCard([&](Dictionary* entry, Dictionary* card) {
        if (textOf(entry, "name") == album && numberOf(card, "rarity") == type) cards.push_back(textOf(card, "name"));
        return false;
    });
    return cards;
}

std::vector<std::string> SuperCardsTools::getAllCardsList() {
    std::vector<std::string> cards;
    forEachCard([&](Dictionary*, Dictionary* card) {
        cards.push_back(textOf(card, "name"));
        return false;
    });
    return cards;
}

SUPER_CARDS_CARD_TYPE SuperCardsTools::getRarityForCardName(const std::string& card) {
    Dictionary* entry = findCard(card);
    // 0 is also the value of the common rarity, so the result alone does not tell an unknown card
    // from a common one. A number outside the enum passes through: 7 stays 7, and getRarityText
    // turns it into "".
    return static_cast<SUPER_CARDS_CARD_TYPE>(entry ? numberOf(entry, "rarity") : 0);
}

int SuperCardsTools::getIdForCardName(const std::string& card) {
    Dictionary* entry = findCard(card);
    return entry ? numberOf(entry, "id") : 0;
}

std::string SuperCardsTools::getNameOfAlbumForCardName(const std::string& card) {
    Dictionary* album = nullptr;
    // The condition runs first, and findCard sets the album whenever it returns a card, so the
    // album is not null when its name is read.
    return findCard(card, &album) ? textOf(album, "name") : std::string();
}

std::string SuperCardsTools::getAlbumsDescription(const std::string& album) {
    Dictionary* entry = findAlbum(album);
    return entry ? textOf(entry, "description") : std::string();
}

bool SuperCardsTools::getIsVipAlbum(const std::string& album) {
    Array* albums = getAlbumsArray();
    if (!albums) return false;
    for (Ref* element : *albums) {
        auto* entry = static_cast<Dictionary*>(element);
        // A match that is not VIP does not end the search: with two active albums of the same
        // name, one VIP entry is enough. getAlbumsDescription differs, as it answers from the
        // first match.
        if (textOf(entry, "name") == album && textOf(entry, "isVipAlbum") == "1") return true;
    }
    return false;
}

Dictionary* SuperCardsTools::getDefaultWeightOddsDictionary() {
    SmartLogger::log("SuperCardsTools::getDefaultWeightOddsDictionary");
    Dictionary* weights = Dictionary::create();
    Array* albums = getAlbumsArray();
    if (!albums) return weights;
    for (Ref* element : *albums) {
        auto* album = static_cast<Dictionary*>(element);
        const std::string name = textOf(album, "name");
        // The name is the key of the result, so an album without one has no place in it.
        if (name.empty()) continue;
        // atoi stops at the first character that is not part of a whole number: "12.9" gives 12,
        // and a missing value gives 0.
        weights->setObject(Integer::create(std::atoi(textOf(album, "defaultWeightOdds").c_str())), name);
    }
    return weights;
}

std::string SuperCardsTools::getRarityText(int rarity) {
    switch (rarity) {
        case SUPER_CARDS_CARD_TYPE_COMMON:
            return "Common";
        case SUPER_CARDS_CARD_TYPE_RARE:
            return "Rare";
        case SUPER_CARDS_CARD_TYPE_EPIC:
            return "Epic";
        default:
            return "";
    }
}

Collection* SuperCardsTools::getSuperCardsCollectionCards() {
    return Collections::getCollectionByTag(CollectionsTable::kSuperCardsTag);
}

bool SuperCardsTools::isCardCollected(const std::string& card) {
    // Asks the stored list directly, so it also answers true for a held card whose album is no
    // longer active.
    return contains(AppSettings::getCollection(CollectionsTable::kSuperCardsTag), card);
}

bool SuperCardsTools::isSuperCardsCardNameExist(const std::string& card) {
    Collection* collection = getSuperCardsCollectionCards();
    return collection && collection->isItemPartOfCollection(card);
}

int SuperCardsTools::getTotalNumOfSuperCardsCollectionCards() {
    return static_cast<int>(Collections::getCollectionItemsList(CollectionsTable::kSuperCardsTag).size());
}

int SuperCardsTools::getTotalNumOfCollectedSuperCardsCollectionCards() {
    Collection* collection = getSuperCardsCollectionCards();
    return collection ? static_cast<int>(collection->getCollectedItemsArray().size()) : 0;
}

int SuperCardsTools::getTotalNumOfCollectedActiveAlbumsCards() {
    int held = 0;
    // Walks the active albums rather than the held list, which leaves out held cards of inactive
    // albums.
    for (const std::string& album : getAlbumList()) held += getNumOfCollectedCardsForAlbum(album);
    return held;
}

std::vector<std::string> SuperCardsTools::getCollectedCardsForAlbum(const std::string& album) {
    return cardsOfAlbumHeldOrNot(album, true);
}

std::vector<std::string> SuperCardsTools::getNonCollectedCardsForAlbum(const std::string& album) {
    return cardsOfAlbumHeldOrNot(album, false);
}

int SuperCardsTools::getNumOfCollectedCardsForAlbum(const std::string& album) {
    return static_cast<int>(getCollectedCardsForAlbum(album).size());
}

bool SuperCardsTools::isAlbumCompleted(const std::string& album) {
    // An album counts as complete when nothing is missing, which is why one with no cards passes.
    return getNonCollectedCardsForAlbum(album).empty();
}

bool SuperCardsTools::areAllAlbumsCompleted() {
    for (const std::string& album : getAlbumList()) {
        if (!isAlbumCompleted(album)) return false;
    }
    return true;
}

int SuperCardsTools::getNumberOfUnseenCards() {
    Dictionary* seen = AppSettings::getIsSeenSuperCardsDictionary();
    if (!seen) return 0;
    // A flag stored as anything but a boolean is taken as seen: a damaged entry must not keep the badge up.
    int unseen = 0;
    for (const DictElement& entry : *seen) {
        auto* flag = dynamic_cast<Bool*>(entry.getObject());
        if (flag && !flag->getValue()) ++unseen;
    }
    return unseen;
}

SuperCard* SuperCardsTools::getSuperCardForCardName(const std::string& card) {
    return SuperCard::createWithCardName(card);
}

void SuperCardsTools::addSuperCardsCollectionCard(const std::string& card, const std::string& packId,
                                                  const Wallet::Credit& albumPrize) {
    Collection* collection = getSuperCardsCollectionCards();
    // Checked before anything is written, so a refused card leaves no seen flag, no owed prize and
    // no event.
    if (!collection || !collection->isItemPartOfCollection(card)) {
        SmartLogger::log("SuperCardsTools::addSuperCardsCollectionCard - %s is in no active album", card.c_str());
        return;
    }
    const std::string album = getNameOfAlbumForCardName(card);
    // Must be read before addItemToCollection, after which each card would look like a repeat.
    const bool firstCopy = !collection->wasItemCollected(card);
    if (firstCopy) AppSettings::setIsSeenSuperCard(card, false);
    // A repeat copy cannot complete an album, so the list stays empty for it and no second prize
    // is owed.
    const std::vector<std::string> missing =
        firstCopy ? getNonCollectedCardsForAlbum(album) : std::vector<std::string>();
    // The card is not in the collection yet, so it completes the album when it is the single one
    // missing. With A and B held of A, B, C, winning C finds {C} and owes the prize; with only A
    // held the list is {B, C} and nothing is owed.
    const bool completes = missing.size() == 1 && missing.front() == card;
    if (completes)
        OwedPrizes::owe(albumPrizeId(album), albumPrize, "SuperCardsTools::addSuperCardsCollectionCard " + card);
    // The held list's store commit carries the prize owed just before.
    collection->addItemToCollection(card);
    // If the collection still does not hold the card, the add did not take, and the prize owed for
    // it is taken back.
    if (completes && !collection->wasItemCollected(card)) OwedPrizes::withdraw(albumPrizeId(album));
    // Read after the add, so a first copy is reported as 1.
    const int copies = collection->getItemQuantityByItemTag(card);

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(qx::String::create(card), "card_name");
    parameters->setObject(qx::String::create(getRarityText(getRarityForCardName(card))), "card_type");
    parameters->setObject(qx::String::create(packId), "pack_id");
    parameters->setObject(qx::String::create(g_sCurrentTheme), "stage");
    parameters->setObject(Integer::create(copies), "amountBefore");
    parameters->setObject(qx::String::create(album), "album_name");
    AnalyticX::reportQXEvent(kCollectedEvent, "parameters", parameters);
}

bool SuperCardsTools::paysAlbumPrizeInBlackDiamonds() {
    return AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
}

Wallet::Credit SuperCardsTools::albumPrizeCredit(double prize) {
    Wallet::Credit credit;
    // Just one currency is filled. A prize that Wallet::wholeCountOf refuses is logged, and the
    // credit is still returned to the caller.
    if (!paysAlbumPrizeInBlackDiamonds()) {
        credit.coins = prize;
    } else if (!Wallet::wholeCountOf(prize, credit.blackDiamonds)) {
        SmartLogger::log("SuperCardsTools::albumPrizeCredit - prize %f is not a black-diamond count", prize);
    }
    return credit;
}

std::string SuperCardsTools::albumPrizeId(const std::string& album) {
    // An album "Cats" gives "superCardsAlbum:Cats". Owing, withdrawing and paying must use the
    // same id, so a changed prefix would no longer match prizes already owed under the old one.
    return "superCardsAlbum:" + album;
}
