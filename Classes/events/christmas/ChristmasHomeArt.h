#pragma once
// The pictures and buttons of the Christmas home's popups and tour: stage pictures of the running machine (or
// of the stage given). A missing picture is logged under its owner's name and stands empty, and a button
// without its pictures is a finger-sized stand-in with the same handler, so a popup that lost its art can
// still be closed.

#include <string>

#include "base/Selectors.h"

namespace qx {
class MenuItem;
class Ref;
class Sprite;
}  // namespace qx

class ChristmasHomeArt {
public:
    ChristmasHomeArt() = delete;

    static qx::Sprite* picture(const std::string& name, const char* owner, const std::string& stage = "");
    static qx::MenuItem* button(const std::string& normal, const std::string& pressed, qx::Ref* target,
                                qx::SEL_MenuHandler selector, const char* owner, const std::string& stage = "");
};
