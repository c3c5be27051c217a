#pragma once
// The fixture every test of the game and of the visual engine builds on.
//
// Each test gets: a fresh writable folder (removed afterwards) with its own key-value store file, the
// app package of the repository, a fresh director on the deterministic clock, the log captured, and a
// record of posted notifications, audio calls and Java-half calls. Nothing sleeps: time only moves when
// the test advances the clock. The calendar (qx::WallClock) is pinned at 2026-06-15 10:00:00 UTC and moves
// with the frames; moveCalendar() jumps it without running frames.
//
//   class MyTest : public qxtest::EngineTest {};
//   TEST_F(MyTest, Something) {
//       qx::Scene* scene = runScene();          // a running scene to add nodes to
//       scene->addChild(node);
//       advanceSeconds(1.0);                    // 60 frames of 1/60 s
//       tap({100, 200});                        // touch down and up at a design point
//       EXPECT_TRUE(logged("MyClass::method"));
//       EXPECT_EQ(postCount("SOME_EVENT"), 1u);
//   }

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"
#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"

namespace qx {
class Ref;
class Scene;
}  // namespace qx

namespace qxtest {

// The repository's root and app package.
std::string sourceDir();
std::string packageDir();

struct PostedNotification {
    std::string name;
    qx::Ref* object;  // not retained: compare by address or read it inside the frame that posted it
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

public:
    // Process-wide state of a layer above the engine, reset with the engine's caches before and after
    // every test (the game's test support adds its random source here; the engine's tests run without it).
    static void addStateReset(void (*reset)());

protected:
    // ---- clock ------------------------------------------------------------------------------------
    // One frame with that dt.
    void advance(float dt = kFrame);
    void runFrames(int frames, float dt = kFrame);
    // What the decode workers were given, finished and handed over on the game thread now, as at the start of the
    // next frame (the host lets the workers finish before every frame), without the rest of a frame: a
    // downloaded picture decoded before it is shown is in, whatever is autoreleased stays.
    void handOverDecodes();
    // What the workers were given handed over in a frame, then every picture that no node holds and no preload keeps
    // dropped, as the texture cache's bound drops them: a picture shown next is decoded again unless it was kept.
    void dropPicturesNoNodeHolds();
    // The pictures decoded on the game thread by `press` and the frame after it (when a screen opened through
    // openScreenWhenDecoded comes), once dropPicturesNoNodeHolds has let go of what no node holds: 0 when the
    // screen's pictures were decoded on the workers. The last of them is lastDecodedInPlace().
    uint64_t decodesInPlaceThroughTheNextFrame(const std::function<void()>& press);
    // Frames of `frame` seconds until `seconds` have passed (the last one shorter when needed).
    void advanceSeconds(double seconds, float frame = kFrame);
    // The calendar moves on by that many seconds at once (a night away from the game), no frame runs.
    void moveCalendar(double seconds);

    // ---- scene ------------------------------------------------------------------------------------
    // Sets a design resolution (1136x640 letterboxed on a 1136x640 frame unless given) and runs a new
    // empty scene, entered at once.
    qx::Scene* runScene();
    void setFrame(float width, float height);

    // ---- input (design points, origin bottom-left) ------------------------------------------------
    void touchBegan(const qx::Vec2& point, int id = 1);
    void touchMoved(const qx::Vec2& point, int id = 1);
    void touchEnded(const qx::Vec2& point, int id = 1);
    // Down, a frame, up, a frame.
    void tap(const qx::Vec2& point, int id = 1);
    // The design point at the middle of the node's content box, wherever its parents put and scale it (its
    // anchor point plays no part): where a finger aims at a button or a picture.
    static qx::Vec2 centreOf(const qx::Node* node);
    // A tap there.
    void tapCentreOf(const qx::Node* node, int id = 1);
    void pressBack();

    // ---- scene graph ------------------------------------------------------------------------------
    // The first direct child of the node that is of that class; nullptr when there is none or no node.
    template <typename T>
    static T* firstChildOf(const qx::Node* parent) {
        if (!parent) return nullptr;
        for (qx::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // ---- records ----------------------------------------------------------------------------------
    const std::vector<PostedNotification>& posted() const { return _posted; }
    size_t postCount(const std::string& name) const;
    // A copy: the store's writer and other worker threads log while a test reads.
    std::vector<std::string> logLines() const;
    bool logged(const std::string& text) const;
    size_t logCount(const std::string& text) const;
    const std::vector<qx::AudioEvent>& audioRecord() const;
    std::vector<qx::JniCall> jniCalls() const;

    // ---- files ------------------------------------------------------------------------------------
    // Ends with '/'.
    const std::string& writablePath() const { return _writable; }
    void writeFile(const std::string& relativePath, const std::string& contents);

private:
    std::string _writable;
    mutable std::mutex _logMutex;
    std::vector<std::string> _log;
    std::vector<PostedNotification> _posted;
};

}  // namespace qxtest
