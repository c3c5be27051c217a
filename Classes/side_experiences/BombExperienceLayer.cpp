/*
 * Runs the turns of a bomb game laid over the match machine: it builds the buttons, inventory and
 * labels once, then opens and closes a turn each time it is fired. Registration stores the target,
 * builds the pictures and leaves them closed; firing pops them in and turns touch on, and touch
 * being on is what lets the frame update work. The frame update derives the visible button, the
 * fuse sound, the price and the labels from the list of placed bombs. Detonate charges, clears the
 * turn and hands the marked cells to the machine, while Skip pays the multiplier and calls the
 * target back. The multiplier and the count of detonated bombs outlive a turn; the placed bombs
 * and their areas do not.
 */
#include "side_experiences/BombExperienceLayer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/OutsideNumber.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/grid/MatchGridCell.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "net/TaskManager.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The first order places the layer among the machine's children; the other two apply inside the
// layer, where the menu lies above the inventory icon.
constexpr int kLayerZOrder = 10;
constexpr int kIconZOrder = 1;
constexpr int kMenuZOrder = 2;
constexpr const char* kReplyTag = "POLL_SERVER_FOR_BOMB_PRIZE_FACTOR";

std::string themeImage(const char* name) {
    return Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
}

struct PictureSize {
    const char* name;
    float width;
    float height;
};

// The sizes of the package's pictures, in points.
constexpr PictureSize kPictureSizes[] = {
    {"bomb_detonate_static", 120.f, 50.f},
    {"bomb_detonate_pressed", 120.f, 50.f},
    {"bomb_skip_static", 120.f, 50.f},
    {"bomb_skip_pressed", 120.f, 50.f},
    {"bomb_inventory_icon_enabled", 70.f, 70.f},
    {"bomb_inventory_icon_disabled", 70.f, 70.f},
    {"bomb_enabled", 40.f, 44.f},
    {"bomb_radius", 144.f, 144.f},
    {"bomb_personal_radius", 48.f, 48.f},
    {"bomb_experience_win_box_overlay", 90.f, 50.f},
    {"bomb_first_experience_screen_1", 200.f, 120.f},
    {"bomb_first_experience_screen_2", 200.f, 120.f},
    {"bomb_first_experience_screen_3", 200.f, 120.f},
    {"bomb_first_experience_screen_4", 200.f, 120.f},
    {"bomb_first_experience_screen_5", 200.f, 120.f},
    {"bomb_first_experience_finger_point", 40.f, 50.f},
    {"bomb_pulse_around_board", 300.f, 300.f},
    {"bomb_pulse_around_bomb_inventory", 80.f, 80.f},
    {"bomb_detonate_pulse", 130.f, 60.f},
};

Sprite* themeSprite(const char* name) {
    return BombExperienceLayer::themePicture(name);
}

// A package without its font (not downloaded yet) shows the number in the shared font.
LabelBMFont* themeLabel(const char* text, const char* font) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(font, g_sCurrentTheme));
    return label ? label : LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
}

ParticleSystemQuad* themeEmitter(const char* name) {
    return Tools::emitterByStageWithStage(name, g_sCurrentTheme);
}

// The node's rectangle in its parent's space.
bool holds(const Node* node, const Vec2& point) {
    // A null node holds no point, so callers can pass board bounds that were not built.
    return node && node->getBoundingBox().containsPoint(point);
}

// Grows from nothing to 1.1 and settles at 1 in 0.3 seconds. Actions already running on the node
// are not stopped here, so the caller stops them first, or two scalings would compete.
void popIn(Node* node) {
    node->setScale(0.f);
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f), nullptr));
}

}  // namespace

// Before C++17 a static constexpr array needs this definition outside the class once it is used by
// address; without it such a use fails to link.
constexpr int BombExperienceLayer::kTutorialScreenTags[5];

// Looks the size up by the bare name, while the picture itself is fetched under its themed name. A
// name missing from the table gets a size of 1 by 1, so a new picture needs an entry there.
Sprite* BombExperienceLayer::themePicture(const char* name) {
    Size size(1.f, 1.f);
    for (const PictureSize& entry : kPictureSizes) {
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not letters.
        if (std::string(entry.name) == name) size = Size(entry.width, entry.height);
    }
    return StandInPicture::create(themeImage(name), size, "BombExperienceLayer");
}

// Built from the same table as the sizes, so one new entry both sizes a picture and puts it among
// those decoded at registration.
std::vector<std::string> BombExperienceLayer::pictures() {
    std::vector<std::string> names;
    for (const PictureSize& entry : kPictureSizes) names.push_back(themeImage(entry.name));
    return names;
}

BombExperienceLayer* BombExperienceLayer::create() {
    return createWith(new (std::nothrow) BombExperienceLayer());
}

bool BombExperienceLayer::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"casino_match"};
    return kThemes.count(tag) > 0;
}

bool BombExperienceLayer::init() {
    if (!SideExperience::init()) return false;
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    setAccelerometerEnabled(false);
    m_bTutorialRunning = false;
    m_nTutorialStep = 0;
    m_bInventoryUsable = m_bPlacedBombsMovable = m_bSkipUsable = m_bDetonateUsable = true;
    m_nBombsDetonated = 0;
    // The default is in place before the request goes out, so prices can be worked out without a
    // reply and a later valid reply simply replaces it.
    m_fPrizeFactor = kDefaultPrizeFactor;
    pollServerForBombPrizeFactor();
    NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(BombExperienceLayer::onAppBecameActive),
                                                   "APP_BECOME_ACTIVE_EVENT");
    return true;
}

BombExperienceLayer::~BombExperienceLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // The fuse loops, so it would go on sounding after the layer is gone unless it is stopped by
    // its handle here.
    if (m_nFuseSound >= 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(static_cast<unsigned int>(m_nFuseSound));
    }
}

// Null when the target is not a match machine, and also after unregistering, since the cast of a
// null target gives null. Callers ask again each time instead of keeping the pointer across
// delayed actions.
MatchAnyMachine* BombExperienceLayer::machine() const {
    return dynamic_cast<MatchAnyMachine*>(m_pTarget) ? MatchAnyMachine::Instance() : nullptr;
}

void BombExperienceLayer::playSound(const char* name) {
    if (m_bRunInSimulationMode) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

void BombExperienceLayer::endCurrentExperience() {
    notifyTarget();
}

// ---- registration ----------------------------------------------------------------------------------------------

void BombExperienceLayer::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // The target is stored first because machine() reads it, and what follows depends on machine()
    // finding the host.
    storeTarget(target, selector);
    m_touchStart = Vec2(0.f, 0.f);
    m_touchEnd = Vec2(0.f, 0.f);
    m_bLeftInventory = false;
    scheduleUpdate();
    if (dynamic_cast<MatchAnyMachine*>(target)) {
        registerOnMatchMachine();
    } else {
        stayOnHost();
    }
}

void BombExperienceLayer::unregisterSideExperience() {
    m_picturesAhead.letGo();
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // Removal comes last because it can release the layer's last reference; no member may be
    // touched after it.
    removeFromParentAndCleanup(true);
}

void BombExperienceLayer::registerOnMatchMachine() {
    MatchAnyMachine* host = MatchAnyMachine::Instance();
    if (!host) return;
    // The tutorial's cards and the bombs with their marks come in the frames of the turn's taps and drags.
    m_picturesAhead.decode(pictures());
    m_bDragging = m_bBusy = false;
    m_nMultiplier = 1;
    m_pDraggedBomb = nullptr;
    m_nBombsLeft = kBombsPerTurn;
    m_nPrice = 0;
    // The layer is attached and placed at the origin before the spin button's position is
    // converted below, because convertToNodeSpace depends on where the layer stands in the tree.
    if (!getParent()) host->addChild(this, kLayerZOrder);
    host->setSpecialSymbolsAllowedOnCascade(false);
    setPosition(Vec2(0.f, 0.f));

    m_pBoardBounds = host->getBoardSizeObjectRepresentation();
    if (m_pBoardBounds) {
        // The bounds stay hidden and serve as a rectangle for hit tests; an invisible node still
        // has its bounding box.
        m_pBoardBounds->setVisible(false);
        addChild(m_pBoardBounds, 0);
    }

    const Vec2 spin = convertToNodeSpace(host->getBtnSpinGlobalPosition());
    m_pDetonateButton =
        MenuItemSprite::create(themeSprite("bomb_detonate_static"), themeSprite("bomb_detonate_pressed"), this,
                               menu_selector(BombExperienceLayer::onDetonate));
    m_pSkipButton = MenuItemSprite::create(themeSprite("bomb_skip_static"), themeSprite("bomb_skip_pressed"), this,
                                           menu_selector(BombExperienceLayer::onSkip));
    if (!m_pDetonateButton || !m_pSkipButton) {
        SmartLogger::log("BombExperienceLayer::registerOnMatchMachine - the buttons cannot be built");
        return;
    }
    const Size detonate = m_pDetonateButton->getContentSize();
    m_pPriceLabel = themeLabel("0", "bomb_detonate_gem_amount_number");
    if (m_pPriceLabel) {
        m_pPriceLabel->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pPriceLabel->setPosition(Vec2(detonate.width * 0.47f, detonate.height * 0.3f));
        m_pDetonateButton->addChild(m_pPriceLabel);
    }
    // Both buttons take the spin button's place. They can share it because the frame update shows
    // Detonate only with a bomb placed and Skip only without one.
    m_pDetonateButton->setPosition(spin);
    m_pSkipButton->setPosition(spin);
    m_pDetonateButton->setVisible(false);
    m_pSkipButton->setVisible(false);
    m_pMenu = Menu::createWithItems({m_pDetonateButton, m_pSkipButton});
    if (m_pMenu) {
        m_pMenu->setPosition(Vec2(0.f, 0.f));
        addChild(m_pMenu, kMenuZOrder);
    }

    m_pInventoryIcon = themeSprite("bomb_inventory_icon_enabled");
    if (m_pInventoryIcon) {
        const Size icon = m_pInventoryIcon->getContentSize();
        // Sits to the left of the buttons by 0.8 of the Detonate picture's width, for example 96
        // points for a picture 120 wide.
        m_pInventoryIcon->setPosition(Vec2(spin.x - detonate.width * 0.8f, spin.y + icon.height * 0.025f));
        m_pInventoryCountLabel = themeLabel("4", "bomb_number_font");
        if (m_pInventoryCountLabel) {
            m_pInventoryCountLabel->setPosition(Vec2(icon.width * 0.85f, icon.height * 0.82f));
            m_pInventoryIcon->addChild(m_pInventoryCountLabel);
        }
        addChild(m_pInventoryIcon, kIconZOrder);
    }
    if (m_pPriceLabel) {
        m_pPriceLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(detonate.width * 0.47f, m_pPriceLabel, false));
    }

    m_pWinBox = themeSprite("bomb_experience_win_box_overlay");
    if (m_pWinBox) {
        const Size win = Director::getInstance()->getWinSize();
        const Size box = m_pWinBox->getContentSize();
        m_pWinBox->setPosition(Vec2(win.width * 0.5f + box.width * 1.4f, win.height * 0.5f - box.height * 3.25f));
        addChild(m_pWinBox, 0);
        m_pMultiplierLabel = themeLabel("X1", "bomb_detonate_gem_amount_number");
        if (m_pMultiplierLabel) {
            m_pMultiplierLabel->setPosition(Vec2(box.width * 0.5f, box.height * 0.5f));
            m_pMultiplierLabel->setScale(0.65f);
            m_pMultiplierLabel->setColor(Color3B(255, 255, 0));
            m_pMultiplierLabel->setVisible(false);
            m_pWinBox->addChild(m_pMultiplierLabel);
        }
    }
    // Leaves the finished layer closed: touch is off, so the frame update does nothing, and the
    // icon shrinks and hides until a turn is fired.
    disableBombPlacements();
}

bool BombExperienceLayer::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_MATCH_POST_EXPLOSIONS) return false;
    MatchAnyMachine* host = machine();
    // Registration can return before the icon is built, for instance when a button is missing.
    // Without the icon no turn may open, since its pop-in action is what turns touch on.
    if (!host || !m_pInventoryIcon) return false;
    return !host->isAboutToWinSpecialSymbol(MATCH_ITEM_BONUS) && !host->isAboutToWinSpecialSymbol(MATCH_ITEM_JACKPOT) &&
           !host->isAboutToWinSpecialSymbol(MATCH_ITEM_SCATTER) && !host->isDuringScatter() &&
           !host->isDuringAutoSpin();
}

void BombExperienceLayer::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // The tutorial does not replace the turn: the turn opens below in either case.
    if (!AppSettings::getDidSeeBombExperienceFirstExperienceOnStage(g_sCurrentTheme)) runFirstExperience();
    enableBombPlacement();
}

// ---- turns -----------------------------------------------------------------------------------------------------

void BombExperienceLayer::enableBombPlacement() {
    // These two latches block a second press. They are released here, when the next turn opens;
    // Detonate's is also released when the gems do not suffice.
    m_bDetonating = false;
    m_bSkipping = false;
    if (m_pDetonateButton) {
        m_pDetonateButton->stopAllActions();
        m_pDetonateButton->setVisible(false);
        // Closing a turn shrinks the button to scale 0, and the frame update only switches its
        // visibility. Without this reset Detonate would be shown at no size.
        m_pDetonateButton->setScale(1.f);
    }
    if (m_pSkipButton) {
        m_pSkipButton->stopAllActions();
        m_pSkipButton->setVisible(true);
    }
    // The swap makes a new sprite and stops the old one's actions, so it has to come before the
    // icon's pop-in is started below. A swap during the pop-in would drop the callback that opens
    // the turn.
    setBombInventoryEnabled(true);
    if (m_pInventoryIcon) m_pInventoryIcon->setVisible(true);
    updateLabels();
    if (m_pSkipButton) popIn(m_pSkipButton);
    if (!m_pInventoryIcon) return;
    m_pInventoryIcon->stopAllActions();
    m_pInventoryIcon->setScale(0.f);
    m_pInventoryIcon->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f),
                                                 TZFuncHelper::create([this] {
                                                     // Runs 0.3 seconds after the turn is fired. Touch
                                                     // comes on here and not earlier, so bombs cannot be
                                                     // dragged, nor the frame update act, while the icon
                                                     // is still growing.
                                                     addPulseAroundBoard();
                                                     addPulseAroundBombInventory();
                                                     addPulseAroundDetonateButton();
                                                     setTouchEnabled(true);
                                                 }),
                                                 nullptr));
}

// Ends at scale 0 but leaves the node visible, so whoever shows it again must restore its scale.
void BombExperienceLayer::popOut(Node* node) {
    node->stopAllActions();
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 0.f), nullptr));
}

void BombExperienceLayer::disableBombPlacements() {
    // Stops the frame update as well, which returns at once while touch is off.
    setTouchEnabled(false);
    // The frame update that stops the fuse runs only in an open turn: a closed one would loop it for ever.
    if (m_nFuseSound >= 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(static_cast<unsigned int>(m_nFuseSound));
        m_nFuseSound = -1;
    }
    if (m_pSkipButton && m_pSkipButton->isVisible()) {
        popOut(m_pSkipButton);
    } else if (m_pDetonateButton && m_pDetonateButton->isVisible()) {
        popOut(m_pDetonateButton);
    }
    removePulseAroundBoard();
    removePulseAroundBombInventory();
    removePulseAroundDetonateButton();
    if (m_pInventoryIcon) {
        // Besides ending the animation this cancels a pending pop-in callback. If Skip is pressed
        // before the icon has settled, that callback would otherwise turn touch on again in a
        // closed turn.
        m_pInventoryIcon->stopAllActions();
        m_pInventoryIcon->runAction(
            Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), Hide::create(), nullptr));
    }
}

// Clears only the bookkeeping; the sprites on the board are removed elsewhere. The multiplier and
// the detonated count are kept on purpose, as they carry over to the next turn.
void BombExperienceLayer::resetTurn() {
    m_nBombsLeft = kBombsPerTurn;
    m_vPlacedBombs.clear();
    m_mBombAreas.clear();
    m_vShakingCells.clear();
}

void BombExperienceLayer::update(float) {
    if (!isTouchEnabled()) return;
    if (m_bDragging && m_pDraggedBomb) {
        if (Node* radius = m_pDraggedBomb->getChildByTag(kRadiusTag)) {
            // The radius shows only while the dragged bomb is over the board and the layer is not
            // busy.
            radius->setVisible(!m_bBusy && holds(m_pBoardBounds, m_pDraggedBomb->getPosition()));
        }
    }
    const bool placed = !m_vPlacedBombs.empty();
    SoundHelper* sound = getSharedSoundHelper();
    // The handle doubles as the state: below 0 means silent, so the loop starts once for the first
    // placed bomb and not again on each frame.
    if (!placed) {
        if (m_nFuseSound >= 0) {
            if (sound) sound->stopEffect(static_cast<unsigned int>(m_nFuseSound));
            m_nFuseSound = -1;
        }
    } else if (m_nFuseSound < 0 && sound && !m_bRunInSimulationMode) {
        m_nFuseSound = static_cast<int>(sound->playStageEffectLooped("bomb_fuze_burning.mp3", g_sCurrentTheme));
    }
    if (m_pInventoryPulse) m_pInventoryPulse->setVisible(!placed);
    if (m_pBoardPulse) m_pBoardPulse->setVisible(!placed);
    if (m_pDetonatePulse) m_pDetonatePulse->setVisible(placed);
    if (m_pDetonateButton) {
        m_pDetonateButton->setVisible(placed);
        m_pDetonateButton->setEnabled(placed);
    }
    if (m_pSkipButton) {
        m_pSkipButton->setVisible(!placed);
        m_pSkipButton->setEnabled(!placed);
    }
    // The price is worked out first because updateLabels only displays the stored number.
    setGemPriceOnCurrentBombsPlaced();
    updateLabels();
}

// ---- price and labels ------------------------------------------------------------------------------------------

void BombExperienceLayer::setGemPriceOnCurrentBombsPlaced() {
    const int placed = static_cast<int>(m_vPlacedBombs.size());
    MatchAnyMachine* host = machine();
    if (!host || !host->isBetWithGems()) {
        m_nPrice = placed;
        return;
    }
    if (placed < 1) {
        m_nPrice = 0;
        return;
    }
    const double bet = host->getBet();
    // A bet past the int range prices as the largest whole bet.
    const int wholeBet = bet >= 2147483647.0 ? 2147483647 : bet <= 0.0 ? 0 : static_cast<int>(bet);
    // For a bet of 7, a factor of 3, 2 bombs already detonated and 2 placed: base is 4 and step is
    // 3, the bombs cost 4 + 3 x 2 = 10 and 4 + 3 x 3 = 13, and the price is 23. Raising base to 1
    // matters for a bet of 0, where the bombs would otherwise be free.
    int base = static_cast<int>(std::ceil(wholeBet * 0.5));
    if (base < 2) base = 1;
    const float step = std::ceil(static_cast<float>(wholeBet) / m_fPrizeFactor);
    // A tiny factor from the server makes the rise huge: it saturates (a cast of a float past the int64 range
    // wrapped to a price of a few gems).
    int64_t price = 0;
    for (int k = 1; k <= placed; ++k) {
        const float rise = step * static_cast<float>(m_nBombsDetonated + k - 1);
        // The argument order of std::max matters. An infinite step times 0 gives NaN, and with 0
        // as the first argument the comparison fails and 0 is returned.
        price = OutsideNumber::saturatingAdd(
            price,
            OutsideNumber::saturatingAdd(static_cast<int64_t>(base), OutsideNumber::toInt64(std::max(0.f, rise))));
    }
    // The sum is kept in 64 bits and cut to the largest int only here, so a huge price stays huge
    // instead of turning negative.
    m_nPrice = price > 2147483647 ? 2147483647 : static_cast<int>(price);
}

void BombExperienceLayer::updateLabels() {
    char text[24];
    if (m_pInventoryCountLabel) {
        std::snprintf(text, sizeof text, "%d", m_nBombsLeft);
        m_pInventoryCountLabel->setString(text);
    }
    if (m_pPriceLabel) {
        m_pPriceLabel->setString(
            ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(m_nPrice));
        m_pPriceLabel->setColor(g_rMyGems < m_nPrice ? Color3B(255, 0, 0) : Color3B(255, 255, 255));
        if (m_pDetonateButton) {
            // The scale is worked out again after each new text, because a longer number is wider
            // and has to fit in 47 percent of the button.
            m_pPriceLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(
                m_pDetonateButton->getContentSize().width * 0.47f, m_pPriceLabel, false));
        }
    }
    if (m_pMultiplierLabel) {
        // Previews what Detonate would give: a multiplier of 3 with 2 bombs placed shows X5. After
        // the detonation the multiplier is 5 and no bomb is placed, so the label still reads X5.
        // X1 is hidden.
        const int shown = std::min(m_nMultiplier + static_cast<int>(m_vPlacedBombs.size()), kMaxMultiplier);
        std::snprintf(text, sizeof text, "X%d", shown);
        m_pMultiplierLabel->setString(text);
        m_pMultiplierLabel->setVisible(shown > 1);
    }
}

// Replaces the icon with a new sprite that copies its position, rotation, scale, visibility and
// order. Only the count label is carried over; running actions are not. If the new picture cannot
// be made, the old icon stays.
void BombExperienceLayer::setBombInventoryEnabled(bool enabled) {
    Sprite* old = m_pInventoryIcon;
    if (!old || !old->getParent()) return;
    Sprite* icon = themeSprite(enabled ? "bomb_inventory_icon_enabled" : "bomb_inventory_icon_disabled");
    if (!icon) return;
    icon->setPosition(old->getPosition());
    icon->setRotation(old->getRotation());
    icon->setScale(old->getScale());
    icon->setVisible(old->isVisible());
    Node* parent = old->getParent();
    parent->addChild(icon, old->getZOrder());
    if (m_pInventoryCountLabel) {
        // Leaving the old icon can drop the label's last reference, so it is held until the new
        // icon owns it.
        m_pInventoryCountLabel->retain();
        m_pInventoryCountLabel->removeFromParentAndCleanup(false);
        icon->addChild(m_pInventoryCountLabel);
        m_pInventoryCountLabel->release();
    }
    // Keeps the old sprite alive until the member points to the new one. Its actions are stopped
    // by hand because it is removed without cleanup.
    old->retain();
    old->stopAllActions();
    parent->removeChild(old, false);
    m_pInventoryIcon = icon;
    old->release();
}

// ---- Detonate and Skip -----------------------------------------------------------------------------------------

void BombExperienceLayer::onDetonate(Ref*) {
    // With nothing placed nothing would explode, and the machine would wait for ever for the sequence's end.
    if (!m_bDetonateUsable || m_bBusy || m_bDetonating || m_vPlacedBombs.empty()) return;
    m_bDetonating = true;
    detonatePlacedBombs();
}

void BombExperienceLayer::detonatePlacedBombs() {
    // Worked out afresh, since the stored price dates from the last frame update.
    setGemPriceOnCurrentBombsPlaced();
    int price = m_nPrice;
    if (m_bTutorialRunning) {
        // Detonating is free during the tutorial, so neither the gem check nor the charge below
        // applies.
        price = 0;
        removeChildByTag(kTutorialScreenTags[3], true);
    }
    // Nothing has been changed yet at this point: the bombs stay placed and the latch is released,
    // so the player can press again after a visit to the store.
    if (g_rMyGems < price) {
        m_bDetonating = false;
        openCoinStore(true);
        return;
    }
    const int placed = static_cast<int>(m_vPlacedBombs.size());
    // Counted after the price was fixed, so this turn is charged with the count from before it and
    // the next turn starts dearer.
    m_nBombsDetonated += placed;
    // Taken as a copy before resetTurn empties the areas, because the machine needs the cells at
    // the very end.
    const std::vector<MatchGridCell*> cells = getAllMarkedItemsWithBombs();
    for (MatchGridCell* cell : cells) {
        if (Sprite* sprite = cell->getSprite()) sprite->removeChildByTag(kMarkTag, true);
        removeShakeFromItem(cell);
    }
    disableBombPlacements();
    m_nMultiplier = std::min(m_nMultiplier + placed, kMaxMultiplier);
    if (m_pMultiplierLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "X%d", m_nMultiplier);
        m_pMultiplierLabel->setString(text);
        m_pMultiplierLabel->setVisible(m_nMultiplier > 1);
    }
    for (Sprite* bomb : m_vPlacedBombs) {
        playSound("bomb_explosion.mp3");
        const bool simulation = m_bRunInSimulationMode;
        bomb->stopAllActions();
        bomb->runAction(Sequence::create(ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0.025f, 0.f),
                                         TZFuncHelper::create([bomb, simulation] {
                                             // Runs before RemoveSelf, while the bomb still has
                                             // its parent and position, which the blast takes
                                             // over. It captures the bomb and the flag but not the
                                             // layer.
                                             Node* parent = bomb->getParent();
                                             if (!parent || simulation) return;
                                             if (ParticleSystemQuad* blast = themeEmitter("bomb_explosion")) {
                                                 blast->setAutoRemoveOnFinish(true);
                                                 blast->setPositionType(ParticleSystem::PositionType::FREE);
                                                 blast->setPosition(bomb->getPosition());
                                                 parent->addChild(blast, bomb->getZOrder());
                                             }
                                         }),
                                         RemoveSelf::create(), nullptr));
    }
    // A dragged bomb that is among the exploding ones is about to be removed, so the pointer is
    // dropped before it can dangle.
    if (m_pDraggedBomb &&
        std::find(m_vPlacedBombs.begin(), m_vPlacedBombs.end(), m_pDraggedBomb) != m_vPlacedBombs.end()) {
        m_pDraggedBomb = nullptr;
    }
    if (price > 0) {
        Wallet::addToGems(-static_cast<int64_t>(price), "BombExperienceLayer::detonatePlacedBombs");
        if (MatchAnyMachine* host = machine()) host->addToTotalBetReport(price, 1);
    }
    // The turn is closed and cleared before the cells go to the machine, because its explosion
    // sequence leads to the next turn, which must not find old bombs.
    resetTurn();
    updateLabels();
    detonateItems(cells);
}

void BombExperienceLayer::detonateItems(const std::vector<MatchGridCell*>& cells) {
    MatchAnyMachine* host = machine();
    if (cells.empty() || !host) return;
    host->explodeSpecificCells(cells);
}

void BombExperienceLayer::onSkip(Ref*) {
    // Skip shows only while no bomb is placed: placed bombs would stay on the board after the turn.
    if (!m_bSkipUsable || m_bBusy || m_bSkipping || !m_vPlacedBombs.empty()) return;
    if (m_bTutorialRunning) endFirstExperience();
    m_bSkipping = true;
    m_nBombsDetonated = 0;
    if (m_nMultiplier < 2 || !m_pMultiplierLabel || !m_pMultiplierLabel->getParent()) {
        // Without a label to fly the multiplier is still paid.
        if (m_nMultiplier >= 2) {
            if (MatchAnyMachine* host = machine()) {
                // The round's win already holds the amount once, so only the rest is added: a win
                // of 200 at X5 adds 800 and comes to 1000.
                host->addWinAmountToRoundwin(host->getCurrentWinAmount() * (m_nMultiplier - 1));
                host->refreshWinLabel();
            }
            m_nMultiplier = 1;
        }
        resetTurn();
        disableBombPlacements();
        endCurrentExperience();
        return;
    }
    disableBombPlacements();
    LabelBMFont* label = m_pMultiplierLabel;
    // The flight changes the label's position and scale; both are kept so the same label can be
    // put back and used in later turns.
    const Vec2 home = label->getPosition();
    const float scale = label->getScale();
    MatchAnyMachine* host = machine();
    // The target is converted to the space of the label's parent, the win box, because MoveTo
    // works in that space. Without a machine the label stays where it is.
    const Vec2 target = host ? label->getParent()->convertToNodeSpace(host->getWinLabelGlobalPosition()) : home;
    label->stopAllActions();
    // The payment and the call back to the machine both hang on this sequence: the win is paid
    // after 1.05 seconds and the target is called a second later. Stopping the label's actions or
    // removing it in between would lose both.
    label->runAction(Sequence::create(
        DelayTime::create(0.25f),
        TZFuncHelper::create([this] { playSound("bomb_experience_multiplier_movement.mp3"); }),
        EaseInOut::create(MoveTo::create(0.5f, target), 2.f), ScaleTo::create(0.1f, 1.5f), ScaleTo::create(0.2f, 0.f),
        TZFuncHelper::create([this, label, home, scale] {
            playSound("bomb_experience_coin_collect.mp3");
            if (!m_bRunInSimulationMode) {
                if (ParticleSystemQuad* poof = themeEmitter("bomb_experience_win_box_poof_particle")) {
                    poof->setAutoRemoveOnFinish(true);
                    poof->setPositionType(ParticleSystem::PositionType::FREE);
                    poof->setPosition(label->getPosition());
                    label->getParent()->addChild(poof);
                }
            }
            label->setPosition(home);
            label->setScale(scale);
            // Asked again instead of using the pointer from before the flight, as the layer may
            // have lost its target by now.
            if (MatchAnyMachine* machineNow = machine()) {
                machineNow->addWinAmountToRoundwin(machineNow->getCurrentWinAmount() * (m_nMultiplier - 1));
                machineNow->refreshWinLabel();
            }
            // Set back only after the payment, which reads it; the next turns start again from 1.
            m_nMultiplier = 1;
            label->setString("X1");
            label->setVisible(false);
        }),
        DelayTime::create(1.f), TZFuncHelper::create([this] {
            // The turn is cleared before the callback, so the target finds no leftovers if it
            // starts something new at once.
            resetTurn();
            endCurrentExperience();
        }),
        nullptr));
}

// ---- the prize factor ------------------------------------------------------------------------------------------

void BombExperienceLayer::pollServerForBombPrizeFactor() {
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    tasks->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag, this,
                   callfuncO_selector(BombExperienceLayer::responsePollServerForBombPrizeFactor));
}

// A reply that fails any check leaves the current factor untouched, so prices go on with the
// default or the last accepted value.
void BombExperienceLayer::responsePollServerForBombPrizeFactor(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "BombExperienceLayer::responsePollServerForBombPrizeFactor")) return;
    auto member = document.FindMember("bomb_price_factor");
    // Only a number written with a fraction or an exponent: an integer 3 is not taken.
    double read = 0.0;
    if (member == document.MemberEnd() || !member->value.IsDouble() ||
        !ReplyReader::readFactor(document, "bomb_price_factor", read,
                                 "BombExperienceLayer::responsePollServerForBombPrizeFactor")) {
        return;
    }
    const float factor = static_cast<float>(read);
    // Tested after narrowing to float, because a tiny double such as 1e-50 becomes 0 there and
    // would then be divided by. Writing the test as a negation also turns away NaN.
    if (!(factor > 0.f)) return;
    m_fPrizeFactor = factor;
}
