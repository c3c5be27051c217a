#pragma once
// The side experiences a host stage registered and its runs over them: at a point the host asks them in
// their registration order, fires the first that answers yes and waits for its completion, then asks the
// ones after it; past the last the run is over and the runner calls the host's end of that point. While a
// run is under way the runner is busy. It takes one wait of the host (startWaiting) per run and gives back
// only that one, once: a second release would free the wait of another feature.
//
// The runs are re-entrant: a side experience may call the completion from inside fireExperience, and the
// next one is asked before that call returns.
//
// Each host keeps its own table of rows, its own points and its own end of a point; the runner is a member
// of the host (it does not retain it) and holds no reference to its side experiences, which keep themselves
// alive while registered.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

class BaseStage;

// A row of a host's registration table: whether the kind appears on a theme, and how one is made (its
// create(), which gives nothing when the kind's init fails).
struct SideExperienceRegistration {
    bool (*appears)(const std::string& tag);
    SideExperience* (*make)();
};

template <typename Kind>
SideExperience* makeSideExperience() {
    return Kind::create();
}

class SideExperienceRunner {
public:
    using PointEnd = std::function<void(SIDE_EXPERIENCE_ENTRY_POINTS point)>;

    // `hostName` begins the runner's log lines; `pointEnd` runs once a run has asked past the last.
    SideExperienceRunner(BaseStage* host, const char* hostName, SIDE_EXPERIENCE_ENTRY_POINTS idlePoint,
                         PointEnd pointEnd);

    // Makes and registers, in the table's order, each kind that appears on the theme; a kind that cannot be
    // made is logged and skipped. The current point becomes the idle one.
    void registerFrom(const SideExperienceRegistration* rows, size_t count, const std::string& theme,
                      qx::SEL_CallFunc completion);
    template <size_t N>
    void registerFrom(const SideExperienceRegistration (&rows)[N], const std::string& theme,
                      qx::SEL_CallFunc completion) {
        registerFrom(rows, N, theme, completion);
    }
    // Registers one side experience with the host's completion and lists it last.
    void add(SideExperience* experience, qx::SEL_CallFunc completion);
    // A side experience may let go of its last reference when unregistered: the list is emptied first.
    void unregisterAll();

    // Takes the host's wait (once), marks the runner busy and sets the point; asking is left to ask(), so
    // the host can act between the two.
    void start(SIDE_EXPERIENCE_ENTRY_POINTS point);
    // Asks from the current index on at the current point.
    void ask();
    // The completion of the running side experience: the next one is asked. One call per firing: a call
    // outside a run, a second call of the firing, or a call from another side experience than the running
    // one (SideExperience::completing) is logged and ignored, since it would end a firing, or the point, twice.
    void onExperienceEnded();
    bool anyAnswersYes(SIDE_EXPERIENCE_ENTRY_POINTS point) const;

    // Gives the host's wait back when the runner holds it.
    void releaseWait();
    // The runner no longer counts the wait as its own (the host's spin start).
    void forgetWait() { m_bWaiting = false; }
    void resetPoint();
    void clearCurrent() { m_pCurrent = nullptr; }

    const std::vector<SideExperience*>& experiences() const { return m_vExperiences; }
    bool empty() const { return m_vExperiences.empty(); }
    SideExperience* current() const { return m_pCurrent; }
    SIDE_EXPERIENCE_ENTRY_POINTS point() const { return m_ePoint; }
    bool isBusy() const { return m_bBusy; }
    bool isHoldingWait() const { return m_bWaiting; }

private:
    BaseStage* m_pHost;
    const char* m_sHostName;
    SIDE_EXPERIENCE_ENTRY_POINTS m_eIdlePoint;
    PointEnd m_pointEnd;
    std::vector<SideExperience*> m_vExperiences;
    SideExperience* m_pCurrent = nullptr;
    size_t m_nIndex = 0;
    SIDE_EXPERIENCE_ENTRY_POINTS m_ePoint;
    bool m_bBusy = false;
    // The current one was fired and has not called back yet.
    bool m_bAwaitingCompletion = false;
    bool m_bWaiting = false;
};
