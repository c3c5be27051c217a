// The on-screen side of the progressive jackpot while the manager is attached: the prize table on entry, the
// toolbar with the three growing amounts, the qualification notes after each bet change, the tier frame of the
// spin button and the tier pictures on the jackpot symbols. Pictures are under "Others/ProgressiveJackpot/";
// positions are fractions of the window (W, H) or of the picture named with them.

#include <cstdint>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "features/ProgressiveJackpotManager.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Tier = ProgressiveJackpotManager::Tier;

constexpr const char* kChosenEvent = "JACKPOT_INITIAL_BET_CHOSEN";
// Bottom to top: the heights of the seven bet buttons on the prize table, fractions of its picture.
constexpr float kBetButtonHeights[ProgressiveJackpotManager::kJackpotBetCount] = {0.075f, 0.165f, 0.29f, 0.38f,
                                                                                  0.51f,  0.6f,   0.75f};
// The first two jackpot bets play for no tier: their buttons are red.
constexpr int kFirstTierButton = 2;
// Entries of the jackpot bets where the minor, mega and Vellora tiers start.
constexpr int kTierStarts[3] = {2, 4, 6};
// Both are fractions of the panel's height, used in opposite directions by the two slides, so a
// close followed by an open brings the panel back to where it started.
constexpr float kPanelDip = 0.018f;
constexpr float kPanelTravel = 0.118f;
// Seconds: a note stands for 2.5, fades for 0.5 and is hidden 3 seconds after it appeared.
constexpr float kNoteLife = 2.5f;
constexpr float kNoteFade = 0.5f;
// The tier picture laid over a jackpot symbol's own picture.
constexpr int kSymbolPictureTag = 906425324;

// White leaves the font's picture as drawn, the grey darkens it.
const Color3B kPlayedFor(255, 255, 255);
const Color3B kNotPlayedFor(166, 166, 166);
const Color3B kQualifyingTotal(0, 255, 0);

// The lists decoded ahead and the sprites drawn later both build their names here, so they ask for
// the same pictures.
std::string picture(const std::string& name) {
    return Tools::imageNameForName(std::string(ProgressiveJackpotManager::kFolder) + name);
}

std::string font() {
    return Tools::fontNameForName("LobbyFont");
}

std::string amountText(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

// Null when the picture is missing, after logging it; each caller has to check before placing or
// adding the sprite.
Sprite* makeSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(picture(name));
    if (!sprite) SmartLogger::log("ProgressiveJackpotManager - picture %s is missing", name.c_str());
    return sprite;
}

// The sprite shows another picture of the folder, at that picture's size.
void showPicture(Sprite* sprite, const std::string& name) {
    // A banner whose picture was missing stays null, so the callers pass it on without testing.
    if (!sprite) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(picture(name));
    if (!texture) {
        SmartLogger::log("ProgressiveJackpotManager - picture %s is missing", name.c_str());
        return;
    }
    // The cache hands back the same texture for the same name, so comparing pointers is enough to
    // skip a bet change that stays within one tier.
    if (sprite->getTexture() == texture) return;
    sprite->setTexture(texture);
    // Changing the texture alone would keep the old rectangle, and a picture of another size would
    // be cut or padded.
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

// The growing amounts use the anchor (0, 0.5): the left edge stays put and new digits extend to
// the right. The texts of the notes are centred with (0.5, 0.5).
LabelBMFont* makeLabel(const std::string& text, float scale, const Vec2& anchor) {
    LabelBMFont* label = LabelBMFont::create(text, font());
    if (!label) return nullptr;
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    return label;
}

// The result is in the node's own coordinates, ready for a child of it: (0.62, 0.55) of a 200 x 80
// picture gives (124, 44).
Vec2 fractionOf(Node* node, float x, float y) {
    const Size size = node->getContentSize();
    return Vec2(x * size.width, y * size.height);
}

// None falls back to "minor" so that a picture name can still be built; updateSpinButtonFrame
// hides the frame for None before it asks for a name.
const char* tierName(Tier tier) {
    switch (tier) {
        case Tier::Minor:
            return "minor";
        case Tier::Mega:
            return "mega";
        case Tier::Vellora:
            return "vellora";
        case Tier::None:
            break;
    }
    return "minor";
}

// Wait, fade out, hide: a note and each of its children run their own copy.
void fadeNoteAway(Node* node) {
    // A new sequence is built for each call because one action can drive only one node.
    node->runAction(
        Sequence::create(DelayTime::create(kNoteLife), FadeOut::create(kNoteFade), Hide::create(), nullptr));
}

}  // namespace

// Null for an index outside 0 to 6, for a button whose pictures could not be loaded, and again
// once a bet has been picked and the table is gone.
MenuItemImage* ProgressiveJackpotManager::getBetButton(int index) const {
    return index >= 0 && index < kJackpotBetCount ? betButtons[index] : nullptr;
}

void ProgressiveJackpotManager::scheduleLabelRefreshes() {
    // An interval of zero would make the scheduler call the refresh on every frame, so a tier
    // without a positive interval gets no timer and its label keeps the text it was made with.
    if (minorLabelInterval > 0.0) {
        schedule(schedule_selector(ProgressiveJackpotManager::updateMinorJackpotLabel),
                 static_cast<float>(minorLabelInterval));
    }
    if (megaLabelInterval > 0.0) {
        schedule(schedule_selector(ProgressiveJackpotManager::updateMegaJackpotLabel),
                 static_cast<float>(megaLabelInterval));
    }
    if (velloraLabelInterval > 0.0) {
        schedule(schedule_selector(ProgressiveJackpotManager::updateVelloraJackpotLabel),
                 static_cast<float>(velloraLabelInterval));
    }
}

// Stops only the redrawing of the labels; the growth and save timers of the manager go on.
void ProgressiveJackpotManager::unscheduleLabelRefreshes() {
    unschedule(schedule_selector(ProgressiveJackpotManager::updateMinorJackpotLabel));
    unschedule(schedule_selector(ProgressiveJackpotManager::updateMegaJackpotLabel));
    unschedule(schedule_selector(ProgressiveJackpotManager::updateVelloraJackpotLabel));
}

// ---- the toolbar's pictures -----------------------------------------------------------------------------------

std::vector<std::string> ProgressiveJackpotManager::toolbarPictures() {
    // Four shared pictures and three for each of the three tiers, 13 in all. The names have to
    // match the ones drawn further down; a name left out here is decoded in the frame that first
    // shows it.
    std::vector<std::string> pictures = {picture("jackpot_toolbar_arrow_up_progressive_jackpot"),
                                         picture("jackpot_toolbar_arrow_down_progressive_jackpot"),
                                         picture("qualifying_note_progressive_jackpot"),
                                         picture("non_qualifying_note_progressive_jackpot")};
    for (Tier tier : {Tier::Minor, Tier::Mega, Tier::Vellora}) {
        const std::string name = tierName(tier);
        pictures.push_back(picture(name + "_jackpot_banner_enabled_progressive_jackpot"));
        pictures.push_back(picture(name + "_jackpot_banner_disabled_progressive_jackpot"));
        pictures.push_back(picture(name + "_jackpot_spin_btn_frame_progressive_jackpot"));
    }
    return pictures;
}

// One "on" picture for each tier and a single "off" picture, which replaceJackpotSymbol uses when
// the bet reaches no tier.
std::vector<std::string> ProgressiveJackpotManager::symbolPictures() {
    return {picture("jackpot_minor_off_progressive_jackpot"), picture("jackpot_minor_on_progressive_jackpot"),
            picture("jackpot_mega_on_progressive_jackpot"), picture("jackpot_vellora_on_progressive_jackpot")};
}

void ProgressiveJackpotManager::keepToolbarPictures() {
    // Lets the earlier set go first, so that attaching again does not add to what is already held.
    toolbarPicturesAhead.letGo();
    std::vector<std::string> pictures = toolbarPictures();
    // The temporary list lives until the loop ends and is then thrown away, so its strings can be
    // moved out instead of copied.
    for (std::string& symbol : symbolPictures()) pictures.push_back(std::move(symbol));
    toolbarPicturesAhead.decode(pictures);
}

void ProgressiveJackpotManager::releaseToolbarPictures() {
    toolbarPicturesAhead.letGo();
}

// ---- prize table ----------------------------------------------------------------------------------------------

void ProgressiveJackpotManager::showJackpotPrizeTable() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    ModalLayer* table = ModalLayer::create();
    if (!table) {
        SmartLogger::log("ProgressiveJackpotManager::showJackpotPrizeTable - no layer");
        return;
    }
    Tools::initOpaqueBGEffect(table, 0.2f, 200.f, true);
    // The stage's buttons stay off while the table is up; onJackpotBetChosen turns them on again.
    stage->setBtnEnabled(false);
    stage->setBtnStates(false);
    // The table is not kept in a member: onJackpotBetChosen finds it by this tag to remove it.
    stage->addExternalNode(table, kPrizeTableTag, Vec2::ZERO, kPrizeTableZOrder);

    Sprite* background = makeSprite("prize_table_progressive_jackpot");
    if (!background) return;
    background->setPosition(Vec2(0.5f * winSize.width, 0.5f * winSize.height));
    table->addChild(background);
    const Size size = background->getContentSize();

    std::vector<MenuItem*> items;
    for (int i = 0; i < kJackpotBetCount; ++i) {
        // Entries 0 and 1 lie below the first tier's start. Only the green buttons are given a
        // third, grey picture for the disabled state.
        const bool red = i < kFirstTierButton;
        MenuItemImage* button =
            red ? MenuItemImage::create(picture("prize_table_btn_red_static_progressive_jackpot"),
                                        picture("prize_table_btn_red_pressed_progressive_jackpot"), this,
                                        menu_selector(ProgressiveJackpotManager::onJackpotBetChosen))
                : MenuItemImage::create(picture("prize_table_btn_green_static_progressive_jackpot"),
                                        picture("prize_table_btn_green_pressed_progressive_jackpot"),
                                        picture("prize_table_btn_gray_progressive_jackpot"), this,
                                        menu_selector(ProgressiveJackpotManager::onJackpotBetChosen));
        // A plain pointer without a reference: the menu owns the button. It serves to recognise
        // the sender in onJackpotBetChosen, which clears the array when the table goes.
        betButtons[i] = button;
        if (!button) continue;
        button->setPosition(Vec2(0.76f * size.width, kBetButtonHeights[i] * size.height));
        items.push_back(button);

        // The player sees the total bet while the array holds line bets: a line bet of 4 on 25
        // lines reads 100.
        const double total = jackpotBets[i] * betLines;
        if (LabelBMFont* label = LabelBMFont::create(amountText(total), font())) {
            const Vec2 at = button->getPosition();
            // The total is a child of the background, not of the button, at z 1 so that it is
            // drawn over the menu. Its position is therefore the button's, moved slightly right
            // and up.
            label->setPosition(
                Vec2(at.x + 0.07f * button->getContentSize().width, at.y + 0.1f * label->getContentSize().height));
            background->addChild(label, 1);
        }
    }
    Menu* menu = Menu::createWithItems(items);
    menu->setPosition(Vec2::ZERO);
    // Lower numbers are asked first for a touch, so this menu comes before menus left at the
    // default priority.
    menu->setTouchPriority(kPrizeTableTouchPriority);
    background->addChild(menu);

    // The minor and mega members are plain pointers to labels owned by the node tree; whoever
    // removes that tree has to point them elsewhere first.
    minorAmountLabel = makeLabel(amountText(getCurrentJackpotWinAmountOfPrizeLevel(kMinorKey)), 0.9f, Vec2(0.f, 0.5f));
    megaAmountLabel = makeLabel(amountText(getCurrentJackpotWinAmountOfPrizeLevel(kMegaKey)), 0.9f, Vec2(0.f, 0.5f));
    LabelBMFont* vellora =
        makeLabel(amountText(getCurrentJackpotWinAmountOfPrizeLevel(kVelloraKey)), 0.9f, Vec2(0.f, 0.5f));
    // Unlike the other two, this label is held by a reference of the manager. The new one is
    // retained before the old one is released, and the member then changes over, so the count
    // stays balanced each time the label is replaced.
    if (vellora) vellora->retain();
    if (velloraAmountLabel) velloraAmountLabel->release();
    velloraAmountLabel = vellora;
    // Each amount stands level with the buttons of its tier: mega at 0.555 is midway between
    // buttons 4 (0.51) and 5 (0.6), and Vellora at 0.75 is on the height of button 6.
    const struct {
        LabelBMFont* label;
        float x, y;
    } placed[] = {
        {minorAmountLabel, 0.335f, 0.34f}, {megaAmountLabel, 0.33f, 0.555f}, {velloraAmountLabel, 0.335f, 0.75f}};
    for (const auto& entry : placed) {
        if (!entry.label) continue;
        entry.label->setPosition(fractionOf(background, entry.x, entry.y));
        background->addChild(entry.label, 1);
    }
    scheduleLabelRefreshes();
}

// The order matters: find the button while the table exists, stop the refreshes, build the
// toolbar, remove the table, and only then set the bet.
void ProgressiveJackpotManager::onJackpotBetChosen(Ref* sender) {
    BaseStage* stage = getCurrentHandler();
    // Stays -1 when the sender is none of the seven buttons. The table still gives way to the
    // toolbar then, but the bet is left alone and the event reports 0.
    int chosen = -1;
    for (int i = 0; i < kJackpotBetCount; ++i) {
        if (sender && sender == betButtons[i]) chosen = i;
    }
    // The timers write to the table's labels, which are about to go; addJackpotToolbar starts them
    // again for its own.
    unscheduleLabelRefreshes();
    // Comes before the table's removal so that the amount members already point to the toolbar's
    // labels when those of the table are destroyed.
    addJackpotToolbar();
    if (stage) {
        stage->removeChildByTag(kPrizeTableTag, true);
        stage->setBtnEnabled(true);
        stage->setBtnStates(true);
    }
    // The buttons were destroyed with the table, so the pointers must not outlive it.
    for (MenuItemImage*& button : betButtons) button = nullptr;
    const double bet = chosen >= 0 ? jackpotBets[chosen] : 0.0;
    // Set after the toolbar is built, because showEligibleJackpotPrize does nothing without a
    // toolbar layer.
    if (stage && chosen >= 0) stage->setBet(static_cast<float>(bet));

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create("progressive_jackpot"), "jackpot_feature");
    parameters->setObject(Double::create(bet), "initial_bet");
    AnalyticX::reportQXEvent(kChosenEvent, "parameters", parameters);
}

// ---- toolbar --------------------------------------------------------------------------------------------------

void ProgressiveJackpotManager::addJackpotToolbar() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float w = winSize.width;
    const float h = winSize.height;
    // A second call replaces the toolbar instead of laying another one over it.
    stage->removeChildByTag(kToolbarTag, true);
    toolbarLayer = Layer::create();
    stage->addExternalNode(toolbarLayer, kToolbarTag, Vec2::ZERO, kToolbarZOrder);
    if (Node* indication = stage->getSpecialTimedEventsIndicationBaseNode()) indication->setVisible(false);

    const std::string up = picture("jackpot_toolbar_arrow_up_progressive_jackpot");
    const std::string down = picture("jackpot_toolbar_arrow_down_progressive_jackpot");
    // Index 0, the up arrow, belongs to the open toolbar and index 1, the down arrow, to the one
    // slid away. Each arrow uses one picture for both its normal and its pressed state.
    toolbarToggle =
        MenuItemToggle::createWithTarget(this, menu_selector(ProgressiveJackpotManager::toggleJackpotToolbar),
                                         MenuItemImage::create(up, up), MenuItemImage::create(down, down));
    if (toolbarToggle) {
        const Size toggle = toolbarToggle->getContentSize();
        toolbarToggle->setPosition(Vec2(0.5f * w - 5.68f * toggle.width, h - 1.15f * toggle.height));
        Menu* menu = Menu::create(static_cast<MenuItem*>(toolbarToggle));
        menu->setPosition(Vec2::ZERO);
        toolbarLayer->addChild(menu, 1);
    }
    // The new panel stands in its open place without a slide, which agrees with the toggle
    // starting at index 0.
    toolbarOpen = true;
    // A slide cut off by removing the previous toolbar never reaches finishToolbarSlide; without
    // this reset toggleJackpotToolbar would refuse every later call.
    toolbarAnimating = false;

    // Only this panel slides. The arrow hangs on the layer itself, so it stays within reach while
    // the banners are away.
    toolbarPanel = Layer::create();
    toolbarLayer->addChild(toolbarPanel);
    velloraBanner = makeSprite("vellora_jackpot_banner_enabled_progressive_jackpot");
    megaBanner = makeSprite("mega_jackpot_banner_enabled_progressive_jackpot");
    minorBanner = makeSprite("minor_jackpot_banner_enabled_progressive_jackpot");
    const Size banner = velloraBanner ? velloraBanner->getContentSize() : Size::ZERO;
    const float y = h - 1.15f * banner.height;
    // Left to right: Vellora, mega, minor, all placed by the width of the Vellora banner. With a
    // window 1024 wide and a banner of 200 the positions are 358, 556 and 729.
    const struct {
        Sprite* sprite;
        float x;
    } banners[] = {{velloraBanner, 0.5f * w - 0.77f * banner.width},
                   {megaBanner, 0.5f * w + 0.22f * banner.width},
                   {minorBanner, 0.5f * w + 1.085f * banner.width}};
    for (const auto& entry : banners) {
        if (!entry.sprite) continue;
        entry.sprite->setPosition(Vec2(entry.x, y));
        toolbarPanel->addChild(entry.sprite);
    }

    minorAmountLabel = makeLabel(amountText(getCurrentJackpotWinAmountOfPrizeLevel(kMinorKey)), 0.7f, Vec2(0.f, 0.5f));
    megaAmountLabel = makeLabel(amountText(getCurrentJackpotWinAmountOfPrizeLevel(kMegaKey)), 0.8f, Vec2(0.f, 0.5f));
    LabelBMFont* vellora =
        makeLabel(amountText(getCurrentJackpotWinAmountOfPrizeLevel(kVelloraKey)), 0.85f, Vec2(0.f, 0.5f));
    // The manager's own reference on the Vellora label; the destructor gives back the last one.
    if (vellora) vellora->retain();
    if (velloraAmountLabel) velloraAmountLabel->release();
    velloraAmountLabel = vellora;
    const struct {
        LabelBMFont* label;
        Sprite* banner;
        float x, y;
    } labels[] = {{minorAmountLabel, minorBanner, 0.55f, 0.5f},
                  {megaAmountLabel, megaBanner, 0.52f, 0.5f},
                  {velloraAmountLabel, velloraBanner, 0.52f, 0.46f}};
    for (const auto& entry : labels) {
        if (!entry.label || !entry.banner) continue;
        entry.label->setPosition(fractionOf(entry.banner, entry.x, entry.y));
        // As children of the banners the amounts travel with them when the panel slides.
        entry.banner->addChild(entry.label);
    }
    scheduleLabelRefreshes();
}

void ProgressiveJackpotManager::toggleJackpotToolbar(Ref*) {
    // A call during a slide is dropped: starting a second slide would add its moves to the first
    // and leave the panel in the wrong place.
    if (toolbarAnimating || !toolbarPanel || !toolbarLayer) return;
    toolbarAnimating = true;
    // A tap would turn the arrow even when the call is dropped, so the arrow is disabled until
    // finishToolbarSlide.
    if (toolbarToggle) toolbarToggle->setEnabled(false);
    const float h = toolbarPanel->getContentSize().height;
    Layer* layer = toolbarLayer;
    // Captures the layer rather than the member. The action runs on the panel, a child of that
    // layer, and so ends no later than the layer does.
    auto reorder = [layer](int z) {
        if (layer->getParent()) layer->getParent()->reorderChild(layer, z);
    };
    ActionInterval* slide = nullptr;
    // Closing dips, drops the layer to z 7 and then rises behind the nodes above that order;
    // opening is the mirror image. For a panel 640 high, closing moves -11.52 + 75.52 = +64 and
    // opening -75.52 + 11.52 = -64.
    if (toolbarOpen) {
        slide = Sequence::create(EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, -kPanelDip * h)), 2.f),
                                 TZFuncHelper::create([reorder] { reorder(kToolbarHiddenZOrder); }),
                                 EaseInOut::create(MoveBy::create(0.5f, Vec2(0.f, kPanelTravel * h)), 2.f),
                                 TZFuncHelper::create([this] { finishToolbarSlide(); }), nullptr);
    } else {
        slide = Sequence::create(MoveBy::create(0.5f, Vec2(0.f, -kPanelTravel * h)),
                                 TZFuncHelper::create([reorder] { reorder(kToolbarZOrder); }),
                                 EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, kPanelDip * h)), 2.f),
                                 TZFuncHelper::create([this] { finishToolbarSlide(); }), nullptr);
    }
    // The timed-events indication takes the toolbar's place while it is away.
    if (BaseStage* stage = getCurrentHandler()) {
        // toolbarOpen still holds the state before the slide: true means the toolbar is now
        // leaving, so the indication appears.
        if (Node* indication = stage->getSpecialTimedEventsIndicationBaseNode()) indication->setVisible(toolbarOpen);
    }
    toolbarPanel->runAction(slide);
}

// The last step of both slides. The flag flips only here, so during a slide it names the state
// being left.
void ProgressiveJackpotManager::finishToolbarSlide() {
    toolbarOpen = !toolbarOpen;
    toolbarAnimating = false;
    if (toolbarToggle) toolbarToggle->setEnabled(true);
}

// ---- amount labels --------------------------------------------------------------------------------------------

void ProgressiveJackpotManager::updateMinorJackpotLabel(float) {
    // The kind is read at each tick, so a change of kind shows at the next refresh without
    // scheduling again.
    dispMinorJackpotLabelOfType(jackpotKind);
}

void ProgressiveJackpotManager::updateMegaJackpotLabel(float) {
    dispMegaJackpotLabelOfType(jackpotKind);
}

void ProgressiveJackpotManager::updateVelloraJackpotLabel(float) {
    dispVelloraJackpotLabelOfType(jackpotKind);
}

void ProgressiveJackpotManager::dispMinorJackpotLabelOfType(int kind) {
    // Nothing to write before the label is made; a kind other than 0 or 1 has no amounts. The same
    // guard stands in the mega and Vellora versions.
    if (!minorAmountLabel || (kind != 0 && kind != 1)) return;
    minorAmountLabel->setString(amountText(amountOf(kind, Tier::Minor)));
}

void ProgressiveJackpotManager::dispMegaJackpotLabelOfType(int kind) {
    if (!megaAmountLabel || (kind != 0 && kind != 1)) return;
    megaAmountLabel->setString(amountText(amountOf(kind, Tier::Mega)));
}

void ProgressiveJackpotManager::dispVelloraJackpotLabelOfType(int kind) {
    if (!velloraAmountLabel || (kind != 0 && kind != 1)) return;
    velloraAmountLabel->setString(amountText(amountOf(kind, Tier::Vellora)));
}

// ---- qualification notes --------------------------------------------------------------------------------------

void ProgressiveJackpotManager::showEligibleJackpotPrize() {
    if (!toolbarLayer) return;
    if (!toolbarOpen && toolbarToggle) {
        // Calling the toggle from code does not turn the arrow as a tap does, so its index is set
        // by hand. If the toolbar is already on its way in, the call below returns at once.
        toolbarToggle->setSelectedIndex(0);
        toggleJackpotToolbar();
    }
    const Tier tier = currentTier();
    const struct {
        Sprite* banner;
        LabelBMFont* label;
        Tier tier;
    } banners[] = {{minorBanner, minorAmountLabel, Tier::Minor},
                   {megaBanner, megaAmountLabel, Tier::Mega},
                   {velloraBanner, velloraAmountLabel, Tier::Vellora}};
    for (const auto& entry : banners) {
        // At most one banner is lit; for a bet that reaches no tier all three are shown disabled
        // and grey.
        const bool playedFor = entry.tier == tier;
        showPicture(entry.banner, std::string(tierName(entry.tier)) + "_jackpot_banner_" +
                                      (playedFor ? "enabled" : "disabled") + "_progressive_jackpot");
        if (entry.label) entry.label->setColor(playedFor ? kPlayedFor : kNotPlayedFor);
    }

    // The fade ends with Hide, which leaves the notes in the tree, so the previous set is taken
    // out here, even in the middle of its fade.
    if (minorNote) {
        for (Sprite* note : {minorNote, megaNote, velloraNote}) {
            if (note) note->removeFromParentAndCleanup(true);
        }
        minorNote = megaNote = velloraNote = nullptr;
    }

    BaseStage* stage = getCurrentHandler();
    const float bet = stage ? static_cast<float>(stage->getBet()) : 0.f;
    const float w = winSize.width;
    const float h = winSize.height;
    const Size banner = velloraBanner ? velloraBanner->getContentSize() : Size::ZERO;
    // For each tier, first the text for a bet that is too low, then the text for a bet that plays
    // for it.
    const char* texts[3][2] = {{"FOR THE MINOR JACKPOT", "THE MINOR JACKPOT!"},
                               {"FOR THE MEGA JACKPOT", "THE MEGA JACKPOT!"},
                               {"FOR THE VELLORA JACKPOT", "THE VELLORA JACKPOT!"}};
    const float xs[3] = {0.5f * w + 1.03f * banner.width, 0.5f * w + 0.1f * banner.width,
                         0.5f * w - 0.83f * banner.width};
    // Pointers to the three members, so that one loop can fill them.
    Sprite** notes[3] = {&minorNote, &megaNote, &velloraNote};
    // A tier covers the bets from its own start up to, but not including, the next start. With
    // jackpot bets 1 to 7 the starts are 3, 5 and 7: a bet of 5 has passed minor, qualifies for
    // mega and is too low for Vellora.
    for (int t = 0; t < 3; ++t) {
        // Narrowed to float like the bet, so that a bet equal to the start compares as equal: 0.7
        // as a float is slightly less than 0.7 as a double and would fall short.
        const float start = static_cast<float>(jackpotBets[kTierStarts[t]]);
        // Vellora is the top tier and has no upper limit.
        const bool hasNext = t < 2;
        const float next = hasNext ? static_cast<float>(jackpotBets[kTierStarts[t + 1]]) : 0.f;
        Sprite* note = nullptr;
        if (bet < start) {
            note = makeSprite("non_qualifying_note_progressive_jackpot");
            if (note) {
                if (LabelBMFont* text = makeLabel(texts[t][0], 0.55f, Vec2(0.5f, 0.5f))) {
                    text->setPosition(fractionOf(note, 0.62f, 0.55f));
                    note->addChild(text);
                }
                // The total bet that would qualify. The cast drops a fraction: 2.5 on 25 lines is
                // 62.5 and shows 62.
                const auto total = static_cast<int64_t>(jackpotBets[kTierStarts[t]] * betLines);
                LabelBMFont* amount =
                    makeLabel(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(total),
                              1.f, Vec2(0.5f, 0.5f));
                if (amount) {
                    amount->setColor(kQualifyingTotal);
                    amount->setPosition(fractionOf(note, 0.61f, 0.18f));
                    note->addChild(amount);
                }
            }
        } else if (!hasNext || bet < next) {
            note = makeSprite("qualifying_note_progressive_jackpot");
            if (note) {
                if (LabelBMFont* text = makeLabel(texts[t][1], 0.64f, Vec2(0.5f, 0.5f))) {
                    text->setPosition(fractionOf(note, 0.61f, 0.38f));
                    note->addChild(text);
                }
            }
        } else {
            // A tier the bet has passed gets an empty, invisible sprite. This keeps minorNote set
            // at high bets, and the clearing step above depends on that pointer.
            note = Sprite::create();
            if (note) note->setVisible(false);
        }
        if (!note) continue;
        note->setPosition(Vec2(xs[t], h - 2.4f * banner.height));
        // The notes hang on the layer, not on the panel, so they stay in place while the banners
        // slide.
        toolbarLayer->addChild(note, 2);
        fadeNoteAway(note);
        // The texts have to be on the note by now, since a child added later would not fade.
        for (Node* child : note->getChildren()) fadeNoteAway(child);
        *notes[t] = note;
    }
}

// ---- spin-button frame ----------------------------------------------------------------------------------------

void ProgressiveJackpotManager::updateSpinButtonFrame() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    // The layer is found again by its tag, so each stage gets one however often the bet changes.
    Node* layer = stage->getChildByTag(kSpinButtonFrameTag);
    if (!layer) {
        layer = Layer::create();
        stage->addExternalNode(layer, kSpinButtonFrameTag, Vec2::ZERO, kSpinButtonFrameZOrder);
    }
    if (!spinButtonFrame) {
        // Made once, then reused for the other tiers. The minor picture's size sets the place for
        // good: a frame of 150 x 120 in a window 1024 wide stands at (827, 54).
        spinButtonFrame = makeSprite("minor_jackpot_spin_btn_frame_progressive_jackpot");
        if (!spinButtonFrame) return;
        const Size frame = spinButtonFrame->getContentSize();
        spinButtonFrame->setPosition(Vec2(0.5f * winSize.width + 2.1f * frame.width, 0.45f * frame.height));
        layer->addChild(spinButtonFrame);
        // The layer waits at z 9 while empty and moves up to 12 once it has a frame to draw.
        stage->reorderChild(layer, kSpinButtonFrameDrawnZOrder);
    }
    const Tier tier = currentTier();
    if (tier == Tier::None) {
        // Hidden rather than removed, so the next bet that reaches a tier only has to change the
        // picture and show it.
        spinButtonFrame->setVisible(false);
        return;
    }
    showPicture(spinButtonFrame, std::string(tierName(tier)) + "_jackpot_spin_btn_frame_progressive_jackpot");
    spinButtonFrame->setVisible(true);
}

// ---- jackpot symbol pictures ----------------------------------------------------------------------------------

void ProgressiveJackpotManager::replaceJackpotSymbol(SymbolSprite* symbol, float lineBet) {
    Sprite* inner = symbol ? symbol->getM_sprite() : nullptr;
    if (!inner) return;
    const char* name = "jackpot_minor_off_progressive_jackpot";
    // The tier follows the line bet passed in, not the stage's current bet, and the thresholds of
    // the attached kind.
    switch (tierForBet(jackpotKind, lineBet)) {
        case Tier::Vellora:
            name = "jackpot_vellora_on_progressive_jackpot";
            break;
        case Tier::Mega:
            name = "jackpot_mega_on_progressive_jackpot";
            break;
        case Tier::Minor:
            name = "jackpot_minor_on_progressive_jackpot";
            break;
        case Tier::None:
            break;
    }
    // Made before the old tier picture is removed, so a missing picture leaves the symbol as it
    // was.
    Sprite* tierPicture = makeSprite(name);
    if (!tierPicture) return;
    // A cell treated again (a cascade, the registration) shows one tier picture, the latest.
    inner->removeChildByTag(kSymbolPictureTag, true);
    tierPicture->setPosition(fractionOf(inner, 0.5f, 0.5f));
    inner->addChild(tierPicture, 1, kSymbolPictureTag);
    // Opacity hides the symbol's own picture but not the tier picture on top of it;
    // setVisible(false) would hide the child as well.
    inner->setOpacity(0);
}
