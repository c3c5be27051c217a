#pragma once
// The game server's tuning of the Valentine collection: for each of the ten items the odds N with which a
// spin of the Valentine machine carries it (one chance in N), and the win factor, which times the player's
// level is the reward for the complete collection. Compiled-in values apply from creation; each visit to the
// machine asks "valentine/getvalentineoddsandwinfactor.php" for fresh ones. The reply comes back as the
// notification "VALENTINE_STAGE_MANAGER_SERVICE_NOTIFICATION" posted by the task manager.
//
// Reading a reply:
//  - a status other than 200 (or a failed transfer) puts the compiled-in values back;
//  - a body that is not a JSON object keeps the values as they were;
//  - "winFactor" (an integer, or a text read for its leading decimal digits, "abc" being 0) replaces the
//    factor; a value of another type, one that does not fit an int, or one below 0 keeps the factor (logged);
//  - "oddsDictionary" (an object of item name to N, each an integer or a decimal text) replaces the odds as a
//    whole; one that is no object or holds a value of another type puts the compiled-in values back (logged);
//  - an absent or null member keeps its value.
// The draw is made on the device, through RandomSource. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

class ValentineStageManagerService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "valentine/getvalentineoddsandwinfactor.php";
    static constexpr const char* kReplyTag = "VALENTINE_STAGE_MANAGER_SERVICE_NOTIFICATION";
    static constexpr int kDefaultWinFactor = 10000;
    static constexpr int kItemCount = 10;

    static ValentineStageManagerService* create();
    ~ValentineStageManagerService() override;

    void loadDefaults();
    void pollServer();
    void responsePollServer(qx::Ref* response);

    // One draw: true when the draw is a multiple of the item's N (N taken as unsigned; N = 0 wins only on a
    // draw of 0). An item without odds is never won and draws nothing.
    bool shouldWinItem(const std::string& itemName);
    // The win factor times the player's level, held within the int range.
    int getWin() const;

    int getWinFactor() const { return _winFactor; }
    // The item's N; false when the odds do not name it.
    bool getOddsForItem(const std::string& itemName, int& odds) const;
    const qx::Dictionary* getOddsDictionary() const { return _odds; }

    // The compiled-in N of an item number 1 to 10, 0 outside.
    static int defaultOddsForItem(int number);
    static std::string itemName(int number);
    // The request body: the common server parameters with "deviceid".
    static std::string requestBody();

protected:
    ValentineStageManagerService();

private:
    void replaceOdds(qx::Dictionary* odds);

    int _winFactor = kDefaultWinFactor;
    qx::Dictionary* _odds = nullptr;
};
