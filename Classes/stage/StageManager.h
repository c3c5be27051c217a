#pragma once
// The base of the per-feature add-ons of a machine (jackpots, collections, event bars). Each feature is a
// singleton subclass; the stage factory asks the feature's static doesStageManagerHandleTheme for the
// machine being opened and, on yes, calls registerStageManager on the shared instance.
//
// Registering attaches the manager to that machine: it keeps one reference to itself while attached (a
// singleton must outlive the scene it serves) and remembers the machine's tag. Registering again for the
// next machine moves it there without taking a second reference.

#include <string>

#include "base/Ref.h"

class StageManager : public qx::Ref {
public:
    ~StageManager() override = default;

    virtual void registerStageManager();
    bool isRegistered() const { return _registered; }
    // The tag of the machine it was attached to last, "" before the first registration.
    const std::string& getRegisteredTheme() const { return _registeredTheme; }
    // How many machines it has been attached to.
    int getRegistrationCount() const { return _registrationCount; }
    // The feature's name in the log.
    virtual const char* getManagerName() const = 0;

protected:
    StageManager() = default;

private:
    bool _registered = false;
    std::string _registeredTheme;
    int _registrationCount = 0;
};
