/*
 * Runs a host's side experiences one after another at a point of its spin. The host calls start to
 * set the point and then ask, which walks the list and stops at the first one that fires. Its
 * completion has to reach onExperienceEnded, which steps past it and asks on, until the list is
 * through and the point-end callback runs. Index, current one and flags carry the run across these
 * calls, which may be nested.
 */
#include "side_experiences/SideExperienceRunner.h"

#include <utility>

#include "data/SmartLogger.h"
#include "stage/BaseStage.h"

SideExperienceRunner::SideExperienceRunner(BaseStage* host, const char* hostName,
                                           SIDE_EXPERIENCE_ENTRY_POINTS idlePoint, PointEnd pointEnd)
    : m_pHost(host),
      m_sHostName(hostName),
      m_eIdlePoint(idlePoint),
      m_pointEnd(std::move(pointEnd)),
      m_ePoint(idlePoint) {}

void SideExperienceRunner::registerFrom(const SideExperienceRegistration* rows, size_t count, const std::string& theme,
                                        qx::SEL_CallFunc completion) {
    m_nIndex = 0;
    m_ePoint = m_eIdlePoint;
    for (size_t i = 0; i < count; ++i) {
        if (!rows[i].appears(theme)) continue;
        SideExperience* experience = rows[i].make();
        if (!experience) {
            SmartLogger::log("%s::registerSideExperiences - a side experience of %s did not initialise", m_sHostName,
                             theme.c_str());
            continue;
        }
        add(experience, completion);
    }
}

void SideExperienceRunner::add(SideExperience* experience, qx::SEL_CallFunc completion) {
    if (!experience) return;
    experience->registerSideExperience(m_pHost, completion);
    m_vExperiences.push_back(experience);
}

void SideExperienceRunner::unregisterAll() {
    std::vector<SideExperience*> registered;
    // Emptied before the calls, so that the loop runs over a local list and anything that calls
    // back into the runner meets no registered ones.
    registered.swap(m_vExperiences);
    m_pCurrent = nullptr;
    for (SideExperience* experience : registered) experience->unregisterSideExperience();
}

void SideExperienceRunner::start(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The wait is taken once and held over several points until releaseWait, so that one
    // stopWaiting matches one startWaiting.
    if (!m_bWaiting) {
        m_pHost->startWaiting();
        m_bWaiting = true;
    }
    m_bBusy = true;
    m_bAwaitingCompletion = false;
    m_nIndex = 0;
    m_ePoint = point;
}

void SideExperienceRunner::ask() {
    const SIDE_EXPERIENCE_ENTRY_POINTS point = m_ePoint;
    while (m_nIndex < m_vExperiences.size()) {
        m_pCurrent = m_vExperiences[m_nIndex];
        if (m_pCurrent->shouldFireNow(point)) {
            // Its completion may come from inside: the run then goes on there, and nothing is left to do here.
            m_bAwaitingCompletion = true;
            m_pCurrent->fireExperience(point);
            return;
        }
        ++m_nIndex;
    }
    // Both flags are cleared before the callback, so that it can start the next point without
    // having its state overwritten on return.
    m_bBusy = false;
    m_bAwaitingCompletion = false;
    if (m_pointEnd) m_pointEnd(point);
}

void SideExperienceRunner::onExperienceEnded() {
    if (!m_bBusy || !m_bAwaitingCompletion) {
        SmartLogger::log("%s::onNextSideExperienceEnded - no side experience is running at point %d", m_sHostName,
                         static_cast<int>(m_ePoint));
        return;
    }
    // A call back of one that is not the running one (a second call of one that has finished, or one that was
    // never fired) would end the running one's firing for it.
    SideExperience* caller = SideExperience::completing();
    // A null caller passes, since a completion that did not come through notifyTarget can't be
    // matched with the running one.
    if (caller && caller != m_pCurrent) {
        SmartLogger::log(
            "%s::onNextSideExperienceEnded - a side experience that is not running called back at point %d",
            m_sHostName, static_cast<int>(m_ePoint));
        return;
    }
    m_bAwaitingCompletion = false;
    // With three registered and the second firing, the index goes from 1 to 2 and the third is
    // asked; if it declines, the index reaches 3 and the point ends.
    ++m_nIndex;
    ask();
}

bool SideExperienceRunner::anyAnswersYes(SIDE_EXPERIENCE_ENTRY_POINTS point) const {
    for (SideExperience* experience : m_vExperiences) {
        // Asks without firing and leaves the index and the current one alone.
        if (experience->shouldFireNow(point)) return true;
    }
    return false;
}

void SideExperienceRunner::releaseWait() {
    if (!m_bWaiting) return;
    // Cleared before the host is told, so that a nested call finds nothing left to release.
    m_bWaiting = false;
    m_pHost->stopWaiting();
}

void SideExperienceRunner::resetPoint() {
    m_ePoint = m_eIdlePoint;
}
