/*
 * Builds the board in one pass when it is created: the box picture, one bar per snail, the
 * player's place text, then the continue button and the closing sounds. Everything hangs on the
 * box and is placed by fractions of the box's own size, so the layout follows the art and not the
 * window. A snail's rank decides its height, prize, place picture, coin and tag, so the ranks must
 * be set before the board is made. The button reaches the race through the parent node.
 */
#include "bonus/arcade/SnailRaceRankingsLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/arcade/SnailRace.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The bars are tagged by place on the box.
constexpr int kTileTagBase = 1710320;

}  // namespace

SnailRaceRankingsLayer* SnailRaceRankingsLayer::createWithSnails(Array* snails, SNAIL_COLOR chosen,
                                                                 std::vector<int> prizes) {
    // The layer is handed to autorelease only after a successful init; a failed one is deleted
    // here and the caller gets null.
    auto* layer = new (std::nothrow) SnailRaceRankingsLayer();
    if (layer && layer->initWithSnails(snails, chosen, std::move(prizes))) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SnailRaceRankingsLayer::initWithSnails(Array* snails, SNAIL_COLOR chosen, std::vector<int> values) {
    if (!Layer::init()) return false;
    // Stored before the loop, because the loop looks each prize up in the member and not in the
    // argument.
    prizes = std::move(values);
    const Size win = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", win.width, win.height);
    box = SnailRace::picture("box2_snailracemain", Size(500.f, 420.f));
    box->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(box);
    const Size boxSize = box->getContentSize();

    // A null array counts as empty: the board still opens, with its button but without bars.
    const size_t count = snails ? snails->count() : 0;
    for (size_t i = 0; i < count; ++i) {
        auto* snail = dynamic_cast<Snail*>(snails->objectAtIndex(i));
        if (!snail) continue;
        SmartLogger::log("Results size : %li", static_cast<long>(prizes.size()));
        const int rank = snail->getRank();
        const bool mine = snail->getSnailColor() == chosen;
        int prize = 0;
        // Prizes are kept by place, counted from 0: place 1 reads prizes[0], place 4 reads
        // prizes[3]. A snail without a valid place still gets a bar, with a prize of 0.
        if (rank >= 1 && static_cast<size_t>(rank) <= prizes.size()) {
            prize = prizes[static_cast<size_t>(rank - 1)];
        } else {
            SmartLogger::log("SnailRaceRankingsLayer::initWithSnails - no prize for place %d", rank);
        }
        // Height falls by a fixed step per place, whatever the lane order. On a 420 high box place
        // 1 lies at about 365.2 - 64.6 = 300.6 and place 4 at about 106.8.
        buildRankTileForSnail(snail, mine, snail->getSnailColor(),
                              boxSize.height / 1.15f - boxSize.height / 6.5f * static_cast<float>(rank), prize);
        // Written only for the player's snail. When no snail has the chosen colour, or no label
        // can be made, placeLabel stays null.
        if (mine && (placeLabel = SnailRace::label(placeText(rank)))) {
            placeLabel->setPosition(Vec2(boxSize.width / 1.465f, boxSize.height / 1.145f));
            placeLabel->setScale(0.9f);
            if (Texture2D* texture = placeLabel->getTexture()) texture->setAntiAliasTexParameters();
            box->addChild(placeLabel);
        }
    }

    const std::string normal = SnailRace::imagePath("continue_btn-0_snailracemain");
    // The selector picks the onExit overload that takes a sender, not the node's own onExit, which
    // runs when the layer leaves the scene.
    continueButton = PictureButton::create(normal, SnailRace::imagePath("continue_btn-1_snailracemain"), this,
                                           menu_selector(SnailRaceRankingsLayer::onExit), Size(160.f, 50.f),
                                           "SnailRaceRankingsLayer::initWithSnails");
    continueButton->setTag(kContinueButtonTag);
    continueButton->setPosition(Vec2(boxSize.width / 2.f, continueButton->getContentSize().height / 1.1f));
    Menu* menu = Menu::createWithItem(continueButton);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setPosition(Vec2::ZERO);
    // With position and anchor at zero the menu's coordinates are the box's, so the button can be
    // placed by boxSize.
    menu->setAnchorPoint(Vec2::ZERO);
    box->addChild(menu);

    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The race music ends first, so the cheers play without it.
        sound->stopBackgroundMusic();
        sound->playStageEffect("race_ended_cheers_sound_snailrace.mp3", g_sCurrentTheme);
    }
    return true;
}

void SnailRaceRankingsLayer::buildRankTileForSnail(Snail* snail, bool mine, SNAIL_COLOR color, float y, int prize) {
    const int rank = snail ? snail->getRank() : 0;
    Sprite* bar = SnailRace::picture(mine ? "bar2_snailracemain" : "bar1_snailracemain", Size(440.f, 56.f));
    bar->setPosition(Vec2(box->getContentSize().width / 2.f, y));
    // getTile finds the bar by this tag, so the place has to be unique among the snails.
    bar->setTag(kTileTagBase + rank);
    box->addChild(bar, rank);
    const Size barSize = bar->getContentSize();
    const float middle = barSize.height / 2.f;

    Sprite* place = SnailRace::picture(std::to_string(rank) + "_rank_snailracemain", Size(40.f, 40.f));
    place->setPosition(Vec2(barSize.width / 10.f, middle));
    bar->addChild(place);
    Sprite* picture =
        SnailRace::picture(mine ? getSnailImageString(color) : "Snails-grey-s_snailracemain", Size(70.f, 44.f));
    picture->setPosition(Vec2(barSize.width / 3.f, middle));
    bar->addChild(picture);
    if (LabelBMFont* amount = SnailRace::label(std::to_string(prize))) {
        amount->setPosition(Vec2(barSize.width / 1.5f, middle));
        bar->addChild(amount);
    }
    // Coin numbers run against the places: place 1 takes coin4 and place 4 takes coin1. The grey
    // art goes with the snails that are not the player's.
    const std::string coin = "coin" + std::to_string(5 - rank) + (mine ? "_snailracemain" : "-Grey_snailracemain");
    Sprite* coinPicture = SnailRace::picture(coin, Size(40.f, 40.f));
    coinPicture->setPosition(Vec2(barSize.width / 1.1f, middle));
    bar->addChild(coinPicture);
}

void SnailRaceRankingsLayer::onExit(Ref*) {
    // The layer closes nothing itself. Under a parent that is not a SnailRace the press has no
    // effect.
    if (auto* race = dynamic_cast<SnailRace*>(getParent())) race->endGame();
}

std::string SnailRaceRankingsLayer::getSnailImageString(SNAIL_COLOR color) {
    switch (color) {
        case SNAIL_COLOR_BLUE:
            return "Snails-bule-s_snailracemain";
        case SNAIL_COLOR_RED:
            return "Snails-red-s_snailracemain";
        case SNAIL_COLOR_YELLOW:
            return "Snails-yellow-s_snailracemain";
        case SNAIL_COLOR_GREEN:
            return "Snails-green-s_snailracemain";
        default:
            return "Snails-grey-s_snailracemain";
    }
}

std::string SnailRaceRankingsLayer::placeText(int rank) {
    switch (rank) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        case 4:
            return "4th";
        default:
            return "";
    }
}

Sprite* SnailRaceRankingsLayer::getTile(int rank) const {
    return box ? dynamic_cast<Sprite*>(box->getChildByTag(kTileTagBase + rank)) : nullptr;
}
