#pragma once
// What the scratch card tests share: the "scratch_off_card" package installed, a running scene, touches on
// a square's cover, and the posts of a name since a mark (of one object, or any).

#include <string>

#include "bonus/FeaturePackage.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/RenderTexture.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"

namespace scratchtest {

// The middle of the 1136 x 640 window, where the tests put a card's board.
inline const qx::Vec2 kWindowCentre(568.f, 320.f);
// A reveal begins 0.2 s after its touch; this leaves the frames that start the actions.
constexpr double kRevealSettled = 0.3;

class ScratchCardTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(package.install("scratch_off_card", "Scratch_off_card"));
        scene = runScene();
    }
    void TearDown() override {
        package.remove();
        GameTest::TearDown();
    }

    // The world point of the square's cover at (x, y) of the cover's own rectangle.
    static qx::Vec2 onCover(const ScratchSquare* square, float x, float y) {
        return square->getCoverTexture()->getSprite()->convertToWorldSpace(qx::Vec2(x, y));
    }
    static qx::Vec2 coverCentre(const ScratchSquare* square) {
        const qx::Size size = square->getCoverTexture()->getSprite()->getContentSize();
        return onCover(square, size.width / 2.f, size.height / 2.f);
    }
    void tapSquare(const ScratchSquare* square) { tap(coverCentre(square)); }
    // Taps the square and lets its reveal begin.
    void scratch(const ScratchSquare* square) {
        tapSquare(square);
        advanceSeconds(kRevealSettled);
    }

    void mark() { postMark = posted().size(); }
    size_t posts(const std::string& name, const qx::Ref* object = nullptr) const {
        size_t count = 0;
        for (size_t i = postMark; i < posted().size(); ++i) {
            if (posted()[i].name == name && (!object || posted()[i].object == object)) ++count;
        }
        return count;
    }
    size_t reveals() const { return posts(ScratchSquare::kRevealBeganEvent); }

    bonustest::FeaturePackage package;
    qx::Scene* scene = nullptr;
    size_t postMark = 0;
};

}  // namespace scratchtest
