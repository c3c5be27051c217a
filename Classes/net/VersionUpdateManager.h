#pragma once
// Tells whether a newer version of the game is available: the lobby asks on every visit, and the question
// goes to the server ("getupdateavailable.php") until the player has seen the update notice.
// Created on first use and kept for the life of the process. Game thread only.

#include "base/Ref.h"

class VersionUpdateManager : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "getupdateavailable.php";

    static VersionUpdateManager* sharedManager();

    // Posts the question (the common parameters plus "deviceid", "model" and "appVersion") unless the
    // notice was seen.
    void trackVersionUpdateAvailable();
    void onUpdateAvailableReply(qx::Ref* reply);
    bool wasNoticeSeen() const { return _noticeSeen; }
    void setNoticeSeen(bool seen) { _noticeSeen = seen; }

private:
    VersionUpdateManager() = default;

    bool _noticeSeen = false;
};
