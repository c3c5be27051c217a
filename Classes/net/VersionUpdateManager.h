#pragma once
// Tells the player once per app version that a newer version exists: the lobby asks on every visit, and the
// question goes to the server ("getupdateavailable.php") until the update dialog has been shown, which the
// persisted "seenUpdateAvailable" records (the launch clears it when the app version changes).
// Created on first use and kept for the life of the process. Game thread only.

#include "base/Ref.h"

class VersionUpdateManager : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "getupdateavailable.php";

    static VersionUpdateManager* sharedManager();
    // A further, autoreleased manager; nothing in the game uses one.
    static VersionUpdateManager* create();

    // Posts the question (the common parameters plus "deviceid", "model" and "appVersion") unless the
    // dialog was seen.
    void trackVersionUpdateAvailable();
    // "isupdateavailable" true with non-empty "message", "title" and "url" texts shows the native update
    // dialog and records it as seen; anything else shows nothing.
    void responseUpdateAvailable(qx::Ref* reply);

private:
    VersionUpdateManager() = default;
};
