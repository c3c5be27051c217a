#pragma once
// One card on the video-poker table: its value, the menu item that shows its picture (tagged with its place
// 0 to 4 once laid on the table; its taps go where its maker says) and whether the player holds it. The
// card keeps a reference to its item.
//
// It also carries the table's marks of a judged hand: findPokerMatches ranks the five table cards
// (VideoPokerHandEvaluation) and hands each card that makes the hand to the caller's mark selector (the
// table's glow when the hand is final, its hold right after the deal); when final, the other cards are
// dimmed, and a hand that pays nothing goes to the grey-out selector instead.
//
// Pictures: the card's "<value>_<suit>", "card_held" and "card_select", stage pictures of "video_poker";
// sounds "hold.mp3" and "unhold.mp3", its stage effects. Game thread only.

#include <array>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "base/Types.h"
#include "casino_games/video_poker/VideoPokerHandEvaluation.h"

namespace qx {
class MenuItemSprite;
}

class VideoPokerCard : public qx::Ref {
public:
    static constexpr const char* kStage = "video_poker";
    // The hold mark on the card's item.
    static constexpr int kHeldMarkTag = 100;
    static constexpr int kGlowZOrder = 2;
    // The opacity of a card that does not make the hand.
    static constexpr int kDimmedOpacity = 150;
    // A card's stand-in size when neither its picture nor the card back's ("card_cover") is on the device: the
    // size the table gives its own missing pictures, the card back's among them.
    static constexpr qx::Size kStandInSize{120.f, 60.f};

    // The card with that item (which may be nullptr, for a card that is never shown).
    static VideoPokerCard* create(const VP_CARD& card, qx::MenuItemSprite* menuItem);
    // The card with an item whose normal and selected images are the card's picture, its taps to target and
    // selector. A picture that cannot be had is logged and gives an item of stand-ins of the card back's size,
    // so the card can still be held or picked where it lies (an item without images when none can be made).
    static VideoPokerCard* createWithCard(const VP_CARD& card, qx::Ref* target, qx::SEL_MenuHandler selector);
    ~VideoPokerCard() override;

    const VP_CARD& getCard() const { return card; }
    qx::MenuItemSprite* getMenuItem() const { return menuItem; }
    bool getIsHeld() const { return isHeld; }
    void setIsHeld(bool held) { isHeld = held; }

    // The hold toggled: held, the "card_held" mark centred on the item (tag 100) and "hold.mp3"; released,
    // the mark removed and "unhold.mp3".
    void toggleHeld();
    // Full opacity and the "card_select" glow centred on the item (z 2).
    void glow();

    // Every card's picture and the hold mark and glow: what a deal, a draw, a hold or a double shows in its frame.
    static std::vector<std::string> pictures();

    // "A", "J", "Q", "K" for 1 and 11 to 13, the number otherwise.
    static std::string getCardValString(int value);
    // "♥", "♦", "♣", "♠" for 0 to 3, "NO SHAPE" otherwise.
    static std::string getCardShapeString(int shape);

    // Ranks the five cards of places 0 to 4 and marks them (see above). A missing card ranks the hand as no
    // win and marks nothing (logged). mark receives the card's menu item; either selector may be empty.
    static POKER_WIN_RESULT findPokerMatches(
        const std::array<VideoPokerCard*, VideoPokerHandEvaluation::kHandSize>& hand, bool handIsFinal, qx::Ref* target,
        qx::SEL_MenuHandler mark, qx::SEL_CallFunc grayOutAll);

private:
    VideoPokerCard() = default;

    VP_CARD card;
    qx::MenuItemSprite* menuItem = nullptr;
    bool isHeld = false;
};
