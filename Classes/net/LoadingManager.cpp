#include "net/LoadingManager.h"

#include "net/TaskManager.h"

LoadingManager* LoadingManager::sharedLoadingManager() {
    static LoadingManager* shared = new LoadingManager();
    return shared;
}

void LoadingManager::displayLoadingWithText(const std::string& text, int seconds) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _text = text;
        _seconds = seconds;
    }
    TaskManager::getTaskManager()->postOnUIThreadNotification("START_LOADING_PROGRESS", text);
}

void LoadingManager::stopLoading() {
    std::lock_guard<std::mutex> lock(_mutex);
    _text.clear();
    _seconds = 0;
}

std::string LoadingManager::getText() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _text;
}

int LoadingManager::getSeconds() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _seconds;
}
