#pragma once
// The numbers of the Christmas workshop machine: the spins the gift needs to reach each of its seven
// production stages (from the stage before it), the share of a gift cycle's bets the finished gift pays and
// the share saved for the Christmas home; and the draw of the ornament a finished gift brings.
//
// Compiled-in defaults until "christmas/getchristmasworkshopodds.php" answers. The request hub hands the
// reply on as "CHRISTMAS_WORKSHOP_POLL_SERVICE_SUCCESS" or "..._FAILURE" with the body as a string; a body
// that does not parse changes nothing, a failure or a reply whose "data.spinsperstage" is not seven
// integers of at least 0 puts every value back to its default (a negative count would never reach 0, so
// the gift would never be sent), and a percent outside (0, 1) keeps the percent in force. Every such
// refusal is logged. Game thread only; the workshop stage owns one service for its lifetime.

#include <array>
#include <string>

#include "base/Ref.h"

class ChristmasWorkShopOddsService : public qx::Ref {
public:
    static constexpr int kStageCount = 7;
    static constexpr int kDefaultSpinsPerStage = 5;
    static constexpr double kDefaultGiftPercent = 0.01;
    static constexpr double kDefaultGiftSavePercent = 0.01;
    static constexpr const char* kEndpoint = "christmas/getchristmasworkshopodds.php";
    static constexpr const char* kReplyTag = "CHRISTMAS_WORKSHOP_SERVICE";
    static constexpr const char* kSuccessEvent = "CHRISTMAS_WORKSHOP_POLL_SERVICE_SUCCESS";
    static constexpr const char* kFailureEvent = "CHRISTMAS_WORKSHOP_POLL_SERVICE_FAILURE";
    static constexpr const char* kOrnamentCollection = "christmasHomeOrnamentCollection";

    // A new service with the defaults, observing both reply notifications; the caller retains it.
    static ChristmasWorkShopOddsService* create();
    ~ChristmasWorkShopOddsService() override;

    void loadDefaults();
    void pollServer();
    // The observers of the two notifications; the object is the reply body (qx::String).
    void pollServerSuccess(qx::Ref* reply);
    void pollServerFailure(qx::Ref* reply);

    // 0 for a stage outside 0 to 6.
    int getNumberOfSpinsForStage(int stage) const;
    double getGiftPercent() const { return giftWinPercent; }
    double getGiftSavePercent() const { return giftSavePercent; }
    // One of the ornament collection's names, each equally likely; "" for an empty collection.
    std::string getRandomOrnament() const;

protected:
    ChristmasWorkShopOddsService() = default;
    bool init();

private:
    std::array<int, kStageCount> spinsPerStage{};
    double giftWinPercent = kDefaultGiftPercent;
    double giftSavePercent = kDefaultGiftSavePercent;
};
