#pragma once
// The snail race's ranking board: one bar per snail at the height of its place, with its place, its picture
// (in colour for the player's snail, grey for the others), its prize and a coin; the player's place written
// above the bars; a continue button (tag kContinueButtonTag, in a menu at the popups' priority) that hands
// the close to the race (its parent).

#include <string>
#include <vector>

#include "bonus/arcade/Snail.h"
#include "nodes/Layer.h"

namespace qx {
class Array;
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class SnailRaceRankingsLayer : public qx::Layer {
public:
    static constexpr int kContinueButtonTag = 1710302;

    // The snails in lane order, the player's colour and the prizes of places 1 to 4.
    static SnailRaceRankingsLayer* createWithSnails(qx::Array* snails, SNAIL_COLOR chosen, std::vector<int> prizes);
    bool initWithSnails(qx::Array* snails, SNAIL_COLOR chosen, std::vector<int> prizes);
    void buildRankTileForSnail(Snail* snail, bool mine, SNAIL_COLOR color, float y, int prize);
    // The continue button's handler.
    void onExit(qx::Ref* sender);
    using qx::Layer::onExit;
    static std::string getSnailImageString(SNAIL_COLOR color);
    // "1st" to "4th"; empty for a place outside 1..4.
    static std::string placeText(int rank);

    qx::Sprite* getBox() const { return box; }
    qx::MenuItem* getContinueButton() const { return continueButton; }
    qx::LabelBMFont* getPlaceLabel() const { return placeLabel; }
    // The bar of the given place (1..4), or nothing.
    qx::Sprite* getTile(int rank) const;

protected:
    SnailRaceRankingsLayer() = default;

    std::vector<int> prizes;
    qx::Sprite* box = nullptr;
    qx::MenuItem* continueButton = nullptr;
    qx::LabelBMFont* placeLabel = nullptr;
};
