/*
 * Gives every engine test a clean, repeatable engine and the means to drive it. SetUp makes a
 * temporary writable folder, resets the engine's shared objects, pins the clock and the random
 * seed, and starts recording log lines and posted notifications; TearDown undoes this in an order
 * that lets no late work reach the next test. In between nothing moves by itself: time passes only
 * in the frames a test asks for, touches go straight to the dispatcher, and the checks read the
 * recorded logs, posts, sounds and Java calls.
 */
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/KeypadDispatcher.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Random.h"
#include "base/Scheduler.h"
#include "base/TouchDispatcher.h"
#include "base/WallClock.h"
#include "nodes/Scene.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"
#include "renderer/ShaderCache.h"
#include "renderer/TextureCache.h"
#include "sprites/AnimationCache.h"
#include "sprites/SpriteFrameCache.h"

namespace qxtest {

// The environment variable wins if it is set and not empty; otherwise the folder fixed when the
// tests were built is used.
std::string sourceDir() {
    const char* env = std::getenv("QX_SOURCE_DIR");
    return env && *env ? env : QX_SOURCE_DIR;
}

std::string packageDir() {
    return sourceDir() + "/data";
}

namespace {

// The list is made on first use, so other files can register resets while their static objects are
// being built, whatever the order.
std::vector<void (*)()>& stateResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

constexpr uint32_t kEngineSeed = 20261226;
// Every test starts on the same calendar moment, 2026-06-15 10:00:00 UTC; the frames move it on.
constexpr double kWallClockStart = 1781517600.0;

// The process-wide caches start empty in every test (pictures made by one test must not leak into the
// next), and placeholder pictures are off unless a test turns them on.
void resetCaches() {
    // Loads still running are finished and their results handed over before anything is emptied;
    // one that ended later would put its picture back into a cleared cache.
    qx::TextureCache::getInstance()->waitForAsyncLoads();
    qx::Director::getInstance()->getScheduler()->drainGameThreadQueue();
    // Animations hold frames and frames hold textures, so the holders are emptied first.
    qx::AnimationCache::getInstance()->removeAllAnimations();
    qx::SpriteFrameCache::getInstance()->removeSpriteFrames();
    qx::TextureCache::getInstance()->removeAllTextures();
    qx::PackageManifest::getInstance()->removeAddedImages();
    qx::PackageManifest::getInstance()->reload();
    qx::FileUtils::getInstance()->setPlaceholderMode(false);
    qx::ShaderCache::destroyInstance();
    qx::Random::getInstance()->setSeed(kEngineSeed);
    for (void (*reset)() : stateResets()) reset();
}

// After the last test, before the test program's main returns: the engine's worker threads finish and are
// joined, as the app's close does, so that none runs on while the static objects are destroyed.
class EngineWorkersStop : public ::testing::Environment {
public:
    void TearDown() override { qx::engine::stopWorkers(); }
};
::testing::Environment* const kEngineWorkersStop = ::testing::AddGlobalTestEnvironment(new EngineWorkersStop());

}  // namespace

// The reset runs in both SetUp and TearDown of every later test, so it must bear being repeated.
// There is no way to take it out again, and adding it twice runs it twice.
void EngineTest::addStateReset(void (*reset)()) {
    stateResets().push_back(reset);
}

void EngineTest::SetUp() {
    {
        // Worker threads log as well, so the list is touched only under the lock, here and in the
        // readers further down.
        std::lock_guard<std::mutex> guard(_logMutex);
        _log.clear();
    }
    _posted.clear();
    qx::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> guard(_logMutex);
        _log.push_back(line);
    });

    std::string pattern = (std::filesystem::temp_directory_path() / "qxtest-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in the string's own buffer. If it fails, the
    // set-up stops here with _writable still empty, which is why TearDown checks for that before
    // it deletes.
    char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr) << "cannot make a temporary folder";
    _writable = std::string(made) + "/";

    qx::engine::resetEntries();
    qx::Director::getInstance()->reset();
    qx::WallClock::pin(kWallClockStart);
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(packageDir());
    files->setSearchPaths({});
    files->setWritablePath(_writable);
    files->purgeCachedEntries();
    resetCaches();
    qx::KeyValueStore::getInstance()->open(_writable + "UserDefault.sqlite");
    qx::AudioEngine::getInstance()->end();
    qx::AudioEngine::getInstance()->clearRecord();
    qx::JniHelper::clearStandIns();
    qx::JniHelper::clearCallRecord();
    // Set last, so the posts made during the set-up itself are not counted.
    qx::NotificationCenter::getInstance()->setPostListener([this](const std::string& name, qx::Ref* object) {
        _posted.push_back({name, object});
    });
}

void EngineTest::TearDown() {
    // The scenes go before the caches, so that no node still uses a picture when the textures are
    // removed.
    qx::Director::getInstance()->reset();
    resetCaches();
    qx::engine::resetEntries();
    qx::AutoreleasePool::getInstance()->clear();
    qx::NotificationCenter::getInstance()->setPostListener(nullptr);
    qx::KeyValueStore::getInstance()->close();
    qx::JniHelper::clearStandIns();
    qx::WallClock::unpin();
    // A file still queued would land in a folder about to go, or log into the next test's sink.
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    qx::setLogSink(nullptr);
    std::error_code ec;
    // With the error code, a folder that cannot be removed neither throws nor fails the test.
    if (!_writable.empty()) std::filesystem::remove_all(_writable, ec);
}

void EngineTest::advance(float dt) {
    // While a screen waits for its pictures (ScreenOpening.h, which holds the touches meanwhile), the decode
    // workers finish what they were given first, as the host lets them before every frame: the screen comes in
    // the frame after it was asked for on every run.
    if (qx::Director::getInstance()->getTouchDispatcher()->isHoldingTouches())
        qx::TextureCache::getInstance()->waitForAsyncLoads();
    qx::Director::getInstance()->mainLoop(dt);
}

// Brings in finished pictures without running a frame, so actions and timers stay where they are.
void EngineTest::handOverDecodes() {
    qx::TextureCache::getInstance()->waitForAsyncLoads();
    qx::Director::getInstance()->getScheduler()->drainGameThreadQueue();
}

void EngineTest::dropPicturesNoNodeHolds() {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    // A frame runs first, so that what was held only until the end of the frame lets go of its
    // pictures.
    advance();
    const size_t limit = textures->getByteLimit();
    // A limit of one byte makes the trim drop every picture it may; the old limit is put back at
    // once so that later loads are cached as usual.
    textures->setByteLimit(1);
    textures->trimToByteLimit();
    textures->setByteLimit(limit);
}

// Starts from an emptied cache and returns the growth of a running counter over the press and one
// frame: 12 before and 14 after gives 2.
uint64_t EngineTest::decodesInPlaceThroughTheNextFrame(const std::function<void()>& press) {
    dropPicturesNoNodeHolds();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t before = textures->decodesInPlace();
    press();
    advance();
    return textures->decodesInPlace() - before;
}

void EngineTest::runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) advance(dt);
}

void EngineTest::advanceSeconds(double seconds, float frame) {
    double left = seconds;
    // The last frame is cut to what is left: 0.1 s in frames of 0.04 runs 0.04, 0.04 and 0.02. The
    // small bound keeps a rounding remainder from adding an extra frame. The frame length must be
    // above zero, or the loop would not end.
    while (left > 1e-9) {
        float dt = left < frame ? static_cast<float>(left) : frame;
        advance(dt);
        left -= frame;
    }
}

// Moves only the calendar; no frame runs, so timers counted in frames do not notice.
void EngineTest::moveCalendar(double seconds) {
    qx::WallClock::advance(seconds);
}

void EngineTest::setFrame(float width, float height) {
    qx::Director* director = qx::Director::getInstance();
    director->setFrameSize(width, height);
    // A 1024 x 768 frame (1.33) gets the 1136 x 640 design, shown whole. A 1136 x 640 frame (1.78)
    // takes the second branch, where the height stays 640 and the width follows the frame.
    if (width / height <= 1.67f) {
        director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    } else {
        director->setDesignResolutionSize(1664.f, 640.f, qx::ResolutionPolicy::FIXED_HEIGHT);
    }
}

qx::Scene* EngineTest::runScene() {
    qx::Director* director = qx::Director::getInstance();
    // A frame size the test has already chosen is kept; the default is used only when there is
    // none.
    if (director->getWinSize().width <= 0.f) setFrame(1136.f, 640.f);
    qx::Scene* scene = qx::Scene::create();
    director->runWithScene(scene);
    return scene;
}

void EngineTest::touchBegan(const qx::Vec2& point, int id) {
    qx::Director::getInstance()->getTouchDispatcher()->touchBeganGL(id, point);
}

void EngineTest::touchMoved(const qx::Vec2& point, int id) {
    qx::Director::getInstance()->getTouchDispatcher()->touchMovedGL(id, point);
}

void EngineTest::touchEnded(const qx::Vec2& point, int id) {
    qx::Director::getInstance()->getTouchDispatcher()->touchEndedGL(id, point);
}

// The frame between press and release lets the pressed state be seen, and the one after it lets
// the tap take effect.
void EngineTest::tap(const qx::Vec2& point, int id) {
    touchBegan(point, id);
    advance();
    touchEnded(point, id);
    advance();
}

// Worked out from the content size, so it gives the middle whatever the node's anchor is.
qx::Vec2 EngineTest::centreOf(const qx::Node* node) {
    const qx::Size size = node->getContentSize();
    return node->convertToWorldSpace(qx::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void EngineTest::tapCentreOf(const qx::Node* node, int id) {
    tap(centreOf(node), id);
}

void EngineTest::pressBack() {
    qx::Director::getInstance()->getKeypadDispatcher()->dispatchKey(qx::KeypadDispatcher::Key::BACK);
}

size_t EngineTest::postCount(const std::string& name) const {
    size_t n = 0;
    // The name must match in full, while logCount looks for its text anywhere in a line.
    for (const auto& p : _posted) n += p.name == name ? 1 : 0;
    return n;
}

bool EngineTest::logged(const std::string& text) const {
    return logCount(text) > 0;
}

std::vector<std::string> EngineTest::logLines() const {
    std::lock_guard<std::mutex> guard(_logMutex);
    return _log;
}

size_t EngineTest::logCount(const std::string& text) const {
    std::lock_guard<std::mutex> guard(_logMutex);
    size_t n = 0;
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    for (const auto& line : _log) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

const std::vector<qx::AudioEvent>& EngineTest::audioRecord() const {
    return qx::AudioEngine::getInstance()->getRecord();
}

std::vector<qx::JniCall> EngineTest::jniCalls() const {
    return qx::JniHelper::getCallRecord();
}

void EngineTest::writeFile(const std::string& relativePath, const std::string& contents) {
    // The path must be relative, because joining an absolute one would discard the writable
    // folder. A file already there is replaced.
    std::filesystem::path path = std::filesystem::path(_writable) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

}  // namespace qxtest
