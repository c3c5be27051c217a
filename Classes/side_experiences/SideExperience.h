#pragma once
// The base of the add-on mechanics a host machine fires at fixed points of its spins. A host creates the side
// experiences of its theme when it opens (allocate, init, autorelease), registers itself with each as target
// and completion selector, and at each of its points asks them in registration order shouldFireNow(point);
// the first that answers yes is fired, and the host asks the next one only once that one has called the
// selector back. The base answers no everywhere, so a kind not built yet plays as a plain host.
//
// A side experience that fires calls the selector exactly once, with no arguments, when it has finished;
// the call may come from inside fireExperience, so hosts run their loops re-entrantly. One that answered no
// is not fired and never calls back.
//
// Ownership: the host keeps plain pointers; a registered side experience keeps itself alive, as a rule by
// adding its layer to the host stage in registerSideExperience, and lets go in unregisterSideExperience.
// The simulation flag is never set by the game; kinds that read it skip sounds, particles and animations.

#include <string>

#include "base/Selectors.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

class BaseStageWithSideExperienceEntryPoints;

enum SIDE_EXPERIENCE_ENTRY_POINTS {
    ENTRY_POINT_MATCH_POST_EXPLOSIONS = 0,
    // The cascading host's point after registration and at every spin start; never fired.
    ENTRY_POINT_CASCADING_SPIN_STARTED = 1,
    ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED = 2,
    ENTRY_POINT_CASCADE_END = 3,
    ENTRY_POINT_ALL_CASCADES_END = 4,
    // The line host's point after registration; never fired.
    ENTRY_POINT_SPIN_STARTED = 5,
    ENTRY_POINT_PRE_SPIN_STOPPED = 6,
    ENTRY_POINT_PRE_LINE_WIN_CALCULATED = 7,
};

class SideExperience : public qx::Layer {
public:
    // Whether the kind serves the theme; every kind has its own, the base serves none.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

    bool init() override;

    // The base clears target and selector: a kind that does not override it is never attached.
    virtual void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector);
    virtual void unregisterSideExperience() {}
    virtual bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point);
    virtual void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point);
    virtual void setRunInSimulationMode(bool simulation) { m_bRunInSimulationMode = simulation; }
    virtual bool shouldApplyLineWinFactor() { return false; }
    virtual float getLineWinFactor() { return 1.f; }

    // The side experience whose call of the host's completion operation is under way (the innermost, when one
    // completion leads to the firing and completion of the next), so a host can tell who calls back; nullptr
    // when the call does not come through notifyTarget.
    static SideExperience* completing() { return s_pCompleting; }

    qx::Ref* getTarget() const { return m_pTarget; }
    qx::SEL_CallFunc getSelector() const { return m_pSelector; }
    bool isRunInSimulationMode() const { return m_bRunInSimulationMode; }

protected:
    SideExperience() = default;
    // Stores the host and its completion operation (the part of registration every kind shares).
    void storeTarget(qx::Ref* target, qx::SEL_CallFunc selector);
    // Stores the host and, when it is a node, adds this layer to it, which keeps this one alive while
    // registered. detachFromHost clears the host first, then leaves the host's layer (which may free this one).
    void attachToHost(qx::Ref* target, qx::SEL_CallFunc selector);
    // Adds this layer to the stored host when the host is a node and this one has no parent yet: the part of
    // attaching a kind shares when it builds nothing on that host.
    void stayOnHost();
    void detachFromHost();
    // The stored host when it is the line host; nullptr under any other host or none.
    BaseStageWithSideExperienceEntryPoints* host() const;
    // Calls the host's completion operation; nothing without a host.
    void notifyTarget();
    // Adds the theme's particle effect to the parent at the point and depth and stops its emission after the
    // seconds (it removes itself once its last particles are gone); nothing without a parent or the effect.
    static void playTimedEffect(qx::Node* parent, const std::string& name, const std::string& theme,
                                const qx::Vec2& point, int depth, float seconds);

    // Not owned: the host that registered this one; nullptr when unregistered.
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pSelector = nullptr;
    bool m_bRunInSimulationMode = false;
    // What its effects and screens show in the frames of a spin, asked for as it joins its machine and held until
    // it leaves (letGo in unregisterSideExperience) or its end.
    qx::PicturesAhead m_picturesAhead;

private:
    static SideExperience* s_pCompleting;
};
