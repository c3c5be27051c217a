#pragma once
// The rotating daily events: which machine the server chose today for the daily leprechaun, the hot machine
// and the rotating mini jackpot, and the mini jackpot's win percent. Created on first use and kept for the
// life of the process; nothing is stored. Game thread only.
//
// An empty tag means that event has no machine today. Until the events are fetched every tag is empty and
// the percent is 0.01. Each reply (whatever came, even none) posts "GOT_ROTATING_EVENTS_DATA_EVENT".

#include <string>

#include "base/Ref.h"

// The machines that host the leprechaun and hot-machine surprises.
extern std::string g_nLeprechaunThemeTag;
extern std::string g_nHotMachineThemeTag;

class RotatingEventsService : public qx::Ref {
public:
    static constexpr const char* kReplyTag = "ROTATING_EVENTS_DATA";
    static constexpr const char* kGotDataEvent = "GOT_ROTATING_EVENTS_DATA_EVENT";
    static constexpr double kDefaultMiniJackpotWinPercent = 0.01;

    static RotatingEventsService* sharedRotatingEventsService();
    static void releaseRotatingEventsService();
    void loadDefaultValues();

    std::string getLeprechaunThemeTag() const { return _leprechaunThemeTag; }
    std::string getHotMachineThemeTag() const { return _hotMachineThemeTag; }
    std::string getMiniJackpotThemeTag() const { return _miniJackpotThemeTag; }
    double getMiniJackpotWinPercent() const { return _miniJackpotWinPercent; }

    // Today's events set directly (the machines' own tests and tools).
    void setLeprechaunThemeTag(const std::string& tag) { _leprechaunThemeTag = tag; }
    void setHotMachineThemeTag(const std::string& tag) { _hotMachineThemeTag = tag; }
    void setMiniJackpot(const std::string& tag, double winPercent);
    // Forgets today's events (the defaults again).
    void clearEvents() { loadDefaultValues(); }

    // Asks the server which of the machines offered for each event hosts it today
    // ("getrotatingeventsbythemetags.php"); the answer comes to responseFetchRotatingEventsData.
    void fetchRotatingEventsData();
    void responseFetchRotatingEventsData(qx::Ref* reply);

private:
    RotatingEventsService() = default;

    std::string _leprechaunThemeTag;
    std::string _miniJackpotThemeTag;
    std::string _hotMachineThemeTag;
    double _miniJackpotWinPercent = kDefaultMiniJackpotWinPercent;
};
