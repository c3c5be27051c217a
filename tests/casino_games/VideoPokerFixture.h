#pragma once
// What the video-poker tests share: the deck's scripted draws for a chosen card, and a table on the running
// scene.

#include <cstdint>
#include <vector>

#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace videopokertest {

// The deck's draws for one card (shape 0 hearts, 1 diamonds, 2 clubs, 3 spades; value 1 ace to 13 king): its
// index in its colour half, then the colour bit (0 red, 1 black).
inline void addCard(std::vector<uint32_t>& script, int shape, int value) {
    const bool red = shape == 0 || shape == 1;
    const bool firstQuarter = shape == 1 || shape == 2;  // diamonds, clubs
    script.push_back(static_cast<uint32_t>(value - 1 + (firstQuarter ? 0 : 13)));
    script.push_back(red ? 0u : 1u);
}

// The table's theme with its package installed and the smallest bet; open() puts a table on the running scene.
// The deck's scripted draws are cleared after each test.
class TableTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        g_sCurrentTheme = "video_poker";
        AppSettings::setLineBetIndexForVideoPoker(0);
        qxtest::installThemePackage("video_poker");
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        GameTest::TearDown();
    }
    VideoPokerLayer* open() {
        VideoPokerLayer* layer = VideoPokerLayer::create();
        EXPECT_NE(layer, nullptr);
        if (layer) scene->addChild(layer);
        return layer;
    }
    qx::Scene* scene = nullptr;
};

}  // namespace videopokertest
