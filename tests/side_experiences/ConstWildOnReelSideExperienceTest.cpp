// The wild middle reel of "valor_and_glory" on the cascading host: registration (on the host, and on anything
// else), the middle reel wild when a result is laid out and after each collapse (the other reels untouched),
// the tall wild's animation by the shown line's length, once while it runs, and leaving the machine.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "nodes/Layer.h"
#include "side_experiences/ConstWildOnReelSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/WinInfo.h"

namespace {

using ConstWild = ConstWildOnReelSideExperience;

class ProbeValorHost : public cascadetest::ScriptedCascade<CascadingSymbolStageWithSideExperienceEntryPoints> {
public:
    static ProbeValorHost* create() { return qx::createWith(new (std::nothrow) ProbeValorHost()); }
    void collapseSymbols() override {
        CascadingSymbolStageWithSideExperienceEntryPoints::collapseSymbols();
        afterCollapse.push_back(windowText());
    }
    // The reel's three cells, top first.
    std::string reel(int r) {
        const std::string text = windowText();
        return {text[static_cast<size_t>(r)], text[static_cast<size_t>(r + 5)], text[static_cast<size_t>(r + 10)]};
    }
    std::vector<std::string> afterCollapse;
};

class Plain : public qx::Layer {
public:
    static Plain* create() { return qx::createWith(new (std::nothrow) Plain()); }
    void onDone() {}
};

class ConstWildOnReelSideExperienceTest : public stagetest::StageFixture {
protected:
    ProbeValorHost* openValor() {
        sidetest::installPackage("valor_and_glory");
        ProbeValorHost* host = openAs<ProbeValorHost>("valor_and_glory");
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e9, 1000000, 0);
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        host->callLineSystem(host->getMaxLines());
        return host;
    }
    static ConstWild* wildOf(ProbeValorHost* host) {
        for (SideExperience* side : host->getSideExperiences()) {
            if (auto* wild = dynamic_cast<ConstWild*>(side)) return wild;
        }
        return nullptr;
    }
    static void showLine(int matches) {
        WinInfo* win = WinInfo::create();
        win->setNMatchNum(matches);
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_ANIMATE_LINE", win);
    }
};

TEST_F(ConstWildOnReelSideExperienceTest, OnTheHostItStandsOverTheReelsAndNeverFires) {
    for (const char* tag : {"valor_and_glory", "Valor_and_glory", "valor_and_glory ", "chess", ""}) {
        EXPECT_EQ(ConstWild::doesSideExperienceAppearsOnTheme(tag), std::string(tag) == "valor_and_glory") << tag;
    }
    ProbeValorHost* host = openValor();
    ASSERT_NE(host, nullptr);
    ConstWild* wild = wildOf(host);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->getParent(), host);
    EXPECT_EQ(wild->getZOrder(), ConstWild::kZOrder);
    ASSERT_NE(wild->getTallWild(), nullptr);
    EXPECT_EQ(wild->getTallWild()->getParent(), wild->getContainer());
    EXPECT_EQ(wild->getAnimationForTallWild()->count(), 29u);
    for (int point = 0; point <= 7; ++point) {
        EXPECT_FALSE(wild->shouldFireNow(static_cast<SIDE_EXPERIENCE_ENTRY_POINTS>(point))) << point;
    }

    // On another target it builds and observes nothing: a laid-out result stays as it is.
    qx::RefPtr<ConstWild> loose(ConstWild::create());
    Plain* plain = Plain::create();
    loose->registerSideExperience(plain, callfunc_selector(Plain::onDone));
    EXPECT_EQ(loose->getTallWild(), nullptr);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_FALSE(loose->isListenerOfCascadingMachineType());

    // Leaving the machine takes the picture away.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PREPARE_TO_EXIT_MACHINE");
    EXPECT_EQ(wild->getTallWild(), nullptr);
}

// Whatever the drop brings to the middle reel, scatters and bonuses too, is wild before the evaluation; after a
// collapse the middle reel is wild again and the symbols that fell into the other reels are not.
TEST_F(ConstWildOnReelSideExperienceTest, TheMiddleReelIsWildInEveryResultAndAfterEveryCollapse) {
    ProbeValorHost* host = openValor();
    ASSERT_NE(host, nullptr);
    host->drawn = {11, 12, 3, 4, 5, 11, 6};
    host->drawIndex = 0;
    host->processSpin();
    ASSERT_TRUE(host->getSpinFlag());
    EXPECT_EQ(host->reel(2), "WWW");
    for (int r : {0, 1, 3, 4}) EXPECT_EQ(host->reel(r).find('W'), std::string::npos) << r;

    // A line through the middle row: it cascades, and the refill brings no wild of its own.
    host->setWindow(
        "12345"
        "00000"
        "67892");
    host->drawn = {9, 8, 7, 6, 9};
    host->drawIndex = 0;
    host->immediateStopReels();
    ASSERT_TRUE(runUntil([host] { return !host->afterCollapse.empty(); }));
    const std::string& after = host->afterCollapse.front();
    for (int g = 0; g < 15; ++g) EXPECT_EQ(after[static_cast<size_t>(g)] == 'W', g % 5 == 2) << g << " " << after;
}

// Only a shown line that reaches the middle reel animates the tall wild; one shown while it runs does not
// restart it; after its second it can play again.
TEST_F(ConstWildOnReelSideExperienceTest, TheTallWildPlaysForLinesOfThreeOrMoreOnceAtATime) {
    ProbeValorHost* host = openValor();
    ASSERT_NE(host, nullptr);
    ConstWild* wild = wildOf(host);
    ASSERT_NE(wild, nullptr);
    qx::Sprite* tall = wild->getTallWild();
    ASSERT_NE(tall, nullptr);
    for (int matches : {0, 1, 2}) {
        showLine(matches);
        EXPECT_EQ(tall->getActionByTag(ConstWild::kAnimationTag), nullptr) << matches;
    }
    for (int matches : {3, 4, 5}) {
        SCOPED_TRACE(matches);
        showLine(matches);
        qx::Action* running = tall->getActionByTag(ConstWild::kAnimationTag);
        ASSERT_NE(running, nullptr);
        advanceSeconds(0.5);
        showLine(5);
        EXPECT_EQ(tall->getActionByTag(ConstWild::kAnimationTag), running);
        advanceSeconds(0.6);
        EXPECT_EQ(tall->getActionByTag(ConstWild::kAnimationTag), nullptr);
    }
}

}  // namespace
