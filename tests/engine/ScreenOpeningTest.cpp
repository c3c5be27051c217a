// A screen opened through openScreenWhenDecoded is built in the frame after the request with its pictures
// decoded on the workers (none on the game thread), whatever there was to decode; it is dropped when its
// opener left the scene meanwhile; touches that come meanwhile reach the screen once it is built.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace {

// Creates the folders first, because cairo writes only into a folder that is already there. It
// returns void because ASSERT_EQ leaves by a bare return, which ends this helper but not its
// caller.
void writePng(const std::string& path, int size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.8, 0.5, 0.25, 1.0);
    cairo_paint(cr);
    // Only the drawing context goes here; the surface has a reference of its own and stays valid
    // for the write below.
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// Claims every touch at its priority and logs it as "<name>:<phase>"; swallows.
class Taps : public qx::Ref, public qx::TouchDelegate {
public:
    // The log is borrowed, not owned: it is the fixture's vector, shared by the handlers so that
    // the order between them shows.
    Taps(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    bool ccTouchBegan(qx::Touch*, qx::Event*) override {
        log->push_back(name + ":began");
        return true;
    }
    void ccTouchEnded(qx::Touch*, qx::Event*) override {
        log->push_back(name + ":ended");
        // Called after the entry is logged, so whatever the callback starts comes later in the
        // log. An empty std::function throws when called, hence the test.
        if (onEnded) onEnded();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onEnded;
};

class Watched : public qx::Node {
public:
    // The flag belongs to the test and is written in the destructor, so it must outlive the node.
    explicit Watched(bool* gone) : gone(gone) {}
    ~Watched() override { *gone = true; }
    bool* gone;
};

class ScreenOpeningTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        opener = qx::Node::create();
        scene->addChild(opener);
    }
    // The release gives back the reference that new made in taps(). Each handler leaves the
    // dispatcher first, so that no touch can reach it afterwards.
    void TearDown() override {
        for (Taps* taps : handlers) {
            dispatcher->removeDelegate(taps);
            taps->release();
        }
        EngineTest::TearDown();
    }
    // Writes the files but loads none. A prefix "loaded" with count 2 gives loaded0.png and
    // loaded1.png; a prefix per set keeps one set's cached pictures out of another.
    std::vector<std::string> pictures(const std::string& prefix, int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(writablePath() + "screen/" + prefix + std::to_string(i) + ".png");
            writePng(paths.back(), 32);
        }
        return paths;
    }
    // A frame as the host runs it: the workers finish what they were given first.
    void hostFrame() {
        // Waiting before the frame takes the speed of the worker threads out of the result, so a
        // test can name the exact frame.
        cache->waitForAsyncLoads();
        advance();
    }
    // A lower priority number is asked first: a handler at -10 swallows a touch before one at 0
    // sees it.
    Taps* taps(const std::string& name, int priority) {
        auto* handler = new Taps(name, &log);
        handlers.push_back(handler);
        dispatcher->addTargetedDelegate(handler, priority, true);
        return handler;
    }

    qx::TextureCache* cache = qx::TextureCache::getInstance();
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    qx::Scene* scene = nullptr;
    qx::Node* opener = nullptr;
    std::vector<Taps*> handlers;
    std::vector<std::string> log;
};

TEST_F(ScreenOpeningTest, BuildsInTheNextFrameWithEveryPictureDecodedAheadWhateverThereWasToDecode) {
    const std::vector<std::string> loaded = pictures("loaded", 2);
    for (const std::string& path : loaded) ASSERT_NE(cache->addImage(path), nullptr);
    struct Case {
        const char* what;
        std::vector<std::string> pictures;
    };
    std::vector<Case> cases = {
        {"nothing", {}},
        {"loaded already", loaded},
        {"new", pictures("new", 24)},
        {"one missing", {loaded[0], writablePath() + "screen/none.png", pictures("beside", 1)[0]}},
    };
    // Every round alike: the same frame whatever the workers' pace.
    for (int round = 0; round < 3; ++round) {
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
            // Round 0 left these pictures in the cache, and the sprites using them went with the
            // opener's children. Without the purge there would be nothing to decode in later
            // rounds.
            if (round > 0 && std::string(c.what) == "new") cache->removeUnusedTextures();
            int builtAtFrame = -1;
            int frame = 0;
            size_t notLoadedInBuild = 0;
            // Runs inside one of the hostFrame calls below and reads frame by reference, so it
            // records the frame it was called in.
            qx::openScreenWhenDecoded(opener, c.pictures, [&] {
                builtAtFrame = frame;
                for (const std::string& path : c.pictures) {
                    // The missing file can never be loaded and would count as a picture left
                    // undecoded.
                    if (!std::filesystem::exists(path)) continue;
                    // Asked before the sprite is made, since making it from a path would load the
                    // picture and hide the miss.
                    if (!cache->loadedImage(path)) ++notLoadedInBuild;
                    opener->addChild(qx::Sprite::create(path));
                }
            });
            EXPECT_EQ(builtAtFrame, -1);
            // Frames 2 and 3 are there to catch a late or a second building, which would overwrite
            // builtAtFrame.
            for (frame = 1; frame <= 3; ++frame) hostFrame();
            EXPECT_EQ(builtAtFrame, 1);
            EXPECT_EQ(notLoadedInBuild, 0u);
            opener->removeAllChildren();
        }
    }
}

TEST_F(ScreenOpeningTest, AnOpenerThatLeftTheSceneMeanwhileBuildsNothingAndIsLetGoAfter) {
    bool gone = false;
    auto* leaving = new Watched(&gone);
    leaving->init();
    scene->addChild(leaving);
    // Leaves the scene as the only holder, so removal from it would destroy the node unless the
    // pending opening keeps it.
    leaving->release();
    bool built = false;
    qx::openScreenWhenDecoded(leaving, pictures("gone", 3), [&] { built = true; });
    leaving->removeFromParent();
    EXPECT_FALSE(gone);
    taps("scene", 0);
    touchBegan(qx::Vec2(100.f, 100.f));
    touchEnded(qx::Vec2(100.f, 100.f));
    hostFrame();
    EXPECT_FALSE(built);
    EXPECT_TRUE(gone);
    // The touches held for it go on to what is there.
    EXPECT_EQ(log, (std::vector<std::string>{"scene:began", "scene:ended"}));
}

TEST_F(ScreenOpeningTest, TapsWhileTheScreenOpensReachItOnceBuiltSoASecondTapCannotOpenItTwice) {
    const std::vector<std::string> paths = pictures("popup", 4);
    int opened = 0;
    Taps* button = taps("button", 0);
    // The first tap's end makes the request. From then on touches are held, so the second tap does
    // not reach the button, which would have opened the screen again.
    button->onEnded = [&] {
        qx::openScreenWhenDecoded(opener, paths, [&] {
            ++opened;
            taps("popup", -10);
        });
    };
    touchBegan(qx::Vec2(100.f, 100.f));
    touchEnded(qx::Vec2(100.f, 100.f));
    touchBegan(qx::Vec2(100.f, 100.f));
    touchEnded(qx::Vec2(100.f, 100.f));
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended"}));
    hostFrame();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended", "popup:began", "popup:ended"}));
    runFrames(3);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dispatcher->isHoldingTouches());
}

}  // namespace
