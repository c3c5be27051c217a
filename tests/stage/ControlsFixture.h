/*
 * Builds a small stage and drives it to rest, so that tests of the controls can look at buttons,
 * labels and posted values. The fixture's set-up registers placeholder pictures first, because the
 * stage creates its bars and buttons from them when it is opened through openControls(). A test
 * then spins and calls runUntilIdle(), which steps frames until the stage accepts input again and
 * otherwise fails with a dump of the state flags. A PostedValues object listens on the shared
 * notification center for as long as it lives, so it has to exist before the action whose posts it
 * is meant to record.
 */
#pragma once
// A machine with a small frame of its own for the tests of the controls, labels and spin options: two bars,
// every button of the screen as an image item (so the buy-button highlight has pictures to copy) and the
// labels made by the stage's own factories. Its spins lose, so no win display or surprise holds it. Pictures are
// placeholders of the package manifest; fonts come from the package.

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"

namespace stagetest {

// The using declarations add no state: they make inherited members public, so that a test can read
// or set them and describe() can print them. The class's own state is the two gamble counters.
class ControlsStage : public BaseStage {
public:
    // The nothrow new turns a failed allocation into a null pointer handed to createWith, not an
    // exception.
    static ControlsStage* create() { return qx::createWith(new (std::nothrow) ControlsStage()); }

    using BaseStage::m_bBehindReelsDisplayed;
    using BaseStage::m_bBigWinBalanceHold;
    using BaseStage::m_bBonusIsDisplayed;
    using BaseStage::m_bBonusPending;
    using BaseStage::m_bFlyingDiamondDisplayed;
    using BaseStage::m_bFlyingSackDisplayed;
    using BaseStage::m_bGenieDisplayed;
    using BaseStage::m_bJackpotIsDisplayed;
    using BaseStage::m_bJackpotWinPending;
    using BaseStage::m_bLeprechaunDisplayed;
    using BaseStage::m_bLevelUpPending;
    using BaseStage::m_bMysteryBoxIsDisplayed;
    using BaseStage::m_bMysteryWinPending;
    using BaseStage::m_bNoMoneyLayerShown;
    using BaseStage::m_bRemainFreeSpinLayerShown;
    using BaseStage::m_bScatterIsDisplayed;
    using BaseStage::m_dDisplayedBalance;
    using BaseStage::m_dLastWin;
    using BaseStage::m_fLevelPointTh;
    using BaseStage::m_nDisplayedBlackDiamonds;
    using BaseStage::m_nDisplayedGems;
    using BaseStage::m_nFreeSpinsLeft;
    using BaseStage::m_pBetMinusButton;
    using BaseStage::m_pBetPlusButton;
    using BaseStage::m_pBuyBlackDiamondsButton;
    using BaseStage::m_pBuyBlackDiamondsButtonInactive;
    using BaseStage::m_pBuyCoinsButton;
    using BaseStage::m_pBuyCoinsButtonInactive;
    using BaseStage::m_pBuyGemsButton;
    using BaseStage::m_pBuyGemsButtonInactive;
    using BaseStage::m_pDownBar;
    using BaseStage::m_pInfoButton;
    using BaseStage::m_pInfoButtonInactive;
    using BaseStage::m_pJackpotHeader;
    using BaseStage::m_pJackpotHeaderButton;
    using BaseStage::m_pMaxBetButton;
    using BaseStage::m_pMaxBetButtonInactive;
    using BaseStage::m_pMenuButton;
    using BaseStage::m_pMenuButtonInactive;
    using BaseStage::m_pQuickSpinButton;
    using BaseStage::m_pSpinButton;
    using BaseStage::m_pSpinButtonInactive;
    using BaseStage::m_pStopAutoSpinButton;
    using BaseStage::m_pTurboSpinButton;
    using BaseStage::m_pUpBar;

    // The frame of the screen, built where the machine screen builds its own.
    void loadGenericUI() override {
        // The bars come first because the menus and the jackpot header become their children. Both
        // bars share order 9 on the stage, while the menus take order 1 inside their bar.
        m_pUpBar = qx::Sprite::create(kBar);
        m_pDownBar = qx::Sprite::create(kBar);
        addChild(m_pUpBar, 9);
        addChild(m_pDownBar, 9);
        qx::Menu* top = qx::Menu::create();
        qx::Menu* bottom = qx::Menu::create();
        m_pUpBar->addChild(top, 1);
        m_pDownBar->addChild(bottom, 1);
        // An active button and its inactive twin are separate items in the same menu, not two
        // states of one item. No position is set for them here, so a test that taps by position
        // has to take this into account; only plus and minus are moved apart below.
        m_pBuyCoinsButton = button(top);
        m_pBuyCoinsButtonInactive = button(top);
        m_pBuyGemsButton = button(top);
        m_pBuyGemsButtonInactive = button(top);
        m_pBuyBlackDiamondsButton = button(top);
        m_pBuyBlackDiamondsButtonInactive = button(top);
        m_pMenuButton = button(top);
        m_pMenuButtonInactive = button(top);
        m_pInfoButton = button(bottom);
        m_pInfoButtonInactive = button(bottom);
        m_pMaxBetButton = button(bottom);
        m_pMaxBetButtonInactive = button(bottom);
        m_pSpinButton = button(bottom);
        m_pSpinButtonInactive = button(bottom);
        m_pStopAutoSpinButton = button(bottom);
        m_pQuickSpinButton = button(bottom);
        m_pTurboSpinButton = button(bottom);
        qx::MenuItem* plus = button(bottom);
        qx::MenuItem* plusLocked = button(bottom);
        qx::MenuItem* minus = button(bottom);
        qx::MenuItem* minusDisabled = button(bottom);
        // Plus and minus sit at the same height, 700 - 300 = 400 units apart, well over the width
        // of 80 registered for the button picture, so a tap on one does not land on the other.
        plus->setPosition(qx::Vec2(700.f, 30.f));
        minus->setPosition(qx::Vec2(300.f, 30.f));
        // The four bet items are handed to the stage in one call, in the order plus, locked plus,
        // minus, disabled minus. They all have the same type, so a swapped pair would still
        // compile.
        setBetButtons(plus, plusLocked, minus, minusDisabled);
        m_pJackpotHeaderButton = button(top);
        // Order -1 keeps the header below the top menu, which was added to the same bar at order
        // 1.
        m_pJackpotHeader = qx::Sprite::create(kBar);
        m_pUpBar->addChild(m_pJackpotHeader, -1);
        // The labels have to be made before the jackpot label is asked for, and the null check
        // lets the frame be built without one. The first values, the level label and the progress
        // come last, once the bars, buttons and labels are in place.
        loadScreenLabels();
        if (getJackpotLabel()) m_pJackpotHeader->addChild(getJackpotLabel(), 1);
        dispScreenFirstValues();
        updateLevelLabel();
        initLevelProgress();
    }

    // Spins never win and never bring a surprise here: nothing but the controls holds the machine.
    void processMatchingSymbols() override {}
    // An empty body returns without raising a displayed or pending flag and without opening a
    // popup, so a spin passes straight through these steps.
    void processGenie() override {}
    void processLeprechaunSurprise() override {}
    void processHotMachineSurprise() override {}
    void processBehindReels() override {}
    void processFlyingDiamond() override {}
    void processFlyingSack() override {}

    // These replace the base behaviour and do not call it: the gamble button is not animated, and
    // a call shows up only as a higher count.
    void scaleInDoubleOrNothingBtn() override { ++gambleIn; }
    void scaleOutDoubleOrNothingBtn() override { ++gambleOut; }

    // Neither counter is reset here, so a test of a later spin compares with the count taken
    // before that spin.
    int gambleIn = 0;
    int gambleOut = 0;

    // Both names carry their extension but no folder; the fixture registers them under
    // "Images/Big/". A renamed picture needs no other change, since the fixture reads these
    // constants.
    static constexpr const char* kBar = "test_controls_bar.png";
    static constexpr const char* kButton = "test_controls_button.png";

private:
    // Normal and pressed states each get a sprite of their own, because a node can hang under only
    // one parent. The item joins the menu before it is returned, so callers just keep the pointer.
    qx::MenuItem* button(qx::Menu* menu) {
        qx::MenuItem* item = qx::MenuItemSprite::create(qx::Sprite::create(kButton), qx::Sprite::create(kButton));
        menu->addChild(item);
        return item;
    }
};

// Records one entry of the dictionaries posted under a name, at the moment they are posted (the posted
// objects do not outlive their frame).
class PostedValues : public qx::Ref {
public:
    // The callback copies the key, since the parameter is only a reference and may be gone by the
    // time something is posted. It also holds a bare pointer to this object, which is why the name
    // is stored: the destructor needs it to unregister.
    PostedValues(const std::string& name, const std::string& key) : _name(name) {
        qx::NotificationCenter::getInstance()->addObserver(this, name, [this, key](qx::Ref* object) {
            // A dynamic_cast of null, or of an object of another type, gives null. A post without
            // a dictionary, without the key or with another kind of value therefore still adds an
            // entry, the empty string, and the number of entries equals the number of posts
            // received.
            auto* info = dynamic_cast<qx::Dictionary*>(object);
            qx::Ref* value = info ? info->objectForKey(key) : nullptr;
            if (auto* flag = dynamic_cast<qx::Bool*>(value)) {
                // Flags are stored as words, so a posted Bool true and a posted String "true"
                // can't be told apart afterwards.
                values.push_back(flag->getValue() ? "true" : "false");
            } else if (auto* text = dynamic_cast<qx::String*>(value)) {
                values.push_back(text->getString());
            } else {
                values.push_back("");
            }
        });
    }
    // Unregisters with the same observer and name as the constructor used; a callback left behind
    // would write into a destroyed object.
    ~PostedValues() override { qx::NotificationCenter::getInstance()->removeObserver(this, _name); }
    size_t count(const std::string& value) const {
        size_t n = 0;
        // The comparison adds 1 or 0. With the entries "true", "false", "true", count("true") is
        // 2, and count("") gives the posts that had no usable value.
        for (const std::string& v : values) n += v == value;
        return n;
    }

    // In the order of posting, oldest first.
    std::vector<std::string> values;

private:
    std::string _name;
};

class ControlsFixture : public StageFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, before this one touches the settings, the launch options and
        // the manifest.
        StageFixture::SetUp();
        // A level-up at the end of a test spin shows the tooltip, which closes by itself.
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        // The control pictures below are added under their plain names, not the hi-res ones.
        app()->launch().highResolutionAssets = false;
        qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
        manifest->addImage(std::string("Images/Big/") + ControlsStage::kBar, 1000, 60);
        manifest->addImage(std::string("Images/Big/") + ControlsStage::kButton, 80, 40);
        // These names have no extension: the loop adds folder and ".png", so "btn_play_static"
        // becomes "Images/Big/btn_play_static.png". They share one size, 120 by 60, so a test
        // can't draw conclusions from how large one is beside another.
        for (const char* name : {"Others/GenericUI/generic_ui_score_progressbar",
                                 "Others/GenericUI/total_bet_big_number_symbol_thousand",
                                 "Others/GenericUI/total_bet_big_number_symbol_million",
                                 "Others/GenericUI/total_bet_big_number_symbol_billion",
                                 "Others/GenericUI/total_bet_big_number_symbol_popup_thousand",
                                 "Others/GenericUI/total_bet_big_number_symbol_popup_million",
                                 "Others/GenericUI/total_bet_big_number_symbol_popup_billion",
                                 "Others/JackpotTooltip/jackpotTooltip",
                                 "Others/SlidingMenu/box2",
                                 "Others/SlidingMenu/left arrow",
                                 "Others/SlidingMenu/right arrow",
                                 "Others/SlidingMenu/auto spin button-1",
                                 "Others/SlidingMenu/auto spin button-2",
                                 "Others/SlidingMenu/auto spin button-3",
                                 "Others/SlidingMenu/quick spin button-1",
                                 "Others/SlidingMenu/quick spin button-2",
                                 "bet_with_gems_get_coins_pop_up",
                                 "bet_with_black_diamonds_get_coins_pop_up",
                                 "btn_play_static",
                                 "btn_play_pressed",
                                 "about_to_bet_with_gems_alert",
                                 "bt_spin-it_gems_static",
                                 "bt_spin-it_gems_pressed",
                                 "bt_cancel_gems_static",
                                 "bt_cancel_gems_pressed",
                                 "about_to_bet_with_black_diamonds_alert",
                                 "bt_spin-it_black_diamonds_static",
                                 "bt_spin-it_black_diamonds_pressed",
                                 "bt_cancel_black_diamonds_static",
                                 "bt_cancel_black_diamonds_pressed"}) {
            manifest->addImage(std::string("Images/Big/") + name + ".png", 120, 60);
        }
    }

    ControlsStage* openControls(const std::string& tag) { return openAs<ControlsStage>(tag); }

    // Frames until the stage is idle again after a spin (and whatever free spins its draws won); what still
    // holds it is logged when it does not get there.
    bool runUntilIdle(BaseStage* stage) {
        // Both conditions have to hold in the same frame. The limit is 60 * 600 = 36000 frames,
        // ten minutes of play at 60 frames a second.
        if (runUntil([stage] { return stage->isContinueProcess() && stage->getBtnState(); }, 60 * 600)) return true;
        // ADD_FAILURE records the failure and carries on, which a function returning bool needs,
        // since FAIL() compiles only in functions returning void. The caller has to check the
        // result to stop its test.
        ADD_FAILURE() << "still busy: " << describe(stage);
        return false;
    }

    // Booleans print as 0 or 1. Where two flags follow one word without a space, the first is
    // "displayed" and the second "pending": "bonus 10" means shown with none pending.
    static std::string describe(BaseStage* stage) {
        std::ostringstream text;
        text << "spin " << stage->getSpinFlag() << " buttons " << stage->getBtnState() << " big win "
             << stage->getM_fBigWin() << " free spins " << stage->isFreeSpinMode() << " waits " << stage->getWaitCount()
             << " auto " << stage->isDuringAutoSpin() << " level-up popup " << stage->isLevelCompletePopupDisplayed()
             << " info " << stage->getIsInfoScreenDisp() << " gamble " << stage->isDoubleOrNothingDisplayed()
             << " end notified " << stage->isSpinEndNotified() << " stop holds " << stage->delayStopSpinCount();
        // The remaining flags are reachable only through the names ControlsStage makes public, so
        // a stage of another class gets the first part of the text alone.
        if (auto* s = dynamic_cast<ControlsStage*>(stage)) {
            text << " remain " << s->m_bRemainFreeSpinLayerShown << " bonus " << s->m_bBonusIsDisplayed
                 << s->m_bBonusPending << " scatter " << s->m_bScatterIsDisplayed << " jackpot "
                 << s->m_bJackpotIsDisplayed << s->m_bJackpotWinPending << " mystery " << s->m_bMysteryBoxIsDisplayed
                 << s->m_bMysteryWinPending << " no money " << s->m_bNoMoneyLayerShown << " sack "
                 << s->m_bFlyingSackDisplayed << " diamond " << s->m_bFlyingDiamondDisplayed << " genie "
                 << s->m_bGenieDisplayed << " leprechaun " << s->m_bLeprechaunDisplayed << " behind reels "
                 << s->m_bBehindReelsDisplayed;
        }
        return text.str();
    }

    // The analytics line of an event, as the reporter logs it.
    static std::string analyticsLine(const std::string& event, const std::string& parameters) {
        // Nothing is escaped or reformatted, and two spaces separate the bracketed parts, so the
        // parameters have to be spelled exactly as they are logged.
        return "AnalyticX::sendToAnalytic - [eventTag: " + event + "]  [parameters: " + parameters + "]";
    }
};

}  // namespace stagetest
