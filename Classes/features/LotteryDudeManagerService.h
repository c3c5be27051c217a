#pragma once
// The odds and the prize range of the lottery phone call, from the game server
// ("getlotteryloriprizesandodds.php") over compiled-in defaults. The call manager owns one service and asks
// it once per stopping spin whether the call fires and once per call what it pays.
//
// Made by create(), which sends the first odds request at once. A reply member that is present and not
// null replaces its field when it is a 32-bit integer (and, for "spinsToWin", not negative); any other value
// is logged and the field keeps what it had, so a bad reply never leaves the call without odds or a range.
// Game thread only (the request's reply is delivered there).

#include "base/Ref.h"

class LotteryDudeManagerService : public qx::Ref {
public:
    static constexpr int kDefaultSpinsToWin = 50000;
    static constexpr double kDefaultPrizeMinValue = 500.0;
    static constexpr double kDefaultPrizeMaxValue = 1500.0;
    static constexpr double kDefaultPrizeMaxPossibleCoins = 1000000000.0;
    static constexpr const char* kEndpoint = "getlotteryloriprizesandodds.php";
    static constexpr const char* kReplyTag = "poll_lottery_dude_data";
    // The stored spin count of the player's first call (nothing writes it yet).
    static constexpr const char* kFirstLotteryKey = "firstLotteryDudeKey";

    // Autoreleased, its first request sent; nullptr when it cannot be made.
    static LotteryDudeManagerService* create();
    virtual bool init();

    void loadDefaults();
    void pollServer();
    void responsePollServer(qx::Ref* reply);

    // One draw: the call fires with probability 1 / spinsToWin (0 counts as the default).
    bool shouldWinLottery();
    // One draw of the prize in coins: a factor of the range times the open stage's total bet of the spin,
    // at most prizeMaxPossibleCoins. A range whose max is below its min pays the min factor. 0 without a
    // stage.
    double getPrizeSum();
    // a + |b - a| x r, r uniform in [0, 1].
    double randomDoubleBetween(double a, double b);
    int getNumberOfSpinsSinceFirstLotteryWin();

    int getSpinsToWin() const { return spinsToWin; }
    double getPrizeMinValue() const { return prizeMinValue; }
    double getPrizeMaxValue() const { return prizeMaxValue; }
    double getPrizeMaxPossibleCoins() const { return prizeMaxPossibleCoins; }

protected:
    LotteryDudeManagerService() = default;

private:
    // r of the prize draw: a 31-bit draw over 2^31 - 1, so 0 and 1 both come.
    static double uniformDraw();

    int spinsToWin = kDefaultSpinsToWin;
    double prizeMinValue = kDefaultPrizeMinValue;
    double prizeMaxValue = kDefaultPrizeMaxValue;
    double prizeMaxPossibleCoins = kDefaultPrizeMaxPossibleCoins;
};
