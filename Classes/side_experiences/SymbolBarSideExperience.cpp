/*
 * Flies a mark from each jackpot symbol in the result to a bar, grows the prize pool as marks land
 * and pays it out when the bar is full. fireExperience launches the marks, and the last one to
 * land saves, redraws and then either ends the firing or opens the win screen. From there the
 * collect button leads through payPool and removeWinLayer to endSideExperience. Count and pool are
 * mirrored in the key-value store, and m_bFiring limits the completion to one per firing.
 * registerSideExperience has to come first, since it loads the stored values and builds the nodes.
 */
#include "side_experiences/SymbolBarSideExperience.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "SymbolBarSideExperience";
constexpr const char* kBtnStatesEvent = "BASESTAGE_SET_BTN_STATES";
constexpr const char* kBtnEnabledEvent = "BASESTAGE_SETBTNENABLED";
constexpr const char* kMarkParticle = "symbol_collection_side_experience_collection_particle";

// The format must hold exactly one %s, which takes the fixed store theme and not m_sTheme:
// "%s/BarPrizePool" gives "mad_scatter/BarPrizePool". A result of 96 characters or more would be
// cut short.
std::string storeKey(const char* format) {
    char key[96];
    std::snprintf(key, sizeof key, format, SymbolBarSideExperience::kStoreTheme);
    return key;
}

// Gives -1 for a null symbol or one without info. No triggering list contains -1, so such a symbol
// never counts.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// Prefers the symbol's inner picture and falls back to the symbol itself. A node's position is
// relative to its parent, so the parent does the conversion; without a parent the result is the
// origin.
Vec2 worldPositionOf(SymbolSprite* symbol) {
    Node* picture = symbol ? static_cast<Node*>(symbol->getM_sprite()) : nullptr;
    if (!picture) picture = symbol;
    Node* parent = picture ? picture->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(picture->getPosition()) : Vec2::ZERO;
}

}  // namespace

// ---- themes and lifecycle -----------------------------------------------------------------------------------

SymbolBarSideExperience* SymbolBarSideExperience::create() {
    return qx::createWith(new (std::nothrow) SymbolBarSideExperience());
}

// Covers an instance destroyed without having been unregistered, so that the notification centre
// keeps no entry for it.
SymbolBarSideExperience::~SymbolBarSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool SymbolBarSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == "mad_scatter";
}

// An unknown tag gives an empty list, with which getAffectedSymbols finds nothing and
// shouldFireNow stays false.
std::vector<int> SymbolBarSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag == "mad_scatter") return {13};
    return {};
}

std::string SymbolBarSideExperience::prizeText(double pool) {
    if (pool < 10000000.0)
        return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(pool);
    char text[32];
    // The cast drops the fraction and does not round: 12,999,999 is shown as "12M", while
    // 9,999,999 still takes the branch above with its commas.
    std::snprintf(text, sizeof text, "%dM", static_cast<int>(pool / 1000000.0));
    return text;
}

bool SymbolBarSideExperience::init() {
    return SideExperience::init();
}

bool SymbolBarSideExperience::isListenerOfSpinMachineType() const {
    return host() != nullptr;
}

int SymbolBarSideExperience::getSpinSpeedState() const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    return stage ? stage->getSpinSpeedState() : 0;
}

void SymbolBarSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // The theme is kept before loadUI runs, because the picture, font and sound names are built
    // from this copy.
    m_sTheme = g_sCurrentTheme;
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        // These resets and the load of the stored values must come before loadUI: it draws the
        // labels and the fill from count and pool, and its last step, showInfoScreen, checks
        // m_bInfoShown and m_bBarPressEnabled.
        m_nCountedSymbols = 0;
        m_dPrizePool = 0.0;
        m_bCollectDone = true;
        m_bInfoShown = false;
        m_bBarPressEnabled = true;
        getBarValuesToDefaults();
        loadUI();
        if (!getParent()) stage->addChild(this, kZOrder);
    }
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(SymbolBarSideExperience::onBtnStateChanged), kBtnStatesEvent);
    centre->addObserver(this, notification_selector(SymbolBarSideExperience::onBtnStateChanged), kBtnEnabledEvent);
    centre->addObserver(this, notification_selector(SymbolBarSideExperience::onSlidingPromoOpened),
                        PromotionsHook::kVipSlidingOpenedEvent);
    centre->addObserver(this, notification_selector(SymbolBarSideExperience::onSlidingPromoClosed),
                        PromotionsHook::kVipSlidingClosedEvent);
}

void SymbolBarSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    stopAllActions();
    // With the flag down, an endCurrentExperience that still arrives does nothing, so a firing cut
    // off here does not call the host's completion.
    m_bFiring = false;
    // The stage may hold the last reference: this goes last.
    detachFromHost();
}

void SymbolBarSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // Lowered before the call out, because the host may go on to its next step inside
    // notifyTarget. Lowering it afterwards could wipe out a firing begun during that call.
    m_bFiring = false;
    notifyTarget();
}

void SymbolBarSideExperience::endSideExperience(float delay) {
    // Drops an end that is still pending, so a second call moves the end and does not add another.
    // Even a delay of 0 goes through the action, so the completion is not called from inside this
    // method; a negative delay counts as 0.
    stopActionByTag(kEndActionTag);
    Action* end = Sequence::create(DelayTime::create(std::max(0.f, delay)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

// ---- notifications ------------------------------------------------------------------------------------------

void SymbolBarSideExperience::onBtnStateChanged(Ref* dictionary) {
    // With a host, both button events are only a signal to read the stage's own state, and what
    // they carry is ignored. The dictionary matters only without a host, and a missing or wrongly
    // typed "state" leaves the flag as it was.
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        m_bBarPressEnabled = stage->getBtnState();
        return;
    }
    auto* values = dynamic_cast<Dictionary*>(dictionary);
    auto* state = values ? dynamic_cast<Bool*>(values->objectForKey("state")) : nullptr;
    if (state) m_bBarPressEnabled = state->getValue();
}

void SymbolBarSideExperience::onSlidingPromoOpened(Ref*) {
    // Only keeps showInfoScreen from opening a new popup; one that is already up stays.
    m_bPromoOpen = true;
}

void SymbolBarSideExperience::onSlidingPromoClosed(Ref*) {
    m_bPromoOpen = false;
}

// ---- stored values and labels ---------------------------------------------------------------------------------

void SymbolBarSideExperience::saveBarValuesToDefaults() {
    KeyValueStore* store = KeyValueStore::getInstance();
    // Count and pool are written as a pair before the flush, since a restored bar needs both from
    // the same moment.
    store->setIntegerForKey(storeKey("%s/CurrentCountedSymbols"), m_nCountedSymbols);
    store->setDoubleForKey(storeKey("%s/BarPrizePool"), m_dPrizePool);
    store->flush();
}

void SymbolBarSideExperience::getBarValuesToDefaults() {
    KeyValueStore* store = KeyValueStore::getInstance();
    const int counted = store->getIntegerForKey(storeKey("%s/CurrentCountedSymbols"), 0);
    // The test below is written as !(pool >= 0.0) so that NaN is refused too, which pool < 0.0
    // would let through. A count equal to kCapacity is accepted, as a full bar may be waiting for
    // its payment.
    const double pool = store->getDoubleForKey(storeKey("%s/BarPrizePool"), 0.0);
    // A count outside the bar or a pool below 0 is no bar this game made: it starts again.
    if (counted < 0 || counted > kCapacity || !(pool >= 0.0)) {
        SmartLogger::log(
            "SymbolBarSideExperience::getBarValuesToDefaults - stored %d and %f refused, the bar starts "
            "empty",
            counted, pool);
        m_nCountedSymbols = 0;
        m_dPrizePool = 0.0;
        return;
    }
    m_nCountedSymbols = counted;
    m_dPrizePool = pool;
}

Sprite* SymbolBarSideExperience::picture(const char* name, const Size& standIn) const {
    Sprite* sprite = BarStage::themePicture(Tools::imageNameByStageWithStage(name, m_sTheme), standIn, kOwner);
    // An empty sprite stands in for a missing picture, so callers can position and fill the result
    // without a null check. Its size may be zero, and then offsets worked out from that size
    // shrink to nothing.
    return sprite ? sprite : Sprite::create();
}

void SymbolBarSideExperience::playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

void SymbolBarSideExperience::loadUI() {
    const Size window = Director::getInstance()->getWinSize();
    m_pContainer = Node::create();
    m_pContainer->setContentSize(window);
    m_pContainer->setPosition(Vec2::ZERO);
    addChild(m_pContainer);

    m_pBar = picture("bar", Size(90.f, 420.f));
    const Size bar = m_pBar->getContentSize();
    // Placed relative to the window's centre in units of the bar's own size. In a 960x640 window a
    // 90x420 bar lands at x = 480 - 232.2 = 247.8 and y = 320 + 21 = 341.
    m_pBar->setPosition(Vec2(0.5f * window.width - 2.58f * bar.width, 0.5f * window.height + 0.05f * bar.height));
    m_pContainer->addChild(m_pBar);

    Sprite* fillPicture = BarStage::themePicture(Tools::imageNameByStage("fill"), Size(60.f, 400.f), kOwner);
    m_pFill = fillPicture ? Tools::createProgressBar(Tools::PROGRESS_BAR_VERTICAL, fillPicture) : nullptr;
    if (m_pFill) {
        // Midpoint (0, 0) with a change rate of (0, 1) makes the fill grow from the bottom edge
        // upwards at full width.
        m_pFill->setMidpoint(Vec2(0.f, 0.f));
        m_pFill->setBarChangeRate(Vec2(0.f, 1.f));
        m_pFill->setAnchorPoint(Vec2(0.5f, 0.f));
        m_pFill->setPosition(Vec2(0.51f * bar.width, 0.f));
        m_pFill->setPercentage(0.f);
        m_pBar->addChild(m_pFill);
    }
    m_pIndicator = picture("side_bar_indication", Size(110.f, 44.f));
    m_pIndicator->setPosition(Vec2(0.5f * bar.width, 0.02f * bar.height));
    m_pBar->addChild(m_pIndicator, 2);
    const std::string font = Tools::fontNameByStageWithStageWithNoCache("bar_symbol_counter_font", m_sTheme);
    m_pCounterLabel = BarStageWinLayer::createPrizeLabel("", font, kOwner);
    if (m_pCounterLabel) {
        m_pCounterLabel->setScale(0.75f);
        const Size indicator = m_pIndicator->getContentSize();
        m_pCounterLabel->setPosition(Vec2(0.5f * indicator.width, 0.5f * indicator.height));
        m_pIndicator->addChild(m_pCounterLabel);
    }
    m_pPrizeLabel = BarStageWinLayer::createPrizeLabel("", font, kOwner);
    if (m_pPrizeLabel) {
        m_pPrizeLabel->setScale(0.8f);
        m_pBar->addChild(m_pPrizeLabel, 2);
    }
    m_pCoin = picture("side_bar_coin", Size(36.f, 36.f));
    m_pBar->addChild(m_pCoin, 2);
    // Runs once both labels and the coin exist, because the prize label and the coin are placed
    // relative to each other.
    updateSymbolCountAndPrize();

    // The whole bar is a button for the how-to-play popup.
    Sprite* normal = Sprite::create();
    // Both button states are empty sprites stretched to the bar's size: the button takes taps over
    // the whole bar but draws nothing over it.
    Sprite* pressed = Sprite::create();
    normal->setContentSize(bar);
    pressed->setContentSize(bar);
    MenuItemSprite* press =
        MenuItemSprite::create(normal, pressed, this, menu_selector(SymbolBarSideExperience::showInfoScreen));
    if (press) {
        // The menu sits at the container's origin, so the bar's position in the container also
        // fits the button. If the bar is moved, this item has to move with it.
        press->setPosition(m_pBar->getPosition());
        if (Menu* menu = Menu::create(press, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            m_pContainer->addChild(menu);
        }
    }
    // The fill was created at 0 and now runs up to the restored count.
    updateBarValue();
    showInfoScreen();
}

void SymbolBarSideExperience::updateSymbolCountAndPrize() {
    if (!m_pBar) return;
    const Size bar = m_pBar->getContentSize();
    if (m_pCounterLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", m_nCountedSymbols, kCapacity);
        m_pCounterLabel->setString(text);
    }
    if (m_pPrizeLabel) {
        // The text is set before anything is measured, because the label's width decides where the
        // coin goes. With a 90 wide bar and a 36 wide coin the label is centred at 45 + 14.4 =
        // 59.4; if it is 50 wide on screen, the coin goes to 45 - 25 = 20.
        m_pPrizeLabel->setString(prizeText(m_dPrizePool));
        const float coinWidth = m_pCoin ? m_pCoin->getContentSize().width : 0.f;
        m_pPrizeLabel->setPosition(Vec2(0.5f * bar.width + 0.4f * coinWidth, 0.78f * bar.height));
        if (m_pCoin) {
            // The content size leaves the label's scale out, so it is multiplied in to get the
            // width seen on screen.
            const Size label = m_pPrizeLabel->getContentSize() * m_pPrizeLabel->getScale();
            m_pCoin->setPosition(
                Vec2(0.5f * bar.width - 0.5f * label.width, m_pPrizeLabel->getPositionY() + 0.05f * label.height));
        }
    }
}

void SymbolBarSideExperience::updateBarValue() {
    if (!m_pFill) return;
    // Ends a fill still running, so that two animations do not pull the percentage in different
    // directions.
    m_pFill->stopAllActions();
    // The multiplication by 100.f comes first and keeps the division in floating point: 50 of 200
    // gives 25. Written as count / kCapacity first, it would be an integer division and give 0
    // until the bar is full.
    m_pFill->runAction(ProgressTo::create(1.0f, 100.f * m_nCountedSymbols / kCapacity));
}

void SymbolBarSideExperience::resetBar() {
    m_nCountedSymbols = 0;
    m_dPrizePool = 0.0;
    saveBarValuesToDefaults();
    updateBarValue();
    updateSymbolCountAndPrize();
}

// ---- the spin ---------------------------------------------------------------------------------------------------

std::vector<SymbolSprite*> SymbolBarSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> affected;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return affected;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(m_sTheme);
    // Called by shouldFireNow and again by fireExperience, so it only reads the stage and changes
    // nothing. The symbols keep the stage's order, and null entries are skipped.
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && std::find(types.begin(), types.end(), typeOf(symbol)) != types.end()) affected.push_back(symbol);
    }
    return affected;
}

bool SymbolBarSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    return point == ENTRY_POINT_PRE_SPIN_STOPPED && !getAffectedSymbols().empty();
}

void SymbolBarSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // Raised before any path that can end the firing, since endCurrentExperience ignores a call
    // while the flag is down and the host would then go on waiting.
    m_bFiring = true;
    const std::vector<SymbolSprite*> affected = getAffectedSymbols();
    // With no symbol there is no last mark to finish the firing, so it is ended here.
    if (affected.empty()) {
        endSideExperience(0.f);
        return;
    }
    for (size_t i = 0; i < affected.size(); ++i) {
        // Only the final index passes true. With three symbols the calls get false, false, true,
        // so the sounds and the closing steps happen once per firing.
        shootMarkFromSymbolToCounterAndIncreaseCount(affected[i], i + 1 == affected.size());
    }
}

void SymbolBarSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool isLast) {
    if (!m_pContainer || !m_pBar) return;
    Node* mark = Tools::emitterByStageWithStage(kMarkParticle, m_sTheme);
    if (auto* particles = dynamic_cast<ParticleSystemQuad*>(mark)) {
        // The emitter must outlive its own particles: the count and the closing steps are actions
        // on this node, and an emitter that removed itself early would take them along. RemoveSelf
        // at the end of the sequence does the removal.
        particles->setAutoRemoveOnFinish(false);
        particles->setPositionType(ParticleSystem::PositionType::FREE);
    } else {
        // Without the package's particle file the mark still travels, unseen, so the count goes on.
        mark = Node::create();
    }
    // The container sits at the origin, so the world position is used without converting it back.
    // An offset on the container would shift where the marks start.
    mark->setPosition(worldPositionOf(symbol));
    m_pContainer->addChild(mark);
    // Aims at the lower part of the bar: for a height of 420 that is 126 below the bar's position.
    const Vec2 target = m_pBar->getPosition() - Vec2(0.f, 0.3f * m_pBar->getContentSize().height);
    if (isLast) {
        playSound("collect_symbol_effect.mp3");
        playSound("bar_filled_effect.mp3");
    }
    const float flight = getSpinSpeedState() == 1 || getSpinSpeedState() == 2 ? 0.425f : 0.5f;
    // Marks of one firing share the flight time, so at normal speed they all count at 0.5 s while
    // the last one runs onLastMarkLanded at 0.6 s. That 0.1 s gap is what lets the saved and
    // displayed count include every mark, so it must not be dropped. The nodes go at 1.1 s.
    mark->runAction(Sequence::create(MoveTo::create(flight, target),
                                     TZFuncHelper::create([this] { incrementCounter(); }), DelayTime::create(0.1f),
                                     TZFuncHelper::create([this, mark, isLast] {
                                         // Stops new particles only; the half second before
                                         // RemoveSelf lets those already in the air fade out.
                                         if (auto* particles = dynamic_cast<ParticleSystemQuad*>(mark)) {
                                             particles->stopSystem();
                                         }
                                         if (isLast) onLastMarkLanded();
                                     }),
                                     DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
}

void SymbolBarSideExperience::incrementCounter() {
    // Symbols beyond the capacity add neither count nor pool. At 199 with three marks landing, the
    // first makes it 200 and raises the pool, and the other two change nothing.
    if (m_nCountedSymbols >= kCapacity) return;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    m_nCountedSymbols += 1;
    // Uses the bet at the moment of landing: a total bet of 5,000 adds 500 per symbol. The labels
    // are left alone here and are refreshed once by onLastMarkLanded.
    m_dPrizePool += kPoolShare * (stage ? stage->getCurrentSpinTotalBet() : 0.0);
}

void SymbolBarSideExperience::onLastMarkLanded() {
    // Saved before the check for a full bar, so that a full count and its pool are already stored
    // if the game closes while the win screen is up.
    saveBarValuesToDefaults();
    updateSymbolCountAndPrize();
    updateBarValue();
    checkIfBarIsFull();
}

void SymbolBarSideExperience::checkIfBarIsFull() {
    // Below capacity the firing ends right away. A full bar leaves it open, and removeWinLayer
    // ends it after the player has collected.
    if (m_nCountedSymbols < kCapacity) {
        endSideExperience(0.f);
        return;
    }
    m_nCountedSymbols = kCapacity;
    displayWinLayer();
}

// ---- popups ---------------------------------------------------------------------------------------------------

Node* SymbolBarSideExperience::getPopup() const {
    // The info popup and the win layer share this tag, so only one of them may be up at a time;
    // displayWinLayer removes the first before adding its own.
    return getChildByTag(kPopupTag);
}

void SymbolBarSideExperience::showInfoScreen(Ref*) {
    if (m_bInfoShown || m_bPromoOpen || !m_bBarPressEnabled || getPopup()) return;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || stage->isLevelCompletePopupDisplayed()) return;
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    // Set only once the popup exists, so that a failed creation does not block later taps on the
    // bar.
    m_bInfoShown = true;
    const Size window = Director::getInstance()->getWinSize();
    popup->setPosition(Vec2::ZERO);
    popup->setTag(kPopupTag);
    addChild(popup);
    Tools::initOpaqueBGEffectModalLayer(popup, 0.5f, 192.f);
    Sprite* info = picture("jackpot_potion_info_popup", Size(760.f, 520.f));
    info->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    popup->addChild(info, 1);
    m_pPlayButton =
        BarStage::themeButton(Tools::imageNameByStageWithStage("btn_play_static", m_sTheme),
                              Tools::imageNameByStageWithStage("btn_play_pressed", m_sTheme), this,
                              menu_selector(SymbolBarSideExperience::onPlayButtonPressed), Size(220.f, 80.f), kOwner);
    if (m_pPlayButton) {
        const Size button = m_pPlayButton->getContentSize();
        m_pPlayButton->setPosition(
            Vec2(0.5f * window.width + 0.11f * button.width, 0.5f * window.height - 2.6f * button.height));
        if (Menu* menu = Menu::create(m_pPlayButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            popup->addChild(menu, 2);
        }
    }
}

void SymbolBarSideExperience::onPlayButtonPressed(Ref* button) {
    if (auto* item = dynamic_cast<MenuItem*>(button)) item->setEnabled(false);
    // The pointer is cleared before the popup goes, because the button is removed together with
    // it.
    m_pPlayButton = nullptr;
    if (Node* popup = getPopup()) popup->removeFromParentAndCleanup(true);
    m_bInfoShown = false;
}

// Builds the whole screen at once and staggers it by delays: the title appears at 1.0 s, the box
// at 1.4 s and the amount at 1.5 s. The count-up takes 80 steps of 0.05 s, about 4 s, and only
// then does the collect button show. The firing stays open throughout.
void SymbolBarSideExperience::displayWinLayer() {
    // An info popup still open gives way to the win.
    if (Node* popup = getPopup()) {
        popup->removeFromParentAndCleanup(true);
        m_bInfoShown = false;
        m_pPlayButton = nullptr;
    }
    playSound("jackpot_win_sound.mp3");
    const Size window = Director::getInstance()->getWinSize();
    Layer* layer = Layer::create();
    layer->setPosition(Vec2::ZERO);
    layer->setTag(kPopupTag);
    addChild(layer);
    Tools::initOpaqueBGEffectModalLayer(layer, 0.5f, 192.f);

    Sprite* box = picture("cheshire_and_coin_box", Size(620.f, 420.f));
    const Size boxSize = box->getContentSize();
    box->setPosition(Vec2(0.5f * window.width, 0.5f * window.height - 0.03f * boxSize.height));
    box->setScale(0.f);
    box->setVisible(false);
    layer->addChild(box, 1);
    Sprite* glow = picture("jackpot_win_glow", Size(700.f, 700.f));
    // A child of the box, so it scales up with it, and its z-order of -1 draws it behind the box.
    glow->setPosition(Vec2(0.5f * boxSize.width, 0.5f * boxSize.height));
    box->addChild(glow, -1);
    box->runAction(Sequence::create(DelayTime::create(1.4f), Show::create(),
                                    EaseBackOut::create(ScaleTo::create(0.3f, 1.f)), nullptr));
    // The coin fountain: a coin every 0.05 s from the box's centre along a curve to one side, as long as the
    // screen is up. The draws come in the order scale, side, r1, r2, r3.
    box->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), TZFuncHelper::create([this, box, boxSize] {
                             const float w = boxSize.width, h = boxSize.height;
                             Sprite* coin = picture("jackpot_win_coin", Size(60.f, 60.f));
                             // Gives one of three sizes: 0.4, 0.55 or 0.7.
                             coin->setScale(0.4f + 0.15f * static_cast<float>(RandomSource::nextModulo(3)));
                             const bool left = (RandomSource::next() & 1u) == 0;
                             const float r1 = static_cast<float>(RandomSource::nextModulo(50));
                             const float r2 = static_cast<float>(RandomSource::nextModulo(70));
                             const float r3 = static_cast<float>(RandomSource::nextModulo(25));
                             // The points are offsets from the box's middle in x but from its
                             // bottom in y. With a 620x420 box and draws of 10, 20 and 5, first is
                             // (62, 294), second (155, 210) and end (186, -168), so the coin rises
                             // a little and then falls out below the box.
                             Vec2 first(0.01f * w * r1, 0.5f * h + 0.01f * h * r2);
                             Vec2 second(first.x + 0.1f * w + 0.01f * w * r3, first.y - 0.2f * h);
                             Vec2 end(second.x + 0.05f * w, second.y - 0.9f * h);
                             // Mirrors the offsets for the left side and then moves them to the
                             // box's centre: the x values 62, 155 and 186 become 372, 465 and 496
                             // on the right, or 248, 155 and 124 on the left.
                             for (Vec2* point : {&first, &second, &end})
                                 point->x = (left ? -point->x : point->x) + 0.5f * w;
                             coin->setPosition(Vec2(0.5f * w, 0.5f * h));
                             box->addChild(coin, -2);
                             coin->runAction(Sequence::create(BezierTo::create(1.3f, BezierConfig{first, second, end}),
                                                              RemoveSelf::create(), nullptr));
                         }),
                         nullptr)));
    Sprite* title = picture("jackpot_win_title", Size(520.f, 120.f));
    title->setPosition(Vec2(0.5f * window.width, 0.5f * window.height + 0.8f * title->getContentSize().height));
    title->setScale(0.f);
    title->setVisible(false);
    layer->addChild(title, 2);
    title->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(),
                                      EaseBackOut::create(ScaleTo::create(0.3f, 1.f)), nullptr));

    m_pCollectButton = BarStage::themeButton(Tools::imageNameByStageWithStage("btn_collect_static", m_sTheme),
                                             Tools::imageNameByStageWithStage("btn_collect_pressed", m_sTheme), this,
                                             menu_selector(SymbolBarSideExperience::onCollectButtonPressed),
                                             Size(220.f, 80.f), kOwner);
    if (m_pCollectButton) {
        m_pCollectButton->setPosition(box->getPosition() - Vec2(0.f, 0.32f * boxSize.height));
        m_pCollectButton->setVisible(false);
        if (Menu* menu = Menu::create(m_pCollectButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            layer->addChild(menu, 3);
        }
    }
    // Arms the collect button for one payment; onCollectButtonPressed raises the flag again before
    // paying.
    m_bCollectDone = false;

    m_pAmountLabel = BarStageWinLayer::createPrizeLabel(
        "0", Tools::fontNameByStageWithStageWithNoCache("jackpot_win_amount_font", m_sTheme), kOwner);
    if (!m_pAmountLabel) return;
    m_pAmountLabel->setPosition(Vec2(0.59f * boxSize.width, 0.32f * boxSize.height));
    m_pAmountLabel->setVisible(false);
    box->addChild(m_pAmountLabel, 1);
    // The repeated step below counts in this member, so it has to start from 0 for each win
    // screen.
    m_nCountUpStep = 0;
    LabelBMFont* label = m_pAmountLabel;
    auto show = [this, label, boxSize](double amount) {
        label->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
        // Fitted again for each amount, because the text widens as digits are added. For a 620x420
        // box the limits are 316.2 by 50.4.
        label->setScale(
            Tools::getLabelScaleByContainerMaxWidth(0.51f * boxSize.width, 0.12f * boxSize.height, label, true));
    };
    // Copied so that the count-up does not depend on m_dPrizePool, which payPool sets to 0.
    const double pool = m_dPrizePool;
    label->runAction(Sequence::create(
        DelayTime::create(1.5f), Show::create(),
        Repeat::create(Sequence::create(DelayTime::create(0.05f), TZFuncHelper::create([this, show, pool] {
                                            // Step n shows n eightieths of the pool: for 80,000
                                            // the first step shows 1,000 and the last 80,000.
                                            ++m_nCountUpStep;
                                            show(pool / kCountUpSteps * m_nCountUpStep);
                                        }),
                                        nullptr),
                       kCountUpSteps),
        TZFuncHelper::create([this, show, pool] {
            // Shows the pool itself, so the final figure does not depend on rounding in the steps.
            show(pool);
            if (m_pCollectButton) m_pCollectButton->setVisible(true);
        }),
        nullptr));
}

void SymbolBarSideExperience::payPool() {
    const double pool = m_dPrizePool;
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        const Size window = Director::getInstance()->getWinSize();
        Tools::shootCoins(Vec2(0.5f * window.width, 0.5f * window.height), stage->getGlobalBalancePosition(), 20, this);
        // Currency 2 credits black diamonds with a count converted by the wallet; any other
        // currency credits the balance with the pool as it is. The current win grows by the
        // unconverted pool in both cases.
        if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
            stage->addToBlackDiamondsAndSave(Wallet::prizeCount(pool, kOwner), kOwner);
        } else {
            stage->addToBalanceAndSave(pool, kOwner);
        }
        stage->addToCurrentWin(pool);
    }
    // Comes after the credit because it clears the pool, and it stores the zeros at once, so the
    // next registration does not load a full bar that was already paid.
    resetBar();
}

void SymbolBarSideExperience::onCollectButtonPressed(Ref* button) {
    // The flag is up except between displayWinLayer and the first tap, so a repeated tap neither
    // pays nor reports again.
    if (m_bCollectDone) return;
    Dictionary* parameters = Dictionary::create();
    // The report is filled before payPool runs, since the pool is 0 afterwards.
    parameters->setObject(Double::create(m_dPrizePool), "reward");
    BaseStageWithSideExperienceEntryPoints* stage = host();
    parameters->setObject(Double::create(stage ? stage->getCurrentSpinTotalBet() : 0.0), "totalBet");
    AnalyticX::reportQXEvent(kBarCompleteEvent, "parameters", parameters);
    m_bCollectDone = true;
    if (auto* item = dynamic_cast<MenuItem*>(button)) item->setEnabled(false);
    payPool();
    Node* layer = getPopup();
    // Without a layer there is nothing to animate, but the firing still has to end or the host
    // would keep waiting.
    if (!layer) {
        endSideExperience(0.1f);
        return;
    }
    // Waits 2.0 s and shrinks for 0.5 s, which matches the 2.5 s delay before removeWinLayer
    // below. Changing one means changing the other, or the layer disappears mid-animation or
    // lingers.
    layer->runAction(
        Sequence::create(DelayTime::create(2.0f), EaseBackIn::create(ScaleTo::create(0.5f, 0.f)), nullptr));
    // Run on this, not on the layer the step removes.
    runAction(Sequence::create(DelayTime::create(2.5f), TZFuncHelper::create([this] { removeWinLayer(); }), nullptr));
}

void SymbolBarSideExperience::removeWinLayer() {
    // Both pointers name children of the layer and are cleared before it is removed, so the
    // getters do not hand out nodes that are gone.
    m_pCollectButton = nullptr;
    m_pAmountLabel = nullptr;
    if (Node* layer = getPopup()) layer->removeFromParentAndCleanup(true);
    // The host's completion follows 0.1 s later, about 2.6 s after the tap on collect.
    endSideExperience(0.1f);
}
