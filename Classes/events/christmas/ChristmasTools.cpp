/*
 * Reads and writes the event's saved state, which lies in separate stores: the gift count and
 * saved wins in AppSettings, the flags in the key-value store, the ornament places in a
 * property-list file. Nothing is cached here: an ornament change loads the whole file, alters the
 * dictionary in memory and writes all of it back. Owning an ornament and having a place for it are
 * separate records, and neither is checked against the other. Coin values are worked out from
 * g_nLevel at the moment of the call.
 */
#include "events/christmas/ChristmasTools.h"

#include <cmath>
#include <cstdlib>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/DateTools.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

namespace {

// Flushes with each change, so a one-time flag does not wait for some later flush to reach the
// store.
void writeFlag(const char* key, bool value) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

// One gift's coins at the level now, 20 x level + 480, and n of them: in 64 bits, so a large gift count
// (the workshop adds them, friends send them) never overflows into a wrong or negative prize.
int64_t prizeOfOneGift() {
    // At level 10 one gift is 20 x 10 + 480 = 680 coins. The cast stands before the product, so
    // the multiplication itself is done in 64 bits.
    return 20 * static_cast<int64_t>(g_nLevel) + 480;
}

int64_t prizeOfGifts(int n) {
    return prizeOfOneGift() * static_cast<int64_t>(n);
}

// The ornament file as it is now: an empty dictionary when there is none. A file that is there but does
// not read as a property list is logged and read as empty too; the next save replaces it.
Dictionary* loadOrnamentFile() {
    const std::string path = ChristmasTools::getOrnamentFilePath();
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) return Dictionary::create();
    Dictionary* ornaments = Plist::readDictionary(path);
    // An empty result has two possible causes: a sound file without entries, as after the last
    // ornament was removed, or a file that could not be read. The text search tells them apart.
    // The dict mark is looked for without its closing bracket, so a self-closed empty dict is
    // found too.
    if (ornaments->count() == 0) {
        const std::string text = files->getStringFromFile(path);
        if (text.find("<dict") == std::string::npos || text.find("</plist>") == std::string::npos) {
            SmartLogger::log("ChristmasTools::loadOrnamentFile - %s does not read; no ornament has a place",
                             path.c_str());
        }
    }
    return ornaments;
}

// A write that fails is logged and goes no further: saveOrnament() and removeOrnament() return
// nothing, so their callers do not learn of it.
void writeOrnamentFile(const Dictionary* ornaments) {
    const std::string path = ChristmasTools::getOrnamentFilePath();
    // Written as the player drags ornaments about: the synced replace is the background writer's.
    if (!Plist::writeDictionaryInBackground(ornaments, path)) {
        SmartLogger::log("ChristmasTools::writeOrnamentFile - %s was not written", path.c_str());
    }
}

// The tag's entry, or nothing; an entry of another kind than a dictionary is logged and counts as none.
Dictionary* ornamentEntry(Dictionary* ornaments, const std::string& itemTag) {
    Ref* entry = ornaments->objectForKey(itemTag);
    if (!entry) return nullptr;
    // The file's content decides the entry's type, so the cast is checked; an entry holding plain
    // text gives null here instead of being used as a dictionary.
    auto* place = dynamic_cast<Dictionary*>(entry);
    if (!place) {
        SmartLogger::log("ChristmasTools::ornamentEntry - the entry of %s is no dictionary; it has no place",
                         itemTag.c_str());
    }
    return place;
}

// The leading number of the text; a value that is no finite number is logged and reads as 0.
float coordinate(Dictionary* place, const char* key, const std::string& itemTag) {
    // strtod stops at the first character that is not part of the number: "12.5abc" gives 12.5 and
    // "abc" gives 0. It also accepts "nan" and "inf", which is why the finite check follows.
    const double value = std::strtod(place->valueForKey(key)->getCString(), nullptr);
    if (!std::isfinite(value)) {
        SmartLogger::log("ChristmasTools::getPositionOfOrnament - %s of %s is no finite number; 0 it is", key,
                         itemTag.c_str());
        return 0.f;
    }
    return static_cast<float>(value);
}

}  // namespace

// ---- owned ornaments ------------------------------------------------------------------------------------

void ChristmasTools::addChristmasItem(const std::string& itemTag) {
    Collection* ornaments = getChristmasItems();
    if (!ornaments) return;
    // A tag unknown to the collection and one already collected both end here without a log, so
    // repeated calls change nothing.
    if (!ornaments->isItemPartOfCollection(itemTag) || ornaments->wasItemCollected(itemTag)) return;
    ornaments->addItemToCollection(itemTag);
}

Collection* ChristmasTools::getChristmasItems() {
    return Collections::getCollectionByTag(kOrnamentCollectionTag);
}

// ---- gifts ------------------------------------------------------------------------------------------------

void ChristmasTools::addChristmasGiftCount(int n) {
    int count = 0;
    // The builtin returns true when the sum does not fit an int, and count is used only after that
    // check. With 2147483647 gifts, one more is refused and the stored number stays; a plain int
    // addition would be undefined there.
    if (__builtin_add_overflow(AppSettings::getNumberOfChristmasGifts(), n, &count)) {
        SmartLogger::log("ChristmasTools::addChristmasGiftCount - %i more gifts do not fit; the count stays", n);
        return;
    }
    AppSettings::setNumberOfChristmasGifts(count);
    SmartLogger::log("ChristmasTools ADD %i", count);
}

void ChristmasTools::removeChristmasGiftCount(int n) {
    int count = 0;
    // The same check for the difference: 5 gifts less 2 stores 3.
    if (__builtin_sub_overflow(AppSettings::getNumberOfChristmasGifts(), n, &count)) {
        SmartLogger::log("ChristmasTools::removeChristmasGiftCount - %i fewer gifts do not fit; the count stays", n);
        return;
    }
    AppSettings::setNumberOfChristmasGifts(count);
    SmartLogger::log("ChristmasTools REM %i", count);
}

int ChristmasTools::getChristmasGiftCount() {
    return AppSettings::getNumberOfChristmasGifts();
}

int64_t ChristmasTools::getGiftsValue() {
    // With 1000 saved wins and 3 gifts at level 10 this is 1000 + 3 x 680 = 3040. The same gifts
    // are worth more after a level-up.
    return AppSettings::getChristmasSavedWins() + prizeOfGifts(getChristmasGiftCount());
}

int64_t ChristmasTools::getPrizeByGiftsNumber(int n) {
    return prizeOfGifts(n);
}

// ---- where the hung ornaments sit ---------------------------------------------------------------------

std::string ChristmasTools::getOrnamentFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kOrnamentFileName;
}

bool ChristmasTools::getOrnamentSavedState(const std::string& itemTag) {
    return ornamentEntry(loadOrnamentFile(), itemTag) != nullptr;
}

Vec2 ChristmasTools::getPositionOfOrnament(const std::string& itemTag) {
    Dictionary* place = ornamentEntry(loadOrnamentFile(), itemTag);
    // An ornament saved at exactly (0, 0) gives the same answer as one without a place;
    // getOrnamentSavedState() tells the two apart.
    if (!place) return Vec2::ZERO;
    return Vec2(coordinate(place, kOrnamentXKey, itemTag), coordinate(place, kOrnamentYKey, itemTag));
}

void ChristmasTools::saveOrnament(const std::string& itemTag, const Vec2& position) {
    // The change starts from the loaded file because the write replaces it whole; a dictionary
    // with just the new entry would drop the places of the other ornaments.
    Dictionary* ornaments = loadOrnamentFile();
    Dictionary* place = Dictionary::create();
    // Coordinates are stored as text with six decimals, 12.5 as "12.500000", which coordinate()
    // parses back.
    place->setObject(String::createWithFormat("%f", static_cast<double>(position.x)), kOrnamentXKey);
    place->setObject(String::createWithFormat("%f", static_cast<double>(position.y)), kOrnamentYKey);
    ornaments->setObject(place, itemTag);
    writeOrnamentFile(ornaments);
}

void ChristmasTools::removeOrnament(const std::string& itemTag) {
    Dictionary* ornaments = loadOrnamentFile();
    // The file is written again even when the tag had no entry.
    if (ornaments->objectForKey(itemTag)) ornaments->removeObjectForKey(itemTag);
    writeOrnamentFile(ornaments);
}

// ---- one-time flags ---------------------------------------------------------------------------------------

bool ChristmasTools::getHasExperiencedChristmas2014Morning() {
    // A key that has not been written reads as false, so a new player counts as not having had the
    // morning.
    return KeyValueStore::getInstance()->getBoolForKey(kHasExperiencedMorningKey, false);
}

std::string ChristmasTools::getHasExperiencedChristmas2014MorningUserDefaultsKey() {
    return kHasExperiencedMorningKey;
}

void ChristmasTools::setHasExperiencedChristmas2014Morning(bool experienced) {
    writeFlag(kHasExperiencedMorningKey, experienced);
}

bool ChristmasTools::getDidEnterChristmas2014Home() {
    return KeyValueStore::getInstance()->getBoolForKey(kDidEnterHomeKey, false);
}

std::string ChristmasTools::getDidEnterChristmas2014HomeUserDefaultsKey() {
    return kDidEnterHomeKey;
}

void ChristmasTools::setDidEnterChristmas2014Home(bool entered) {
    writeFlag(kDidEnterHomeKey, entered);
}

// ---- dates ------------------------------------------------------------------------------------------------

bool ChristmasTools::isNowBeforeChristmas2014() {
    return DateTools::isNowBeforeDate(DateTools::getChristmas2014Day());
}

bool ChristmasTools::isNowAfterChristmas2014() {
    // Logs its answer on each call, unlike isNowBeforeChristmas2014(), so calling it every frame
    // would fill the log.
    const bool after = DateTools::isNowAfterDate(DateTools::getChristmas2014Day());
    SmartLogger::log(after ? "ChristmasTools IS NOW AFTER CHRISTMAS" : "ChristmasTools IS BEFORE CHRISTMAS");
    return after;
}

bool ChristmasTools::isNowChristmas2014Period() {
    return DateTools::isNowBetweenDates(DateTools::getChristmas2014Day(), DateTools::getChristmas2014EndDay());
}

std::string ChristmasTools::getTimeUntilChristmasString() {
    return DateTools::getTimeUntilChristmasString();
}
