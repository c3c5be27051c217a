#pragma once
// A side experience a host test scripts: the points it answers yes at, whether it calls the host back at once
// from fireExperience, later (complete()) or never, and a line-win factor. Every question and firing goes
// into a shared log as "<name> ask <point>", "<name> fire <point>" and "<name> fired <point>" (the return of
// fireExperience), so a test reads the order in which the host asked. And a line host with none of its own,
// for the tests of one experience, with the set-up of those tests, and a target that is no host.

#include <new>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/Layer.h"
#include "side_experiences/SideExperience.h"
#include "stage/StageFixture.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace sidetest {

class ScriptedSideExperience : public SideExperience {
public:
    enum Completion { AT_ONCE, LATER, NEVER };

    static ScriptedSideExperience* create(const std::string& name, std::vector<std::string>* log) {
        auto* made = qx::createWith(new (std::nothrow) ScriptedSideExperience());
        if (made) {
            made->name = name;
            made->log = log;
        }
        return made;
    }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::set<int> yesAt;
    Completion completion = AT_ONCE;
    bool appliesFactor = false;
    float factor = 1.f;
    int fired = 0;

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override {
        note("ask", point);
        return yesAt.count(point) > 0;
    }
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override {
        ++fired;
        note("fire", point);
        if (completion == AT_ONCE) notifyTarget();
        note("fired", point);
    }
    bool shouldApplyLineWinFactor() override { return appliesFactor; }
    float getLineWinFactor() override { return factor; }
    // The host's completion operation, as an animation's end would call it.
    void complete() { notifyTarget(); }

private:
    void note(const char* what, int point) {
        if (log) log->push_back(name + " " + what + " " + std::to_string(point));
    }
};

// The line host with no side experience of its own: a case registers the experience it tests with adopt(),
// whose completion operation counts the calls before the host goes on.
class ProbeLineHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static ProbeLineHost* create() { return qx::createWith(new (std::nothrow) ProbeLineHost()); }
    void registerSideExperiences() override {}
    void unregisterSideExperiences() override { m_sideExperienceRunner.unregisterAll(); }
    // No level-up popup comes between the cases' spins.
    void addToSumTotalBetForLevelProgress(double) override {}
    void onBarEnded() {
        ++ends;
        onNextSideExperienceEnded();
    }
    void adopt(SideExperience* experience) {
        m_sideExperienceRunner.add(experience, callfunc_selector(ProbeLineHost::onBarEnded));
    }
    int ends = 0;
};

// A target that is no host.
class PlainTarget : public qx::Layer {
public:
    static PlainTarget* create() { return qx::createWith(new (std::nothrow) PlainTarget()); }
    void onDone() { ++calls; }
    int calls = 0;
};

// The set-up of the tests of one experience on a line host: spin speed 0, no level-up popup between the
// spins, and the random script cleared after each case.
class LineHostFixture : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        AppSettings::setSpinSpeedConfiguration(0);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        StageFixture::TearDown();
    }

    // The host open on the machine with coins and black diamonds to bet, its first requests answered.
    template <typename Host>
    Host* openLineHost(const std::string& tag) {
        Host* host = openAs<Host>(tag);
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 1000000);
        drainRequests();
        advance();
        return host;
    }
};

}  // namespace sidetest
