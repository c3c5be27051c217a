#pragma once
// The application base the game derives from. One instance per process, reached through
// getInstance(); the platform entry creates it on the first renderer start and calls run(), which calls
// the launch handler. Not a Ref: the game adds Ref as a second base when it needs one.
//
// The virtual functions are declared in this order on purpose (the game relies on the vtable order of
// its overrides): destructor, launch, background, foreground, then animation interval, language, platform.

#include <string>

namespace qx {

enum class LanguageType {
    ENGLISH = 0,
    OTHER,
};

enum class TargetPlatform {
    LINUX,
    ANDROID,
};

class Application {
public:
    Application();
    virtual ~Application();

    // Builds the first scene and runs it; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Frame interval in seconds (the director's).
    virtual void setAnimationInterval(double interval);
    virtual LanguageType getCurrentLanguage();
    // The game runs as its Android build everywhere, the desktop host included.
    virtual TargetPlatform getTargetPlatform();

    // ISO 639-1 code of the device language ("en" headless).
    const std::string& getCurrentLanguageCode() const { return _languageCode; }
    void setCurrentLanguageCode(const std::string& code) { _languageCode = code; }

    // Calls applicationDidFinishLaunching. Returns 0 on success.
    int run();

    static Application* getInstance();

private:
    std::string _languageCode = "en";
};

}  // namespace qx
