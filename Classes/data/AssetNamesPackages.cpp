// The downloadable packages by name: the features and the machines' lobby banners.

#include <algorithm>
#include <array>

#include "data/AssetNames.h"
#include "data/GameConstants.h"

namespace {

// clang-format off
const std::array<const char*, 24> kDownloadableFeatures = {
    "bonus_tnt", "hilogame", "mega_ball", "wishing_well", "sack_hunt_bonus", "bonus_catch_the_dwarf",
    "bonus_vellora_blocks", "money_train", "magical_chest", "puzzle_experience", "jackpot_win_experience",
    "royal_jackpot_bonus", "scratch_off_card", "bubbles_cannon_bonus", "super_cards", "inbox",
    "interactive_watch_video_promo", "diving_underwater", "home_world_portal", "lottery_dude", "easter_2018",
    "world_cup_2018", "halloween_2018", "christmas_2018"
};
// clang-format on

}  // namespace

bool AssetNames::isDownloadableBanner(std::string tag) {
    // One named copy of the list, so that begin() and end() below belong to the same vector.
    const std::vector<std::string> tags = GameConstants::getStageTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool AssetNames::isDownloadableFeature(std::string name) {
    // Each entry is compared by its text, not its pointer, because name is a std::string: "inbox"
    // matches, "inbox_2" and an empty name do not. The array's size must equal its number of
    // entries, since a spare slot would hold a null pointer that this comparison would read.
    return std::find(kDownloadableFeatures.begin(), kDownloadableFeatures.end(), name) != kDownloadableFeatures.end();
}
