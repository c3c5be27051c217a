#pragma once
// Base of the ad networks the ad manager keeps by name ("Chartboost", "FacebookAudience"). A network
// hears the Java half's ad events for a location (the ad placement name) on the game thread.

#include <string>
#include <utility>

#include "base/Ref.h"

class AdNetwork : public qx::Ref {
public:
    const std::string& getName() const { return _name; }

protected:
    explicit AdNetwork(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};
