#pragma once
// One timed message of the inbox as the inbox manager keeps it, read from a message dictionary that the
// inbox service prepared (every value an engine text). It counts its remaining lifetime down once a second
// of game time (standing still while the engine is paused) and, once the countdown has passed zero, posts
// "INBOX_MESSAGE_TIME_EXPIRED" with itself, once. A "SINGLE" message with a "coinpack" text holds the
// single-pack offer that buys its pack. Game thread only.

#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Dictionary;
}
class SinglePackPromoData;

class InboxMessageData : public qx::Ref {
public:
    static InboxMessageData* createWithParameters(qx::Dictionary* parameters);
    bool initWithParameters(qx::Dictionary* parameters);
    ~InboxMessageData() override;

    // The countdown step: one second less; past zero the expiry is announced once.
    void onTick(float dt = 0.f);
    // Stops the countdown for good (a record that leaves the inbox).
    void stopTick();
    // A description for debugging, one field a line.
    std::string dump() const;

    bool expired = false;
    std::string promoid;
    std::string couponSprite;
    std::string message;
    double duration = 0.0;
    std::string textOnButton;
    qx::SEL_CallFuncO clickSelector = nullptr;
    qx::Ref* clickTarget = nullptr;
    bool isWithThemeDownloadProgressBar = false;
    std::string theme;
    std::string promoType;
    SinglePackPromoData* singlePackOffer = nullptr;
    bool showDuration = false;
    double coins = 0.0;
    double gems = 0.0;
    double blackDiamonds = 0.0;

    // The reading rules of a message dictionary's texts: a missing key is "", a number that is not a finite
    // decimal reads 0, a flag is false for "", "0" and "false".
    static std::string textOf(qx::Dictionary* parameters, const std::string& key);
    // The whole text as a finite decimal; false (out left alone) otherwise.
    static bool readNumber(const std::string& text, double& out);
    // An amount of a message: absent (empty) or a finite decimal of 0 or more.
    static bool isAmountText(const std::string& text);
    static double numberOf(qx::Dictionary* parameters, const std::string& key);
    static bool flagOf(qx::Dictionary* parameters, const std::string& key);

private:
    InboxMessageData() = default;
};
