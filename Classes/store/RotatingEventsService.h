#pragma once
// The rotating daily events: which machine the server chose today for the daily leprechaun, the hot machine
// and the rotating mini jackpot, and the mini jackpot's win percent. Created on first use and kept for the
// life of the process. Game thread only.
//
// An empty tag means that event has no machine today. Until the events are fetched every tag is empty and
// the percent is 0.

#include <string>

#include "base/Ref.h"

// The machines that host the leprechaun and hot-machine surprises.
extern std::string g_nLeprechaunThemeTag;
extern std::string g_nHotMachineThemeTag;

class RotatingEventsService : public qx::Ref {
public:
    static RotatingEventsService* sharedRotatingEventsService();

    std::string getLeprechaunThemeTag() const { return _leprechaunThemeTag; }
    std::string getHotMachineThemeTag() const { return _hotMachineThemeTag; }
    std::string getMiniJackpotThemeTag() const { return _miniJackpotThemeTag; }
    double getMiniJackpotWinPercent() const { return _miniJackpotWinPercent; }

    // Today's events as the server sent them.
    void setLeprechaunThemeTag(const std::string& tag) { _leprechaunThemeTag = tag; }
    void setHotMachineThemeTag(const std::string& tag) { _hotMachineThemeTag = tag; }
    void setMiniJackpot(const std::string& tag, double winPercent);
    // Forgets today's events (a new day, and tests between cases).
    void clearEvents();

private:
    RotatingEventsService() = default;

    std::string _leprechaunThemeTag;
    std::string _hotMachineThemeTag;
    std::string _miniJackpotThemeTag;
    double _miniJackpotWinPercent = 0.0;

public:
    // Asks the server for today's events of the machines ("getrotatingeventsbythemetags.php"); fire and
    // forget.
    void fetchRotatingEventsData();
    void responseRotatingEventsData(qx::Ref* reply);
};
