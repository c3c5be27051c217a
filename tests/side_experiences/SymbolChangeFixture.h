#pragma once
// The set-up of the tests of the side experiences that change or explode window symbols on the cascading host:
// the host with a scripted window that counts its completion calls, opened on a theme at a spin speed, and what
// a case reads back (the window as text, the sounds played by name).

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/SideExperienceProbe.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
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

// The window's cells that show a wild.
inline std::vector<int> wildCells(ProbeCascadeHost* stage) {
    std::vector<int> cells;
    const std::string text = stage->windowText();
    for (size_t g = 0; g < text.size(); ++g) {
        if (text[g] == 'W') cells.push_back(static_cast<int>(g));
    }
    return cells;
}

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
    // The host on the theme at the speed, with coins and gems to bet (the machines bet gems: the one-time
    // confirmation of that would refuse the first spin).
    template <typename Host = ProbeCascadeHost>
    Host* openHost(const std::string& tag, int speed = 0) {
        Host* stage = openAs<Host>(tag);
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

    // The host opened as openHost does (into `stage`) and its own side experience of the kind; null where
    // either is missing.
    template <typename Kind>
    Kind* openWith(ProbeCascadeHost*& stage, const std::string& tag, int speed = 0) {
        stage = openHost(tag, speed);
        return stage ? experienceOf<Kind>(stage) : nullptr;
    }

    static size_t soundsOf(const std::string& name) { return effectsPlayed(name); }
};

}  // namespace sidetest
