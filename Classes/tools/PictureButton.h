#pragma once
// A button drawn by two pictures that a player can still press when its art is missing: then it is a plain
// item of a stand-in size (design points) with the same handler, centred where the picture would be, and
// the missing picture is logged under the owner's name. A screen that loses its art keeps its buttons
// where a finger (and the host's dismiss) finds them, instead of a null or a zero-sized item. A downloaded
// picture not on the device is not read at all: the frame that builds its stand-in decodes nothing.

#include <string>

#include "base/Selectors.h"
#include "base/Types.h"
#include "menus/MenuItem.h"

class PictureButton {
public:
    PictureButton() = delete;

    static qx::MenuItem* create(const std::string& normal, const std::string& pressed, qx::Ref* target,
                                qx::SEL_MenuHandler selector, const qx::Size& standInSize, const char* owner);
    static qx::MenuItem* create(const std::string& normal, const std::string& pressed,
                                const qx::MenuItem::Callback& callback, const qx::Size& standInSize, const char* owner);
    // A button of a package that may not be on the device yet: while its pictures are missing it shows their
    // stand-ins of that size (StandInPicture), so the player sees the button as well as finds it.
    static qx::MenuItem* createShown(const std::string& normal, const std::string& pressed, qx::Ref* target,
                                     qx::SEL_MenuHandler selector, const qx::Size& standInSize, const char* owner);
    // The stand-in size of a button whose own size is not known: 44 x 44 layout points (g_rX, g_rY), the
    // smallest target a finger hits reliably.
    static qx::Size fingerSize();
};
