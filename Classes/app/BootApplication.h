#pragma once
// The application the library starts until the game's own application object takes over: it sets the
// game's design resolution, asks the Java half for the app's version name and runs an empty scene.

#include "platform/Application.h"

class BootApplication : public qx::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
