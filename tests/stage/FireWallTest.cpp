// The fire wall: the image it shows after so many draws (84 bring the first back), draws while off that change
// nothing, columns outside 3 to 5 that count without drawing, and where each column's picture lands, one
// sprite per drawn frame and none kept.

#include <string>
#include <vector>

#include "nodes/Scene.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "stage/FireWall.h"
#include "support/GameTest.h"

namespace {

class FireWallTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        GameTest::TearDown();
    }
    // The draw calls of one picture of the scene that name a fire image.
    static std::vector<qx::Renderer::DrawCall> firesInACapture() {
        qx::Renderer* renderer = qx::Renderer::getInstance();
        renderer->clearDrawCalls();
        renderer->setRecording(true);
        qx::ScreenCapture::captureRunningScene();
        renderer->setRecording(false);
        std::vector<qx::Renderer::DrawCall> fires;
        for (const qx::Renderer::DrawCall& call : renderer->getDrawCalls()) {
            if (call.name.find("FireAnimation/fire") != std::string::npos) fires.push_back(call);
        }
        return fires;
    }
};

TEST_F(FireWallTest, EverySixthDrawWhileOnMovesToTheNextImage) {
    struct Case {
        int draws;
        int frame;
    };
    const Case cases[] = {{0, 0}, {5, 0}, {6, 1}, {12, 2}, {78, 13}, {83, 13}, {84, 0}, {90, 1}, {168, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draws);
        qx::RefPtr<FireWall> wall(FireWall::create());
        ASSERT_TRUE(wall);
        wall->setOn(true);
        for (int i = 0; i < c.draws; ++i) wall->draw();
        EXPECT_EQ(wall->getFrame(), c.frame);
        EXPECT_EQ(wall->getDrawCount(), c.draws);
    }
    EXPECT_EQ(FireWall::imageName(0), "Others/FireAnimation/fire1-hd.png");
    EXPECT_EQ(FireWall::imageName(13), "Others/FireAnimation/fire14-hd.png");
}

TEST_F(FireWallTest, OnlyDrawsWhileOnAndOnlyOverTheRightHandColumns) {
    qx::Scene* scene = runScene();
    struct Case {
        int column;
        bool on;
        bool drawn;
        float x;  // with both layout factors at 2
    };
    const Case cases[] = {
        {3, true, true, 474.f}, {4, true, true, 624.f}, {5, true, true, 774.f},
        {2, true, false, 0.f},  {6, true, false, 0.f},  {4, false, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << (c.on ? " on" : " off"));
        FireWall* wall = FireWall::create();
        ASSERT_NE(wall, nullptr);
        wall->setColumn(c.column);
        wall->setOn(c.on);
        scene->addChild(wall);
        // The frames visit it headless: it counts while on, whatever the column; 84 bring image 1 back.
        runFrames(12);
        EXPECT_EQ(wall->getDrawCount(), c.on ? 12 : 0);
        EXPECT_EQ(wall->getFrame(), c.on ? 2 : 0);
        runFrames(72);
        EXPECT_EQ(wall->getDrawCount(), c.on ? 84 : 0);
        EXPECT_EQ(wall->getFrame(), 0);
        EXPECT_TRUE(wall->getChildren().empty()) << "no sprite is kept";

        const std::vector<qx::Renderer::DrawCall> fires = firesInACapture();
        ASSERT_EQ(fires.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_NE(fires[0].name.find(FireWall::imageName(0)), std::string::npos) << fires[0].name;
            const qx::Vec2 centre = (fires[0].corners[0] + fires[0].corners[2]) * 0.5f;
            EXPECT_NEAR(centre.x, c.x, 0.5f);
            EXPECT_NEAR(centre.y, 340.f, 0.5f);
        }
        wall->removeFromParent();
    }
}

}  // namespace
