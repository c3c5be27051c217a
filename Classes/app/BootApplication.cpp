/*
 * Fits the design size to the screen's shape at launch, then stops the frame loop while the app is
 * in the background and starts it again on return.
 */
#include "app/BootApplication.h"

#include "base/Director.h"
#include "base/Log.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"

bool BootApplication::applicationDidFinishLaunching() {
    qx::Director* director = qx::Director::getInstance();
    const qx::Size frame = director->getFrameSize();
    const double aspect = static_cast<double>(frame.width / frame.height);
    // A 1024 x 768 screen (1.33) gets the whole 1136 x 640 design; a 1920 x 1080 one (1.78) gets
    // the wide design.
    if (aspect <= 1.67) {
        director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    } else {
        director->setDesignResolutionSize(1664.f, 640.f, qx::ResolutionPolicy::FIXED_HEIGHT);
    }
    director->setAnimationInterval(1.0 / 60.0);
    const std::string version = qx::JniHelper::callStaticStringMethod(
        "com/kestrova/quorvex/utils/Tools", "getVersionName", "()Ljava/lang/String;");
    qx::log("BootApplication::applicationDidFinishLaunching - version %s", version.c_str());
    director->runWithScene(qx::Scene::create());
    return true;
}

void BootApplication::applicationDidEnterBackground() {
    qx::Director::getInstance()->stopAnimation();
    qx::Director::getInstance()->pause();
}

void BootApplication::applicationWillEnterForeground() {
    // Undoes both halves of the background step: the director is resumed before the animation
    // starts again.
    qx::Director::getInstance()->stopAnimation();
    qx::Director::getInstance()->resume();
    qx::Director::getInstance()->startAnimation();
}
