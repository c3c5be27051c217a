#pragma once
// Labels the player's device in the Java half's push-notification service with the segment and lifetime
// value the game server supplies, and switches the push subscription. Static only; game thread.

#include <string>

namespace qx {
class Ref;
}

class OneSignalManager {
public:
    OneSignalManager() = delete;

    static void sendTag(const std::string& key, const std::string& value);
    static void setSubscription(bool subscribed);
    // Asks the server for the segment; the reply tags the device.
    static void getDeviceSegmentFromServerAndSendOneSignalTag();
    // Status 200 and a JSON object only: "segment" (a text) and then "ltv" (not null) become tags.
    static void responseForOneSignalSegment(qx::Ref* response);
};
