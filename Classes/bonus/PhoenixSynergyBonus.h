#pragma once
// The phoenix pick bonus of "phoenix_synergy", opened by the machine's side bar with the base prize the bar
// built up. For now its least play: it shows the base prize and a multiplier drawn through RandomSource from
// kMultipliers, and a tap anywhere (or kAutoCollectTime without one) collects. The collect happens once: it
// posts kEndedEvent with a dictionary of "prize" (a qx::Double, base prize x multiplier) and "multiplier"
// (a qx::Integer), then the bonus removes itself. It pays nothing itself and reports to no responder: the
// bar that opened it observes the notification and pays.
//
// A base prize that is not an amount from 0 to kMaxBasePrize is refused: createWithBasePrize gives nullptr.

#include <vector>

#include "bonus/Bonus.h"

class PhoenixSynergyBonus : public Bonus {
public:
    static constexpr const char* kEndedEvent = "NOTIFICATION_PHOENIX_SYNGERY_BONUS_ENDED";
    static constexpr float kAutoCollectTime = 8.0f;
    // The largest whole amount a double holds exactly, over the largest multiplier: every prize it pays is exact.
    static constexpr double kMaxBasePrize = 9007199254740992.0 / 10.0;

    // Autoreleased; nullptr (logged) when the base prize is refused.
    static PhoenixSynergyBonus* createWithBasePrize(double basePrize);
    bool initWithBasePrize(double basePrize);
    void onEnter() override;

    // The multipliers the least play draws from, each equally likely.
    static const std::vector<int>& multipliers();

    void onCollect(qx::Ref* sender = nullptr);
    double getBasePrize() const { return m_dBasePrize; }
    int getMultiplier() const { return m_nMultiplier; }
    double getPrize() const { return m_dBasePrize * m_nMultiplier; }
    bool isCollected() const { return m_bCollected; }

private:
    PhoenixSynergyBonus() = default;
    void onAutoCollect(float dt);
    void build();

    double m_dBasePrize = 0.0;
    int m_nMultiplier = 1;
    bool m_bBuilt = false;
    bool m_bCollected = false;
};
