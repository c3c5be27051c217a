#pragma once
// What the server code asks of the folders above it: the adventure map's challenges (the unlocked ones the
// launch report carries, the running one a spin report names, the maps a sync restores), the open machine's
// odds service that takes the odds reply, the first-experience spin a sync turns off, the social network's
// login, account details, gifts and picture path, and the loading overlay (tools/LoadingBar, a popup). The
// code that answers sits a layer or more up, so the application fills these entries when it is made
// (installLowerLayerHooks, app/InstallLowerLayerHooks.cpp).
//
// An entry left empty answers as if its screen or manager did not exist yet: no challenges, no odds service,
// nothing restored or turned off, no social network, no overlay. Everything runs on the rendering thread.

#include <functional>
#include <optional>
#include <string>

namespace qx {
class Array;
class Dictionary;
class Node;
}  // namespace qx

struct NetHooks {
    // The one set of entries; filled at launch.
    static NetHooks& get();

    // ---- adventure ----
    // Every unlocked challenge, serialised for the launch report; null without any.
    std::function<qx::Dictionary*()> unlockedChallenges;
    // The id of the challenge the map has active, nothing when none is.
    std::function<std::optional<std::string>()> activeChallengeId;
    // Restores every map from the sync's challenge records.
    std::function<void(qx::Array* records)> restoreAdventureMaps;

    // ---- the open machine ----
    // Hands the odds reply (its status and body) to the open stage's odds service, when it has one.
    std::function<void(int status, const std::string& body)> oddsAnswered;
    // Turns off the first-experience spin (a synced player has played before).
    std::function<void()> disableFirstExperienceSpin;

    // ---- the social network ----
    std::function<void(const std::string& detailsText)> saveSocialUserData;
    std::function<void()> fetchSocialGifts;
    std::function<void(const std::string& source)> socialLogin;
    std::function<void(const std::string& path)> setSocialImagePath;

    // ---- the loading overlay (LoadingManager) ----
    // Makes the overlay, adds it to parent at the z order and tag and starts it with the text; null when it
    // cannot be made.
    std::function<qx::Node*(qx::Node* parent, int zOrder, int tag, const std::string& text)> showLoadingOverlay;
};
