#pragma once
// The player's favourite machines, kept as JSON object text in the key-value store: member name = theme
// tag, value = the date string of when it became a favourite. Machines of the VIP lounge have their own
// object ("StagesFavoritesHistoryVip"), every other machine "StagesFavoritesHistory". The lobby's
// favourites tab and the stages poll read them.
//
// A stored text that is not a JSON object is logged and read as no favourites. The favourites screen
// itself comes with the lobby's own work.

#include <string>

class FavoritesLayer {
public:
    static constexpr const char* kFavoritesKey = "StagesFavoritesHistory";
    static constexpr const char* kVipFavoritesKey = "StagesFavoritesHistoryVip";

    // Adds the machine with the current date when it is not a favourite yet, and flushes.
    static void AddStageToFavorites(const std::string& tag);
    // Removes it when it is one, and flushes.
    static void RemoveStageFromFavorites(const std::string& tag);
    static bool isStageInFavorites(const std::string& tag);
};
