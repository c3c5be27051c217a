/*
 * Plays a matching game in stages: instructions, a board of hidden cells, at most one extra round
 * of picks, a choice of multiplier and a win screen. A tap draws its item at once from weighted
 * lists, while pictures, counters and score follow in action callbacks and scheduled calls, so
 * flags set at the tap keep later taps from running ahead of the animations. The board is hidden
 * during the extra round and comes back after it; a completed row ends it for good. One score
 * field runs through the stages and is turned into the closing win at the end.
 */
#include "bonus/common/MatchBonus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "renderer/GLProgram.h"
#include "renderer/ShaderCache.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Indexed by item type, so the order has to match the type values.
const char* const kItemNames[] = {"MatchBonus/Match/item_1",     "MatchBonus/Match/item_2",
                                  "MatchBonus/Match/item_3",     "MatchBonus/Match/item_4",
                                  "MatchBonus/Match/item_bonus", "MatchBonus/Match/item_wild"};
const char* const kPickNames[] = {"MatchBonus/ExtraBonus/good_item1", "MatchBonus/ExtraBonus/good_item2",
                                  "MatchBonus/ExtraBonus/good_item3", "MatchBonus/ExtraBonus/bad_item1"};

constexpr const char* kInstructionsBackground = "MatchBonus/Instructions/bg";
constexpr const char* kInstructionsText = "MatchBonus/Instructions/bg_text";
constexpr const char* kInstructionsLogo = "MatchBonus/Instructions/bg_logo";
constexpr const char* kStartStatic = "MatchBonus/Instructions/btn_start_static";
constexpr const char* kStartPressed = "MatchBonus/Instructions/btn_start_pressed";
constexpr const char* kMatchBackground = "MatchBonus/Match/bg";
constexpr const char* kMatchText = "MatchBonus/Match/text";
constexpr const char* kScoreBox = "MatchBonus/Match/win_background";
constexpr const char* kHiddenItem = "MatchBonus/Match/hidden_item";
constexpr const char* kItemFrame = "MatchBonus/Match/item_frame";
constexpr const char* kItemFill = "MatchBonus/Match/item_fill";
constexpr const char* kExtraBonusBackground = "MatchBonus/ExtraBonus/bg";
constexpr const char* kExtraBonusText = "MatchBonus/ExtraBonus/text";
constexpr const char* kHiddenPick = "MatchBonus/ExtraBonus/hidden_item";
constexpr const char* kMultiplyBackground = "MatchBonus/Multiply/bg";
constexpr const char* kMultiplyText = "MatchBonus/Multiply/text";
constexpr const char* kButterflyBar = "MatchBonus/Multiply/butterfly";
constexpr const char* kWinScreen = "MatchBonus/WinScreen/win";
// The butterflies' pictures are numbered from 1.
constexpr const char* kButterflyFormat = "MatchBonus/Multiply/butterfly_%d";
// laterPictures lists this many pictures, while showMultiplyScreen counts its three butterflies
// from -1 to 1 by itself; the two have to change together.
constexpr int kButterflies = 3;
constexpr const char* kOrangeFont = "MatchBonus/Fonts/gill-sans-orange";
constexpr const char* kBlueFont = "MatchBonus/Fonts/gill-sans-blue";
// In degrees: a flying copy makes three quarters of a turn in half a second.
constexpr float kTurn = 270.f;
constexpr float kFlightTime = 0.5f;
constexpr float kFlightEndScale = 0.25f;
// A button whose pictures are missing still takes taps at this size.
const Size kFallbackButton(80.f, 80.f);

// U of the layout: the label steps are sized for high-resolution fonts and halved otherwise.
float unit() {
    return Tools::isHighRes() ? 1.f : 0.5f;
}

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

Vec2 windowCentre() {
    const Size window = windowSize();
    return Vec2(0.5f * window.width, 0.5f * window.height);
}

// A picture of the open machine; an empty sprite, logged, when its package lacks it.
Sprite* picture(const std::string& name) {
    // A type outside its name table arrives here as an empty name and gets a bare sprite without a
    // log entry.
    if (name.empty()) return Sprite::create();
    return BonusArt::spriteOrEmpty(Tools::imageNameByStage(name), "MatchBonus::picture");
}

// Makes a sprite just to measure the picture. The fallback size keeps a grid spread out when the
// picture is missing, instead of heaping its cells on one point.
Size pictureSize(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByStage(name));
    return sprite ? sprite->getContentSize() : kFallbackButton;
}

MenuItem* button(const std::string& normal, const std::string& pressed, Ref* target, SEL_MenuHandler selector) {
    return PictureButton::create(Tools::imageNameByStage(normal), Tools::imageNameByStage(pressed), target, selector,
                                 kFallbackButton, "MatchBonus::button");
}

// A label in the machine's font; the shared font when the machine lacks it, so the score is still shown.
LabelBMFont* label(const std::string& text, const char* font) {
    // The result can still be null when the shared font fails too, so callers test it.
    if (LabelBMFont* made = LabelBMFont::create(text, Tools::fontNameByStage(font))) return made;
    SmartLogger::log("MatchBonus::label - %s is missing", Tools::fontNameByStage(font).c_str());
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

// Three pulses: up to 1.1 and back, 1 s each.
ActionInterval* pulses() {
    // Built anew for each caller, because a running action belongs to one node.
    return Repeat::create(Sequence::create(EaseOut::create(ScaleTo::create(0.5f, 1.1f), 2.f),
                                           EaseIn::create(ScaleTo::create(0.5f, 1.f), 2.f), nullptr),
                          3);
}

// A copy of a picture flying from its place to a point: turning, moving and growing to a quarter together,
// then gone.
void flyCopy(Node* parent, const std::string& name, const Vec2& from, const Vec2& to) {
    // Both points are world points converted here, so the start and the target may live under
    // different parents. Three actions run side by side for 0.5 s, and the last of them removes
    // the copy.
    if (!parent) return;
    Sprite* copy = picture(name);
    copy->setPosition(parent->convertToNodeSpace(from));
    copy->setScale(0.f);
    parent->addChild(copy, 5);
    playOpenMachineEffect("MatchBonus/Sound/itemflying.mp3");
    copy->runAction(RotateBy::create(kFlightTime, kTurn));
    copy->runAction(MoveTo::create(kFlightTime, parent->convertToNodeSpace(to)));
    copy->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kFlightTime, kFlightEndScale)),
                                     RemoveSelf::create(), nullptr));
}

std::string butterflyPicture(int number) {
    char name[48];
    std::snprintf(name, sizeof name, kButterflyFormat, number);
    return name;
}

Vec2 worldPositionOf(const Node* node) {
    // A position is given in the parent's coordinates, so the parent does the conversion. Ask
    // before the node is removed: without a parent its raw position comes back.
    if (!node) return Vec2::ZERO;
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

std::vector<std::string> MatchBonus::pictures() {
    // Covers the instruction screen; init hands the pictures of the later stages over for decoding
    // through laterPictures.
    std::vector<std::string> names;
    for (const char* name :
         {kInstructionsBackground, kInstructionsText, kInstructionsLogo, kStartStatic, kStartPressed})
        names.push_back(Tools::imageNameByStage(name));
    return names;
}

std::vector<std::string> MatchBonus::laterPictures() {
    std::vector<std::string> names;
    for (const char* name :
         {kMatchBackground, kMatchText, kScoreBox, kHiddenItem, kItemFrame, kItemFill, kExtraBonusBackground,
          kExtraBonusText, kHiddenPick, kMultiplyBackground, kMultiplyText, kButterflyBar, kWinScreen})
        names.push_back(name);
    names.insert(names.end(), std::begin(kItemNames), std::end(kItemNames));
    names.insert(names.end(), std::begin(kPickNames), std::end(kPickNames));
    for (int number = 1; number <= kButterflies; ++number) names.push_back(butterflyPicture(number));
    // The conversion happens in place before the font pages are appended, so this pass touches the
    // plain names alone.
    for (std::string& name : names) name = Tools::imageNameByStage(name);
    for (const char* font : {kOrangeFont, kBlueFont})
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByStage(font));
    return names;
}

MatchBonus* MatchBonus::create() {
    auto* game = new (std::nothrow) MatchBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    // Reached after a failed init or a failed allocation; deleting null does nothing.
    delete game;
    return nullptr;
}

MatchBonus::~MatchBonus() = default;

bool MatchBonus::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR));
    matchTapsBlocked = false;
    picksBlocked = false;
    butterflyChosen = false;
    extraBonusEnded = false;
    matchEnding = false;
    // Types, weights, needs and prizes are parallel lists indexed by item type. The weights sum to
    // 33, so at the start item 1 comes up 7 times in 33, the bonus 3 times and the wild 8 times.
    itemTypes = {ITEM_1, ITEM_2, ITEM_3, ITEM_4, ITEM_BONUS, ITEM_WILD};
    itemWeights = {7, 6, 5, 4, 3, 8};
    itemsNeeded = {5, 4, 3, 2, 0, 0};
    // Goes down at the tap that draws an item, whereas itemsNeeded goes down when the item is
    // collected into its row. The two start equal for the four rows, and this one runs ahead while
    // pictures are still moving.
    itemsLeftToReveal = {5, 4, 3, 2};
    itemPrizes = {500, 400, 300, 200, 0, 0};
    pickTypes = {PICK_GOOD_1, PICK_GOOD_2, PICK_GOOD_3, PICK_BAD};
    // The weights sum to 55, so a draw gives the bad pick 10 times in 55.
    pickWeights = {15, 15, 15, 10};
    pickValues = {1, 2, 3};
    // These values equal their own positions, so what weightedDraw returns can index both the
    // weights and the multipliers. Weights of 3, 2 and 1 give the first draw x2 in 3 cases of 6,
    // x3 in 2 and x4 in 1.
    multiplierIndexes = {0, 1, 2};
    multiplierWeights = {3, 2, 1};
    multipliers = {2, 3, 4};
    multiplierLabels.clear();
    butterflyMultipliers.clear();
    score = 0.0;
    // The board, the extra bonus, the multiply stage and the win screen come in play: decoded ahead.
    m_picturesAhead.decode(laterPictures());
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageBackgroundMusic("MatchBonus/Sound/theme.mp3", g_sCurrentTheme, true);
    showInstructions();
    return true;
}

std::string MatchBonus::itemNameForItemType(int type) {
    if (type < 0 || type >= static_cast<int>(sizeof kItemNames / sizeof kItemNames[0])) return {};
    return kItemNames[type];
}

std::string MatchBonus::pickNameForPickType(int type) {
    if (type < 0 || type >= static_cast<int>(sizeof kPickNames / sizeof kPickNames[0])) return {};
    return kPickNames[type];
}

// Draws a position in proportion to the weights and returns the value found there. Setting a
// weight to 0 is how the other methods take a value out of play. An empty list gives -1, so
// callers check the range before they index with the result.
int MatchBonus::weightedDraw(const std::vector<int>& values, const std::vector<int>& weights) {
    if (values.empty()) return -1;
    const size_t count = std::min(values.size(), weights.size());
    const int index = RandomSource::weightedIndex(weights.data(), count);
    if (index >= 0) return values[static_cast<size_t>(index)];
    // Weights that sum to nothing: any value, uniformly.
    return values[RandomSource::nextModulo(static_cast<uint32_t>(values.size()))];
}

// Null before the board is built, after hideMatchNode has cleared the rows, and for a type beyond
// them. collectItem still counts and scores without a row; just the picture work is skipped.
Sprite* MatchBonus::getSideBarRow(int type) const {
    if (type < 0 || type >= static_cast<int>(sideBarItems.size())) return nullptr;
    return sideBarItems[static_cast<size_t>(type)];
}

Vec2 MatchBonus::scoreLabelWorldPosition() const {
    return worldPositionOf(scoreLabel);
}

// ---- the instruction screen ----------------------------------------------------------------------------------

void MatchBonus::showInstructions() {
    const Size window = windowSize();
    instructionsNode = Node::create();
    addChild(instructionsNode);
    Sprite* background = picture(kInstructionsBackground);
    background->setPosition(windowCentre());
    instructionsNode->addChild(background);
    Sprite* text = picture(kInstructionsText);
    text->setPosition(Vec2(0.5f * window.width, 0.85f * window.height));
    instructionsNode->addChild(text);
    Sprite* logo = picture(kInstructionsLogo);
    logo->setPosition(Vec2(0.5f * window.width, 0.45f * window.height));
    instructionsNode->addChild(logo);
    startButton = button(kStartStatic, kStartPressed, this, menu_selector(MatchBonus::hideInstructions));
    if (!startButton) return;
    startButton->setTag(kStartButtonTag);
    // The menu stands at the window's centre, so this is an offset from it: 0.5 - 0.3 puts the
    // button at a fifth of the window's height.
    startButton->setPosition(Vec2(0.f, -0.3f * window.height));
    Menu* menu = Menu::createWithItem(startButton);
    menu->setPosition(windowCentre());
    menu->setTouchPriority(kGameTouchPriority);
    instructionsNode->addChild(menu);
}

// The node doubles as the guard: a repeated call finds it null and returns, so the board is built
// once. startButton was a child of the removed node and is cleared with it.
void MatchBonus::hideInstructions(Ref*) {
    if (!instructionsNode) return;
    instructionsNode->removeFromParentAndCleanup(true);
    instructionsNode = nullptr;
    startButton = nullptr;
    showMatchScreen();
}

// ---- the board -----------------------------------------------------------------------------------------------

void MatchBonus::showMatchScreen() {
    const Size window = windowSize();
    matchNode = Node::create();
    addChild(matchNode);
    Sprite* background = picture(kMatchBackground);
    background->setPosition(windowCentre());
    matchNode->addChild(background);
    Sprite* text = picture(kMatchText);
    text->setPosition(Vec2(0.5f * window.width, 0.94f * window.height));
    matchNode->addChild(text);

    // The score box belongs to the game, not to the board: it stays through the three stages.
    scoreBox = picture(kScoreBox);
    scoreBox->setPosition(Vec2(0.1f * window.width, 0.94f * window.height));
    addChild(scoreBox, 10);
    const Size box = scoreBox->getContentSize();
    scoreLabel = label("0", kOrangeFont);
    if (scoreLabel) {
        // Anchored at its left edge, so a longer number grows to the right. The scale set below,
        // 0.7 of unit(), is the one updateScoreLabel brings the label back to.
        scoreLabel->setAnchorPoint(Vec2(0.f, 0.5f));
        scoreLabel->setPosition(Vec2(0.4f * box.width, 0.5f * box.height));
        scoreLabel->setScale(0.7f * unit());
        scoreBox->addChild(scoreLabel, 10);
    }
    addHiddenMatchItems();
    addSideBarItems();
}

void MatchBonus::addHiddenMatchItems() {
    const Size cell = pictureSize(kHiddenItem);
    hiddenItemsMenu = Menu::create();
    hiddenItemsMenu->setPosition(windowCentre());
    hiddenItemsMenu->setTouchPriority(kGameTouchPriority);
    for (int i = 0; i < kBoardSide; ++i) {
        for (int j = 0; j < kBoardSide; ++j) {
            MenuItem* item = button(kHiddenItem, kHiddenItem, this, menu_selector(MatchBonus::onHiddenMatchItem));
            if (!item) continue;
            item->setTag(kHiddenItemTag);
            // Offsets from the window's centre, counted in cell sizes: the first column stands 2
            // widths to the left and the first row 1.72 heights below.
            item->setPosition(Vec2((i - 2.f) * cell.width, (j - 1.72f) * cell.height));
            hiddenItemsMenu->addChild(item);
        }
    }
    matchNode->addChild(hiddenItemsMenu);
}

void MatchBonus::addSideBarItems() {
    const Size window = windowSize();
    const Size unitSize = pictureSize(itemNameForItemType(ITEM_1));
    const float frameWidth = pictureSize(kItemFrame).width;
    sideBarItems.clear();
    for (int t = 0; t < kRows; ++t) {
        Sprite* row = picture(itemNameForItemType(t));
        // Rows are spaced by item 1's picture whatever their own size: row 0 stands at 3.7 x 1.25
        // = 4.625 heights, row 1 at 3.375.
        row->setPosition(Vec2(0.5f * window.width + 2.9f * unitSize.width, (3.7f - t) * 1.25f * unitSize.height));
        matchNode->addChild(row);
        sideBarItems.push_back(row);
        const Size rowSize = row->getContentSize();
        char text[16];
        std::snprintf(text, sizeof text, "%d", itemPrizes[static_cast<size_t>(t)]);
        if (LabelBMFont* prize = label(text, kBlueFont)) {
            prize->setPosition(Vec2(0.5f * rowSize.width, -0.1f * rowSize.height));
            prize->setScale(0.5f * unit());
            row->addChild(prize);
        }
        const int need = itemsNeeded[static_cast<size_t>(t)];
        // Tag 0 is the rightmost frame; frames fill from the leftmost (need - 1) down to it.
        for (int j = 0; j < need; ++j) {
            Sprite* frame = picture(kItemFrame);
            frame->setTag(j);
            // With a need of 5, frame 4 sits 1.5 frame widths left of the base point and frame 0
            // sits 2.5 to its right.
            frame->setPosition(Vec2(0.4f * rowSize.width + (need * 0.5f - j) * frameWidth, 0.2f * rowSize.height));
            row->addChild(frame);
        }
    }
}

// The item is decided at the tap; the cell then shrinks for 0.5 s and the item grows in its place.
// Several cells can be under way together, so whatever has to stop further taps is settled here
// and not when the items arrive.
void MatchBonus::onHiddenMatchItem(Ref* sender) {
    auto* cell = dynamic_cast<MenuItem*>(sender);
    if (!cell || matchTapsBlocked || matchEnding) return;
    const int type = weightedDraw(itemTypes, itemWeights);
    SmartLogger::log("MatchBonus::onHiddenMatchItem - item %d", type);
    if (type >= ITEM_1 && type <= ITEM_4) {
        // Item 4 needs 2, so the second one drawn brings this to 0 and locks the board, even if
        // neither has been counted by collectItem yet.
        if (--itemsLeftToReveal[static_cast<size_t>(type)] <= 0) matchTapsBlocked = true;
    } else if (type == ITEM_WILD) {
        // A wild counts for the four rows at once, so one of them being completed is enough to
        // lock the board.
        for (int& left : itemsLeftToReveal) {
            if (--left <= 0) matchTapsBlocked = true;
        }
    } else {
        // Cleared when the extra bonus ends.
        matchTapsBlocked = true;
    }
    playOpenMachineEffect("MatchBonus/Sound/itempickup.mp3");
    // The cell stays on the screen while it shrinks, so it is disabled to keep a second tap from
    // drawing another item from it.
    cell->setEnabled(false);
    // A script's next tap finds an untapped cell.
    cell->setTag(Node::INVALID_TAG);
    cell->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.f)),
                                     TZFuncHelper::create([this, cell, type] {
                                         // Read before the removal, which takes away the parent
                                         // that the conversion needs. A world point is kept
                                         // because the item goes under the board's node, not under
                                         // the menu.
                                         const Vec2 point = worldPositionOf(cell);
                                         cell->removeFromParentAndCleanup(true);
                                         generateItemAt(point, type);
                                     }),
                                     nullptr));
}

// The item grows in for 0.5 s and is then handed to handleItem; a bonus first pulses for 3 s with
// its own sound. The callbacks hold a copy of the point, since the reference given here is gone by
// the time they run.
void MatchBonus::generateItemAt(const Vec2& point, int type) {
    if (!matchNode) return;
    Sprite* item = picture(itemNameForItemType(type));
    item->setPosition(matchNode->convertToNodeSpace(point));
    item->setScale(0.f);
    matchNode->addChild(item, 2);
    if (type == ITEM_BONUS) {
        item->runAction(Sequence::create(
            EaseBackOut::create(ScaleTo::create(0.5f, 1.f)),
            TZFuncHelper::create([item] { playOpenMachineEffect("MatchBonus/Sound/bonusgame.mp3"); }), pulses(),
            TZFuncHelper::create([this, type, point] { handleItem(type, point); }), nullptr));
        return;
    }
    item->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.f)),
                                     TZFuncHelper::create([this, type, point] { handleItem(type, point); }), nullptr));
}

// Applies an item once its picture is up. When a row has been completed, matchEnding turns later
// arrivals away, so nothing more is collected on a board about to be removed.
void MatchBonus::handleItem(int type, const Vec2& point) {
    if (matchEnding) return;
    if (type == ITEM_BONUS) {
        // From here the bonus can't be drawn by weight again. Until this line, the lock set at the
        // tap is what prevents a second one.
        itemWeights[ITEM_BONUS] = 0;
        scheduleOnce(schedule_selector(MatchBonus::showExtraBonus), kExtraBonusDelay);
        return;
    }
    if (type == ITEM_WILD) {
        for (int t = 0; t < kRows; ++t) {
            // A weight of 0 marks a finished row. matchEnding is tested before this loop and not
            // inside it, so one wild can complete several rows: with one item 3 and one item 4
            // missing it pays 300 + 200.
            if (itemWeights[static_cast<size_t>(t)] <= 0) continue;
            shootItemFromPosition(point, t);
            collectItem(t);
        }
        return;
    }
    if (type < ITEM_1 || type > ITEM_4) return;
    shootItemFromPosition(point, type);
    collectItem(type);
}

void MatchBonus::shootItemFromPosition(const Vec2& point, int type) {
    Sprite* row = getSideBarRow(type);
    if (!row) return;
    flyCopy(matchNode, itemNameForItemType(type), point, worldPositionOf(row));
}

// Counts one item into its row, fills a frame, and on the last one pays the prize and starts the
// end of the board. The type has to be one of the rows, as handleItem ensures, because it indexes
// the lists directly.
void MatchBonus::collectItem(int type) {
    Sprite* row = getSideBarRow(type);
    int& needed = itemsNeeded[static_cast<size_t>(type)];
    if (needed <= 0) return;
    const int n = --needed;
    if (row) {
        // The count after the decrement is the tag of the frame to fill: a need of 5 gives 4 first
        // and 0 last.
        if (Node* frame = row->getChildByTag(n)) {
            const Size frameSize = frame->getContentSize();
            Sprite* fill = picture(kItemFill);
            fill->setPosition(Vec2(0.49f * frameSize.width, 0.55f * frameSize.height));
            fill->setScale(0.f);
            frame->addChild(fill);
            fill->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 1.f)));
        }
    }
    if (n > 0) return;

    // The prize is added at once and its display waits until the row has pulsed for 3 s, so the
    // amount doesn't depend on the animation.
    score += itemPrizes[static_cast<size_t>(type)];
    itemWeights[static_cast<size_t>(type)] = 0;
    SmartLogger::log("MatchBonus::collectItem - row %d complete, score %.0f", type, score);
    if (row) {
        row->runAction(Sequence::create(pulses(), TZFuncHelper::create([this, row, type] {
                                            shootItemToPosition(worldPositionOf(row), type);
                                            updateScoreLabel();
                                        }),
                                        nullptr));
    }
    // A wild that completes several rows comes through here once for each of them; the flag lets
    // the end be scheduled a single time.
    if (!matchEnding) {
        matchEnding = true;
        scheduleOnce(schedule_selector(MatchBonus::hideMatchNode), kBoardEndDelay);
    }
}

void MatchBonus::shootItemToPosition(const Vec2& point, int type) {
    flyCopy(matchNode, itemNameForItemType(type), point, scoreLabelWorldPosition());
}

// The text is swapped while the label is shrunk to nothing. It is formed from the score at the
// call, so the score has to be changed first; an unchanged text returns early and the label stays
// still.
void MatchBonus::updateScoreLabel() {
    if (!scoreLabel) return;
    const std::string text = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(score);
    if (text == scoreLabel->getString()) return;
    const float u = unit();
    LabelBMFont* shown = scoreLabel;
    scoreLabel->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.25f * u, 0.f)),
                                           TZFuncHelper::create([shown, text] { shown->setString(text); }),
                                           EaseBackOut::create(ScaleTo::create(0.25f * u, 0.7f * u)), nullptr));
}

// ---- the extra bonus -----------------------------------------------------------------------------------------

void MatchBonus::showExtraBonus(float) {
    // A round that is open or already over isn't started again.
    if (extraBonusNode || extraBonusEnded) return;
    const Size window = windowSize();
    // Hidden and not removed, because its cells and rows are needed again when play returns to the
    // board.
    if (matchNode) matchNode->setVisible(false);
    extraBonusNode = Node::create();
    addChild(extraBonusNode);
    Sprite* background = picture(kExtraBonusBackground);
    background->setPosition(windowCentre());
    extraBonusNode->addChild(background);
    Sprite* text = picture(kExtraBonusText);
    text->setPosition(Vec2(0.5f * window.width, 0.92f * window.height));
    extraBonusNode->addChild(text);
    addHiddenPicks();
}

void MatchBonus::addHiddenPicks() {
    const Size pick = pictureSize(kHiddenPick);
    hiddenPicksMenu = Menu::create();
    hiddenPicksMenu->setPosition(windowCentre());
    hiddenPicksMenu->setTouchPriority(kGameTouchPriority);
    for (int i = 0; i < kPickColumns; ++i) {
        for (int j = 0; j < kPickRows; ++j) {
            MenuItem* item = button(kHiddenPick, kHiddenPick, this, menu_selector(MatchBonus::onHiddenPick));
            if (!item) continue;
            item->setTag(kHiddenPickTag);
            item->setPosition(Vec2((i - 2.05f) * 1.2f * pick.width, (j - 1.85f) * 1.1f * pick.height));
            hiddenPicksMenu->addChild(item);
        }
    }
    extraBonusNode->addChild(hiddenPicksMenu);
    // Counted from the buttons actually added, since one that couldn't be made is skipped above.
    hiddenPicksLeft = static_cast<int>(hiddenPicksMenu->getChildrenCount());
}

void MatchBonus::onHiddenPick(Ref* sender) {
    auto* pick = dynamic_cast<MenuItem*>(sender);
    if (!pick || picksBlocked) return;
    int type = weightedDraw(pickTypes, pickWeights);
    // Once the number of hidden picks is down to this value the pick is bad whatever was drawn,
    // which limits how many good picks a round can give. The test reads the count before this pick
    // is taken off it.
    const bool forced = hiddenPicksLeft == kForcedBadPickLeft;
    --hiddenPicksLeft;
    if (forced) type = PICK_BAD;
    SmartLogger::log("MatchBonus::onHiddenPick - pick %d", type);
    // Locks the round at the tap. Good picks that are still shrinking arrive and pay all the same,
    // because handlePick doesn't look at this flag.
    if (type == PICK_BAD) picksBlocked = true;
    pick->setEnabled(false);
    pick->setTag(Node::INVALID_TAG);
    pick->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.f)),
                                     TZFuncHelper::create([this, pick, type] {
                                         // As on the board, the place is read while the pick still
                                         // has its parent, and is kept as a world point.
                                         const Vec2 point = worldPositionOf(pick);
                                         pick->removeFromParentAndCleanup(true);
                                         generatePickAt(point, type);
                                     }),
                                     nullptr));
}

void MatchBonus::generatePickAt(const Vec2& point, int type) {
    if (!extraBonusNode) return;
    Sprite* pick = picture(pickNameForPickType(type));
    pick->setPosition(extraBonusNode->convertToNodeSpace(point));
    pick->setScale(0.f);
    extraBonusNode->addChild(pick, 2);
    pick->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.5f, 1.f)), TZFuncHelper::create([this, pick, type, point] {
            // The shake is an action of its own, so handlePick follows without waiting for it. Its
            // steps of +1, -2 and +1 add up to zero and leave the pick where it was; ten rounds of
            // 0.075 s take 0.75 s.
            if (type == PICK_BAD) {
                const Size size = pick->getContentSize();
                const Vec2 step(0.025f * size.width, 0.025f * size.height);
                pick->runAction(
                    Repeat::create(Sequence::create(MoveBy::create(0.025f, step), MoveBy::create(0.025f, step * -2.f),
                                                    MoveBy::create(0.025f, step), nullptr),
                                   10));
            }
            handlePick(type, point);
        }),
        nullptr));
}

// A bad pick ends the round after a delay. A good one pays 1, 2 or 3 points on the spot, and the
// score is raised before updateScoreLabel forms its text.
void MatchBonus::handlePick(int type, const Vec2& point) {
    if (type == PICK_BAD) {
        playOpenMachineEffect("MatchBonus/Sound/bonusbad.mp3");
        scheduleOnce(schedule_selector(MatchBonus::hideExtraBonus), kExtraBonusEndDelay);
        return;
    }
    if (type < PICK_GOOD_1 || type > PICK_GOOD_3) return;
    const int value = pickValues[static_cast<size_t>(type)];
    score += value;
    shootPickFromPosition(point, type, value);
    updateScoreLabel();
}

// Sends a copy of the pick to the score while a label such as +3 rises by three times its height
// and fades over 1 s. Both remove themselves; the pick itself stays until the round's node goes.
void MatchBonus::shootPickFromPosition(const Vec2& point, int type, int value) {
    if (!extraBonusNode) return;
    Sprite* copy = picture(pickNameForPickType(type));
    const Vec2 local = extraBonusNode->convertToNodeSpace(point);
    copy->setPosition(local);
    copy->setScale(0.f);
    extraBonusNode->addChild(copy, 5);
    char text[16];
    std::snprintf(text, sizeof text, "+%d", value);
    if (LabelBMFont* plus = label(text, kOrangeFont)) {
        plus->setPosition(local);
        plus->setScale(0.5f);
        extraBonusNode->addChild(plus, 10);
        const float rise = 3.f * plus->getContentSize().height;
        plus->runAction(MoveBy::create(1.f, Vec2(0.f, rise)));
        plus->runAction(Sequence::create(FadeOut::create(1.f), RemoveSelf::create(), nullptr));
    }
    playOpenMachineEffect("MatchBonus/Sound/itempickup.mp3");
    copy->runAction(RotateBy::create(kFlightTime, kTurn));
    copy->runAction(MoveTo::create(kFlightTime, extraBonusNode->convertToNodeSpace(scoreLabelWorldPosition())));
    copy->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kFlightTime, kFlightEndScale)),
                                     RemoveSelf::create(), nullptr));
}

void MatchBonus::hideExtraBonus(float) {
    if (extraBonusEnded) return;
    extraBonusEnded = true;
    if (matchNode) matchNode->setVisible(true);
    if (extraBonusNode) extraBonusNode->removeFromParentAndCleanup(true);
    extraBonusNode = nullptr;
    hiddenPicksMenu = nullptr;
    // Releases the lock that the bonus item took at its tap, so the remaining cells can be played.
    matchTapsBlocked = false;
}

// ---- the multiply stage and the end ---------------------------------------------------------------------------

void MatchBonus::hideMatchNode(float) {
    if (!matchNode) return;
    matchNode->removeFromParentAndCleanup(true);
    matchNode = nullptr;
    // The menu and the rows were children of the removed node, so the pointers to them are dropped
    // with it; getSideBarRow gives null from here on.
    hiddenItemsMenu = nullptr;
    sideBarItems.clear();
    showMultiplyScreen();
}

void MatchBonus::showMultiplyScreen() {
    const Size window = windowSize();
    multiplyNode = Node::create();
    addChild(multiplyNode);
    Sprite* background = picture(kMultiplyBackground);
    background->setPosition(windowCentre());
    multiplyNode->addChild(background);
    Sprite* text = picture(kMultiplyText);
    text->setPosition(Vec2(0.5f * window.width, 0.85f * window.height));
    // The tag is how finishBonus finds the text again to fade it.
    multiplyNode->addChild(text, 0, kMultiplyTextTag);
    Sprite* butterfly = picture(kButterflyBar);
    butterfly->setPosition(Vec2(0.5f * window.width, 0.1f * window.height));
    multiplyNode->addChild(butterfly);

    butterflyMenu = Menu::create();
    butterflyMenu->setPosition(windowCentre());
    butterflyMenu->setTouchPriority(kGameTouchPriority);
    for (int k = -1; k <= 1; ++k) {
        // Butterfly 3 on the left, 2 in the middle, 1 on the right.
        const std::string name = butterflyPicture(2 - k);
        MenuItem* item = button(name, name, this, menu_selector(MatchBonus::onButterfly));
        if (!item) continue;
        const Size size = item->getContentSize();
        item->setTag(kButterflyTag);
        item->setPosition(Vec2(k * 1.05f * size.width, 0.15f * size.height));
        // A one-second loop of four skews. The tap and the ending animate the scale instead, so
        // they can run beside it.
        item->runAction(RepeatForever::create(
            Sequence::create(SkewTo::create(0.25f, 1.4f, 1.4f), SkewTo::create(0.25f, 1.f, 1.f),
                             SkewTo::create(0.25f, 0.4f, 0.4f), SkewTo::create(0.25f, 1.f, 1.f), nullptr)));
        butterflyMenu->addChild(item);
    }
    multiplyNode->addChild(butterflyMenu);
}

// Draws without replacement: the drawn weight drops to 0, so the three butterflies get three
// different multipliers. If x2 goes first, x3 and x4 are left with 2 and 1 chances in 3.
int MatchBonus::drawMultiplierIndex() {
    const int index = weightedDraw(multiplierIndexes, multiplierWeights);
    if (index >= 0 && index < static_cast<int>(multiplierWeights.size()))
        multiplierWeights[static_cast<size_t>(index)] = 0;
    return index;
}

void MatchBonus::onButterfly(Ref* sender) {
    auto* tapped = dynamic_cast<MenuItem*>(sender);
    if (!tapped || butterflyChosen || !butterflyMenu) return;
    // Set at the tap, before the 1.5 s of animation and pause, so a second tap can't start another
    // set of draws.
    butterflyChosen = true;
    tapped->runAction(Sequence::create(
        EaseBackIn::create(ScaleTo::create(0.25f, 0.85f)), EaseBackOut::create(ScaleTo::create(0.25f, 1.f)),
        DelayTime::create(1.f), TZFuncHelper::create([this, tapped] {
            if (!butterflyMenu || !multiplyNode) return;
            const float u = unit();
            const std::vector<Node*> butterflies = butterflyMenu->getChildren();
            // Butterflies draw in menu order, left to right, tapped or not, and the results are
            // kept in butterflyMultipliers in that order. The tapped one's multiplier is the one
            // applied to the score.
            for (Node* butterfly : butterflies) {
                const int index = drawMultiplierIndex();
                // A draw that gives no valid index counts as x1 and leaves the score as it was.
                const int multiplier = index >= 0 && index < static_cast<int>(multipliers.size())
                                           ? multipliers[static_cast<size_t>(index)]
                                           : 1;
                butterflyMultipliers.push_back(multiplier);
                char text[16];
                std::snprintf(text, sizeof text, "%dX", multiplier);
                LabelBMFont* shown = label(text, kOrangeFont);
                if (!shown) continue;
                shown->setAnchorPoint(Vec2(0.5f, 0.5f));
                // The label hangs on the stage's node and not on the butterfly, so it doesn't
                // swing along; it is set a quarter of the butterfly's height below its position.
                const Vec2 at = worldPositionOf(butterfly) - Vec2(0.f, 0.25f * butterfly->getContentSize().height);
                shown->setPosition(multiplyNode->convertToNodeSpace(at));
                shown->setScale(0.f);
                multiplyNode->addChild(shown, 10);
                multiplierLabels.push_back(shown);
                if (butterfly != tapped) {
                    shown->runAction(EaseBackOut::create(ScaleTo::create(0.5f * u, u)));
                    continue;
                }
                const Vec2 target = multiplyNode->convertToNodeSpace(scoreLabelWorldPosition());
                shown->runAction(Sequence::create(
                    EaseBackOut::create(ScaleTo::create(0.5f * u, u)),
                    Spawn::create(MoveTo::create(0.5f, target), ScaleTo::create(0.5f * u, 0.1f * u), nullptr),
                    TZFuncHelper::create([this, multiplier] {
                        // Applied when the label has flown to the score: a 500 row plus picks of
                        // 1, 2 and 3 makes 506, and x3 turns it into 1518.
                        score *= multiplier;
                        SmartLogger::log("MatchBonus::onButterfly - x%d, score %.0f", multiplier, score);
                        updateScoreLabel();
                        // The multiplied score is final: the win it closes with is owed from here.
                        oweScore(closingWin());
                        scheduleOnce(schedule_selector(MatchBonus::finishBonus), kFinishDelay);
                    }),
                    nullptr));
            }
        }),
        nullptr));
}

// Shrinks or fades most of the stage where it stands, gives that 0.5 s, and then raises the win
// screen, whose own animation ends by scheduling the close. The delay runs on the game itself, not
// on a node of the stage.
void MatchBonus::finishBonus(float) {
    if (multiplyNode) {
        if (Node* text = multiplyNode->getChildByTag(kMultiplyTextTag)) text->runAction(FadeOut::create(0.25f));
    }
    if (butterflyMenu) {
        for (Node* butterfly : butterflyMenu->getChildren()) {
            butterfly->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 0.f)));
        }
    }
    for (LabelBMFont* shown : multiplierLabels) shown->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 0.f)));
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] {
                                   playOpenMachineEffect("MatchBonus/Sound/bonusfinish.mp3");
                                   if (scoreBox) scoreBox->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 0.f)));
                                   winScreen = picture(kWinScreen);
                                   winScreen->setPosition(windowCentre());
                                   addChild(winScreen, 10);
                                   const Size size = winScreen->getContentSize();
                                   char text[24];
                                   // Cut toward zero like the win in closingWin, so a fraction
                                   // isn't rounded up on the screen.
                                   std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::trunc(score)));
                                   winLabel = label(text, kOrangeFont);
                                   if (winLabel) {
                                       winLabel->setAnchorPoint(Vec2(0.f, 0.5f));
                                       winLabel->setPosition(Vec2(0.4f * size.width, 0.5f * size.height));
                                       winLabel->setScale(0.7f * unit());
                                       winScreen->addChild(winLabel, 10);
                                   }
                                   // The label is a child of the win screen, so the number grows
                                   // together with the picture.
                                   winScreen->setScale(0.f);
                                   winScreen->runAction(Sequence::create(
                                       EaseBackIn::create(ScaleTo::create(0.5f, 1.f)), DelayTime::create(0.7f),
                                       TZFuncHelper::create([this] {
                                           scheduleOnce(schedule_selector(MatchBonus::removeBonusLayer), kCloseDelay);
                                       }),
                                       nullptr));
                               }),
                               nullptr));
}

// Used both for the amount owed after the multiplier and for the close; the score doesn't change
// in between, so the two agree.
double MatchBonus::closingWin() const {
    // Truncated toward zero to a 32-bit whole number (the cap of onClose then applies).
    double win = std::trunc(score);
    // The test is negated so that a NaN, which fails the comparison, becomes 0 along with negative
    // scores.
    if (!(win >= 0.0)) win = 0.0;
    // Limited before the cast, because converting a double outside the 32-bit range is undefined:
    // 3000000000 becomes 2147483647 here.
    win = std::min(win, static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<double>(static_cast<int32_t>(win));
}

void MatchBonus::removeBonusLayer(float) {
    // A game that is already closed doesn't report its win a second time.
    if (isClosed()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    const double win = closingWin();
    SmartLogger::log("MatchBonus::removeBonusLayer - win %.0f", win);
    // The responder removes (and may free) this game while it takes the win.
    RefPtr<MatchBonus> keep(this);
    onClose(win);
}
