#pragma once
// The loading overlay's state: the text and time-out of the bar to show. The Java half calls in on its
// own thread, so showing is handed to the game thread as the notification "START_LOADING_PROGRESS".
// The overlay itself (the bar on screen) is not built yet: stopLoading only forgets the request.

#include <mutex>
#include <string>

#include "base/Ref.h"

class LoadingManager : public qx::Ref {
public:
    static LoadingManager* sharedLoadingManager();

    void displayLoadingWithText(const std::string& text, int seconds);
    void stopLoading();

    std::string getText();
    int getSeconds();

private:
    LoadingManager() = default;

    std::mutex _mutex;
    std::string _text;
    int _seconds = 0;
};
