#pragma once
// The one way a screen whose pictures are not on screen yet is opened in the middle of play (a tap's popup,
// a chooser's pick, a feature's trigger): its pictures are decoded on the texture cache's workers rather
// than on the game thread in the frame that shows it, and the screen is built once they are in.
//
// A screen declares the pictures it creates sprites of (`static std::vector<std::string> pictures()`, the
// same list its building code takes its names from), and its opener hands them here with the building:
//
//   openScreenWhenDecoded(this, VipZoneLayer::pictures(), [this] { addChild(VipZoneLayer::create()); });
//
// Meanwhile what was on screen is drawn, and the touches that come are held (TouchDispatcher::holdTouches)
// and delivered in order right after the building, so that a tap lands on the new screen as it would have had
// the screen been built at once, and a second tap on the opener cannot open it twice.

#include <functional>
#include <string>
#include <vector>

namespace qx {

class Node;

// Opens a screen once its pictures are decoded: asks the decode workers for the pictures not loaded yet, and
// runs `build` on the game thread once they are all in, in the frame after the request (after the frames
// the workers take on a device; the host lets them finish before each frame, so every run builds in the same
// frame). With nothing to decode, `build` runs in the next frame all the same. A picture that cannot be
// decoded holds nothing up (the screen shows its stand-in). `owner`, the node that opens the screen, is
// retained until then; when it has left the running scene by then, `build` is dropped (no owner: it runs).
void openScreenWhenDecoded(Node* owner, const std::vector<std::string>& pictures, std::function<void()> build);

}  // namespace qx
