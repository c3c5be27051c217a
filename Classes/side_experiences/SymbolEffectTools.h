#pragma once
// The small steps the symbol-changing side experiences share (the neighbours turned wild, the lower symbols
// exploded, the petrified neighbours, the chess knights): frame animations of a machine's pictures, the chance
// sounds of many symbols acting at once, the neighbours of a window cell, the shrink-and-pop of a symbol turning wild,
// and a node's place on the machine screen.

#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {
class Animation;
class Node;
class Sprite;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class SymbolEffectTools {
public:
    SymbolEffectTools() = delete;

    // The type of the symbol's own record; -1 for none.
    static int typeOf(SymbolSprite* symbol);
    // A picture of the machine's package (the base name made into the theme's file); while the package is not
    // on the device a stand-in of the size, logged once under the owner.
    static qx::Sprite* picture(const std::string& name, const std::string& theme, float side, const char* owner);
    // The frames "<baseName>_0" .. "<baseName>_<count - 1>" of the theme's pictures, each put into the sprite
    // frame cache under its frame name first, spread evenly over the duration; nullptr without frames.
    static qx::Animation* frameAnimation(const char* baseName, int count, float duration, bool restoreOriginalFrame,
                                         const std::string& theme, float side, const char* owner);
    // The pictures of frameAnimation's frames, for a side experience to have them decoded ahead of its effect.
    static std::vector<std::string> framePictures(const char* baseName, int count, const std::string& theme);
    // The cells of the 5 x 3 window (grid index, top row first) up to the reaches away from the index: left
    // and right within its row, then up and down its reel, never wrapping; none for an index outside 0..14.
    static std::vector<int> neighbourCells(int index, int rowReach, int columnReach);
    // Whether each of `count` symbols acting together plays its sound: the first always, every later one on a
    // draw of 0 of three, so the sounds do not pile up.
    static std::vector<bool> chanceSounds(size_t count);
    // The node's position taken from its parent into the stage's space; (0, 0) without a parent or stage.
    static qx::Vec2 positionOnStage(qx::Node* node, qx::Node* stage);
    // The symbol shrinks away and comes back a wild, all run on `runner` (whose clean-up cancels it): the
    // picture goes one depth lower, after 0.25 s it swells to 1.05 in 0.05 s and shrinks to 0 in 0.15 s, 0.2 s
    // later the host makes it a wild (a new picture, set to scale 0), and 0.05 s later `popped` runs and the
    // new picture grows to 1.05 in 0.15 s and settles at 1.0 in 0.05 s. `host` is asked again at the change,
    // so a host that has gone by then changes nothing.
    static void shrinkAndPopToWild(qx::Node* runner, const std::function<BaseStage*()>& host, SymbolSprite* symbol,
                                   const std::function<void()>& popped);
};
