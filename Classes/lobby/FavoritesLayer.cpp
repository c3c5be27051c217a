/*
 * Stores favourite machines by reading a whole JSON object from the key-value store, changing one
 * member and writing the object back. The tag alone picks which of two objects is used, so adding,
 * removing and looking up the same tag meet in the same place. Nothing is cached between calls.
 */
#include "lobby/FavoritesLayer.h"

#include <nlohmann/json.hpp>

#include "data/AppSettings.h"
#include "data/Rewards.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"

using namespace qx;

namespace {

const char* keyFor(const std::string& tag) {
    return AppSettings::isVipLoungeTheme(tag) ? FavoritesLayer::kVipFavoritesKey : FavoritesLayer::kFavoritesKey;
}

nlohmann::json readFavorites(const char* key) {
    const std::string text = KeyValueStore::getInstance()->getStringForKey(key, "{}");
    // With exceptions turned off, broken text yields a discarded value, which is not an object and
    // so takes the same path as a wrong JSON type.
    nlohmann::json favorites = nlohmann::json::parse(text, nullptr, false);
    if (!favorites.is_object()) {
        SmartLogger::log("FavoritesLayer - %s is not a JSON object: read as no favourites", key);
        return nlohmann::json::object();
    }
    return favorites;
}

void writeFavorites(const char* key, const nlohmann::json& favorites) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setStringForKey(key, favorites.dump());
    store->flush();
}

}  // namespace

void FavoritesLayer::AddStageToFavorites(const std::string& tag) {
    if (tag.empty()) return;
    const char* key = keyFor(tag);
    nlohmann::json favorites = readFavorites(key);
    // A second add returns here, so the first date is kept and the store is not flushed again.
    if (favorites.contains(tag)) return;
    favorites[tag] = Rewards::currentDateStr();
    writeFavorites(key, favorites);
    SmartLogger::log("FavoritesLayer::AddStageToFavorites - %s", tag.c_str());
}

void FavoritesLayer::RemoveStageFromFavorites(const std::string& tag) {
    const char* key = keyFor(tag);
    nlohmann::json favorites = readFavorites(key);
    if (favorites.erase(tag) == 0) return;
    writeFavorites(key, favorites);
    SmartLogger::log("FavoritesLayer::RemoveStageFromFavorites - %s", tag.c_str());
}

bool FavoritesLayer::isStageInFavorites(const std::string& tag) {
    return readFavorites(keyFor(tag)).contains(tag);
}
