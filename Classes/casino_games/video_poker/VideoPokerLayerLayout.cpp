// The video-poker screen's layout: the bars, the buttons and their disabled images, the table, the light
// sweeps and the labels, every place a fraction of the window. A picture missing on the device becomes a
// stand-in of its size and a missing button a plain item of finger size, so the layout and every handler stay.

#include <cstdio>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"
#include "vip/ComponentPlayer.h"

using namespace qx;

namespace {

const char* const kOwner = "VideoPokerLayer";

Sprite* universalSprite(const std::string& name, const Size& standIn) {
    return GridMachineScreen::sharedSprite(name, standIn, kOwner);
}

// The filter is set on the texture and not on the sprite, so it affects whatever else draws with
// that texture. An empty sprite has no texture and is skipped.
void antiAlias(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

LabelBMFont* lobbyLabel(const std::string& text) {
    return GridMachineScreen::label(text, "LobbyFont", true);
}

}  // namespace

Sprite* VideoPokerLayer::createPokerSpriteWithName(const std::string& name) {
    Sprite* sprite =
        StandInPicture::create(Tools::imageNameByStageWithStage(name, kThemeTag), Size(120.f, 60.f), kOwner);
    return sprite ? sprite : Sprite::create();
}

// Both pictures are looked up under this machine's theme. The greyed look is not part of the
// button: prepareDisabledButtons makes separate sprites that are shown in its place.
MenuItem* VideoPokerLayer::stageButton(const std::string& normal, const std::string& selected,
                                       void (VideoPokerLayer::*handler)(Ref*), int tag) {
    MenuItem* item = GridMachineScreen::button(Tools::imageNameByStageWithStage(normal, kThemeTag),
                                               Tools::imageNameByStageWithStage(selected, kThemeTag), "",
                                               GridMachineScreen::call(this, handler), kOwner);
    if (item) item->setTag(tag);
    return item;
}

// Returns null when neither font can be used, so callers check the result before placing it.
LabelBMFont* VideoPokerLayer::bigLabel(const std::string& text, float scale) {
    // The machine's own big font; the shared one of the same name when the machine's is not on the device.
    const std::string font = Tools::fontNameByStageWithStageWithNoCache("LobbyFontBig", kThemeTag);
    LabelBMFont* label = FileUtils::getInstance()->isFileExist(font) ? LabelBMFont::create(text, font) : nullptr;
    if (!label) label = GridMachineScreen::label(text, "LobbyFontBig", true);
    if (!label) return nullptr;
    // The label is usually drawn scaled, and smoothing keeps its edges from looking jagged.
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    label->setScale(scale);
    return label;
}

// Builds the screen from back to front. The order matters: bars come before the buttons measured
// against them, and the buttons before the frames, disabled pictures and labels that copy their
// places. Touches stay off until the last line, so no handler meets a half-built table.
void VideoPokerLayer::initView() {
    disableTouches();
    SmartLogger::log("opened video poker stage");
    winSize = Director::getInstance()->getWinSize();
    setContentSize(winSize);
    const float W = winSize.width;
    const float H = winSize.height;

    background = createPokerSpriteWithName("bg");
    background->setPosition(Vec2(W / 2.f, H / 2.f));
    addChild(background, 0);

    topBar = createPokerSpriteWithName("generic_ui_up_bar_nojeckpot_videopocker");
    const float topBarHeight = topBar->getContentSize().height;
    // Sprites are placed by their centre, so half the bar's height puts its upper edge on the
    // window's: a bar 100 high in a window of 768 is centred at 718.
    topBar->setPosition(Vec2(W / 2.f, H - 0.5f * topBar->getBoundingBox().size.height));
    addChild(topBar, 3);

    Sprite* title = createPokerSpriteWithName("title_jackorhiger");
    antiAlias(title);
    // With the same bar of 100 in a window of 768, the title's centre is at 768 - 75 - 50 = 643.
    title->setPosition(Vec2(W / 2.f, H - 0.75f * topBarHeight - 0.5f * topBar->getBoundingBox().size.height));
    addChild(title, 3);

    // The currency buttons share their three pictures, whose names differ only in the last digit:
    // 1 normal, 2 pressed, 0 disabled. Only the handler and the tag tell the buttons apart.
    const auto buyButton = [this](void (VideoPokerLayer::*handler)(Ref*), int tag) {
        const std::string base = "Others/GenericUI/generic_ui_btn_more_currency_0";
        MenuItem* item = GridMachineScreen::button(
            Tools::imageNameForUniAssetSizeName(base + "1"), Tools::imageNameForUniAssetSizeName(base + "2"),
            Tools::imageNameForUniAssetSizeName(base + "0"), GridMachineScreen::call(this, handler), kOwner);
        item->setTag(tag);
        return item;
    };
    buyCoinsButton = buyButton(&VideoPokerLayer::onBuyMoreCoins, kBuyCoinsButtonTag);
    buyGemsButton = buyButton(&VideoPokerLayer::onBuyGems, kBuyGemsButtonTag);
    buyBlackDiamondsButton = buyButton(&VideoPokerLayer::onBuyBlackDiamonds, kBuyBlackDiamondsButtonTag);
    menuButton =
        GridMachineScreen::button(Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_btn_menu_01"),
                                  Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_btn_menu_02"),
                                  Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_btn_menu_00"),
                                  GridMachineScreen::call(this, &VideoPokerLayer::onBackHome), kOwner);
    menuButton->setTag(kMenuButtonTag);
    // The button's width is the unit of the top bar: buttons, icon and counters are placed in
    // multiples of it around the window's middle, so they move together. With a width of 60 in a
    // window of 1024, the coin button is at 512 - 291 = 221. setLabels repeats this width and
    // topY.
    const float buyWidth = buyCoinsButton->getContentSize().width;
    const float topY = H - 0.425f * topBarHeight;
    buyCoinsButton->setPosition(Vec2(W / 2.f - 4.85f * buyWidth, topY));
    buyGemsButton->setPosition(Vec2(W / 2.f - 1.5f * buyWidth, topY));
    buyBlackDiamondsButton->setPosition(Vec2(W / 2.f + 1.25f * menuButton->getContentSize().width, topY));
    menuButton->setPosition(Vec2(W / 2.f + 4.f * menuButton->getContentSize().width, topY));
    topMenu = Menu::create(menuButton, buyCoinsButton, buyGemsButton, buyBlackDiamondsButton, nullptr);
    // With the menu at the origin, its items' positions are the layer's own coordinates.
    topMenu->setPosition(Vec2(0.f, 0.f));
    addChild(topMenu, 3);

    // The call also fills blackDiamondButtonAnimation. The icon's order of 10 draws it over the
    // top menu at 3.
    blackDiamondButtonIcon = GridMachineScreen::blackDiamondButton(&blackDiamondButtonAnimation, kOwner);
    blackDiamondButtonIcon->setPosition(Vec2(W / 2.f - 0.235f * buyWidth, H - 0.38f * topBarHeight));
    addChild(blackDiamondButtonIcon, 10);

    bottomBar = createPokerSpriteWithName("bottombar_bg");
    antiAlias(bottomBar);
    bottomBar->setPosition(Vec2(W / 2.f, 0.5f * bottomBar->getBoundingBox().size.height));
    addChild(bottomBar, 3);
    // The bottom menu is a child of the bar, so its items are placed in the bar's own space:
    // across by the bar's width, but upwards by the window's height.
    const float barWidth = bottomBar->getContentSize().width;

    payTableButton = stageButton("bt_paytable_02", "bt_paytable_01", &VideoPokerLayer::onPayTable, kPayTableButtonTag);
    payTableButton->setPosition(Vec2(0.29f * barWidth, 0.06f * H));
    betMinusButton = stageButton("bt_betminus_02", "bt_betminus_01", &VideoPokerLayer::onBetMinus, kBetMinusButtonTag);
    betMinusButton->setPosition(Vec2(0.413f * barWidth, 0.085f * H));
    // Hidden at the start; prepareDisabledButtons shows the greyed minus in the same place.
    betMinusButton->setVisible(false);
    betPlusButton = stageButton("bt_betplus_02", "bt_betplus_01", &VideoPokerLayer::onBetPlus, kBetPlusButtonTag);
    betPlusButton->setPosition(Vec2(0.586f * barWidth, 0.085f * H));
    dealButton = stageButton("bt_deal_02", "bt_deal_01", &VideoPokerLayer::onDeal, kDealButtonTag);
    const float dealWidth = dealButton->getContentSize().width;
    // The place is meant from the window's right edge, so it is converted into the bar's space.
    // The bar must already have its final position for this. With a button 200 wide and a window
    // of 1024, the centre is at x 864 on the screen.
    dealButton->setPosition(bottomBar->convertToNodeSpace(Vec2(W - 0.8f * dealWidth, 0.085f * H)));
    drawButton = stageButton("bt_draw_02", "bt_draw_01", &VideoPokerLayer::onDraw, kDrawButtonTag);
    // Deal, Draw and Take win share one place, so at most one of them should be visible at a time;
    // resetGame goes back to Deal.
    drawButton->setPosition(dealButton->getPosition());
    drawButton->setVisible(false);
    takeWinButton = stageButton("bt_takewin_01", "bt_takewin_02", &VideoPokerLayer::onTakeWin, kTakeWinButtonTag);
    takeWinButton->setPosition(dealButton->getPosition());
    takeWinButton->setVisible(false);
    bottomMenu =
        Menu::create(payTableButton, betMinusButton, betPlusButton, dealButton, drawButton, takeWinButton, nullptr);
    bottomMenu->setPosition(Vec2(0.f, 0.f));
    bottomBar->addChild(bottomMenu);

    winBar = createPokerSpriteWithName("bottombar_win");
    antiAlias(winBar);
    // The same x as the Deal button, here in the layer's own space. The lower edge sits at 0.88 of
    // the bar's height, so the two overlap a little: with a bar of 100 and a win bar of 40, the
    // centre is at 108 and the edge at 88.
    winBar->setPosition(Vec2(W - 0.8f * dealWidth,
                             0.88f * bottomBar->getContentSize().height + 0.5f * winBar->getContentSize().height));
    addChild(winBar, 3);
    // The buy buttons glow now and then.
    schedule(schedule_selector(VideoPokerLayer::animateBuyBtns), 5.f);

    for (int i = 0; i < 5; ++i) {
        Sprite* cover = createPokerSpriteWithName("card_cover");
        // The middle cover, i = 2, is at the window's centre and the others stand one cover width
        // apart. With a width of 150 in a window of 1024 the centres are 212, 362, 512, 662 and
        // 812. Cards dealt for a double take their places from these covers.
        cover->setPosition(Vec2(W / 2.f + static_cast<float>(i - 2) * cover->getContentSize().width, 0.575f * H));
        addChild(cover, 1);
        cardCovers[static_cast<size_t>(i)] = cover;
    }
    // Empty until cards are dealt. It shares the covers' order and is added after them, so cards
    // are drawn on top; a card not yet turned therefore has to be transparent.
    cardsMenu = Menu::create();
    cardsMenu->setPosition(Vec2(0.f, 0.f));
    addChild(cardsMenu, 1);

    bannerBg = createPokerSpriteWithName("popup_bgtext");
    bannerBg->setPosition(Vec2(W / 2.f, 0.28f * H));
    bannerBg->setVisible(false);
    addChild(bannerBg, 1);
    bannerLabel = bigLabel("", 0.5f * fontScale);
    if (bannerLabel) {
        const Size size = bannerBg->getContentSize();
        bannerLabel->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
        bannerBg->addChild(bannerLabel);
    }

    // Both marks stay without a place until a guess is decided; onDoubleCardSelected moves the
    // right one onto the picked card.
    doubleWinMark = createPokerSpriteWithName("card_win");
    doubleWinMark->setVisible(false);
    addChild(doubleWinMark, 2);
    doubleLoseMark = createPokerSpriteWithName("card_lose");
    doubleLoseMark->setVisible(false);
    addChild(doubleLoseMark, 2);

    // An item without a picture that makes the whole banner act as a Deal button. It has no size
    // of its own, so it takes the banner's. It stays hidden until resetGame shows it, so a tap on
    // the banner does not deal before then.
    bannerDealItem = MenuItem::create(GridMachineScreen::call(this, &VideoPokerLayer::onDeal));
    bannerDealItem->setContentSize(bannerBg->getContentSize());
    bannerDealItem->setPosition(bannerBg->getPosition());
    bannerDealItem->setVisible(false);
    doubleButton = stageButton("bt_double_01", "bt_double_02", &VideoPokerLayer::onDouble, kDoubleButtonTag);
    doubleButton->setPosition(Vec2(W / 2.f + 0.5f * bannerBg->getContentSize().width - 0.15f * dealWidth, 0.33f * H));
    doubleButton->setVisible(false);
    // A menu of its own on the layer, because these items lie over the banner and the cards,
    // outside the bottom bar. Its order of 2 puts it above both.
    doubleMenu = Menu::create(doubleButton, bannerDealItem, nullptr);
    doubleMenu->setPosition(Vec2(0.f, 0.f));
    addChild(doubleMenu, 2);

    // These steps read buttons, bars and winSize set above, so they cannot move up.
    // prepareAnimationButtons, for instance, copies the places of dealButton and doubleButton.
    prepareResultBox();
    prepareAnimationButtons();
    prepareDisabledButtons();
    setLabels();
    setPreviousBet();
    initLevelProgress();
    manageSpecialEvents();
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageBackgroundMusic("poker_music.mp3", kThemeTag, true);
    enableTouches();
}

// The box and the glows start at the centre of the card row, at the same 0.575 of the height as
// the covers. The box is drawn at 5 and the glows at 4, so a glow does not cover the result text.
void VideoPokerLayer::prepareResultBox() {
    const Vec2 centre(winSize.width / 2.f, 0.575f * winSize.height);
    resultBox = createPokerSpriteWithName("card_bg_win");
    resultBox->setPosition(centre);
    resultBox->setVisible(false);
    addChild(resultBox, 5);
    resultLabel = bigLabel("", 1.f);
    if (resultLabel) {
        const Size size = resultBox->getContentSize();
        resultLabel->setPosition(Vec2(0.5f * size.width, 0.49f * size.height));
        resultBox->addChild(resultLabel);
    }
    // The loop variable is a reference to the pointer, so each new sprite is stored in the member
    // array. A plain pointer would leave the array unchanged.
    for (Sprite*& glow : winCardGlows) {
        glow = createPokerSpriteWithName("card_bg_win");
        glow->setPosition(centre);
        glow->setOpacity(0);
        addChild(glow, 4);
    }
}

// Makes the light-sweep frames for Deal and Double, all hidden, each lying exactly over its button
// so that a sweep only has to switch visibility.
void VideoPokerLayer::prepareAnimationButtons() {
    char name[48];
    for (int i = 0; i < kDealFrameCount; ++i) {
        // The Deal pictures are numbered from 1 while the array starts at 0, so slot 0 holds
        // bt_deal_anim_1. The Double pictures below are numbered from 0 and need no shift.
        std::snprintf(name, sizeof(name), "bt_deal_anim_%d", i + 1);
        Sprite* frame = createPokerSpriteWithName(name);
        frame->setPosition(dealButton->getPosition());
        frame->setVisible(false);
        // dealButton's position is in the bar's space, so its frames must be children of the bar.
        // doubleButton lives in a menu on the layer, and its frames are added there.
        bottomBar->addChild(frame);
        dealButtonFrames[static_cast<size_t>(i)] = frame;
        // Each frame has its own caption because the frame is drawn over the button and hides the
        // caption there. The stored label can be null when no font is found.
        LabelBMFont* caption = bigLabel("DEAL", fontScale);
        if (caption) {
            const Size size = frame->getContentSize();
            caption->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
            frame->addChild(caption);
        }
        dealButtonFrameLabels[static_cast<size_t>(i)] = caption;
    }
    for (int i = 0; i < kDoubleFrameCount; ++i) {
        std::snprintf(name, sizeof(name), "bt_double_light_sweep_%d", i);
        Sprite* frame = createPokerSpriteWithName(name);
        frame->setPosition(doubleButton->getPosition());
        frame->setVisible(false);
        addChild(frame, 3);
        doubleButtonFrames[static_cast<size_t>(i)] = frame;
    }
}

void VideoPokerLayer::prepareDisabledButtons() {
    // Makes a hidden greyed twin in the bar at the live button's place. A null caption means a
    // picture without text, in which case the scale is unused.
    const auto disabled = [this](const std::string& name, const Vec2& position, const char* caption, float scale) {
        Sprite* sprite = createPokerSpriteWithName(name);
        sprite->setPosition(position);
        sprite->setVisible(false);
        bottomBar->addChild(sprite);
        if (caption) {
            if (LabelBMFont* label = bigLabel(caption, scale)) {
                const Size size = sprite->getContentSize();
                label->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
                sprite->addChild(label);
            }
        }
        return sprite;
    };
    betMinusDisabled = disabled("bt_betminus_00", betMinusButton->getPosition(), nullptr, 1.f);
    // The minus button starts hidden, so its twin is the one to show. The other twins stay hidden
    // while their buttons are live.
    betMinusDisabled->setVisible(true);
    betPlusDisabled = disabled("bt_betplus_00", betPlusButton->getPosition(), nullptr, 1.f);
    betPlusLock = createPokerSpriteWithName("bt_betplus_lock");
    // Anchored by its lower right corner, just past that of the greyed plus: for a picture of 100
    // by 80 the corner is at 101.5 and -4.
    betPlusLock->setAnchorPoint(Vec2(1.f, 0.f));
    const Size plus = betPlusDisabled->getContentSize();
    betPlusLock->setPosition(Vec2(1.015f * plus.width, -0.05f * plus.height));
    betPlusLock->setVisible(false);
    // As a child of the greyed plus, the lock can be seen only while that picture is shown,
    // whatever its own flag says.
    betPlusDisabled->addChild(betPlusLock);
    menuButtonDisabled = universalSprite("Others/GenericUI/generic_ui_btn_menu_00", menuButton->getContentSize());
    menuButtonDisabled->setPosition(menuButton->getPosition());
    menuButtonDisabled->setVisible(false);
    addChild(menuButtonDisabled, 10);
    dealDisabled = disabled("bt_deal_00", dealButton->getPosition(), "DEAL", fontScale);
    drawDisabled = disabled("bt_draw_00", drawButton->getPosition(), "DRAW", fontScale);
    // Same text scale as the live button's caption in setLabels, so the text does not change size
    // when one replaces the other.
    takeWinDisabled = disabled("bt_takewin_00", takeWinButton->getPosition(), "TAKE WIN", 0.8f * fontScale);
}

// Makes the counters and captions, then hands the counters to ComponentPlayer. It needs the
// buttons and bars from initView, whose sizes it measures.
void VideoPokerLayer::setLabels() {
    const float W = winSize.width;
    const float H = winSize.height;
    const float buyWidth = buyCoinsButton->getContentSize().width;
    const float topY = H - 0.425f * topBar->getContentSize().height;
    const auto top = [this, topY](const char* text, float x, int z) {
        LabelBMFont* label = lobbyLabel(text);
        // A label that could not be made is returned as null and simply left out of the bar, so
        // the lines below check before changing one.
        if (!label) return label;
        label->setPosition(Vec2(x, topY));
        addChild(label, z);
        return label;
    };
    // The coin and gem labels are kept only in local variables; after this method they are reached
    // through the balance component.
    LabelBMFont* balance = top("", W / 2.f - 6.9f * buyWidth, 3);
    LabelBMFont* gems = top("0", W / 2.f - 2.85f * buyWidth, 3);
    blackDiamondsLabel = top("0", W / 2.f + 1.26f * buyWidth, 10);
    levelLabel = top("0", W / 2.f + 4.75f * buyWidth, 3);
    if (levelLabel) {
        levelLabel->setTag(0);
        levelLabel->setColor(Color3B::WHITE);
        levelLabel->setScale(0.85f);
    }
    // An order of 12, above the other counters.
    levelProgressLabel = top("0", W / 2.f + 6.35f * buyWidth, 12);
    if (levelProgressLabel) levelProgressLabel->setScale(0.7f);

    const auto caption = [this](Node* parent, const char* text, float scale) {
        LabelBMFont* label = bigLabel(text, scale);
        if (!label || !parent) return label;
        const Size size = parent->getContentSize();
        label->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        parent->addChild(label);
        return label;
    };
    caption(payTableButton, "PAY TABLE", 0.7f * fontScale);
    caption(dealButton, "DEAL", fontScale);
    caption(drawButton, "DRAW", fontScale);
    caption(takeWinButton, "TAKE WIN", 0.8f * fontScale);

    // Shows the bet held at this moment; initView calls setPreviousBet only after the labels
    // exist.
    betLabel = bigLabel(GridMachineScreen::amount(currentBet), 0.7f * fontScale);
    if (betLabel) {
        const Size size = bottomBar->getContentSize();
        betLabel->setPosition(Vec2(0.5f * size.width, 0.25f * size.height));
        bottomBar->addChild(betLabel);
    }
    const Size bar = winBar->getContentSize();
    LabelBMFont* winCaption = bigLabel("WIN:", 0.7f * fontScale);
    // Stays 0 when the caption cannot be made, and the amount then starts at the bar's left
    // margin.
    float captionWidth = 0.f;
    if (winCaption) {
        winCaption->setAnchorPoint(Vec2(0.f, 0.5f));
        winCaption->setPosition(Vec2(0.1f * bar.width, 0.4f * bar.height));
        winBar->addChild(winCaption);
        captionWidth = winCaption->getContentSize().width;
    }
    winLabel = bigLabel("", 0.7f * fontScale);
    if (winLabel) {
        // Anchored at its left edge, so a longer amount grows to the right and does not run into
        // the caption.
        winLabel->setAnchorPoint(Vec2(0.f, 0.5f));
        // The content size leaves out the label's scale, so only three quarters of the caption's
        // width are stepped over. For a bar 300 wide and a caption of 80, the amount starts at 30
        // + 60 = 90.
        float x = 0.1f * bar.width + 0.75f * captionWidth;
        // The low-resolution win bar is narrower than its caption suggests.
        if (!Tools::isHighRes()) x -= 82.f;
        winLabel->setPosition(Vec2(x, 0.38f * bar.height));
        winLabel->setColor(Color3B(0, 255, 0));
        winBar->addChild(winLabel);
    }

    balanceComponent = ComponentPlayer::createWithLabelForBalance(balance, gems, blackDiamondsLabel, levelLabel,
                                                                  levelProgressLabel, nullptr);
    // The component can be null, and the screen then opens without live counters instead of
    // failing.
    if (balanceComponent) {
        balanceComponent->registerCaller(this);
        balanceComponent->setPosition(Vec2(0.f, 0.f));
        addChild(balanceComponent);
        // create() handed over a reference of ours; the layer's child keeps it alive.
        balanceComponent->release();
    } else {
        SmartLogger::log("VideoPokerLayer::setLabels - the top bar has no balance or level label: no counters");
    }
    // Registered whether or not the component was made, once the labels above are in place.
    NotificationCenter::getInstance()->addObserver(this,
                                                   notification_selector(VideoPokerLayer::onFinishedUpdatingBalance),
                                                   ComponentPlayer::kFinishedBalanceUpdateEvent);
}
