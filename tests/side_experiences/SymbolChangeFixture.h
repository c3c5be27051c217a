#pragma once
// The set-up of the tests of the side experiences that change or explode window symbols on the cascading host:
// the host with a scripted window that counts its completion calls, opened on a theme at a spin speed, and what
// a case reads back (the window as text, the sounds played by name).

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "data/AppSettings.h"
#include "machines/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "machines/ScriptedCascadeProbe.h"
#include "nodes/Layer.h"
#include "platform/AudioEngine.h"
#include "side_experiences/SideExperience.h"
#include "stage/StageFixture.h"

namespace sidetest {

class ProbeCascadeHost : public cascadetest::ScriptedCascade<CascadingSymbolStageWithSideExperienceEntryPoints> {
public:
    static ProbeCascadeHost* create() { return qx::createWith(new (std::nothrow) ProbeCascadeHost()); }
    void onNextSideExperienceEnded() override {
        ++callbacks;
        CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded();
    }
    void onAllCascadeEnd() override {
        ++allCascadeEnds;
        CascadingSymbolStageWithSideExperienceEntryPoints::onAllCascadeEnd();
    }
    int callbacks = 0;
    int allCascadeEnds = 0;
};

// A target that is no host.
class PlainTarget : public qx::Layer {
public:
    static PlainTarget* create() { return qx::createWith(new (std::nothrow) PlainTarget()); }
    void onDone() { ++calls; }
    int calls = 0;
};

// Effects played whose file name ends with the name.
inline size_t effectsPlayed(const std::string& name) {
    size_t count = 0;
    for (const qx::AudioEvent& event : qx::AudioEngine::getInstance()->getRecord()) {
        if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.size() >= name.size() &&
            event.path.compare(event.path.size() - name.size(), name.size(), name) == 0) {
            ++count;
        }
    }
    return count;
}

class SymbolChangeFixture : public stagetest::StageFixture {
protected:
    ProbeCascadeHost* openHost(const std::string& tag, int speed = 0) {
        ProbeCascadeHost* stage = openAs<ProbeCascadeHost>(tag);
        if (!stage) return nullptr;
        qxtest::putWallet(1e9, 1000000, 0);
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        stage->m_nSpinSpeed = speed;
        stage->setSpinSpeedState(speed);
        return stage;
    }

    // The host's own side experience of the kind.
    template <typename Kind>
    static Kind* experienceOf(CascadingSymbolStageWithSideExperienceEntryPoints* stage) {
        for (SideExperience* side : stage->getSideExperiences()) {
            if (auto* kind = dynamic_cast<Kind*>(side)) return kind;
        }
        return nullptr;
    }

    static size_t soundsOf(const std::string& name) { return effectsPlayed(name); }
};

}  // namespace sidetest
