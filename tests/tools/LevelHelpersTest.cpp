// The flying-symbol timing helpers and the rating prompt requested from outside.

#include <string>

#include "lobby/RateUsLayer.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Covers two separate parts of Tools: time and speed worked out from the distance between two
// points, and the rating prompt asked for by text stored under this key. Tools::promptRateUs turns
// a waiting request into a RateUsLayer on the given node and empties the text, so the test watches
// both.
const char* const kRequestKey = "shouldPromptForRateUsKey";

class LevelHelpersTest : public qxtest::GameTest {
protected:
    static void request(const std::string& text) {
        qx::KeyValueStore::getInstance()->setStringForKey(kRequestKey, text);
    }

    // Looks at direct children only, and checks the z-order of each prompt it counts.
    static int prompts(qx::Node* parent) {
        int count = 0;
        for (qx::Node* child : parent->getChildren()) {
            if (dynamic_cast<RateUsLayer*>(child)) {
                EXPECT_EQ(child->getZOrder(), 14);
                ++count;
            }
        }
        return count;
    }
};

TEST_F(LevelHelpersTest, DistanceOverSpeedOrDuration) {
    const qx::Vec2 from(100.f, 100.f);
    // The offsets are 300 and 400, so the distance is 500: 500 / 250 = 2 and 500 / 0.5 = 1000.
    const qx::Vec2 to(400.f, 500.f);  // 500 apart
    EXPECT_FLOAT_EQ(Tools::timeFromSource(from, to, 250.f), 2.f);
    EXPECT_FLOAT_EQ(Tools::speedFromSource(from, to, 0.5f), 1000.f);
    EXPECT_FLOAT_EQ(Tools::speedFromSource(to, from, 0.5f), 1000.f) << "either direction";
    EXPECT_FLOAT_EQ(Tools::speedFromSource(from, from, 2.f), 0.f);
}

TEST_F(LevelHelpersTest, RatingPromptShowsOncePerRequest) {
    qx::Scene* scene = runScene();
    EXPECT_FALSE(Tools::isRateUsPromptRequested());
    Tools::promptRateUs(scene);
    EXPECT_EQ(prompts(scene), 0) << "nothing requested";

    request("yes");
    EXPECT_TRUE(Tools::isRateUsPromptRequested());
    Tools::promptRateUs(nullptr);
    EXPECT_TRUE(Tools::isRateUsPromptRequested()) << "no screen to show it on: the request waits";

    Tools::promptRateUs(scene);
    EXPECT_EQ(prompts(scene), 1);
    EXPECT_FALSE(Tools::isRateUsPromptRequested());
    // The default "absent" would come back if the key had been removed; it stays, with its text
    // emptied.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey(kRequestKey, "absent"), "");
    Tools::promptRateUs(scene);
    EXPECT_EQ(prompts(scene), 1) << "the request was used up";
    advance();
    EXPECT_EQ(prompts(scene), 1);
}

}  // namespace
