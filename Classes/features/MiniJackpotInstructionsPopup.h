#pragma once
// The instructions of the rotating mini-jackpot, a page of the machine's info screen: the instructions
// picture, the open machine's jackpot symbol, a close button (top right of the window) and either a pay-table
// button (the info screen's pay table below the page shows) or a play button (closes like the close button).
// Closing takes the page away and posts "VIP_CLOSE_INFO_SCREEN", on which the stage removes its info screen.
//
// A popup class, but built as a plain layer: a page of the info screen neither counts among the open popups
// nor holds the info screen's touches; it darkens what lies below it. Pictures of
// "Others/MiniJackpot/instructions/".

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace qx

class MiniJackpotInstructionsPopup : public ModalLayer {
public:
    // Autoreleased; nullptr when it cannot be built.
    static MiniJackpotInstructionsPopup* createWithPaytable(bool withPaytable);
    // The pictures the page is built of, the open machine's jackpot symbol among them.
    static std::vector<std::string> pictures(bool withPaytable);
    ~MiniJackpotInstructionsPopup() override;

    bool initWithPaytable(bool withPaytable);
    // The close and play buttons.
    void onClose(qx::Ref* sender);
    // The pay-table button.
    void onPayTable(qx::Ref* sender);
    // Takes the picture and both buttons off their parents.
    void removeSceneCache();

    bool hasPaytable() const { return m_bWithPaytable; }
    qx::Sprite* getInstructionsBackground() const { return instructionsBackground; }
    qx::Sprite* getJackpotSymbol() const { return jackpotSymbol; }
    qx::MenuItem* getCloseItem() const { return closeItem; }
    qx::MenuItem* getActionItem() const { return actionItem; }

protected:
    MiniJackpotInstructionsPopup() = default;

    qx::Sprite* instructionsBackground = nullptr;
    qx::MenuItem* closeItem = nullptr;
    qx::MenuItem* actionItem = nullptr;
    qx::Menu* buttonsMenu = nullptr;
    qx::Sprite* jackpotSymbol = nullptr;
    bool m_bWithPaytable = false;
    // A tap on both buttons at once goes once.
    bool m_bClosed = false;
};
