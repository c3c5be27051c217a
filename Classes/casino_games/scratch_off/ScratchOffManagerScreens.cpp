// The screens of the purchase loop: the introduction, the purchase, the bought card, its scratching and the
// offer to scratch again. Each display returns at once when its screen is up; each plain removal clears the
// base layer when it is.

#include <functional>

#include "actions/Actions.h"
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The preview card sits where the scratched card starts, in design points.
const Vec2 kScratchCardStart(661.64f, 259.694f);
// The preview and the scratched card both use this scale, so the change from one card to the other
// shows no jump in size. The scratched card then grows from 0.83 to 1.
constexpr float kCardScale = 0.83f;
constexpr int kPreScratchPriority = -260;

}  // namespace

std::string ScratchOffManager::image(const std::string& name) const {
    return Tools::imageNameByFeatureTag(name, kFeatureTag);
}

// Gives the full paths of the pictures one step draws. The names repeat by hand what the display
// methods ask for, so a picture added to or dropped from a screen has to change here too. Short
// names are gathered first and resolved together at the end. For example, a button named "x" adds
// "x_static" and "x_pressed".
std::vector<std::string> ScratchOffManager::stepPictures(Step step) {
    std::vector<std::string> names;
    std::vector<std::string> pictures;
    // Stays empty for a step that lists no bitmap font; the font pages are then left out at the
    // end.
    std::string font;
    // Every screen of the counter has its close button; a button's pictures are its "_static" and "_pressed".
    const auto counter = [&names](std::initializer_list<const char*> shown) {
        names.push_back("scratch_off_card_button_x");
        names.insert(names.end(), shown.begin(), shown.end());
    };
    const auto button = [&names](const std::string& name) {
        names.push_back(name + "_static");
        names.push_back(name + "_pressed");
    };
    switch (step) {
        case Step::Introduction:
            counter({"scratch_off_card_counter_bg_01", "scratch_off_card_katie_01", "scratch_off_card_bubble_01"});
            button("scratch_off_card_button_im_feeling_lucky");
            break;
        case Step::Purchase:
            counter({"scratch_off_card_counter_bg_02", "scratch_off_card_katie_02", "scratch_off_card_bubble_02"});
            button("scratch_off_card_button_scratch_for");
            font = "LobbyFont";
            break;
        // The counter picture and the coin are buttons on this screen, but each has one picture
        // for both states. They are therefore listed as plain names and not through the button
        // helper.
        case Step::BoughtCard:
            counter({"scratch_off_card_counter_bg_04", "scratch_off_card_katie_03", "scratch_off_card_bubble_03",
                     "scratch_off_card_scratching_coin_auto", "scratch_off_card_scratching_coin_auto_tooltip"});
            // Goes straight into the result and not into the names, as only the names are run
            // through the feature tag below. The card's own pictures stay ahead of the counter's
            // in the returned list.
            pictures = ScratchOffCardLayer::pictures();
            break;
        case Step::Reveals:
            pictures = ScratchSquare::revealPictures();
            break;
        case Step::Win:
            counter({"scratch_off_card_counter_bg_02", "scratch_off_card_katie_win", "scratch_off_card_win_bg",
                     "scratch_off_card_win_congratulations", "scratch_off_card_win_box", "scratch_off_card_win_you_won",
                     "scratch_off_card_gem", "scratch_off_card_scratching_coin"});
            button("scratch_off_card_button_collect");
            font = "LobbyFontBig";
            break;
        case Step::ScratchAgain:
            counter({"scratch_off_card_counter_bg_02", "scratch_off_card_katie_01", "scratch_off_card_bubble_04",
                     "scratch_off_card_award_scratcher_stamp_bg",
                     "scratch_off_card_award_scratcher_stamp_checkbox_mark",
                     "scratch_off_card_award_scratcher_stamp_tooltip"});
            button("scratch_off_card_button_scratch_again");
            font = "LobbyFont";
            break;
        case Step::AwardOffer:
            counter({"scratch_off_card_counter_bg_03", "scratch_off_card_katie_01", "scratch_off_card_bubble_05",
                     "scratch_off_card_award_scratcher_stamp_bg",
                     "scratch_off_card_award_scratcher_stamp_checkbox_mark"});
            button("scratch_off_card_button_claim_my_gift");
            break;
        case Step::AwardCard:
            pictures = ScratchOffAwardCardLayer::pictures();
            break;
        case Step::AwardResult:
            names = {"scratch_off_card_award_win_bg", "scratch_off_card_win_box", "scratch_off_card_win_you_won"};
            button("scratch_off_card_button_collect");
            button("scratch_off_card_button_scratch");
            font = "LobbyFontBig";
            break;
    }
    // Appends rather than assigns, because a card step may already have put its own pictures into
    // the result.
    for (const std::string& name : names) pictures.push_back(Tools::imageNameByFeatureTag(name, kFeatureTag));
    // A bitmap font draws from its own page pictures, which are no part of the names above, so
    // they are added from the font's configuration.
    if (!font.empty()) BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName(font));
    return pictures;
}

namespace {

// A picture of the package, or an empty sprite (logged) so that a missing file never stops the flow.
Sprite* pictureOf(const std::string& path, const std::string& name) {
    // The fallback is a real sprite and not null, so callers can position it and add children to
    // it without a check.
    if (Sprite* sprite = Sprite::create(path)) return sprite;
    SmartLogger::log("ScratchOffManager - picture \"%s\" is missing", name.c_str());
    return Sprite::create();
}

}  // namespace

namespace scratch_off_screens {

// A button of the package ("_static" and "_pressed"), or a bare item with the same action when its pictures
// are missing (logged).
MenuItem* buttonOf(const std::string& staticPath, const std::string& pressedPath, const std::string& name, Ref* target,
                   SEL_MenuHandler selector) {
    if (MenuItem* item = MenuItemImage::create(staticPath, pressedPath, target, selector)) return item;
    SmartLogger::log("ScratchOffManager - button \"%s\" is missing", name.c_str());
    // The lambda keeps the bare target pointer and does not retain it, so the target has to
    // outlive the item.
    return MenuItem::create([target, selector](Ref* sender) { (target->*selector)(sender); });
}

}  // namespace scratch_off_screens

using scratch_off_screens::buttonOf;

// Puts a black layer at depth 1, under the backgrounds at depth 2. The opacity is cut to one byte,
// so it has to lie within 0 to 255: 180 gives about 71 percent black, while 300 would wrap to 44.
LayerColor* ScratchOffManager::addDimLayer(int opacity) {
    if (!baseLayer) return nullptr;
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, static_cast<GLubyte>(opacity)));
    if (!dim) return nullptr;
    // A little larger than the screen, so that the dimming reaches past its edges.
    dim->setScale(1.1f);
    dim->setTag(kDimLayerTag);
    baseLayer->addChild(dim, 1);
    // The member follows the newest dim layer; an earlier one may still lie on the base layer
    // beneath it.
    dimLayer = dim;
    return dim;
}

// Centres the picture on the screen at depth 2. Without a base layer the sprite is returned
// unattached; the display methods here check the base layer before they call.
Sprite* ScratchOffManager::addBackground(const std::string& name) {
    Sprite* back = pictureOf(image(name), name);
    if (!back || !baseLayer) return back;
    back->setPosition(Vec2(0.5f * winSize.width, 0.5f * winSize.height));
    // The tag is how background() finds the picture again, so two backgrounds must not stand on
    // the base layer together.
    back->setTag(kBackgroundTag);
    baseLayer->addChild(back, 2);
    return back;
}

// Looks on the base layer first and then inside the menu of the bought card, where the background
// is a menu item and so a grandchild of the base layer. Returns null when neither place has it.
Node* ScratchOffManager::background() const {
    if (!baseLayer) return nullptr;
    if (Node* back = baseLayer->getChildByTag(kBackgroundTag)) return back;
    return preScratchCardMenu ? preScratchCardMenu->getChildByTag(kBackgroundTag) : nullptr;
}

// Places the hostess by fractions of the background, measured from its lower left corner. On a
// background 1000 points wide an x of -0.016 puts her 16 points beyond its left edge.
void ScratchOffManager::addHostess(Sprite* back, const std::string& hostess, const std::string& bubble, Vec2 at) {
    if (!back) return;
    const Size size = back->getContentSize();
    Sprite* katie = pictureOf(image(hostess), hostess);
    katie->setAnchorPoint(Vec2::ZERO);
    katie->setPosition(Vec2(at.x * size.width, at.y * size.height));
    back->addChild(katie, 5);
    Sprite* speech = pictureOf(image(bubble), bubble);
    const Size her = katie->getContentSize();
    speech->setAnchorPoint(Vec2(0.5f, 0.f));
    // The bubble is measured against the hostess and is her child, so it keeps its place by her
    // head wherever she is put. Its anchor is the middle of its lower edge.
    speech->setPosition(Vec2(0.38f * her.width, 0.86f * her.height));
    katie->addChild(speech, 6);
}

// Makes an empty menu at the parent's origin, so that its items can be placed in the parent's own
// coordinates. A tag of 0 means that no tag is set. Null comes back without a parent, which is why
// callers check before they add items.
Menu* ScratchOffManager::addMenu(Node* parent, int zOrder, int tag, int priority) {
    Menu* menu = Menu::create();
    if (!menu || !parent) return nullptr;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(priority);
    if (tag != 0) menu->setTag(tag);
    parent->addChild(menu, zOrder);
    return menu;
}

// Writes the price onto a button, at a point given in fractions of the button. The label is the
// button's child and moves with it. If the font gives no label, the button stays usable without a
// price.
void ScratchOffManager::addPriceLabel(Node* button, Vec2 at, int zOrder) {
    if (!button) return;
    LabelBMFont* label = LabelBMFont::create("$" + getScratchCardPrice(), Tools::fontNameForName("LobbyFont"));
    if (!label) {
        SmartLogger::log("ScratchOffManager - the price label cannot be made");
        return;
    }
    const Size size = button->getContentSize();
    // Anchored at the middle of its left edge, so a longer price grows to the right and its dollar
    // sign stays in place.
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setPosition(Vec2(at.x * size.width, at.y * size.height));
    button->addChild(label, zOrder);
}

// ---- introduction ---------------------------------------------------------------------------------

void ScratchOffManager::displayIntroductionScreen() {
    if (isIntroductionScreenShown || !baseLayer) return;
    isIntroductionScreenShown = true;
    // Names the step that the main button leads to, while this screen is still up.
    decodeAhead({Step::Purchase});
    Sprite* back = addBackground("scratch_off_card_counter_bg_01");
    // The background starts invisible and is faded in. The purchase and scratch-again screens
    // appear without a fade.
    back->setOpacity(0);
    back->runAction(FadeTo::create(fadeDuration, 255));
    addHostess(back, "scratch_off_card_katie_01", "scratch_off_card_bubble_01", Vec2(-0.016f, 0.005f));
    const Size size = back->getContentSize();
    Menu* menu = addMenu(back, 14, 0, ModalLayer::kTouchPriority);
    // The close button has one picture, which serves for both the normal and the pressed state.
    MenuItem* close =
        buttonOf(image("scratch_off_card_button_x"), image("scratch_off_card_button_x"), "scratch_off_card_button_x",
                 this, menu_selector(ScratchOffManager::removeIntroductionScreenAndExit));
    close->setTag(kCloseTag);
    close->setPosition(Vec2(0.975f * size.width, 0.97f * size.height));
    const std::string lucky = "scratch_off_card_button_im_feeling_lucky";
    MenuItem* main = buttonOf(image(lucky + "_static"), image(lucky + "_pressed"), lucky, this,
                              menu_selector(ScratchOffManager::removeIntroductionScreenAndDisplayPurchaseScreen));
    main->setPosition(Vec2(0.505f * size.width, 0.02f * size.height));
    main->setAnchorPoint(Vec2(0.5f, 0.f));
    if (menu) {
        menu->addChild(close);
        menu->addChild(main);
    }
}

void ScratchOffManager::removeIntroductionScreen() {
    if (!isIntroductionScreenShown) return;
    // The dim layer of the start stays under the next screen's own.
    clearBaseLayer();
    // Lowered so that the screen can be displayed again; while it is up, displayIntroductionScreen
    // returns at once.
    isIntroductionScreenShown = false;
}

void ScratchOffManager::removeIntroductionScreenAndExit(Ref*) {
    // The screen goes first, so its flag is down by the time the base layer is removed.
    removeIntroductionScreen();
    removeBaseLayer();
}

void ScratchOffManager::removeIntroductionScreenAndDisplayPurchaseScreen(Ref*) {
    // Has to come before the next display: both screens put a background with the same tag on the
    // base layer, and clearing afterwards would take the new screen away.
    removeIntroductionScreen();
    displayPurchaseScreen();
}

// ---- purchase and scratch again ---------------------------------------------------------------------

void ScratchOffManager::displayPurchaseScreen() {
    if (isPurchaseScreenShown || !baseLayer) return;
    isPurchaseScreenShown = true;
    decodeAhead({Step::BoughtCard});
    addDimLayer(180);
    Sprite* back = addBackground("scratch_off_card_counter_bg_02");
    addHostess(back, "scratch_off_card_katie_02", "scratch_off_card_bubble_02", Vec2(-0.007f, 0.037f));
    const Size size = back->getContentSize();
    // The scratch-again screen gives its menu the same tag, so one lookup finds the buy menu
    // whichever of the two screens is up.
    Menu* menu = addMenu(back, 14, kBuyMenuTag, ModalLayer::kTouchPriority);
    MenuItem* close =
        buttonOf(image("scratch_off_card_button_x"), image("scratch_off_card_button_x"), "scratch_off_card_button_x",
                 this, menu_selector(ScratchOffManager::removePurchaseScreenAndExit));
    close->setTag(kCloseTag);
    close->setPosition(Vec2(0.975f * size.width, 0.97f * size.height));
    const std::string buy = "scratch_off_card_button_scratch_for";
    // The button starts the purchase and leaves the screen standing. The screen goes when
    // displayBoughtScratchCard runs, or through the close button.
    MenuItem* main = buttonOf(image(buy + "_static"), image(buy + "_pressed"), buy, this,
                              menu_selector(ScratchOffManager::purchaseAScratchOffCard));
    main->setAnchorPoint(Vec2(0.5f, 0.f));
    main->setPosition(Vec2(0.5f * size.width, 0.03f * size.height));
    addPriceLabel(main, Vec2(0.685f, 0.51f), 18);
    if (menu) {
        menu->addChild(close);
        menu->addChild(main);
    }
}

// Lowers the purchase flag alone. While the scratch-again screen is up that flag is raised too, so
// that screen has to go through removeScratchAgainScreen, which lowers both.
void ScratchOffManager::removePurchaseScreen() {
    if (!isPurchaseScreenShown) return;
    clearBaseLayer();
    isPurchaseScreenShown = false;
}

void ScratchOffManager::removePurchaseScreenAndExit(Ref*) {
    removePurchaseScreen();
    removeBaseLayer();
}

void ScratchOffManager::displayScratchAgainScreen() {
    if (isScratchAgainScreenShown || !baseLayer) return;
    // The purchase flag too: a completed purchase removes this screen like the purchase screen.
    isScratchAgainScreenShown = true;
    // While this is raised, displayPurchaseScreen also returns at once, so the two screens cannot
    // lie over each other.
    isPurchaseScreenShown = true;
    endingScreen = false;
    decodeAhead({Step::BoughtCard});
    addDimLayer(180);
    Sprite* back = addBackground("scratch_off_card_counter_bg_02");
    addHostess(back, "scratch_off_card_katie_01", "scratch_off_card_bubble_04", Vec2(-0.016f, 0.005f));
    const Size size = back->getContentSize();
    Menu* menu = addMenu(back, 14, kBuyMenuTag, ModalLayer::kTouchPriority);
    MenuItem* close =
        buttonOf(image("scratch_off_card_button_x"), image("scratch_off_card_button_x"), "scratch_off_card_button_x",
                 this, menu_selector(ScratchOffManager::removeScratchAgainScreenAndExit));
    close->setTag(kCloseTag);
    close->setPosition(Vec2(0.975f * size.width, 0.97f * size.height));
    const std::string again = "scratch_off_card_button_scratch_again";
    // Buys through the same method as the purchase screen, so both ways share what follows a
    // purchase.
    MenuItem* main = buttonOf(image(again + "_static"), image(again + "_pressed"), again, this,
                              menu_selector(ScratchOffManager::purchaseAScratchOffCard));
    main->setAnchorPoint(Vec2(0.5f, 0.f));
    main->setPosition(Vec2(0.502f * size.width, 0.02f * size.height));
    addPriceLabel(main, Vec2(0.49f, 0.35f), 19);
    if (menu) {
        menu->addChild(close);
        menu->addChild(main);
    }
    // The stamp is optional: when none is returned, the screen stands without it. It is anchored
    // by its lower right corner, near the same corner of the background.
    if (Sprite* stamp = getScratcherStampWithShowingTooltip(true, true)) {
        stamp->setAnchorPoint(Vec2(1.f, 0.f));
        stamp->setPosition(Vec2(0.973f * size.width, 0.037f * size.height));
        back->addChild(stamp, 7);
    }
}

void ScratchOffManager::removeScratchAgainScreen() {
    if (!isScratchAgainScreenShown) return;
    clearBaseLayer();
    isScratchAgainScreenShown = false;
    // Raised by the display as well, so it has to come down here. Left up, it would make the next
    // displayPurchaseScreen return at once.
    isPurchaseScreenShown = false;
}

void ScratchOffManager::removeScratchAgainScreenAndExit(Ref*) {
    removeScratchAgainScreen();
    removeBaseLayer();
}

// Goes directly to the bought card. The timed advance of displayBoughtScratchCard is not started
// on this way, so the card waits for a tap.
void ScratchOffManager::removeScratchAgainScreenAndDisplayPreScratchCardScreen(Ref*) {
    removeScratchAgainScreen();
    displayPreScratchCardScreen();
}

// ---- the bought card --------------------------------------------------------------------------------

void ScratchOffManager::displayPreScratchCardScreen() {
    // The promotion data is needed further down for the jackpot odds of the card. Without it the
    // flag stays down, and the removals that lead on to scratching then do nothing either.
    if (isPreScratchCardScreenShown || !baseLayer || !promoData) return;
    isPreScratchCardScreenShown = true;
    // Two steps are named here, the reveals and the win, as both can follow once scratching
    // begins.
    decodeAhead({Step::Reveals, Step::Win});
    addDimLayer(180);
    const std::string name = "scratch_off_card_counter_bg_04";
    // The whole counter is one button: a tap on it starts scratching by finger, just as the close
    // button does.
    auto* item = buttonOf(image(name), image(name), name, this,
                          menu_selector(ScratchOffManager::removePreScratchCardScreenAndDisplayScratchCardScreen));
    // Carries the background tag although it is a menu item, so that background() can find it
    // through preScratchCardMenu.
    item->setTag(kBackgroundTag);
    item->setPosition(Vec2(0.5f * winSize.width, 0.5f * winSize.height));
    // Depth 2 is the depth of the backgrounds on the other screens, so the counter lies above the
    // dim layer and below the card at 20.
    preScratchCardMenu = addMenu(baseLayer.get(), 2, 0, kPreScratchPriority);
    if (preScratchCardMenu) preScratchCardMenu->addChild(item);
    const Size size = item->getContentSize();
    // The hostess stands on the item; the item is no sprite, so she is placed by hand.
    Sprite* katie = pictureOf(image("scratch_off_card_katie_03"), "scratch_off_card_katie_03");
    katie->setAnchorPoint(Vec2::ZERO);
    katie->setPosition(Vec2(-0.061f * size.width, 0.037f * size.height));
    item->addChild(katie, 5);
    Sprite* speech = pictureOf(image("scratch_off_card_bubble_03"), "scratch_off_card_bubble_03");
    speech->setAnchorPoint(Vec2(0.5f, 0.f));
    speech->setPosition(Vec2(0.38f * katie->getContentSize().width, 0.86f * katie->getContentSize().height));
    katie->addChild(speech, 6);
    // Closing starts scratching by finger: a bought card cannot be left unscratched.
    Menu* closeMenu = addMenu(item, 14, 0, kPreScratchPriority);
    MenuItem* close =
        buttonOf(image("scratch_off_card_button_x"), image("scratch_off_card_button_x"), "scratch_off_card_button_x",
                 this, menu_selector(ScratchOffManager::removePreScratchCardScreenAndDisplayScratchCardScreen));
    close->setTag(kCloseTag);
    close->setPosition(Vec2(0.975f * size.width, 0.97f * size.height));
    if (closeMenu) closeMenu->addChild(close);

    const std::string autoName = "scratch_off_card_scratching_coin_auto";
    MenuItem* autoButton = buttonOf(
        image(autoName), image(autoName), autoName, this,
        menu_selector(ScratchOffManager::removePreScratchCardScreenAndDisplayScratchCardScreenWithAutoScratch));
    autoButton->setTag(kAutoScratchTag);
    autoButton->setAnchorPoint(Vec2(1.f, 0.f));
    // Measured against the screen and not the counter, because its menu hangs on the base layer.
    autoButton->setPosition(Vec2(0.95f * winSize.width, 0.03f * winSize.height));
    Sprite* tooltip = pictureOf(image("scratch_off_card_scratching_coin_auto_tooltip"),
                                "scratch_off_card_scratching_coin_auto_tooltip");
    tooltip->setAnchorPoint(Vec2(0.5f, 0.f));
    const Size autoSize = autoButton->getContentSize();
    tooltip->setPosition(Vec2(-0.35f * autoSize.width, 0.65f * autoSize.height));
    autoButton->addChild(tooltip, 22);
    // Depth 21 keeps the coin above the card at 20. The menu and its button carry the same tag,
    // each to be looked up in its own parent.
    if (Menu* autoMenu = addMenu(baseLayer.get(), 21, kAutoScratchTag, kPreScratchPriority))
        autoMenu->addChild(autoButton);

    // The card is counted at its completion, in the commit of its prize (pumpWinningSquares).
    scratchOffCardLayer = ScratchOffCardLayer::createWithJackpotOddsRate(promoData->jackpotSymbolOddsRate);
    if (scratchOffCardLayer) {
        // This card is only a preview: it cannot be scratched, and
        // displayScratchCardScreenWithAutoScratchedCard builds another one in its place.
        scratchOffCardLayer->setEnable(false);
        // An offset from the centre of the counter. With the counter at (512, 384) and a size of
        // 1000 by 700, the card stands at (632, 304.2).
        scratchOffCardLayer->setPosition(
            Vec2(item->getPosition().x + 0.12f * size.width, item->getPosition().y - 0.114f * size.height));
        scratchOffCardLayer->setScale(kCardScale);
        scratchOffCardLayer->enableTouchesThrough();
        baseLayer->addChild(scratchOffCardLayer, 20);
    }
    // Counts the cards shown here, so it goes up once for each display that gets past the guard,
    // before any scratching.
    ++numConsecutiveScratches;
}

// Does not touch the timed advance. The two methods below that go on to scratching stop it before
// they call this.
void ScratchOffManager::removePreScratchCardScreen() {
    if (!isPreScratchCardScreenShown) return;
    clearBaseLayer();
    isPreScratchCardScreenShown = false;
}

// Swaps the buying screen for the bought card and, if the player does nothing for 15 seconds, goes
// on to scratching by finger. All of it is one sequence on the base layer and not on a screen's
// node, since its first step takes the old screen's nodes away.
void ScratchOffManager::displayBoughtScratchCard() {
    if (!baseLayer) return;
    Sequence* advance = Sequence::create(CallFunc::create([this] {
                                             // Has to be tested before the purchase flag: the
                                             // scratch-again screen raises both, and the other
                                             // branch would leave its own flag up.
                                             if (isScratchAgainScreenShown) {
                                                 clearBaseLayer();
                                                 isScratchAgainScreenShown = false;
                                                 isPurchaseScreenShown = false;
                                             } else if (isPurchaseScreenShown) {
                                                 clearBaseLayer();
                                                 isPurchaseScreenShown = false;
                                             }
                                             // Outside the branches, so the card is shown even
                                             // when neither buying screen is up. Its own guard
                                             // prevents a second one.
                                             displayPreScratchCardScreen();
                                         }),
                                         DelayTime::create(15.f), CallFunc::create([this] {
                                             // This very step ends the action: it is not stopped again.
                                             autoAdvanceAction = nullptr;
                                             removePreScratchCardScreenAndDisplayScratchCardScreen(nullptr);
                                         }));
    // The tag is what the two removals below use to find and stop the sequence when the player is
    // faster than the timer.
    advance->setTag(kAutoAdvanceActionTag);
    autoAdvanceAction = advance;
    baseLayer->runAction(advance);
}

void ScratchOffManager::removePreScratchCardScreenAndDisplayScratchCardScreen(Ref*) {
    // The counter, the close button, the coin and the timer all lead away from this screen. The
    // first one lowers the flag, and a later one stops here and does not build a second card.
    if (!isPreScratchCardScreenShown) return;
    // Without the stop, the rest of the 15 seconds would keep running after the player has already
    // gone on.
    if (baseLayer && autoAdvanceAction && baseLayer->getActionByTag(kAutoAdvanceActionTag))
        baseLayer->stopActionByTag(kAutoAdvanceActionTag);
    autoAdvanceAction = nullptr;
    // The preview has to go before the new card is made, because both are held in
    // scratchOffCardLayer and both lie on the base layer.
    removePreScratchCardScreen();
    displayScratchCardScreenWithAutoScratchedCard(false);
}

// Differs from the method above only in passing true, which makes the card scratch itself. A
// change to how the timer is stopped belongs in both.
void ScratchOffManager::removePreScratchCardScreenAndDisplayScratchCardScreenWithAutoScratch(Ref*) {
    if (!isPreScratchCardScreenShown) return;
    if (baseLayer && autoAdvanceAction && baseLayer->getActionByTag(kAutoAdvanceActionTag))
        baseLayer->stopActionByTag(kAutoAdvanceActionTag);
    autoAdvanceAction = nullptr;
    removePreScratchCardScreen();
    displayScratchCardScreenWithAutoScratchedCard(true);
}

// ---- scratching -------------------------------------------------------------------------------------

void ScratchOffManager::displayScratchCardScreenWithAutoScratchedCard(bool automatic) {
    if (isScratchCardScreenShown || !baseLayer || !promoData) return;
    isScratchCardScreenShown = true;
    addDimLayer(180);
    // A new card: its symbols and its jackpot chance are drawn again after the preview.
    scratchOffCardLayer = ScratchOffCardLayer::createWithJackpotOddsRate(promoData->jackpotSymbolOddsRate);
    if (!scratchOffCardLayer) {
        SmartLogger::log("ScratchOffManager - the card cannot be built, the flow ends");
        removeBaseLayer();
        return;
    }
    // A copy for the callback below, which compares it with the member to learn whether this card
    // is still the current one.
    ScratchOffCardLayer* card = scratchOffCardLayer;
    // Locked while it moves; touches are let in only when it has reached the middle.
    card->setEnable(false);
    card->setPosition(kScratchCardStart);
    card->setScale(kCardScale);
    card->enableTouchesThrough();
    card->setTouchPriority(kPreScratchPriority);
    baseLayer->addChild(card, 20);
    // Runs beside the move below for the same half second, so size and place arrive together. The
    // scale grows evenly while the move is eased: after 0.25 of the time the card has made 0.5 *
    // 0.5 * 0.5 = 12.5 percent of its way.
    card->runAction(ScaleTo::create(0.5f, 1.f));
    card->runAction(Sequence::create(
        EaseInOut::create(MoveTo::create(0.5f, Vec2(0.5f * winSize.width, 0.5f * winSize.height)), 2.f),
        CallFunc::create([this, card, automatic] {
            // The card may have been removed or replaced in that half second; a late callback must
            // not start anything for it.
            if (card != scratchOffCardLayer) return;
            // Observed before the scratching starts on either way, so that the event of this card
            // cannot be missed.
            observe(kCardWonEvent, notification_selector(ScratchOffManager::pumpWinningSquares));
            isAutoScratchedCard = automatic;
            if (automatic) {
                card->startAutoScratchAnimation();
            } else {
                card->setEnable(true);
            }
        })));
}

// Takes away the card alone and does not clear the base layer, so the dim layer stays for what
// comes next. With the member at null, a callback still waiting for this card finds that it is no
// longer current.
void ScratchOffManager::removeScratchCardScreen() {
    if (!isScratchCardScreenShown) return;
    if (scratchOffCardLayer) scratchOffCardLayer->removeFromParentAndCleanup(true);
    scratchOffCardLayer = nullptr;
    isScratchCardScreenShown = false;
}
