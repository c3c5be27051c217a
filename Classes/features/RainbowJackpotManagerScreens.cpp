// The rainbow jackpot's screens: the info screen with its bet choice, the sliding toolbar with its labels
// and the qualifying note.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <map>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "features/RainbowJackpotManager.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Tier order, 0 medium, 1 major, 2 grand, is shared by these keys, the intervals, the label arrays
// and the place tables below, so reordering one means reordering all of them.
const char* const kToolbarRefreshKeys[3] = {"rainbow_toolbar_medium", "rainbow_toolbar_major", "rainbow_toolbar_grand"};
const char* const kInfoRefreshKeys[3] = {"rainbow_info_medium", "rainbow_info_major", "rainbow_info_grand"};
const float kIntervals[3] = {RainbowJackpotManager::kMediumInterval, RainbowJackpotManager::kMajorInterval,
                             RainbowJackpotManager::kGrandInterval};

const Color3B kWhite(255, 255, 255);
const Color3B kDimmedToolbar(128, 128, 128);
const Color3B kDimmedLabels(80, 80, 80);
const Color3B kGreen(0, 255, 0);

std::string image(const std::string& name) {
    return Tools::imageNameForName("Others/RainbowJackpot/" + name);
}

std::string lobbyFont() {
    return Tools::fontNameForName("LobbyFont");
}

std::string amountText(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

std::string totalBetText(int64_t total) {
    return ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(total);
}

// Measured from the bottom left corner: (0.64, 0.12) of a 1000 x 500 picture gives (640, 60). The
// result suits children of the node whose size is passed.
Vec2 fractionOf(const Size& size, float x, float y) {
    return Vec2(size.width * x, size.height * y);
}

// Wait 2.5 s, fade out over 0.5 s, hide.
void fadeAway(Node* node) {
    // The node ends hidden but is not removed, so it stays a child of its parent and pointers to
    // it remain good until somebody removes it.
    node->runAction(Sequence::create(DelayTime::create(2.5f), FadeOut::create(0.5f), Hide::create(), nullptr));
}

// The analytics text of the bet chosen: "parameters" and the compact object, its members by name.
std::string initialBetParameters(double lineBet) {
    // The buffer owns the text that GetString points into, so it has to live until mapToPOST has
    // returned. A line bet of 1,000 gives
    // {"initial_bet":1000.0,"jackpot_feature":"rainbow_jackpot"}.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("initial_bet");
    writer.Double(lineBet);
    writer.Key("jackpot_feature");
    writer.String("rainbow_jackpot");
    writer.EndObject();
    return Tools::mapToPOST({{"parameters", buffer.GetString()}});
}

}  // namespace

LabelBMFont* RainbowJackpotManager::makeAmountLabel(double amount) {
    LabelBMFont* label = LabelBMFont::create(amountText(amount), lobbyFont());
    // The scale follows the digits of the number, not the commas of its text: 1,234,567 has 7
    // digits and gets 1 - 0.21 = 0.79.
    if (label) label->setScale(getScaleLabelByLength(amount));
    return label;
}

LabelBMFont* RainbowJackpotManager::getToolbarJackpotLabel(int tier) const {
    // Null for a tier out of range, and also for a label that could not be made, so callers have
    // to check either way.
    return tier >= 0 && tier < 3 ? toolbarJackpotLabels[tier] : nullptr;
}

LabelBMFont* RainbowJackpotManager::getInfoJackpotLabel(int tier) const {
    return tier >= 0 && tier < 3 ? infoJackpotLabels[tier] : nullptr;
}

MenuItem* RainbowJackpotManager::getInfoBetItem(int index) const {
    return index >= 0 && index < kInfoBetCount ? infoBetItems[index] : nullptr;
}

// ---- info screen ------------------------------------------------------------------------------------------

void RainbowJackpotManager::showJackpotInfoScreen() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    // The stage's buttons stay off while the screen is up; onJackpotBetChosen turns them on again.
    stage->setBtnEnabled(false);
    stage->setBtnStates(false);
    stage->addExternalNode(layer, kInfoScreenTag, Vec2(0.f, 0.f), kInfoScreenZOrder);
    if (infoScreen) infoScreen->release();
    infoScreen = layer;
    // This extra reference keeps the layer valid for stopInfoScreenRefreshes even if the stage has
    // already dropped it. It is given back when a bet is chosen or another screen takes its place.
    infoScreen->retain();

    Sprite* picture = Sprite::create(image("info_screen_rainbow_jackpot"));
    if (!picture) {
        // Without its picture there is no bet to pick: the screen closes on a tap, with the bet as it is.
        SmartLogger::log("RainbowJackpotManager::showJackpotInfoScreen - no picture");
        layer->closeOnAnyTap();
        return;
    }
    picture->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
    layer->addChild(picture);
    const Size size = picture->getContentSize();

    struct Button {
        const char* normal;
        const char* pressed;
        float x, y;
    };
    // Entry i belongs to kInfoBets[i], so both tables must keep the same order. The red pair are
    // the bets 1,000 and 2,000, below the qualifying 10,000; x and y are fractions of the picture.
    static const Button kButtons[kInfoBetCount] = {
        {"info_screen_btn_red_static_rainbow_jackpot", "info_screen_btn_red_pressed_rainbow_jackpot", 0.64f, 0.12f},
        {"info_screen_btn_red_static_rainbow_jackpot", "info_screen_btn_red_pressed_rainbow_jackpot", 0.64f, 0.245f},
        {"info_screen_btn_green_static_rainbow_jackpot", "info_screen_btn_green_pressed_rainbow_jackpot", 0.64f,
         0.455f},
        {"info_screen_btn_higher_jackpot_static_rainbow_jackpot",
         "info_screen_btn_higher_jackpot_pressed_rainbow_jackpot", 0.637f, 0.58f},
    };
    Menu* menu = Menu::create();
    menu->setTouchPriority(kInfoMenuPriority);
    menu->setPosition(Vec2(0.f, 0.f));
    picture->addChild(menu, 1);
    for (int i = 0; i < kInfoBetCount; ++i) {
        const Button& b = kButtons[i];
        MenuItemImage* item = MenuItemImage::create(image(b.normal), image(b.pressed), this,
                                                    menu_selector(RainbowJackpotManager::onJackpotBetChosen));
        // Stored before the null check, so a button whose picture fails leaves null in its slot
        // and not a pointer from an earlier screen. The items are not retained: the entries are
        // good only while the screen lives.
        infoBetItems[i] = item;
        if (!item) continue;
        item->setPosition(fractionOf(size, b.x, b.y));
        menu->addChild(item);
        // 32-bit like the bet table's own arithmetic; far from its limit at any line count of the machines.
        const int32_t total = static_cast<int32_t>(betLines) * static_cast<int32_t>(kInfoBets[i]);
        LabelBMFont* label = LabelBMFont::create(totalBetText(total), lobbyFont());
        if (!label) continue;
        const float labelHeight = label->getContentSize().height;
        const Vec2 at = item->getPosition();
        // The text of the last button sits a tenth of its height below the button's middle, that
        // of the others a tenth above.
        const float dy = i == kInfoBetCount - 1 ? -0.1f * labelHeight : 0.1f * labelHeight;
        label->setPosition(Vec2(at.x + 0.1f * item->getContentSize().width, at.y + dy));
        // The menu lies at the picture's origin, so the item's position is also right for a label
        // added to the picture itself. Depth 2 puts the text over the menu at depth 1.
        picture->addChild(label, 2);
    }

    static const Vec2 kAmountPlaces[3] = {Vec2(0.11f, 0.262f), Vec2(0.105f, 0.442f), Vec2(0.105f, 0.622f)};
    for (int tier = 0; tier < 3; ++tier) {
        LabelBMFont* label = makeAmountLabel(scaledAmount(tier));
        infoJackpotLabels[tier] = label;
        if (!label) continue;
        // Anchored at its left edge, so the start of the number stays in place and a longer amount
        // grows to the right.
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(fractionOf(size, kAmountPlaces[tier].x, kAmountPlaces[tier].y));
        picture->addChild(label, 2);
    }
    // Timers of the screen itself: they stop with it.
    layer->schedule([this](float dt) { updateInfoScreenMediumJackpotLabel(dt); }, kIntervals[0], kInfoRefreshKeys[0]);
    layer->schedule([this](float dt) { updateInfoScreenMajorJackpotLabel(dt); }, kIntervals[1], kInfoRefreshKeys[1]);
    layer->schedule([this](float dt) { updateInfoScreenGrandJackpotLabel(dt); }, kIntervals[2], kInfoRefreshKeys[2]);
}

void RainbowJackpotManager::stopInfoScreenRefreshes() {
    if (infoScreen) {
        // These must be the very keys the timers were scheduled under. It relies on the retained
        // infoScreen, so it has to run before that pointer is released and cleared.
        for (const char* key : kInfoRefreshKeys) infoScreen->unschedule(key);
    }
}

void RainbowJackpotManager::updateInfoScreenMediumJackpotLabel(float) {
    // Only the text is renewed here; the scale stays as makeAmountLabel set it. The label is null
    // once a bet has been chosen.
    if (infoJackpotLabels[0]) infoJackpotLabels[0]->setString(amountText(scaledAmount(0)));
}

void RainbowJackpotManager::updateInfoScreenMajorJackpotLabel(float) {
    if (infoJackpotLabels[1]) infoJackpotLabels[1]->setString(amountText(scaledAmount(1)));
}

void RainbowJackpotManager::updateInfoScreenGrandJackpotLabel(float) {
    if (infoJackpotLabels[2]) infoJackpotLabels[2]->setString(amountText(scaledAmount(2)));
}

void RainbowJackpotManager::onJackpotBetChosen(Ref* sender) {
    float lineBet = 0.f;
    for (int i = 0; i < kInfoBetCount; ++i) {
        // The sender is checked for null because it would otherwise equal the empty slot of a
        // button that failed to load and pick that bet. With no match lineBet stays 0.
        if (sender && sender == infoBetItems[i]) lineBet = kInfoBets[i];
    }
    stopInfoScreenRefreshes();
    BaseStage* stage = getCurrentHandler();
    if (stage) {
        // The stage gives up the screen here, and the manager's own reference keeps it until the
        // release below. After that release neither the sender nor a node of the screen may be
        // touched.
        stage->removeChildByTag(kInfoScreenTag, true);
        stage->setBtnEnabled(true);
        stage->setBtnStates(true);
    }
    if (infoScreen) infoScreen->release();
    infoScreen = nullptr;
    // The buttons and labels went with the screen, so the unretained pointers are cleared; the
    // getters and the refreshes then find null and not freed nodes.
    for (auto& item : infoBetItems) item = nullptr;
    for (auto& label : infoJackpotLabels) label = nullptr;
    // A line bet of 0 means that no button matched, and the stage keeps the bet it had. The event
    // below is reported even then, with an initial_bet of 0.
    if (stage && lineBet > 0.f) stage->setBet(lineBet);
    AnalyticX::reportQXEvent(kInitialBetEvent, initialBetParameters(lineBet));
}

// ---- toolbar ----------------------------------------------------------------------------------------------

void RainbowJackpotManager::addJackpotToolbar() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float W = winSize.width;
    const float H = winSize.height;
    Layer* layer = Layer::create();
    if (!layer) return;
    // The new layer exists before the old one is released, so a failed creation leaves the current
    // toolbar as it was.
    if (toolbarLayer) toolbarLayer->release();
    toolbarLayer = layer;
    toolbarLayer->retain();
    stage->addExternalNode(toolbarLayer, kToolbarTag, Vec2(0.f, 0.f), kToolbarZOrder);
    // The open toolbar and this node take turns: it is hidden now and toggleJackpotToolbar shows
    // it when the toolbar closes.
    if (Node* events = stage->getSpecialTimedEventsIndicationBaseNode()) events->setVisible(false);

    MenuItemImage* indicator = MenuItemImage::create(image("toolbar_toggle_indicator_rainbow_jackpot"),
                                                     image("toolbar_toggle_indicator_rainbow_jackpot"));
    if (indicator) {
        // The toggle holds a single item, so its selected index says nothing about open or closed;
        // toolbarOpen and the arrow's rotation do.
        toolbarToggle = MenuItemToggle::createWithTarget(
            this, menu_selector(RainbowJackpotManager::toggleJackpotToolbar), indicator, nullptr);
    }
    if (toolbarToggle) {
        const Size toggleSize = toolbarToggle->getContentSize();
        toolbarToggle->setPosition(Vec2(W / 2.f - 3.7f * toggleSize.width, H - 1.28f * toggleSize.height));
        toggleArrow = Sprite::create(image("toolbar_toggle_indicator_arrow_rainbow_jackpot"));
        if (toggleArrow) {
            // -180 degrees is the open position and 0 the closed one. It has to agree with
            // toolbarOpen, set to true below, and with the angles toggleJackpotToolbar turns to.
            toggleArrow->setRotation(-180.f);
            toggleArrow->setPosition(fractionOf(toggleSize, 0.52f, 0.16f));
            toolbarToggle->addChild(toggleArrow, 1);
        }
        Menu* menu = Menu::createWithItem(toolbarToggle);
        menu->setPosition(Vec2(0.f, 0.f));
        toolbarLayer->addChild(menu, 2);
    }
    toolbarOpen = true;
    toolbarAnimating = false;

    // Only this panel slides. The toggle's menu hangs on toolbarLayer itself and so stays in reach
    // while the panel is up.
    toolbarPanel = Layer::create();
    toolbarLayer->addChild(toolbarPanel, 1);
    toolbarSprite = Sprite::create(image("toolbar_rainbow_jackpot"));
    if (!toolbarSprite) {
        SmartLogger::log("RainbowJackpotManager::addJackpotToolbar - no toolbar picture");
        return;
    }
    toolbarSprite->setOpacity(230);
    toolbarSprite->setPosition(Vec2(W / 2.f, H - 1.75f * toolbarSprite->getContentSize().height));
    toolbarPanel->addChild(toolbarSprite);
    const Size size = toolbarSprite->getContentSize();
    // In tier order, which runs from right to left on the picture: medium at 0.655, major at
    // 0.502, grand at 0.345.
    static const Vec2 kLabelPlaces[3] = {Vec2(0.655f, 0.28f), Vec2(0.502f, 0.275f), Vec2(0.345f, 0.27f)};
    for (int tier = 0; tier < 3; ++tier) {
        LabelBMFont* label = makeAmountLabel(scaledAmount(tier));
        toolbarJackpotLabels[tier] = label;
        if (!label) continue;
        label->setPosition(fractionOf(size, kLabelPlaces[tier].x, kLabelPlaces[tier].y));
        toolbarSprite->addChild(label);
    }
    // On the toolbar, a child of the stage: the refreshes stop when it goes.
    toolbarLayer->schedule([this](float dt) { updateMediumJackpotLabel(dt); }, kIntervals[0], kToolbarRefreshKeys[0]);
    toolbarLayer->schedule([this](float dt) { updateMajorJackpotLabel(dt); }, kIntervals[1], kToolbarRefreshKeys[1]);
    toolbarLayer->schedule([this](float dt) { updateGrandJackpotLabel(dt); }, kIntervals[2], kToolbarRefreshKeys[2]);
}

void RainbowJackpotManager::toggleJackpotToolbar(Ref*) {
    // A second call during the slide is dropped; two overlapping slides would add up their
    // relative moves and leave the panel in the wrong place.
    if (toolbarAnimating || !toolbarPanel || !toolbarLayer) return;
    toolbarAnimating = true;
    if (toolbarToggle) toolbarToggle->setEnabled(false);
    const bool wasOpen = toolbarOpen;
    const float h = toolbarPanel->getContentSize().height;
    Layer* layer = toolbarLayer;
    // The depth is that of the whole layer among the stage's children, toggle included. The parent
    // is null once the layer has been taken off the stage.
    auto reorder = [layer](int z) {
        if (Node* parent = layer->getParent()) parent->reorderChild(layer, z);
    };
    // Runs as the last step of either slide. Until then toolbarOpen still holds the state from
    // before the slide, which is why a change of direction must look at toolbarAnimating too.
    auto finished = [this] {
        toolbarOpen = !toolbarOpen;
        toolbarAnimating = !toolbarAnimating;
        if (toolbarToggle) toolbarToggle->setEnabled(true);
    };
    if (wasOpen) {
        // The moves are relative and must mirror those of the opening branch, or the panel drifts
        // with each toggle. With h = 640 it dips 8.32, then rises 72.32, a net 64 up; opening goes
        // 72.32 down and 8.32 up. The depth changes between the two moves, so the long rise is
        // made at the closed depth.
        toolbarPanel->runAction(Sequence::create(EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, -0.013f * h)), 2.f),
                                                 TZFuncHelper::create([reorder] { reorder(kToolbarClosedZOrder); }),
                                                 EaseInOut::create(MoveBy::create(0.5f, Vec2(0.f, 0.113f * h)), 2.f),
                                                 TZFuncHelper::create(finished), nullptr));
        if (toggleArrow) toggleArrow->runAction(RotateTo::create(0.5f, 0.f));
    } else {
        // The reverse of closing: the long move down still happens at the closed depth, and the
        // layer comes forward only for the short settling move.
        toolbarPanel->runAction(Sequence::create(
            MoveBy::create(0.5f, Vec2(0.f, -0.113f * h)), TZFuncHelper::create([reorder] { reorder(kToolbarZOrder); }),
            EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, 0.013f * h)), 2.f), TZFuncHelper::create(finished), nullptr));
        if (toggleArrow) toggleArrow->runAction(RotateTo::create(0.5f, -180.f));
    }
    BaseStage* stage = getCurrentHandler();
    // Set as the slide starts, not when it ends: closing shows the node at once, opening hides it
    // at once.
    if (Node* events = stage ? stage->getSpecialTimedEventsIndicationBaseNode() : nullptr) events->setVisible(wasOpen);
}

void RainbowJackpotManager::setToolbarLabel(int tier) {
    LabelBMFont* label = getToolbarJackpotLabel(tier);
    if (!label) return;
    const double amount = scaledAmount(tier);
    label->setString(amountText(amount));
    // The scale is renewed with the text because growth can add a digit: 999,999 is drawn at 0.82
    // and 1,000,000 at 0.79.
    label->setScale(getScaleLabelByLength(amount));
}

void RainbowJackpotManager::dispMediumJackpotLabel() {
    setToolbarLabel(0);
}

void RainbowJackpotManager::dispMajorJackpotLabel() {
    setToolbarLabel(1);
}

void RainbowJackpotManager::dispGrandJackpotLabel() {
    setToolbarLabel(2);
}

// The elapsed time is ignored: the label copies the manager's current amount, so a late or skipped
// refresh loses nothing.
void RainbowJackpotManager::updateMediumJackpotLabel(float) {
    dispMediumJackpotLabel();
}

void RainbowJackpotManager::updateMajorJackpotLabel(float) {
    dispMajorJackpotLabel();
}

void RainbowJackpotManager::updateGrandJackpotLabel(float) {
    dispGrandJackpotLabel();
}

void RainbowJackpotManager::showEligibleJackpotPrize(float lineBet) {
    if (!toolbarLayer) return;
    // A closed toolbar is opened so that the player sees the verdict on the new bet.
    if (!toolbarOpen && toolbarToggle) {
        toolbarToggle->setSelectedIndex(0);
        toggleJackpotToolbar();
    }
    const bool qualifies = lineBet >= kQualifyingLineBet;
    // Going from 10,000 to 20,000 changes nothing on screen. Below the qualifying bet there is no
    // such shortcut: going from 2,000 to 1,000 replaces the note and starts its fade again.
    if (qualifies && betQualifies) return;
    if (toolbarSprite) toolbarSprite->setColor(qualifies ? kWhite : kDimmedToolbar);
    for (LabelBMFont* label : toolbarJackpotLabels) {
        if (label) label->setColor(qualifies ? kWhite : kDimmedLabels);
    }
    // An earlier note that has faded is only hidden and still a child of the toolbar, so it is
    // removed here before the pointer is replaced; otherwise the notes would pile up.
    if (bettingNote) bettingNote->removeFromParentAndCleanup(true);
    bettingNote = nullptr;
    betQualifies = qualifies;
    Sprite* note =
        Sprite::create(image(qualifies ? "qualifying_note_rainbow_jackpot" : "non_qualifying_note_rainbow_jackpot"));
    if (!note) return;
    if (!qualifies) {
        const int64_t total = static_cast<int64_t>(betLines) * static_cast<int64_t>(kQualifyingLineBet);
        if (LabelBMFont* label = LabelBMFont::create(totalBetText(total), lobbyFont())) {
            label->setColor(kGreen);
            label->setScale(1.f);
            label->setPosition(fractionOf(note->getContentSize(), 0.56f, 0.25f));
            note->addChild(label);
        }
    }
    bettingNote = note;
    note->setAnchorPoint(Vec2(0.5f, 1.f));
    const float barHeight = toolbarSprite ? toolbarSprite->getContentSize().height : 0.f;
    // The note hangs by its top edge just under the bar. A bar 100 high is centred 175 below the
    // top of the screen and ends at 225; the note starts at 230.
    note->setPosition(Vec2(winSize.width / 2.f, winSize.height - 2.3f * barHeight));
    toolbarLayer->addChild(note, 3);
    fadeAway(note);
    // The amount on the note gets the same sequence of its own, so it goes with the note without
    // relying on the parent's opacity being passed down.
    for (Node* child : note->getChildren()) fadeAway(child);
}
