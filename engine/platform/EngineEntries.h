#pragma once
// The engine's side of the platform entries. The JNI exports (platform/jni/RendererEntries.cpp) are
// thin wrappers around these functions, and the desktop host calls them directly, so both drive the
// same code.
//
// A session, as the Java half (or the host) drives it:
//   setApplicationFactory(...)      once, before the first start (the game registers its application)
//   setDeviceFolders(files, cache)  before the first start: the app's files folder (the writable folder,
//                                   where the key-value store lives) and its cache folder
//   setPackageArchive(apk)          before the first start, on a device: the app package is the APK's
//                                   assets/ folder (the host hands over a package folder instead)
//   rendererStart(w, h)             first call: frame size, the key-value store opened in the files folder,
//                                   the application created and run;
//                                   later calls (rendering context re-created): "event_come_to_foreground"
//   surfaceChanged(w, h)            the GL surface's size in pixels (the screen GL draws each frame into)
//   renderFrame()                   once per display frame (real time since the previous frame), then the
//                                   frame drawn with GL when GL draws; the headless host calls
//                                   Director::mainLoop(1/60) and drawFrame() instead
// The renderer is chosen by the first rendererStart: GL ES 2 when a GL context is current on the calling
// thread (the Java half's GL surface, or the host's --gl context), the software renderer otherwise. A later
// rendererStart with GL means a new context: every GL object is made again in it.
//   touchBegan / touchesMoved / touchEnded / touchesCancelled   frame pixels, origin top-left
//   keyDown(keyCode) / backKey()
//   pause() / resume()              the activity goes to the background and comes back (pause returns once
//                                   the background file writer has written what it holds)
//   close()                         the game's close hook, then the director ends, then the texture
//                                   cache's worker and the background file writer finish what they hold
//                                   and their threads are joined
// Input is queued and delivered at the start of the next frame, before the scheduler runs. The queue is
// locked, so any thread may post input; everything else is for the rendering thread.

#include <functional>
#include <string>

namespace qx {

class Application;

namespace engine {

constexpr int KEYCODE_BACK = 4;
constexpr int KEYCODE_MENU = 82;

// Creates the application on the first renderer start when none exists yet.
void setApplicationFactory(std::function<Application*()> factory);

// The name of the key-value store's file in the files folder.
constexpr const char* kStoreFileName = "UserDefault.sqlite";

// The Java half's files folder becomes the writable folder, and the first renderer start opens the
// key-value store there; the cache folder is kept for what may be thrown away (FileUtils::getCachePath).
// An empty files folder is refused (logged). A first start with no files folder and no store open already
// (the host and the tests open theirs themselves) does not run the game: it logs the error and shows
// kNoFilesFolderMessage on the screen, rather than play with the player's data in memory only, lost at
// the next start. The same when the store cannot be opened in the folder (kStoreUnusableMessage).
void setDeviceFolders(const std::string& filesFolder, const std::string& cacheFolder);
constexpr const char* kNoFilesFolderMessage = "The game cannot start: the device gave it no folder for its data.";
constexpr const char* kStoreUnusableMessage = "The game cannot start: its data cannot be kept on this device.";
// The app package is the folder `folder` inside the zip at archivePath (FileUtils::setPackageArchive).
// False (logged) when the archive cannot be read.
bool setPackageArchive(const std::string& archivePath, const std::string& folder = "assets/");
// The message a refused first start shows; "" when the game started (or has not been started).
std::string startError();

void rendererStart(int width, int height);
bool isStarted();
void renderFrame();
void surfaceChanged(int width, int height);
// Draws the running scene on the screen with GL (nothing with the software renderer).
void drawFrame();
// True when the first start found a GL context and GL draws.
bool drawsWithGL();
// A new GL context is current in place of a lost one (the device's pause): every GL object is made again,
// every texture is read again from the package and the built-in programs are built again. The second
// rendererStart does this too, before it tells the game it came to the foreground.
void renderingContextRecreated();

// Frame pixels (origin top-left), converted to view coordinates when delivered.
void touchBegan(int id, float x, float y);
void touchesMoved(int count, const int* ids, const float* xs, const float* ys);
void touchEnded(int id, float x, float y);
void touchesCancelled(int count, const int* ids, const float* xs, const float* ys);

// True when the engine handles the key (back and menu).
bool keyDown(int keyCode);
void backKey();

void pause();
void resume();

// Called by close() before the director ends (the game logs and reports there).
void setCloseHook(std::function<void()> hook);
void close();
// Lets the engine's worker threads (the texture cache's decoder, the background file writer) finish what they
// hold, then joins them: close() does, and whoever runs frames after it (the host) or ends the process without
// it (a test program) calls it last, before static objects are destroyed. A later request starts them again.
void stopWorkers();

// Forgets the started state, the frame clock and the hooks (the factory stays). Tests and a restart of
// the host use it together with Director::reset().
void resetEntries();

}  // namespace engine
}  // namespace qx
