/*
 * Builds a vertical bar whose filler creeps towards a target percentage and lights step markers as
 * it passes them. setPercentageProgress sets the target and the direction, update moves the filler
 * each frame, and updateSteps sets the markers from the level shown. The bar fills in the active
 * state alone: in any other state update resets it to zero, so a target given then is lost at the
 * next frame. A loading frame can be shown until it is removed or its time-out marks the bar as
 * not available.
 */
#include "machines/reels/PurchaseDependantBar.h"

#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/PurchaseBarBonusInfo.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kRequestTooltip = "PURCHASE_DEPENDENT_BAR_REQUEST_DISPLAY_TOOLTIP";
const Color3B kWhite(255, 255, 255);
const Color3B kGrey(128, 128, 128);
const Color3B kBlue(0, 0, 255);

// A sprite of the machine's art; an empty sprite when the picture is missing, so the bar keeps its shape.
Sprite* stageSprite(const char* name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByStage(name));
    return sprite ? sprite : Sprite::create();
}

Sprite* sharedSprite(const char* name) {
    Sprite* sprite = Sprite::create(Tools::imageNameForName(name));
    return sprite ? sprite : Sprite::create();
}

}  // namespace

PurchaseDependantBar* PurchaseDependantBar::createWithBonusInfo(PurchaseBarBonusInfo* info) {
    auto* bar = new (std::nothrow) PurchaseDependantBar();
    // The bar enters the autorelease pool after a successful init. Until then this method is its
    // sole owner, so a failed bar is deleted directly; deleting null does nothing.
    if (bar && bar->initWithBonusInfo(info)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

PurchaseDependantBar::~PurchaseDependantBar() {
    unscheduleAllSelectors();
    // The notification centre was given a pointer to this bar in initWithBonusInfo; left
    // registered, it would call a destroyed object.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool PurchaseDependantBar::initWithBonusInfo(PurchaseBarBonusInfo* info) {
    if (!Node::init() || !info) return false;
    m_pBonusInfo = info;
    m_nMaxStep = info->getNumberOfSteps();
    m_fProgress = 0.f;
    m_fShownProgress = 0.f;
    // The fields have to be set before initUI: its last step, displayTooltip, reads this flag, and
    // initStepsArray needs the bonus info and the step count.
    m_bButtonsEnabled = true;
    m_fFillStep = 0.f;
    scheduleUpdate();
    initUI();
    NotificationCenter* centre = NotificationCenter::getInstance();
    // Two notifications share one handler, which reads the same "state" entry from either.
    centre->addObserver(this, notification_selector(PurchaseDependantBar::onButtonsStateChange),
                        "BASESTAGE_SET_BTN_STATES");
    centre->addObserver(this, notification_selector(PurchaseDependantBar::onButtonsStateChange),
                        "BASESTAGE_SETBTNENABLED");
    return true;
}

// The order matters: the bar sprite is the parent of nearly everything that follows, and the
// filler has to exist before initStepsArray, which takes its height.
void PurchaseDependantBar::initUI() {
    const Size win = Director::getInstance()->getVisibleSize();
    m_pBarSprite = stageSprite("multiplier_bar");
    const Size bar = m_pBarSprite->getContentSize();
    // The bar stands 5.1 of its own widths left of the middle: in a window 1000 wide, a bar 80
    // wide gets x = 500 - 408 = 92.
    m_pBarSprite->setPosition(Vec2(win.width * 0.5f - bar.width * 5.1f, win.height * 0.52f));
    addChild(m_pBarSprite);

    m_pFiller = ProgressTimer::create(stageSprite("multiplier_bar_filler"));
    if (m_pFiller) {
        m_pFiller->setType(ProgressTimer::Type::BAR);
        // A midpoint at the bottom and a change rate along y alone make the filler grow upwards at
        // full width.
        m_pFiller->setMidpoint(Vec2(0.f, 0.f));
        m_pFiller->setBarChangeRate(Vec2(0.f, 1.f));
        m_pFiller->setPosition(Vec2(bar.width * 0.5f, bar.height * 0.495f));
        m_pFiller->setPercentage(0.f);
        m_pBarSprite->addChild(m_pFiller);
    }
    initStepsArray();

    // An item without a picture, as large as the bar and at the same position, catches the presses
    // on it. The menu stands at the origin so that the positions agree.
    if (MenuItem* touch = MenuItem::create(this, menu_selector(PurchaseDependantBar::onBarPressed))) {
        touch->setContentSize(bar);
        touch->setPosition(m_pBarSprite->getPosition());
        if (Menu* menu = Menu::create(touch, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            addChild(menu, 3);
        }
    }

    m_pNoConnectionIcon = stageSprite("bar_no_connection_icon");
    const Size off = m_pNoConnectionIcon->getContentSize();
    m_pNoConnectionIcon->setPosition(Vec2(off.width * 0.45f, off.height * 1.8f));
    m_pBarSprite->addChild(m_pNoConnectionIcon);
    m_pNotAvailableIcon = stageSprite("bar_not_available_icon");
    const Size na = m_pNotAvailableIcon->getContentSize();
    m_pNotAvailableIcon->setPosition(Vec2(na.width * 0.6f, na.height * 1.5f));
    m_pBarSprite->addChild(m_pNotAvailableIcon);

    m_pLoadingFrame = sharedSprite("Others/LoadingBar/loadingbar_frame");
    m_pLoadingFrame->setPosition(m_pNoConnectionIcon->getPosition());
    m_pBarSprite->addChild(m_pLoadingFrame);
    m_pLoadingCircle = sharedSprite("Others/LoadingBar/loadingbar_circle");
    const Size frame = m_pLoadingFrame->getContentSize();
    // Centred in the frame in the frame's own coordinates, since the circle becomes its child and
    // is hidden and scaled together with it.
    m_pLoadingCircle->setPosition(Vec2(frame.width * 0.5f, frame.height * 0.5f));
    if (Texture2D* texture = m_pLoadingCircle->getTexture()) texture->setAntiAliasTexParameters();
    m_pLoadingCircle->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    m_pLoadingFrame->addChild(m_pLoadingCircle);

    m_pLoadingFrame->setVisible(false);
    // The state is set before displayTooltip below, which reads it and sends it along.
    m_eBarState = PURCHASE_BAR_STATE_INITIAL;
    m_pNoConnectionIcon->setVisible(false);
    m_pNotAvailableIcon->setVisible(false);
    displayTooltip();
}

void PurchaseDependantBar::initStepsArray() {
    const std::vector<float> positions = m_pBonusInfo->getStepPositions();
    const float height = m_pFiller ? m_pFiller->getContentSize().height : 0.f;
    const float x = m_pBarSprite->getContentSize().width * 0.85f;
    // Both bounds are needed: steps without a readable position are missing from the list, which
    // can then be shorter than the step count.
    for (int i = 0; i < m_nMaxStep && i < static_cast<int>(positions.size()); ++i) {
        // Each marker is raised by a tenth of the filler's height: position 50 at a height of 200
        // gives (0.5 + 0.1) x 200 = 120. Without a filler the height is 0 and all markers land at
        // the bottom.
        const float y = (positions[i] / 100.f + 0.1f) * height;
        LabelBMFont* label = LabelBMFont::create(getTextByThemeTagOnStep(i), Tools::fontNameForName("LobbyFont"));
        const char* marker = "multiplier_step_small";
        const char* selected = "multiplier_step_small_selected";
        float scale = 0.85f;
        // The limits apply to the raised height, so a position above 70 gets the large marker and
        // one above 35 the medium one.
        if (y > height * 0.8f) {
            marker = "multiplier_step_large";
            selected = "multiplier_step_large_selected";
            scale = 0.9f;
        } else if (y > height * 0.45f) {
            marker = "multiplier_step_medium";
            selected = "multiplier_step_medium_selected";
            scale = 0.88f;
        } else if (label) {
            label->setScale(0.8f);
        }
        Sprite* step = stageSprite(marker);
        step->setScale(scale);
        step->setAnchorPoint(Vec2(1.f, 0.5f));
        step->setPosition(Vec2(x, y));
        m_pBarSprite->addChild(step);
        m_vStepMarkers.push_back(step);
        const Size size = step->getContentSize();
        Sprite* lit = stageSprite(selected);
        lit->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        lit->setVisible(false);
        // The lit picture goes in first and at the lowest order, below the label, because
        // updateSteps takes the first child of a marker to be the lit picture.
        step->addChild(lit, 0);
        if (label) {
            label->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            step->addChild(label, 1, kStepLabelTag);
        }
    }
}

// Finds the last step whose position is not above the progress: with positions 10, 30 and 60, a
// progress of 45 or of exactly 30 gives step 1. Progress below the first position gives step 0
// too. Stopping at the first higher position relies on ascending order.
int PurchaseDependantBar::stepForProgress(float progress) const {
    int step = 0;
    const std::vector<float> positions = m_pBonusInfo->getStepPositions();
    for (size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] > progress) break;
        step = static_cast<int>(i);
    }
    return step;
}

void PurchaseDependantBar::setPercentageProgress(float progress) {
    // The direction comes from the old target, not from the level shown, so the comparison must
    // come before m_fProgress is overwritten. An equal target leaves a fill under way as it is.
    if (progress > m_fProgress) {
        m_fFillStep = kFillPerFrame;
    } else if (progress < m_fProgress) {
        m_fFillStep = -kFillPerFrame;
    }
    m_fProgress = progress;
    // The current step jumps to the new target at once, while the filler and the lit markers
    // follow over the next frames.
    m_nCurrentStep = stepForProgress(progress);
}

// Moves the step number alone, so a later report uses it while the filler and its target stay as
// they are.
void PurchaseDependantBar::setBarStepByProgress(float progress) {
    m_nCurrentStep = stepForProgress(progress);
}

void PurchaseDependantBar::tint(const Color3B& colour) {
    if (m_pBarSprite) m_pBarSprite->setColor(colour);
    for (Sprite* marker : m_vStepMarkers) {
        marker->setColor(colour);
        // The label is found by its tag; a marker whose label could not be created has no such
        // child and is passed over.
        if (auto* label = dynamic_cast<LabelBMFont*>(marker->getChildByTag(kStepLabelTag))) label->setColor(colour);
    }
}

void PurchaseDependantBar::setBarState(PURCHASE_BAR_STATE state) {
    m_eBarState = state;
    // Both icons are hidden first, so at most one is visible whatever the state before. The
    // initial state then returns with the colours left as they were.
    m_pNoConnectionIcon->setVisible(false);
    m_pNotAvailableIcon->setVisible(false);
    if (state == PURCHASE_BAR_STATE_INITIAL) return;
    tint(state == PURCHASE_BAR_STATE_ACTIVE ? kWhite : kGrey);
    if (state == PURCHASE_BAR_STATE_NO_CONNECTION) m_pNoConnectionIcon->setVisible(true);
    if (state == PURCHASE_BAR_STATE_NOT_AVAILABLE) m_pNotAvailableIcon->setVisible(true);
}

void PurchaseDependantBar::setBarToGreyScale(bool grey) {
    // Changes colours without touching the state, so the next setBarState to anything but the
    // initial state overrides it.
    tint(grey ? kGrey : kWhite);
}

void PurchaseDependantBar::showLoadingBar() {
    m_pLoadingFrame->setVisible(true);
    m_pLoadingFrame->setScale(0.2f);
    // A time-out still pending is dropped first, so calling this again restarts the full wait.
    unschedule(schedule_selector(PurchaseDependantBar::loadingBarTimeOut));
    scheduleOnce(schedule_selector(PurchaseDependantBar::loadingBarTimeOut), kLoadingTimeOut);
}

void PurchaseDependantBar::loadingBarTimeOut(float) {
    // A bar that has become active in the meantime is not marked as not available by a late
    // time-out.
    if (m_eBarState == PURCHASE_BAR_STATE_ACTIVE) return;
    setBarState(PURCHASE_BAR_STATE_NOT_AVAILABLE);
    unschedule(schedule_selector(PurchaseDependantBar::loadingBarTimeOut));
    m_pLoadingFrame->setVisible(false);
}

void PurchaseDependantBar::removeLoadingBar() {
    // Hiding the frame is not enough: a time-out left running would later switch a bar that is not
    // active to not available.
    unschedule(schedule_selector(PurchaseDependantBar::loadingBarTimeOut));
    m_pLoadingFrame->setVisible(false);
}

bool PurchaseDependantBar::isLoadingBarShown() const {
    return m_pLoadingFrame && m_pLoadingFrame->isVisible();
}

void PurchaseDependantBar::onBarPressed(Ref*) {
    if (m_eBarState == PURCHASE_BAR_STATE_NOT_AVAILABLE) return;
    // The press is reported even while the buttons are disabled; that flag is checked in
    // displayTooltip and holds back the tooltip alone.
    AnalyticX::reportQXEvent("PURCHASE_BAR_INTERACTED");
    displayTooltip();
}

void PurchaseDependantBar::displayTooltip() {
    if (!m_bButtonsEnabled || m_eBarState == PURCHASE_BAR_STATE_NOT_AVAILABLE) return;
    NotificationCenter::getInstance()->postNotification(kRequestTooltip, Integer::create(m_eBarState));
}

void PurchaseDependantBar::onButtonsStateChange(Ref* object) {
    auto* info = dynamic_cast<Dictionary*>(object);
    if (!info) return;
    // A payload without a boolean "state" leaves the flag at its last value.
    if (auto* state = dynamic_cast<Bool*>(info->objectForKey("state"))) m_bButtonsEnabled = state->getValue();
}

// Reports the bonus of m_nCurrentStep, so the step has to be set through setPercentageProgress or
// setBarStepByProgress beforehand. A bar of no kind returns before anything is sent.
void PurchaseDependantBar::reportStepChanged() {
    const char* kind = nullptr;
    switch (m_pBonusInfo->getBonusType()) {
        case PurchaseBarBonusInfo::WIN_MULTIPLIER:
            kind = "WIN_MULTIPLIER";
            break;
        case PurchaseBarBonusInfo::FREE_SPINS_INCREASE:
            kind = "EXTRA_FREE_SPINS";
            break;
        case PurchaseBarBonusInfo::RESPIN_INCREASE:
            kind = "EXTRA_RESPINS";
            break;
        default:
            return;
    }
    char reward[64];
    // Six decimals are written, so 1.5 is sent as "1.500000". Even the largest float needs fewer
    // than 64 characters here.
    std::snprintf(reward, sizeof reward, "%f", m_pBonusInfo->getBonusForStep(m_nCurrentStep));
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(kind), "bar_type");
    parameters->setObject(String::create(reward), "reward");
    AnalyticX::reportQXEvent("PURCHASE_BAR_STEP", parameters);
}

// With the symbol "x", a win multiplier of 2 reads "x2.0", while a spin count of 5 reads "x5".
// Counts are cut and not rounded, so 2.9 reads 2; a text too long for the buffer is cut off at its
// end.
std::string PurchaseDependantBar::getTextByThemeTagOnStep(int step) const {
    const std::string& symbol = m_pBonusInfo->getBonusStepSymbol();
    const float bonus = m_pBonusInfo->getBonusForStep(step);
    char text[96];
    switch (m_pBonusInfo->getBonusType()) {
        case PurchaseBarBonusInfo::WIN_MULTIPLIER:
            std::snprintf(text, sizeof text, "%s%.01f", symbol.c_str(), static_cast<double>(bonus));
            return text;
        case PurchaseBarBonusInfo::FREE_SPINS_INCREASE:
        case PurchaseBarBonusInfo::RESPIN_INCREASE:
            std::snprintf(text, sizeof text, "%s%d", symbol.c_str(), static_cast<int>(bonus));
            return text;
        default:
            return std::string();
    }
}

void PurchaseDependantBar::update(float) {
    if (!m_pFiller) return;
    if (m_eBarState != PURCHASE_BAR_STATE_ACTIVE) {
        m_fProgress = 0.f;
        m_fShownProgress = 0.f;
        m_pFiller->setPercentage(0.f);
        // With the step at zero the code below neither moves the filler nor updates the markers,
        // so updateSteps is called here to put out those still lit.
        m_fFillStep = 0.f;
        updateSteps();
    }
    m_pFiller->setPercentage(m_pFiller->getPercentage() + m_fFillStep);
    // Read back from the filler, so the markers follow the level it really holds.
    m_fShownProgress = m_pFiller->getPercentage();
    // What counts as past the target depends on the direction: a climbing filler is below its
    // target all the way up and must not stop for that.
    if ((m_fFillStep > 0.f && m_fShownProgress > m_fProgress) ||
        (m_fFillStep < 0.f && m_fShownProgress < m_fProgress)) {
        // The filler stops on the fill itself rather than half a point past it.
        m_fShownProgress = m_fProgress;
        m_pFiller->setPercentage(m_fProgress);
        m_fFillStep = 0.f;
        updateSteps();
    } else if (m_fFillStep != 0.f) {
        updateSteps();
    }
}

void PurchaseDependantBar::updateSteps() {
    const std::vector<float> positions = m_pBonusInfo->getStepPositions();
    for (size_t i = 0; i < m_vStepMarkers.size() && i < positions.size(); ++i) {
        Sprite* marker = m_vStepMarkers[i];
        if (marker->getChildren().empty()) continue;
        // Relies on the order set in initStepsArray, where the lit picture is the first child and
        // the label lies above it.
        Node* lit = marker->getChildren()[0];
        auto* label = dynamic_cast<LabelBMFont*>(marker->getChildByTag(kStepLabelTag));
        // Compared with the plain position, without the tenth added to the marker's height: a step
        // at 30 lights at a level of 30 and goes out at 29.5. The visibility test limits the work
        // to markers that change.
        if (m_fShownProgress >= positions[i] && !lit->isVisible()) {
            lit->setVisible(true);
            if (label) label->setColor(kBlue);
        } else if (m_fShownProgress < positions[i] && lit->isVisible()) {
            lit->setVisible(false);
            // An unlit label returns to the colour tint gives it in the present state, so it
            // matches its marker.
            if (label) label->setColor(m_eBarState == PURCHASE_BAR_STATE_ACTIVE ? kWhite : kGrey);
        }
    }
}
