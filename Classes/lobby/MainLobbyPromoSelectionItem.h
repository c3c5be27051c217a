#pragma once
// The lobby's featured-promotion carousel. For now only what the lobby's purchase flow asks of it: its
// movement lock, held while a featured purchase or machine opening runs.

#include "nodes/Node.h"

class MainLobbyPromoSelectionItem : public qx::Node {
public:
    static MainLobbyPromoSelectionItem* create();

    void lockMovement() { movementLocked = true; }
    void unlockMovement() { movementLocked = false; }
    bool isMovementLocked() const { return movementLocked; }

protected:
    MainLobbyPromoSelectionItem() = default;

private:
    bool movementLocked = false;
};
