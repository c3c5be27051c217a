#pragma once
// What the server code asks of the folders above it: the adventure map's challenges (the unlocked ones the
// launch report carries, the running one a spin report names, the maps a sync restores), the open machine's
// odds service that takes the odds reply, the first-experience spin a sync turns off, the social network's
// login, account details, gifts and picture path, the loading overlay (tools/LoadingBar, a popup), and the
// screens told of a machine's package download that cannot go on (the theme downloader's progress and the
// page on screen: the lobby, the VIP lounge, the adventure map). The code that answers sits a layer or more
// up, so the application installs its hooks when it is made (installNetHooks, app/InstallNetHooks.cpp).
//
// Until then NullNetHooks answers as if each screen or manager did not exist yet: no challenges, no odds
// service, nothing restored or turned off, no social network, no overlay, nobody told. Everything runs on the
// rendering thread.

#include <optional>
#include <string>

#include "base/HookSlot.h"

namespace qx {
class Array;
class Dictionary;
class Node;
}  // namespace qx

class NullNetHooks;

class NetHooks : public qx::HookSlot<NetHooks, NullNetHooks> {
public:
    virtual ~NetHooks() = default;

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // ---- adventure ----
    // Every unlocked challenge, serialised for the launch report; null without any.
    virtual qx::Dictionary* unlockedChallenges() = 0;
    // The id of the challenge the map has active, nothing when none is.
    virtual std::optional<std::string> activeChallengeId() = 0;
    // Restores every map from the sync's challenge records.
    virtual void restoreAdventureMaps(qx::Array* records) = 0;

    // ---- the open machine ----
    // Hands the odds reply (its status and body) to the open stage's odds service, when it has one.
    virtual void oddsAnswered(int status, const std::string& body) = 0;
    // Turns off the first-experience spin (a synced player has played before).
    virtual void disableFirstExperienceSpin() = 0;

    // ---- the social network ----
    virtual void saveSocialUserData(const std::string& detailsText) = 0;
    virtual void fetchSocialGifts() = 0;
    virtual void socialLogin(const std::string& source) = 0;
    virtual void setSocialImagePath(const std::string& path) = 0;

    // ---- the loading overlay (LoadingManager) ----
    // Makes the overlay, adds it to parent at the z order and tag and starts it with the text; null when it
    // cannot be made.
    virtual qx::Node* showLoadingOverlay(qx::Node* parent, int zOrder, int tag, const std::string& text) = 0;

    // ---- package downloads ----
    // The machine's package download stopped and cannot go on.
    virtual void themeDownloadStopped(const std::string& theme) = 0;
};

// The "nothing there" answer of every entry, in one place.
class NullNetHooks : public NetHooks {
public:
    qx::Dictionary* unlockedChallenges() override { return nullptr; }
    std::optional<std::string> activeChallengeId() override { return std::nullopt; }
    void restoreAdventureMaps(qx::Array*) override {}
    void oddsAnswered(int, const std::string&) override {}
    void disableFirstExperienceSpin() override {}
    void saveSocialUserData(const std::string&) override {}
    void fetchSocialGifts() override {}
    void socialLogin(const std::string&) override {}
    void setSocialImagePath(const std::string&) override {}
    qx::Node* showLoadingOverlay(qx::Node*, int, int, const std::string&) override { return nullptr; }
    void themeDownloadStopped(const std::string&) override {}
};
