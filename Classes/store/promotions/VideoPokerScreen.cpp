/*
 * Finds the video poker screen among nodes by a run-time type check.
 */
#include "store/promotions/VideoPokerScreen.h"

#include "nodes/Node.h"

VideoPokerScreen* VideoPokerScreen::of(qx::Node* node) {
    return dynamic_cast<VideoPokerScreen*>(node);
}
