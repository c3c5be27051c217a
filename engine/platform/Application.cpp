/*
 * Tracks the current application through one unowned global that the constructor sets and the
 * destructor clears, and forwards the frame interval to the director.
 */
#include "platform/Application.h"

#include "base/Director.h"
#include "base/Log.h"

namespace qx {
namespace {
Application* g_sharedApplication = nullptr;
}  // namespace

Application::Application() {
    if (g_sharedApplication) log("Application - a second application replaces the shared one");
    g_sharedApplication = this;
}

Application::~Application() {
    // Only the registered instance clears the pointer: if B has replaced A, destroying A later
    // leaves B reachable.
    if (g_sharedApplication == this) g_sharedApplication = nullptr;
}

Application* Application::getInstance() {
    return g_sharedApplication;
}

void Application::setAnimationInterval(double interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

LanguageType Application::getCurrentLanguage() {
    return _languageCode == "en" ? LanguageType::ENGLISH : LanguageType::OTHER;
}

TargetPlatform Application::getTargetPlatform() {
    return TargetPlatform::ANDROID;
}

int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace qx
