#pragma once
// The prize table of the rotating wheel and the multipliers of its super spin. A service starts from the
// table compiled into the game, asks the server once (a service per visit to the machine) and takes the
// server's table only when the whole reply is sound, posting kDoneEvent; the wheel copies the values again
// from the service it holds then.
//
// A reply is taken only with exactly kSegments entries (the wheel has one segment per entry), kinds 0 to 2
// (one multiplier per kind) and no negative weight, so the wheel never reads an entry or a multiplier that
// does not exist and its draw never walks a negative weight. Each amount and multiplier must lie in the
// range of its kind (kMaxValue, kMaxMultiplier): a segment pays its value times the bet, or that many free
// spins or bonus symbols, so a negative or huge one would charge the player or overflow the payment. Anything
// else keeps the values and logs.
//
// The class is split over files:
//   RotatingWheelSideExperienceRatesService.cpp  the instance, the server poll and the checked replacement
//   RotatingWheelSideExperienceRatesTable.cpp    the built-in table

#include <array>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class RotatingWheelSideExperienceRatesService : public qx::Ref {
public:
    static constexpr const char* kDoneEvent = "ROTATING_WHEEL_RATE_SERVICE_DONE";
    static constexpr const char* kEndpoint = "getrotatingwheelsideexperiencerates.php";
    static constexpr int kSegments = 30;
    // The largest sound amount of a segment, by kind: times the total bet, free spins, bonus symbols (the
    // window has 15 places).
    static constexpr double kMaxValue[3] = {1000.0, 100.0, 15.0};
    static constexpr double kMaxMultiplier = 100.0;

    // One segment of the built-in table: its kind (0 currency, 1 free spins, 2 bonus), weight and amount.
    struct Segment {
        int kind;
        int rate;
        double value;
    };
    // The built-in table (RotatingWheelSideExperienceRatesTable.cpp).
    static const std::array<Segment, kSegments>& compiledTable();

    static RotatingWheelSideExperienceRatesService* create();
    // The service most recently initialised; nullptr before the first.
    static RotatingWheelSideExperienceRatesService* Instance();
    ~RotatingWheelSideExperienceRatesService() override;

    bool init();
    void pollServer();
    void responsePollServer(qx::Ref* reply);

    // One dictionary per segment in segment order: "prize_type" and "rate" integers, "value" double.
    qx::Array* prizesOddsArray = nullptr;
    // "currency", "freespins" and "bonus", doubles.
    qx::Dictionary* innerWheelMultipliers = nullptr;

protected:
    RotatingWheelSideExperienceRatesService() = default;

private:
    void replaceValues(qx::Array* prizes, qx::Dictionary* multipliers);
};
