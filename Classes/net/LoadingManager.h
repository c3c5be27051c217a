#pragma once
// The one place that shows and removes the loading overlay (LoadingBar) over the running scene, from any
// screen and from the Java half.
//
// Showing: displayLoadingWithText stores the text and the time-out under the manager's lock and posts
// "START_LOADING_PROGRESS" through the main-thread queue, so the overlay appears on the game thread a frame
// or more later (any thread may ask). A new request replaces the overlay shown and restarts the time-out;
// when the time-out passes before anyone stops it, the overlay removes itself.
//
// Removing (stopLoading / cleanLoadingBar) is for the game thread; other threads hand it over through the
// hub first (the Java half's entry does). Removing when nothing is shown only forgets the overlay.

#include <mutex>
#include <string>

#include "nodes/Node.h"

class LoadingManager : public qx::Node {
public:
    static constexpr int kOverlayTag = 20230909;
    static constexpr int kOverlayZOrder = 1000;
    static constexpr const char* kShowEvent = "START_LOADING_PROGRESS";

    // Made on first use (it then observes kShowEvent) and kept for the life of the process.
    static LoadingManager* sharedLoadingManager();
    static void releaseLoadingManager();
    // An unshared manager that observes nothing.
    static LoadingManager* create();

    void displayLoadingWithText(const std::string& text, float timeout);
    // Observer of kShowEvent (game thread): builds the overlay.
    void displayLoadingWithTextAux(qx::Ref* unused = nullptr);
    void stopLoading();
    void cleanLoadingBar();
    bool isLoading() const { return loadingBar != nullptr; }

    std::string getText();
    float getTimeout();

protected:
    LoadingManager() = default;

    std::string loadingText;
    float timeout = 0.f;
    // The overlay shown now; the scene owns it (only compared, never used once its scene is gone).
    qx::Node* loadingBar = nullptr;

private:
    std::mutex _mutex;
    // A show asked and not stopped since: the overlay comes a frame after the ask (it is posted to the
    // rendering thread), and a stop in between cancels it.
    bool showWanted = false;
};
