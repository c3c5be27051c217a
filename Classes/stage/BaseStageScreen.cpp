// The generic machine screen: backgrounds, the two bars with their menus and buttons, the first reel screen,
// the payline markers, the spin and speed buttons, and the release of the screen's pictures at clean-up.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LineInfo.h"
#include "stage/PositionSetting.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/MenuItemImageDurationBased.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The message strip is added to the stage under this tag in loadGenericUI, and removeSceneCache
// finds it again by the same tag, so both must go on using this one constant.
constexpr int kMessageStripTag = 89629456;

std::string genericImage(const std::string& name) {
    return Tools::imageNameForUniAssetSizeName("Others/GenericUI/" + name);
}

// The result may be null, with the missing name logged. Callers that need a parent for other
// nodes, such as the two bars, put an empty sprite in its place; callers that only add decoration,
// such as the lock or the arrow, skip it.
Sprite* genericSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(genericImage(name));
    if (!sprite) SmartLogger::log("BaseStage - the picture %s is missing", name.c_str());
    return sprite;
}

// A button of the frame: normal and pressed picture of "Others/GenericUI/"; a finger-sized stand-in (same
// handler) when a picture is missing, so that the frame's wiring never holds a null and the button can
// still be pressed.
MenuItem* genericButton(const std::string& normal, const std::string& pressed, const MenuItem::Callback& handler) {
    return PictureButton::create(genericImage(normal), genericImage(pressed), handler, PictureButton::fingerSize(),
                                 "BaseStage");
}

// A picture of the machine's own folder; a machine whose pictures are not on the device (not downloaded yet)
// shows a stand-in of the picture's size instead, logged once per name, so that its reels, markers and taps
// keep their places.
Sprite* machinePicture(const std::string& file, const Size& size) {
    return StandInPicture::create(file, size, "BaseStage");
}

// A button's handler that calls one of the stage's taps.
std::function<void(Ref*)> stageTap(BaseStage* stage, void (BaseStage::*tap)(Ref*)) {
    // The handler keeps a bare pointer to the stage, so a button must not be tapped after the
    // stage is gone; the buttons sit in the stage's own node tree. A call through a member pointer
    // still reaches an override when the tap is virtual.
    return [stage, tap](Ref* sender) { (stage->*tap)(sender); };
}

}  // namespace

// The order matters. loadBoardSprite inspects the texture of the table sprite made just before it,
// and the speed handlers run at the end replace buttons that loadGenericUI must already have put
// into a menu. Drawing order does not follow call order but the z values: board 1, table 3,
// markers 6, strip 8, bars 9, options layer 15.
void BaseStage::loadLayers() {
    loadTableSprite();
    // The default format is a static setting that applies to textures made after it. RGB565 takes
    // 16 bits a pixel and has no alpha, which suits the opaque board; RGBA8888 is put back right
    // after it, or the buttons and bars loaded next would lose their transparency.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    loadBoardSprite();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    loadGenericUI();

    drawLineMode();
    loadLineBtns();
    initItemsLoad();
    dispLineInfos();
    loadAllFireWalls();

    // The options layer is made once and starts hidden. At z 15 it is drawn over both bars.
    if (!m_pSpinOptionsLayer) {
        m_pSpinOptionsLayer = SpinOptionsLayer::create();
        if (m_pSpinOptionsLayer) {
            m_pSpinOptionsLayer->setVisible(false);
            addChild(m_pSpinOptionsLayer, 15);
        }
    }

    // The stored speed is restored by running the same handlers as a tap, so the state and the
    // button picture change along one path. For turbo the flag is raised around the call to keep
    // setTurboButtonEffectEnable, and with it the turbo sound, from running while the screen is
    // being built.
    switch (AppSettings::getSpinSpeedConfiguration()) {
        case 2:
            m_bRestoringSpinSpeed = true;
            onTurboSpinPressed(this);
            m_bRestoringSpinSpeed = false;
            break;
        case 1:
            onQuickSpinPressed(this);
            break;
        default:
            break;
    }
}

void BaseStage::loadTableSprite() {
    const std::string file = Tools::imageNameByStage("Bg_table");
    m_pTableSprite = machinePicture(file, Director::getInstance()->getWinSize());
    if (!m_pTableSprite) {
        SmartLogger::log("BaseStage::loadTableSprite - no table picture for %s", m_sThemeTag.c_str());
        return;
    }
    // The real table is open over the reels; its window-sized stand-in would hide them, so it stays clear.
    if (!FileUtils::getInstance()->isFileExist(file)) m_pTableSprite->setOpacity(0);
    const Size win = Director::getInstance()->getWinSize();
    m_pTableSprite->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(m_pTableSprite, 3);
}

void BaseStage::loadBoardSprite() {
    // The stand-in board covers the reel window with a margin of a third of a symbol.
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    const float symbol = g_rX * static_cast<float>(getSDSymbolSize());
    // Five reels have four steps between their outer centres and three rows have two; 1.66 symbols
    // add half a symbol and a third of one at each side. With steps of 100 by 80 and a symbol of
    // 90 the board is 400 + 149.4 = 549.4 wide and 160 + 149.4 = 309.4 high.
    const Size board(4.f * step.x + symbol * 1.66f, 2.f * step.y + symbol * 1.66f);
    m_pBoardSprite = machinePicture(Tools::imageNameByStage("Bg_board"), board);
    if (!m_pBoardSprite) {
        SmartLogger::log("BaseStage::loadBoardSprite - no board picture for %s", m_sThemeTag.c_str());
        return;
    }
    m_pBoardSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_pBoardSprite, 1);
    Vec2 p = PositionSetting::returnPosition("bgBoard");
    // The board is shifted by the left margin of the screen, as loadLineBtns does with the payline
    // markers, so that the two stay aligned.
    p.x += Tools::getLeftMargin();
    m_pBoardSprite->setPosition(p);

    // A machine's table covers the reels' spare row above the window. Without its picture the table stands in
    // clear, and the board's margin above the window is laid over the reels in its stead, so that the spare
    // row does not peek out under the top bar.
    const Texture2D* table = m_pTableSprite ? m_pTableSprite->getTexture() : nullptr;
    // The cover is wanted only when the table's image is flagged as a placeholder. With a real
    // table picture, or with no table sprite or texture at all, the method ends here.
    if (!table || !table->getImage() || !table->getImage()->isPlaceholder()) return;
    const Size size = m_pBoardSprite->getContentSize();
    const float margin = 0.5f * (size.height - 2.f * step.y - symbol);
    if (margin <= 0.f) return;
    Sprite* cover = Sprite::create();
    if (!cover) return;
    // The cover has no picture: the rectangle gives it its size and the colour its shade.
    cover->setTextureRect(Rect(0.f, 0.f, size.width, margin));
    cover->setColor(Color3B(40, 32, 52));
    // The board is anchored at its centre, so its top edge is half its height above p.y, and the
    // cover's centre is half a margin below that edge. With a height of 309.4 and a margin of 29.7
    // the cover reaches from p.y + 125 to p.y + 154.7, starting exactly where the top row's symbol
    // ends.
    cover->setPosition(Vec2(p.x, p.y + 0.5f * size.height - 0.5f * margin));
    addChild(cover, 3);
}

// Everything is created first, then gathered into menus, then laid out. The menus list the button
// members by pointer, so loadTopBar and loadJackpotHeader must both have run before the top menu
// is made, and the layout calls at the end expect all of it to exist.
void BaseStage::loadGenericUI() {
    m_sizeWindow = Director::getInstance()->getWinSize();
    // The suffix selects the VIP lounge set of pictures: "generic_ui_btn_spin_01" becomes
    // "generic_ui_btn_spin_01_vip". It is empty for other machines.
    const std::string s = m_bIsVipLoungeTheme ? "_vip" : "";

    loadTopBar(s);

    // Bottom bar, message strip and the lines message.
    m_pDownBar = genericSprite("generic_ui_down_bar" + s + (m_eBetCurrencyType == CURRENCY_GEMS ? "_gems" : ""));
    // An empty sprite still serves as the parent of the menus added below, so a missing bar
    // picture does not take the buttons with it.
    if (!m_pDownBar) m_pDownBar = Sprite::create();
    m_pQuickTurboBackground = genericSprite("generic_ui_btn_quick-turbo-bg");
    if (!m_pQuickTurboBackground) m_pQuickTurboBackground = Sprite::create();
    m_pDownBar->setPosition(m_sizeWindow.width * 0.5f, 0.5f * m_pDownBar->getContentSize().height);
    m_pMessageStrip = genericSprite("generic_ui_message_strip");
    if (m_pMessageStrip) {
        // The strip hangs from the bar's top edge. With a bar 100 high and a strip 40 high its
        // centre is at 100 - 36 = 64, so it spans 44 to 84; at z 8 it is drawn behind the bar,
        // which has z 9.
        m_pMessageStrip->setPosition(m_sizeWindow.width * 0.5f, m_pDownBar->getContentSize().height -
                                                                    0.9f * m_pMessageStrip->getContentSize().height);
        addChild(m_pMessageStrip, 8, kMessageStripTag);
    }
    addChild(m_pDownBar, 9);

    // Bottom bar buttons.
    m_pInfoButton =
        genericButton("generic_ui_bt_info_01" + s, "generic_ui_bt_info_02" + s, stageTap(this, &BaseStage::onInfo));
    // The inactive twin is a separate item with one picture for both states, wired to the same tap
    // as the active one. The grey look alone therefore blocks nothing; onInfo can be reached from
    // either.
    m_pInfoButtonInactive =
        genericButton("generic_ui_bt_info_00" + s, "generic_ui_bt_info_00" + s, stageTap(this, &BaseStage::onInfo));
    MenuItem* betPlus =
        genericButton("generic_ui_plus_01" + s, "generic_ui_plus_02" + s, stageTap(this, &BaseStage::onBetPlus));
    MenuItem* betPlusInactive =
        genericButton("generic_ui_plus_00" + s, "generic_ui_plus_00" + s, stageTap(this, &BaseStage::onBetPlus));
    m_pBetPlusLock = genericSprite("generic_ui_plus_lock" + s);
    if (m_pBetPlusLock) {
        m_pBetPlusLock->setAnchorPoint(Vec2(1.f, 0.f));
        // As a child of the inactive plus button, the lock moves, shows and hides together with
        // it. genericButton does not return null, so no check is needed here.
        betPlusInactive->addChild(m_pBetPlusLock);
    }
    MenuItem* betMinus =
        genericButton("generic_ui_minus_01" + s, "generic_ui_minus_02" + s, stageTap(this, &BaseStage::onBetMinus));
    MenuItem* betMinusInactive =
        genericButton("generic_ui_minus_00" + s, "generic_ui_minus_00" + s, stageTap(this, &BaseStage::onBetMinus));
    m_pMaxBetButton =
        genericButton("generic_ui_btn_maxbet_01" + s, "generic_ui_btn_maxbet_02" + s, [this](Ref*) { onMaxBet(); });
    m_pMaxBetButtonInactive =
        genericButton("generic_ui_btn_maxbet_00" + s, "generic_ui_btn_maxbet_00" + s, [this](Ref*) { onMaxBet(); });

    m_pSpinButton = genericButton("generic_ui_btn_spin_01" + s, "generic_ui_btn_spin_02" + s,
                                  stageTap(this, &BaseStage::onSpinPressed));
    // The active spin button calls onSpinPressed, while this one and the stop button call onSpin
    // directly. Keep the two entry points apart when rewiring the buttons.
    m_pSpinButtonInactive =
        genericButton("generic_ui_btn_spin_00" + s, "generic_ui_btn_spin_00" + s, stageTap(this, &BaseStage::onSpin));
    m_pStopAutoSpinButton =
        genericButton("generic_ui_btn_spin_03" + s, "generic_ui_btn_spin_04" + s, stageTap(this, &BaseStage::onSpin));
    // Both speed buttons start with their "01" (off) picture. The "02" picture comes in later
    // through replaceSpeedButton, which builds a new item and does not alter this one.
    m_pQuickSpinButton = genericButton("generic_ui_btn_quick_spin_01" + s, "generic_ui_btn_quick_spin_01" + s,
                                       stageTap(this, &BaseStage::onQuickSpinPressed));
    m_pTurboSpinButton = genericButton("generic_ui_btn_turbo_spin_01" + s, "generic_ui_btn_turbo_spin_01" + s,
                                       stageTap(this, &BaseStage::onTurboSpinPressed));
    m_pGambleButton = genericButton("generic_ui_btn_gamble_01" + s, "generic_ui_btn_gamble_02" + s,
                                    [this](Ref*) { dispDoubleOrNothingLayer(); });
    setBetButtons(betPlus, betPlusInactive, betMinus, betMinusInactive);

    loadScreenLabels();

    loadJackpotHeader(s);

    // The spin hold menus: holding the spin button for 1 s opens the auto-spin choice.
    m_pSpinMenu = MenuItemImageDurationBased::create(m_pSpinButton, nullptr);
    m_pSpinMenuInactive = MenuItemImageDurationBased::create(m_pSpinButtonInactive, m_pStopAutoSpinButton, nullptr);
    for (Menu* menu : {m_pSpinMenu, m_pSpinMenuInactive}) {
        if (!menu) continue;
        // A menu is placed at the middle of the window by default. Moving it to zero makes the
        // items' positions count from the corner of the bar that holds them.
        menu->setPosition(Vec2::ZERO);
        m_pDownBar->addChild(menu, 9);
    }

    m_pTopMenu = Menu::createWithItems(
        {m_pBuyCoinsButton, m_pBuyCoinsButtonInactive, m_pBuyGemsButton, m_pBuyGemsButtonInactive,
         m_pBuyBlackDiamondsButton, m_pBuyBlackDiamondsButtonInactive, m_pMenuButton, m_pMenuButtonInactive,
         m_pBalanceTouchArea, m_pGemsTouchArea, m_pBlackDiamondsTouchArea, m_pJackpotHeaderButton});
    m_pTopMenu->setPosition(Vec2::ZERO);
    m_pUpBar->addChild(m_pTopMenu, 0);
    m_pBottomMenu = Menu::createWithItems({m_pInfoButton, m_pInfoButtonInactive, betMinus, betMinusInactive, betPlus,
                                           betPlusInactive, m_pMaxBetButton, m_pMaxBetButtonInactive,
                                           m_pQuickSpinButton, m_pTurboSpinButton, m_pGambleButton});
    m_pBottomMenu->setPosition(Vec2::ZERO);
    m_pDownBar->addChild(m_pBottomMenu, 0);
    // A child with a negative z is drawn before its parent, so this background lies behind the
    // bar's own picture as well as behind the buttons.
    m_pDownBar->addChild(m_pQuickTurboBackground, -1);

    layoutAndShowGenericUI();
}

// The top bar: its store buttons, the turning black diamond, the balance touch areas and the menu button.
void BaseStage::loadTopBar(const std::string& s) {
    m_pUpBar = genericSprite("generic_ui_up_bar" + s);
    if (!m_pUpBar) m_pUpBar = Sprite::create();
    addChild(m_pUpBar, 9);
    m_pBuyCoinsButton = genericButton("generic_ui_btn_more_currency_01" + s, "generic_ui_btn_more_currency_02" + s,
                                      stageTap(this, &BaseStage::onBuyPressed));
    m_pBuyCoinsButtonInactive =
        genericButton("generic_ui_btn_more_currency_00" + s, "generic_ui_btn_more_currency_00" + s,
                      stageTap(this, &BaseStage::onBuyPressed));
    // Only the VIP set has gem buttons of its own: "generic_ui_btn_gems_01_vip" there,
    // "generic_ui_btn_more_currency_01" elsewhere. The black-diamond buttons below share the same
    // base name and differ from the gem buttons only in their handler.
    const std::string gemsBase = m_bIsVipLoungeTheme ? "generic_ui_btn_gems_" : "generic_ui_btn_more_currency_";
    m_pBuyGemsButton =
        genericButton(gemsBase + "01" + s, gemsBase + "02" + s, stageTap(this, &BaseStage::onBuyGemsPressed));
    m_pBuyGemsButtonInactive =
        genericButton(gemsBase + "00" + s, gemsBase + "00" + s, stageTap(this, &BaseStage::onBuyGemsPressed));
    m_pBuyBlackDiamondsButton =
        genericButton(gemsBase + "01" + s, gemsBase + "02" + s, stageTap(this, &BaseStage::onBuyBlackDiamonds));
    m_pBuyBlackDiamondsButtonInactive =
        genericButton(gemsBase + "00" + s, gemsBase + "00" + s, stageTap(this, &BaseStage::onBuyBlackDiamonds));

    // The black-diamond icon turns, then rests 2 s.
    m_pBlackDiamondIcon = Sprite::create(Tools::imageNameForUniAssetSizeName(
        "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"));
    if (!m_pBlackDiamondIcon) m_pBlackDiamondIcon = Sprite::create();
    m_pBlackDiamondAnimation = Tools::getBlackDiamondAnimation();
    if (m_pBlackDiamondAnimation) {
        m_pBlackDiamondIcon->runAction(
            RepeatForever::create(Sequence::create({m_pBlackDiamondAnimation, DelayTime::create(2.f)})));
    }
    m_pUpBar->addChild(m_pBlackDiamondIcon);
    m_pBlackDiamondIcon->setScale(m_bIsVipLoungeTheme ? 0.9f : 0.8f);

    // These items have no picture. They call the same handlers as the store buttons, so a tap on a
    // balance does the same as a tap on the button for that currency.
    m_pBalanceTouchArea = MenuItem::create(stageTap(this, &BaseStage::onBuyPressed));
    m_pGemsTouchArea = MenuItem::create(stageTap(this, &BaseStage::onBuyGemsPressed));
    m_pBlackDiamondsTouchArea = MenuItem::create(stageTap(this, &BaseStage::onBuyBlackDiamonds));

    m_pMenuButton =
        genericButton("generic_ui_btn_menu_01" + s, "generic_ui_btn_menu_02" + s, stageTap(this, &BaseStage::onMenu));
    m_pMenuButtonInactive =
        genericButton("generic_ui_btn_menu_00" + s, "generic_ui_btn_menu_00" + s, stageTap(this, &BaseStage::onMenu));
}

void BaseStage::loadJackpotHeader(const std::string& s) {
    // The third picture is the one shown while the button is disabled. If the item cannot be made,
    // a plain one with the same handler replaces it, because the arrow below, the top menu and the
    // closing timer in layoutAndShowGenericUI all use the pointer unchecked.
    m_pJackpotHeaderButton = MenuItemImage::create(
        genericImage("generic_ui_header_jackpot_btn"), genericImage("generic_ui_header_jackpot_btn"),
        genericImage("generic_ui_header_jackpot_btn_disabled"), [this](Ref* sender) { toggleJackpotHeader(sender); });
    if (!m_pJackpotHeaderButton)
        m_pJackpotHeaderButton = MenuItem::create([this](Ref* sender) { toggleJackpotHeader(sender); });
    m_pJackpotHeaderArrow = genericSprite("generic_ui_header_jackpot_btn_arrow");
    if (m_pJackpotHeaderArrow) {
        const Size button = m_pJackpotHeaderButton->getContentSize();
        m_pJackpotHeaderArrow->setPosition(0.5f * button.width, 0.4f * button.height);
        m_pJackpotHeaderButton->addChild(m_pJackpotHeaderArrow);
    }
    m_pJackpotHeader = genericSprite("generic_ui_header_jackpot" + s);
    if (!m_pJackpotHeader) m_pJackpotHeader = Sprite::create();
    m_pUpBar->addChild(m_pJackpotHeader, -1);
    // The label is attached only if it already exists and hangs nowhere else, since a node may
    // have just one parent. loadGenericUI therefore calls loadScreenLabels before this method.
    if (m_pJackpotLabel && !m_pJackpotLabel->getParent()) m_pJackpotHeader->addChild(m_pJackpotLabel);
}

// The bars' layout and the first values of their labels, level bar and jackpot.
void BaseStage::layoutAndShowGenericUI() {
    layoutGenericUI();
    displayTotalBetWithBigNumberSymbol();
    layoutTwinsAndTouchAreas();
    layoutMovedJackpotHeader();
    layoutForBetCurrency();

    dispLabelInfo();
    displayTotalBetBigNumberSymbolPopup();
    dispScoreLabel();
    dispScreenFirstValues();
    dispJackpotLabel();
    dispWinLabel(m_dLastWin);
    // From here on onJackPot is called every 0.6 seconds while the stage is running.
    schedule(schedule_selector(BaseStage::onJackPot), 0.6f);
    updateLevelLabel();
    initLevelProgress();
    layoutLevelProgressBar();
    processJackpotEligiblity();
    // The jackpot bar is closed 7 seconds after the screen is built. The timer runs as an action
    // on the header button, so it ends with that button if the screen is cleaned up sooner.
    m_pJackpotHeaderButton->runAction(
        Sequence::create({DelayTime::create(7.f), CallFunc::create([this] { hideJackpotBarAfterSpinOrTimout(); })}));
}

// ---- payline markers ------------------------------------------------------------------------------------

void BaseStage::loadLineBtns() {
    // One record per side lets a single loop build both. The on and off fields point at the
    // stage's own marker arrays, so what is stored through them stays after the method returns.
    struct Side {
        const char* key;
        int count;
        Array* idxs;
        Array* infos;
        MenuItem** on;
        MenuItem** off;
        bool left;
    };
    const Side sides[2] = {{"btSide1", m_nSideLeftLineCount, m_pLeftLineIdxs, m_pLeftLineInfos, m_pLeftLineMarkers,
                            m_pLeftLineMarkersOff, true},
                           {"btSide2", m_nSideRightLineCount, m_pRightLineIdxs, m_pRightLineInfos, m_pRightLineMarkers,
                            m_pRightLineMarkersOff, false}};
    for (const Side& side : sides) {
        // At most 100 markers are made for a side. getLineMarker and removeSceneCache test against
        // the same 100, so the three limits must change together.
        const int n = std::min(side.count, 100);
        if (n <= 0 || !side.infos) continue;
        const Vec2 p = PositionSetting::returnPosition(side.key);
        // The position is cut to a whole number before the margin is added and again after it. For
        // a position of 33.7 and a margin of 10.5 this gives 33 + 10.5 = 43.5, then 43, where a
        // single cut of the sum would give 44.
        const float x =
            static_cast<float>(static_cast<int>(Tools::getLeftMargin() + static_cast<float>(static_cast<int>(p.x))));
        const int y0 = static_cast<int>(p.y);
        const int dy = static_cast<int>(PositionSetting::returnDiffY(side.key));
        const int records = std::min(n, static_cast<int>(side.infos->count()));
        // At least one record is needed, because the fallback below reads the one at records - 1.
        if (records <= 0) continue;
        const bool left = side.left;
        // The side is captured as a plain bool by value. The handlers outlive this method, so they
        // must not refer to the local side record.
        MenuItem::Callback onTap = [this, left](Ref* sender) {
            if (left) {
                onLeftLineBtns(sender);
            } else {
                onRightLineBtns(sender);
            }
        };
        for (int i = 0; i < n; ++i) {
            // The number stays -1 when the index list is missing, too short or holds something
            // other than an Integer at this place.
            int k = -1;
            if (side.idxs && i < static_cast<int>(side.idxs->count())) {
                if (auto* number = dynamic_cast<Integer*>(side.idxs->objectAtIndex(i))) k = number->getValue();
            }
            LineInfo* record = nullptr;
            for (int r = 0; r < records; ++r) {
                auto* info = dynamic_cast<LineInfo*>(side.infos->objectAtIndex(r));
                if (info && info->getNLineIdx() == k) {
                    record = info;
                    break;
                }
            }
            // A marker whose number matches no record borrows the last one considered. With 20
            // markers and 15 records, records is 15, and an unmatched marker takes the picture
            // name of record 14.
            if (!record) record = dynamic_cast<LineInfo*>(side.infos->objectAtIndex(records - 1));
            const std::string base = record && record->getSzImgName() ? record->getSzImgName()->getCString() : "";
            char on[256];
            char off[256];
            // The "_2" picture is the active marker and "_1" the inactive one. A name too long for
            // the buffer is cut, not written past its end.
            std::snprintf(on, sizeof on, "%s_2", base.c_str());
            std::snprintf(off, sizeof off, "%s_1", base.c_str());
            // Markers run downwards from the top. With y0 = 300 and dy = 28, marker 3 is at 300 -
            // 84 = 216, which is its upper left corner because of the anchor set below.
            const Vec2 at(x, static_cast<float>(y0 - i * dy));
            const Size markerSize = Tools::isHighRes() ? Size(44.f, 28.f) : Size(22.f, 14.f);
            auto marker = [&](const char* name) -> MenuItem* {
                const std::string file = Tools::imageNameByStage(name);
                // The same picture is created twice because the item holds the normal and the
                // pressed state as separate sprites, and one sprite cannot be a child in two
                // places.
                return MenuItemSprite::create(machinePicture(file, markerSize), machinePicture(file, markerSize),
                                              onTap);
            };
            MenuItem* active = marker(on);
            MenuItem* inactive = marker(off);
            if (!active) active = MenuItem::create(onTap);
            if (!inactive) inactive = MenuItem::create(onTap);
            for (MenuItem* item : {active, inactive}) {
                item->setAnchorPoint(Vec2(0.f, 1.f));
                item->setPosition(at);
            }
            side.on[i] = active;
            side.off[i] = inactive;
        }
        // Each on and off pair gets a menu of its own at z 6, under the bars. Both items share one
        // position, and both are disabled.
        for (int i = 0; i < n; ++i) {
            Menu* menu = Menu::createWithItems({side.on[i], side.off[i]});
            menu->setPosition(Vec2::ZERO);
            addChild(menu, 6);
            side.on[i]->setEnabled(false);
            side.off[i]->setEnabled(false);
        }
    }
}

// The entry is a place on its side counted from 0, not a payline number. With 10 lines on the
// left, entries 0 to 9 are valid and 10 gives null.
MenuItem* BaseStage::getLineMarker(bool left, int entry, bool active) const {
    const int count = left ? m_nSideLeftLineCount : m_nSideRightLineCount;
    if (entry < 0 || entry >= count || entry >= 100) return nullptr;
    if (left) return active ? m_pLeftLineMarkers[entry] : m_pLeftLineMarkersOff[entry];
    return active ? m_pRightLineMarkers[entry] : m_pRightLineMarkersOff[entry];
}

// ---- speed buttons --------------------------------------------------------------------------------------

std::vector<std::string> BaseStage::frameSwapPictures() const {
    // These are the frame pictures that can be swapped in after the screen is built. A new picture
    // name passed to replaceSpeedButton belongs in this list too.
    const std::string s = m_bIsVipLoungeTheme ? "_vip" : "";
    std::vector<std::string> names;
    for (const char* name :
         {"generic_ui_btn_quick_spin_01", "generic_ui_btn_quick_spin_02", "generic_ui_btn_turbo_spin_01",
          "generic_ui_btn_turbo_spin_02", "generic_ui_header_jackpot", "generic_ui_header_jackpot_mask"}) {
        names.push_back(genericImage(name + s));
    }
    for (std::string& name : SpinOptionsLayer::statePictures()) names.push_back(std::move(name));
    return names;
}

// The button is passed by reference so that the stage's member ends up pointing at the new item.
// Parent, position and z are read before the old item is removed, since removal detaches it and
// may free it. Without a parent the new item is created but attached to nothing.
void BaseStage::replaceSpeedButton(MenuItem*& button, const std::string& image, const MenuItem::Callback& handler) {
    const std::string s = m_bIsVipLoungeTheme ? "_vip" : "";
    Node* parent = button ? button->getParent() : nullptr;
    const Vec2 position = button ? button->getPosition() : Vec2::ZERO;
    const int z = button ? button->getZOrder() : 0;
    if (button) button->removeFromParentAndCleanup(true);
    MenuItem* item = genericButton(image + s, image + s, handler);
    item->setPosition(position);
    if (parent) parent->addChild(item, z);
    button = item;
}

void BaseStage::onQuickSpinPressed(Ref*) {
    // State 1 is quick and 2 is turbo. The old state has to be read before changeSpinSpeed alters
    // it: leaving turbo resets the turbo button and plays its off sound, so the quick sound is
    // played only when turbo was not on.
    if (getSpinSpeedState() == 2) {
        onTurboSpinUnselected();
    } else if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playEffect("Sound/AllSound/quick_spin_btn_sound.mp3");
    }
    changeSpinSpeed(true);
    // The picture follows the state after the change, not the tap itself, so the button shows "on"
    // only if quick speed really is in force.
    replaceSpeedButton(m_pQuickSpinButton,
                       getSpinSpeedState() == 1 ? "generic_ui_btn_quick_spin_02" : "generic_ui_btn_quick_spin_01",
                       [this](Ref* sender) { onQuickSpinPressed(sender); });
}

void BaseStage::onTurboSpinPressed(Ref*) {
    if (getSpinSpeedState() == 1) onQuickSpinUnselected();
    changeSpinSpeed(false);
    // The state is read again after the change, and this one value decides both the picture and
    // the sound, so the two cannot disagree.
    const bool turbo = getSpinSpeedState() == 2;
    replaceSpeedButton(m_pTurboSpinButton, turbo ? "generic_ui_btn_turbo_spin_02" : "generic_ui_btn_turbo_spin_01",
                       [this](Ref* sender) { onTurboSpinPressed(sender); });
    if (!m_bRestoringSpinSpeed) setTurboButtonEffectEnable(turbo);
}

// Only the button's picture is reset here; the speed state is left to the changeSpinSpeed call
// that follows in onTurboSpinPressed.
void BaseStage::onQuickSpinUnselected() {
    replaceSpeedButton(m_pQuickSpinButton, "generic_ui_btn_quick_spin_01",
                       [this](Ref* sender) { onQuickSpinPressed(sender); });
}

void BaseStage::onTurboSpinUnselected() {
    replaceSpeedButton(m_pTurboSpinButton, "generic_ui_btn_turbo_spin_01",
                       [this](Ref* sender) { onTurboSpinPressed(sender); });
    if (!m_bRestoringSpinSpeed) setTurboButtonEffectEnable(false);
    // The notification carries no object and is posted even when the sound is held back by the
    // restoring flag.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_TURBO_SPIN_PRESSED", nullptr);
}

// This plays a sound and nothing else; the button's picture is set by the callers. Without a sound
// helper it does nothing.
void BaseStage::setTurboButtonEffectEnable(bool on) {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playEffect(on ? "Sound/AllSound/turbo_spin_on.mp3" : "Sound/AllSound/turbo_spin_off.mp3");
    }
}

// ---- clean-up -------------------------------------------------------------------------------------------

void BaseStage::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (!resources) return;
    resources->removeSprite(m_pTableSprite);
    resources->removeSprite(m_pBoardSprite);
    resources->removeSprite(m_pUpBar);
    resources->removeSprite(m_pDownBar);
    resources->removeSprite(getChildByTag(kMessageStripTag));
    // The members are cleared once their pictures have been handed over, so that later code does
    // not reach a removed sprite through them.
    m_pTableSprite = m_pBoardSprite = m_pUpBar = m_pDownBar = m_pMessageStrip = nullptr;
    nonVisibleLineSys();
    // One loop covers both sides, each bounded by its own count and by 100. With 25 lines, 13 on
    // the left and 12 on the right, pass 12 touches only the left side and later passes touch
    // neither.
    for (int i = 0; i < m_nMaxLines; ++i) {
        if (i < m_nSideLeftLineCount && i < 100) {
            if (m_pLeftLineMarkers[i]) resources->removeMenuItem(m_pLeftLineMarkers[i]);
            if (m_pLeftLineMarkersOff[i]) resources->removeMenuItem(m_pLeftLineMarkersOff[i]);
        }
        if (i < m_nSideRightLineCount && i < 100) {
            if (m_pRightLineMarkers[i]) resources->removeMenuItem(m_pRightLineMarkers[i]);
            if (m_pRightLineMarkersOff[i]) resources->removeMenuItem(m_pRightLineMarkersOff[i]);
        }
    }
}

// The payline markers show which lines play; they take no taps (loadLineBtns disables them), so their
// handlers do nothing on the base machine.
void BaseStage::onLeftLineBtns(Ref*) {}

void BaseStage::onRightLineBtns(Ref*) {}
