#pragma once
// The entrance every popup of the game makes: it appears at 0.7 of its size and grows to full size in
// 0.15 s. Run it before or after the popup is added: an action given to a node that is not on screen yet
// waits paused until the node enters.

namespace qx {
class Node;
}  // namespace qx

class PopupEntrance {
public:
    PopupEntrance() = delete;

    static constexpr float kStartScale = 0.7f;
    static constexpr float kDuration = 0.15f;

    static void run(qx::Node* popup);
};
