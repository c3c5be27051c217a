#pragma once
// The base of the per-feature add-ons of a machine (jackpots, collections, event bars): an engine node. Each
// feature is a singleton subclass; the stage factory asks the feature's static doesStageManagerHandleTheme
// for the machine being opened and, on yes, calls registerStageManager on the shared instance.
//
// Registering attaches the manager to that machine: it keeps one reference to itself while attached (a
// singleton must outlive the scene it serves) and remembers the machine's tag. Registering again for the
// next machine moves it there without taking a second reference.
//
// A manager that puts nodes or timers on the machine is a child of the stage while attached
// (attachToStage): its own timers and actions (the node's schedule, not the global scheduler's) then run
// only while the stage is on screen, and stop when it is taken off the stage with clean-up, which
// unregisterStageManager does. Timers a manager keeps on the global scheduler with itself as target (growth
// that goes on in the lobby) survive the detachment and end only when the manager unschedules them or is
// destroyed.

#include <string>

#include "nodes/Node.h"

class BaseStage;

class StageManager : public qx::Node {
public:
    ~StageManager() override = default;

    virtual void registerStageManager();
    // Detaches from the machine: off the stage with clean-up (the manager's own node timers and actions stop)
    // and the reference of the registration given back. `object` is the exit notification's payload, if any.
    virtual void unregisterStageManager(qx::Ref* object = nullptr);
    // The instance's answer; each feature answers the factory through a static of the same name instead.
    virtual bool doesStageManagerHandleTheme(const std::string& tag) const;

    bool isRegistered() const { return _registered; }
    // The tag of the machine it was attached to last, "" before the first registration.
    const std::string& getRegisteredTheme() const { return _registeredTheme; }
    // How many machines it has been attached to.
    int getRegistrationCount() const { return _registrationCount; }
    // The feature's name in the log.
    virtual const char* getManagerName() const = 0;
    // The manager holds the stop of the stage's spin (takeSpinHold) and has not given it back.
    bool isHoldingSpin() const { return _spinHoldTaken; }

protected:
    StageManager() = default;

    // Makes the manager a child of the stage at that z-order (moved there from a previous parent); nothing
    // for no stage, or when it is already the stage's child.
    void attachToStage(BaseStage* stage, int zOrder);
    // Off its parent with clean-up; nothing when it has none.
    void detachFromStage();
    // The end of a singleton: unregistered (its registration's reference given back), off its parent, and the
    // singleton's own reference given back. The caller has cleared its pointer first.
    static void releaseShared(StageManager* manager);
    // Holds the stop of the spin for the manager's show (delayStopSpin, and startWaiting, which keeps free
    // and automatic spins from going on); releaseSpinHold gives it back exactly once (stopWaiting, then
    // continueStopSpin, on the stage passed, when there is one) and does nothing while none is held.
    // dropSpinHold forgets a hold whose machine is gone.
    void takeSpinHold(BaseStage* stage);
    void releaseSpinHold(BaseStage* stage);
    void dropSpinHold() { _spinHoldTaken = false; }
    // "BASESTAGE_EXITED_MACHINE" carries the stage that exits. True when it is a stage other than the one open
    // at the last registration: the machine left behind when the next one is opened straight from it (the
    // factory attaches the managers to the new machine before the old one exits). No payload is not.
    bool isAnotherStagesExit(qx::Ref* object) const;

    // The notifications of the machine's kind that a manager drawing on the reels follows: the spin's result
    // chosen ("BASESTAGE_PROCESS_SPIN_END_EVENT", or the cascading or expanding-wilds machines' own), and the
    // stop it takes the result at: the expanding-wilds machines' own stop, else the manager's choice for a
    // cascading machine and for any other.
    struct SpinEvents {
        std::string result;
        std::string stop;
    };
    static SpinEvents spinEventsOf(BaseStage* stage, const char* cascadingStop, const char* plainStop);

private:
    bool _registered = false;
    std::string _registeredTheme;
    int _registrationCount = 0;
    bool _spinHoldTaken = false;
    // Only compared with an exit's payload, never used: the stage may be gone.
    const void* _registeredStage = nullptr;
};
