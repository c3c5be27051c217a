#pragma once
// The VIP suits: the four card suits collected on the VIP lounge machines.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.
//
// It keeps which suits the player has won and one marker node per suit on the machine screen, each with a
// shown flag; the behind-reels reveal moves the shown markers with the reels. The markers are held (one
// reference each) until they are replaced or cleared.

#include <string>

#include "stage/StageManager.h"

namespace qx {
class Node;
}  // namespace qx

class VIPSuitsStageManager : public StageManager {
public:
    static constexpr int kSuitCount = 4;

    static VIPSuitsStageManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "VIPSuitsStageManager"; }

    // True when at least one of the four suits was won.
    bool didWinAnySuit() const;
    bool didWinSuit(int suit) const;
    void setSuitWon(int suit, bool won);

    // The marker of a suit (0..3; nothing for another index) and whether it is shown.
    qx::Node* getSuitMarker(int suit) const;
    bool isSuitMarkerShown(int suit) const;
    void setSuitMarker(int suit, qx::Node* marker, bool shown);
    void setSuitMarkerShown(int suit, bool shown);
    // Lets go of every marker (the machine screen they stood on is closing) and forgets the won suits.
    void reset();

private:
    VIPSuitsStageManager() = default;
    static bool isSuit(int suit) { return suit >= 0 && suit < kSuitCount; }

    bool m_bSuitWon[kSuitCount] = {};
    qx::Node* m_pSuitMarkers[kSuitCount] = {};
    bool m_bSuitMarkerShown[kSuitCount] = {};
};
