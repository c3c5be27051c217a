/*
 * Creates the sprite from a picture file or, when that fails, initialises the same object empty
 * with the given size; nullptr comes back only when allocation or both ways of initialising fail.
 */
#include "machines/reels/ReSpinAwardScreen.h"

#include <new>

#include "data/SmartLogger.h"

using namespace qx;

ReSpinAwardScreen* ReSpinAwardScreen::create(const std::string& picture, const Size& standInSize) {
    auto* screen = new (std::nothrow) ReSpinAwardScreen();
    if (!screen) return nullptr;
    if (!screen->initWithFile(picture)) {
        SmartLogger::log("ReSpinAwardScreen::create - no picture %s, a stand-in", picture.c_str());
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->setContentSize(standInSize);
    }
    screen->autorelease();
    return screen;
}
