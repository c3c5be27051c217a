/*
 * Counts spins that show three given symbol types, stores the running totals and turns a full
 * count into a bonus whose result is paid to the stage. Control arrives by notification: a spin
 * start re-arms the handler, and the stop leads through fireBarExperience either straight to
 * finishBarExperience or through a timed animation that calls addStep first. finishBarExperience
 * reprices and stores the totals, and on a full count schedules startBonus; the ended notification
 * then pays, resets and releases. Three flags keep the order: m_bSpinHandled for one count per
 * spin, m_bHoldingStage for paired hold and release, and m_bBonusOpen for one payment per bonus.
 */
#include "side_experiences/SymbolCollectionBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
#include "bonus/common/PhoenixSynergyBonus.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderSpriteBurn.h"

using namespace qx;

namespace {

// onEnter and onExit share these names, so the removal matches the registration; the text must
// equal what the sender posts.
constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kStopSpinStartEvent = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kPromoOpenedEvent = "ON_VIP_SLIDING_PROMO_OPENED";
constexpr const char* kPromoClosedEvent = "ON_VIP_SLIDING_PROMO_CLOSED";
// The tags let a slide or a timed tooltip fade be stopped by itself, without touching other
// actions on the same sprite.
constexpr int kSlideActionTag = 0x53434231;
constexpr int kTooltipActionTag = 0x53434232;
// The machine's figures are single-precision constants: their double values are what the prize is made of.
constexpr double kAverageFactor = static_cast<double>(4.8f);
// As a double this is slightly below 0.02: a step at a total bet of 1,000,000 adds about
// 19,999.99955, not 20,000. Writing the factors as plain double literals would change prizes.
constexpr double kStepBonusFactor = static_cast<double>(0.02f);
// From here on every double is whole (and past the 64-bit range a conversion would be undefined).
constexpr double kWholeFrom = 9007199254740992.0;

// The theme is read from the global at the moment of the call, so the name follows whichever theme
// is current then.
std::string barImage(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
}

// A picture that cannot be loaded is replaced by an empty sprite, so the parts hung on it still
// have a parent. The result can be nullptr only if the empty sprite fails too, which is why
// callers still test it.
Sprite* barSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(barImage(name));
    if (!sprite) sprite = Sprite::create();
    return sprite;
}

}  // namespace

bool SymbolCollectionBar::doesThemeHaveSideBar(const std::string& tag) {
    return tag == "phoenix_synergy";
}

SymbolCollectionBar* SymbolCollectionBar::createWithStage(Layer* stage) {
    auto* bar = new (std::nothrow) SymbolCollectionBar();
    if (bar && bar->initWithStage(stage)) {
        bar->autorelease();
        return bar;
    }
    // Before autorelease nothing else owns the object, so a failed init has to delete it here.
    // After a failed allocation this deletes nullptr, which does nothing.
    delete bar;
    return nullptr;
}

SymbolCollectionBar::~SymbolCollectionBar() {
    // onExit normally has removed the observers already; this drops any registration that is left
    // before the object goes.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool SymbolCollectionBar::initWithStage(Layer* stage) {
    if (!stage) {
        SmartLogger::log("SymbolCollectionBar::initWithStage - no stage");
        return false;
    }
    if (!Node::init()) return false;
    // A layer of another type leaves m_pStage null, and that null is what turns counting, holding
    // and paying off in the methods below.
    m_pStage = dynamic_cast<BaseStage*>(stage);
    if (!m_pStage)
        SmartLogger::log("SymbolCollectionBar::initWithStage - the stage is no BaseStage: the bar only shows");
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    m_pContainer = Layer::create();
    if (!m_pContainer) return false;
    // Bar and container both sit at the origin without an offset, so window coordinates can be
    // used directly for what is placed in the container.
    m_pContainer->setPosition(Vec2(0.f, 0.f));
    addChild(m_pContainer);
    addSideBar();
    return true;
}

void SymbolCollectionBar::onEnter() {
    Node::onEnter();
    // A repeated onEnter must not register twice, or one notification would run its handler twice.
    // onExit clears the flag, so the bar can enter again later.
    if (m_bObserving) return;
    m_bObserving = true;
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(SymbolCollectionBar::onSpinStarted), kSpinStartEvent);
    centre->addObserver(this, callfuncO_selector(SymbolCollectionBar::onResultSymbolProcessed), kStopSpinStartEvent);
    centre->addObserver(this, callfuncO_selector(SymbolCollectionBar::onBarBonusEnded),
                        PhoenixSynergyBonus::kEndedEvent);
    centre->addObserver(this, callfuncO_selector(SymbolCollectionBar::onSlidingPromoOpened), kPromoOpenedEvent);
    centre->addObserver(this, callfuncO_selector(SymbolCollectionBar::onSlidingPromoClosed), kPromoClosedEvent);
}

void SymbolCollectionBar::onExit() {
    if (m_bObserving) {
        m_bObserving = false;
        NotificationCenter* centre = NotificationCenter::getInstance();
        // This list has to name the same five events that onEnter registers; an event added there
        // must be added here as well.
        for (const char* name : {kSpinStartEvent, kStopSpinStartEvent, PhoenixSynergyBonus::kEndedEvent,
                                 kPromoOpenedEvent, kPromoClosedEvent}) {
            centre->removeObserver(this, name);
        }
    }
    Node::onExit();
}

// ---- building ------------------------------------------------------------------------------------------------

void SymbolCollectionBar::addSideBar() {
    // The target comes before the stored record, because reading the record clamps the count to
    // it.
    m_nTarget = kTarget;
    readProgressFromSavedSettings();
    const Size window = Director::getInstance()->getWinSize();
    m_pBarSprite = barSprite("side_bar_bg");
    // The stored progress is already loaded here, so a bar without its sprite still counts and
    // pays; it merely shows nothing.
    if (!m_pBarSprite) return;
    const Size bar = m_pBarSprite->getContentSize();
    // The offset is counted in bar widths from the window's centre: a 1280 x 720 window and a bar
    // 100 wide give x = 640 - 570 = 70 and y = 360. Both slides take this point as their
    // reference.
    m_homePosition = Vec2(window.width * 0.5f - bar.width * 5.7f, window.height * 0.5f);
    m_pBarSprite->setPosition(m_homePosition);
    m_pContainer->addChild(m_pBarSprite);

    // Places a child by fractions of the bar's size, counted from its lower left corner. Values
    // outside 0 to 1 lie beyond the edge: on a bar 400 high, y = -0.04 is 16 below it and y = 1.05
    // is 20 above its top.
    const auto at = [&bar](float x, float y) { return Vec2(bar.width * x, bar.height * y); };
    m_pGlowMask = barSprite("side_bar_glowmask");
    if (m_pGlowMask) {
        m_pGlowMask->setPosition(at(0.5f, 0.5f));
        // The glow starts invisible; runFill fades it in and out again at each change.
        m_pGlowMask->setOpacity(0);
        m_pBarSprite->addChild(m_pGlowMask);
    }
    // Created directly and not through barSprite: without its picture there is no fill at all, and
    // runFill skips the null pointer.
    if (Sprite* filler = Sprite::create(barImage("side_bar_filler"))) {
        m_pFill = Tools::createProgressBar(Tools::PROGRESS_BAR_VERTICAL, filler);
        if (m_pFill) {
            // Midpoint at the bottom and a change rate in y alone make the filler grow upwards at
            // full width.
            m_pFill->setMidpoint(Vec2(0.f, 0.f));
            m_pFill->setBarChangeRate(Vec2(0.f, 1.f));
            m_pFill->setPosition(at(0.5f, 0.5f));
            m_pFill->setPercentage(0.f);
            m_pBarSprite->addChild(m_pFill);
        }
    }
    m_pFooter = barSprite("side_bar_footer_decoration");
    if (m_pFooter) {
        m_pFooter->setPosition(at(0.5f, 0.1f));
        m_pBarSprite->addChild(m_pFooter);
    }
    const std::string font = Tools::fontNameByStageWithStageWithNoCache("font_normal", g_sCurrentTheme);
    if (Sprite* plate = barSprite("side_bar_collection_bar")) {
        plate->setPosition(at(0.5f, -0.04f));
        // The negative order draws the plate behind the bar. Its label is a child of the plate, so
        // both slide with the bar.
        m_pBarSprite->addChild(plate, -1);
        m_pCountLabel = LabelBMFont::create("", font);
        if (m_pCountLabel) {
            const Size size = plate->getContentSize();
            m_pCountLabel->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            m_pCountLabel->setScale(0.8f);
            plate->addChild(m_pCountLabel);
        }
    }
    if (Sprite* header = barSprite("side_bar_header_decoration")) {
        header->setPosition(at(0.52f, 1.05f));
        m_pBarSprite->addChild(header);
        m_pPrizeLabel = LabelBMFont::create("", font);
        if (m_pPrizeLabel) {
            const Size size = header->getContentSize();
            m_pPrizeLabel->setPosition(Vec2(size.width * 0.5f, size.height * 0.35f));
            m_pPrizeLabel->setScale(0.8f);
            header->addChild(m_pPrizeLabel);
        }
    }
    m_pTooltip = barSprite("side_bar_tooltip");
    if (m_pTooltip) {
        // The tooltip is anchored at its middle, so 0.55 of its width puts its left edge just
        // right of the bar's centre: with a bar 100 wide and a tooltip 200 wide, the middle is at
        // 160 and the left edge at 60.
        m_pTooltip->setPosition(Vec2(bar.width * 0.5f + m_pTooltip->getContentSize().width * 0.55f, bar.height * 0.8f));
        m_pTooltip->setOpacity(0);
        m_pBarSprite->addChild(m_pTooltip, 2);
    }
    // The labels and the tooltip must exist by now, since these calls do nothing for a null
    // pointer. The figures shown come from the stored record.
    updateCountLabel();
    updateSideBarPrize();
    showBarTooltip();

    m_pTooltipButton = MenuItem::create(this, menu_selector(SymbolCollectionBar::showBarTooltip));
    if (m_pTooltipButton) {
        // The item has no picture to take a size from, so it gets the bar's. It hangs in the
        // container, not on the bar sprite, and therefore stays in place when the bar slides;
        // moveSideBarAway has to disable it.
        m_pTooltipButton->setContentSize(bar);
        m_pTooltipButton->setPosition(m_homePosition);
        if (Menu* menu = Menu::create(m_pTooltipButton, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setTouchPriority(kMenuPriority);
            m_pContainer->addChild(menu);
        }
    }
    // Raises the fill from 0 to the stored count.
    runFill();
}

void SymbolCollectionBar::runFill() {
    // The casts keep the division from being done in integers: 7 of 20 gives 35 percent, where 7 /
    // 20 in int would give 0.
    const float percent = 100.f * static_cast<float>(m_nCount) / static_cast<float>(m_nTarget);
    if (m_pFill) {
        // A fill still running is dropped first, so that two actions never set the percentage at
        // once.
        m_pFill->stopAllActions();
        m_pFill->runAction(ProgressTo::create(0.5f, percent));
    }
    if (m_pGlowMask) {
        m_pGlowMask->stopAllActions();
        m_pGlowMask->runAction(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f), nullptr));
    }
}

void SymbolCollectionBar::moveSideBarAway() {
    // The button is switched before the early return, so its state follows the latest call even
    // when the bar has no need to move.
    m_bButtonEnabled = false;
    if (m_pTooltipButton) m_pTooltipButton->setEnabled(false);
    if (m_bAway || !m_pBarSprite) return;
    m_bAway = true;
    m_pBarSprite->stopActionByTag(kSlideActionTag);
    const float width = m_pBarSprite->getContentSize().width;
    // The target is absolute, so a slide that interrupts another ends at the right place from
    // wherever the sprite is: home x = 70 and a width of 100 give -330.
    Action* slide = EaseBackIn::create(MoveTo::create(kSlideDuration, m_homePosition - Vec2(width * 4.f, 0.f)));
    slide->setTag(kSlideActionTag);
    m_pBarSprite->runAction(slide);
}

void SymbolCollectionBar::moveSideBarBackIn() {
    m_bButtonEnabled = true;
    if (m_pTooltipButton) m_pTooltipButton->setEnabled(true);
    if (!m_bAway || !m_pBarSprite) return;
    m_bAway = false;
    // An outward slide that is still running would pull against this one, so it is stopped first.
    m_pBarSprite->stopActionByTag(kSlideActionTag);
    Action* slide = EaseBackOut::create(MoveTo::create(kSlideDuration, m_homePosition));
    slide->setTag(kSlideActionTag);
    m_pBarSprite->runAction(slide);
}

// ---- a spin --------------------------------------------------------------------------------------------------

void SymbolCollectionBar::onSpinStarted(Ref*) {
    // Re-arms onResultSymbolProcessed; without this reset the stops of later spins would be
    // ignored.
    m_bSpinHandled = false;
    hideBarTooltip();
}

void SymbolCollectionBar::onResultSymbolProcessed(Ref*) {
    // The stop is announced again when a hold is released: the spin is handled once.
    if (m_bSpinHandled) return;
    m_bSpinHandled = true;
    fireBarExperience();
}

// True when types 0, 1 and 2 each appear at least once, anywhere among the result symbols. Repeats
// add nothing: 0, 0, 1, 2 passes and 0, 0, 1, 1 does not. It uses m_pStage without a test, so the
// caller must have checked it, as fireBarExperience does.
bool SymbolCollectionBar::hasTopThreeSymbols() {
    bool seen[3] = {false, false, false};
    for (SymbolSprite* symbol : m_pStage->getResultSymbolSprites()) {
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        const int type = info ? info->getNType() : -1;
        if (type >= 0 && type <= 2) seen[type] = true;
    }
    return seen[0] && seen[1] && seen[2];
}

void SymbolCollectionBar::fireBarExperience() {
    // While a bonus is pending or open, a stop changes neither the bets nor the spins that its
    // report will use.
    if (!m_pStage || m_bBonusOpen) return;
    if (m_pStage->getFreeSpinNum() > 0) return;
    // Bet and spin are added together and before the symbols are looked at, so the average covers
    // spins without the triple and includes the spin that fills the bar.
    m_dBetsDuringFill += m_pStage->getTotalBet();
    ++m_nSpinsDuringFill;
    // A bar stored full (the game closed before its bonus ended, or the bonus could not open) starts the
    // bonus at this spin, triple or not.
    if (m_nCount >= m_nTarget || !hasTopThreeSymbols()) {
        // No hold was taken on this path, and false tells finishBarExperience that there is none
        // to release if the bar is not full.
        finishBarExperience(false);
        return;
    }
    // Taken before the animation starts; finishBarExperience gives it back, or keeps it for the
    // bonus when this step fills the bar.
    holdStage();
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    for (SymbolSprite* symbol : m_pStage->getResultSymbolSprites()) {
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        const int type = info ? info->getNType() : -1;
        // The type indexes kParticles below, so anything outside 0 to 2 must be skipped. Each
        // matching symbol sends its own particle, which can make more than three.
        if (type < 0 || type > 2) continue;
        static const char* const kParticles[3] = {"bonus_game_item_collected_particles_golden",
                                                  "bonus_game_item_collected_particles_blue",
                                                  "bonus_game_item_collected_particles_purple"};
        Sprite* picture = symbol->getM_sprite();
        Node* parent = picture ? picture->getParent() : nullptr;
        // The picture's position is relative to its parent, so it is converted to world space; a
        // symbol without a placed picture starts from the centre.
        const Vec2 from = parent ? parent->convertToWorldSpace(picture->getPosition()) : centre;
        flyParticle(kParticles[type], from, centre);
    }
    playSound("phoenix_fire_sound.mp3");
    // The bird begins a fifth of its height below the centre line and rises to it while fading in:
    // 100 lower for a height of 500. It is gone after 0.4 + 0.8 + 0.6 = 1.8 seconds, before the
    // step is added.
    if (VelloraShaderSpriteBurn* bird = VelloraShaderSpriteBurn::create(barImage("giant_red_bird"))) {
        const Size size = bird->getContentSize();
        bird->setPosition(Vec2(window.width * 0.5f + size.width * 0.05f, window.height * 0.5f - size.height * 0.2f));
        bird->setOpacity(0);
        m_pContainer->addChild(bird, 1);
        bird->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.4f, Vec2(0.f, size.height * 0.2f)), FadeIn::create(0.4f), nullptr),
            DelayTime::create(0.8f), FadeOut::create(0.6f), RemoveSelf::create(), nullptr));
    }
    // The golden spark that carries the step to the footer: the timing runs on the bar, the spark (when its
    // file is there) follows it.
    ParticleSystemQuad* spark =
        Tools::emitterByStageWithStage("bonus_game_item_collected_particles_golden", g_sCurrentTheme);
    if (spark) {
        // Particles already emitted stay where they were born, so the moving spark leaves a trail.
        spark->setPositionType(ParticleSystem::PositionType::FREE);
        spark->setPosition(centre);
        spark->setVisible(false);
        m_pContainer->addChild(spark, 2);
        const float barWidth = m_pBarSprite ? m_pBarSprite->getContentSize().width : 0.f;
        const float barHeight = m_pBarSprite ? m_pBarSprite->getContentSize().height : 0.f;
        // The footer is a child of the bar sprite, so its position goes through world space into
        // the container's space, where the spark moves. This also finds a footer whose bar is not
        // at home.
        const Vec2 footer = m_pFooter && m_pFooter->getParent()
                                ? m_pContainer->convertToNodeSpace(
                                      m_pFooter->getParent()->convertToWorldSpace(m_pFooter->getPosition()))
                                : m_homePosition;
        BezierConfig path =
            Tools::buildBezierWithEndPoint(footer, Vec2(centre.x - barWidth, centre.y - barHeight * 0.4f),
                                           Vec2(centre.x - barWidth * 3.f, centre.y - barHeight * 0.7f));
        // The spark appears after 0.9 seconds, waits 0.5 and flies 0.8, reaching the footer at 2.2
        // seconds. The bar's own sequence below adds the step at that same moment, so the two
        // timings must be changed together.
        spark->runAction(Sequence::create(DelayTime::create(0.9f), Show::create(), DelayTime::create(0.5f),
                                          BezierTo::create(0.8f, path),
                                          TZFuncHelper::create([spark] { spark->stopSystem(); }),
                                          DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
    }
    // addStep runs at 2.2 seconds and finishBarExperience at 2.7. The order matters: the latter
    // prices and stores the count and phoenix bonus that the former has just raised. The sequence
    // runs on the bar, so it does not depend on the bird or the spark having been created.
    runAction(Sequence::create(DelayTime::create(0.9f + 0.5f + 0.8f), TZFuncHelper::create([this] { addStep(); }),
                               DelayTime::create(0.5f), TZFuncHelper::create([this] { finishBarExperience(true); }),
                               nullptr));
}

void SymbolCollectionBar::flyParticle(const std::string& name, const Vec2& from, const Vec2& to) {
    ParticleSystemQuad* particle = Tools::emitterByStageWithStage(name, g_sCurrentTheme);
    if (!particle) return;
    particle->setPositionType(ParticleSystem::PositionType::FREE);
    // Both points are given in world coordinates and converted to the container, which is the
    // particle's parent.
    particle->setPosition(m_pContainer->convertToNodeSpace(from));
    m_pContainer->addChild(particle, 2);
    // The emitter is stopped half a second before it is removed, so particles in flight can die
    // out. The lambda may hold a bare pointer because the action runs on that very emitter.
    particle->runAction(Sequence::create(MoveTo::create(0.5f, m_pContainer->convertToNodeSpace(to)),
                                         TZFuncHelper::create([particle] { particle->stopSystem(); }),
                                         DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
}

void SymbolCollectionBar::addStep() {
    if (m_pFooter) {
        m_pFooter->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.f), nullptr));
    }
    playSound("phoenix_bar_fill_sound.mp3");
    // The count cannot pass the target here, because fireBarExperience sends a full bar to the
    // bonus instead. It is raised before the label and the fill, which both read it.
    ++m_nCount;
    updateCountLabel();
    runFill();
    // Only the phoenix bonus changes here; m_dPrize and its label follow half a second later in
    // finishBarExperience.
    if (m_pStage) m_dPhoenixBonus += m_pStage->getTotalBet() * kStepBonusFactor;
}

double SymbolCollectionBar::basePrize(double betsDuringFill, int spinsDuringFill, double phoenixBonus) {
    // With 1,000 bet over 10 spins the average is 100, and 4.8f as a double lifts the term to
    // about 480.00002; with no phoenix bonus, rounding up then gives 481, not 480. Testing the
    // spin count avoids a division by zero.
    const double average = spinsDuringFill > 0 ? betsDuringFill / spinsDuringFill * kAverageFactor : 0.0;
    const double prize = std::ceil(average + phoenixBonus);
    // NaN, infinity and negative results become 0, so neither the label nor the bonus receives
    // them.
    if (!std::isfinite(prize) || prize < 0.0) return 0.0;
    if (prize >= kWholeFrom) return prize;
    // A whole number in 64 bits: a 32-bit one would wrap from about 2.1 billion on.
    return static_cast<double>(static_cast<int64_t>(prize));
}

void SymbolCollectionBar::finishBarExperience(bool animated) {
    m_dPrize = basePrize(m_dBetsDuringFill, m_nSpinsDuringFill, m_dPhoenixBonus);
    updateSideBarPrize();
    // Stored before the full count is acted on, so a game closed during the delay or the bonus
    // finds the bar still full at the next start.
    saveProgressToSettings();
    if (m_nCount < m_nTarget) {
        if (animated) releaseStage();
        return;
    }
    playSound("bonus_win_sound_phoenix.mp3");
    m_nCount = m_nTarget;
    updateCountLabel();
    // Does nothing when the filling step still holds the stage. A bar that was already full
    // arrives here without a hold and takes it now.
    holdStage();
    // Set before the delay, not when the bonus appears, so a stop announced in between cannot
    // schedule a second bonus.
    m_bBonusOpen = true;
    // Requested ahead of the delay; startBonus lets the pictures go if the bonus fails, otherwise
    // onBarBonusEnded does.
    m_bonusPictures.decode(PhoenixSynergyBonus::pictures());
    runAction(
        Sequence::create(DelayTime::create(kBonusDelay), TZFuncHelper::create([this] { startBonus(); }), nullptr));
}

void SymbolCollectionBar::startBonus() {
    PhoenixSynergyBonus* bonus = m_pStage ? PhoenixSynergyBonus::createWithBasePrize(m_dPrize) : nullptr;
    if (!bonus) {
        // The bar stays full and tries again at the next paid spin; the stage must not stay held meanwhile.
        SmartLogger::log("SymbolCollectionBar::startBonus - the bonus cannot be made: the stage goes on");
        m_bBonusOpen = false;
        m_bonusPictures.letGo();
        releaseStage();
        return;
    }
    // The bonus is added to the stage and not to the bar, so the bar's slides do not move it. No
    // pointer to it is kept; its result comes back with the ended notification.
    m_pStage->addChild(bonus, kBonusZOrder);
}

void SymbolCollectionBar::onBarBonusEnded(Ref* info) {
    if (!m_bBonusOpen) {
        SmartLogger::log("SymbolCollectionBar::onBarBonusEnded - no bonus of this bar is open");
        return;
    }
    // Cleared before anything is paid, so a repeated notification stops at the test above and
    // cannot pay twice.
    m_bBonusOpen = false;
    m_bonusPictures.letGo();
    // An object that is no dictionary gives nullptr, and then prize and multiplier stay 0; the bar
    // is still reset and the stage released.
    auto* values = dynamic_cast<Dictionary*>(info);
    double prize = 0.0;
    int multiplier = 0;
    if (values) {
        prize = ParseUtils::parseDouble(values, "prize");
        multiplier = ParseUtils::parseInt(values, "multiplier");
    } else {
        SmartLogger::log("SymbolCollectionBar::onBarBonusEnded - no result");
    }
    // The prize goes into the balance and the current win below, so a NaN, infinite or negative
    // value is replaced by 0 first.
    if (!std::isfinite(prize) || prize < 0.0) {
        SmartLogger::log("SymbolCollectionBar::onBarBonusEnded - refused prize %f", prize);
        prize = 0.0;
    }

    // The report has to be put together before the reset below, which clears the bets and spins it
    // carries.
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(m_dBetsDuringFill), "total_bets");
    parameters->setObject(Double::create(prize), "win_amount");
    parameters->setObject(Integer::create(multiplier), "multiplier");
    parameters->setObject(String::create(m_pStage ? m_pStage->getCurrentlyReportedWinSource() : ""), "winSource");
    parameters->setObject(Integer::create(m_nSpinsDuringFill), "spins");
    parameters->setObject(Integer::create(m_nTarget), "collect_amount");
    SymbolRatesService* odds = m_pStage ? m_pStage->getSymbolRatesService() : nullptr;
    AnalyticX::reportQXEvent(kCompleteEvent, odds ? odds->getOddsID() : "", "parameters", parameters);

    // Everything is cleared and stored before the prize is paid, so the record no longer shows a
    // full bar that would start another bonus after a restart.
    m_dBetsDuringFill = 0.0;
    m_nSpinsDuringFill = 0;
    m_dPhoenixBonus = 0.0;
    m_nCount = 0;
    m_dPrize = 0.0;
    updateCountLabel();
    runFill();
    updateSideBarPrize();
    saveProgressToSettings();

    if (m_pStage) {
        // Currency type 2 is paid in black diamonds, any other type into the balance. The current
        // win grows by the prize in both cases.
        if (m_pStage->getCurrentBetCurrencyType() == 2) {
            m_pStage->addToBlackDiamondsAndSave(Wallet::prizeCount(prize, "SymbolCollectionBar::onBarBonusEnded"),
                                                "SymbolCollectionBar::onBarBonusEnded");
        } else {
            m_pStage->addToBalanceAndSave(prize, "SymbolCollectionBar::onBarBonusEnded");
        }
        m_pStage->addToCurrentWin(prize);
    }
    // Comes last, so the stage goes on with the balance and the current win already updated.
    releaseStage();
}

void SymbolCollectionBar::holdStage() {
    // The flag makes the call repeatable: the stage gets one delayStopSpin and one startWaiting
    // per hold, however many callers ask.
    if (m_bHoldingStage || !m_pStage) return;
    m_bHoldingStage = true;
    m_pStage->delayStopSpin();
    m_pStage->startWaiting();
}

void SymbolCollectionBar::releaseStage() {
    // Without a hold this does nothing, so the stage is never told to continue a stop this bar did
    // not delay. The two calls undo those of holdStage in reverse order.
    if (!m_bHoldingStage || !m_pStage) return;
    m_bHoldingStage = false;
    m_pStage->stopWaiting();
    m_pStage->continueStopSpin();
}

// ---- labels, progress, tooltip -------------------------------------------------------------------------------

void SymbolCollectionBar::updateCountLabel() {
    if (!m_pCountLabel) return;
    char text[32];
    // 32 bytes are enough for any two 32-bit values: 11 characters each, the slash and the
    // terminator make 24.
    std::snprintf(text, sizeof text, "%d/%d", m_nCount, m_nTarget);
    m_pCountLabel->setString(text);
}

std::string SymbolCollectionBar::prizeText(double prize) {
    ResourceManager* numbers = ResourceManager::sharedResourceManager();
    // The largest limit is tested first, since a prize above it passes the lower tests too. Each
    // unit runs on until the next limit: 99,999 is shown in full, 100,000 as 100K, and 2,500,000
    // as 2,500K, not in millions.
    if (prize > 99999999999.0) return numbers->returnDoubleThousandCommaStringNoPoint(prize / 1000000000.0) + "B";
    if (prize > 99999999.0) return numbers->returnDoubleThousandCommaStringNoPoint(prize / 1000000.0) + "M";
    if (prize > 99999.0) return numbers->returnDoubleThousandCommaStringNoPoint(prize / 1000.0) + "K";
    return numbers->returnDoubleThousandCommaStringNoPoint(prize);
}

void SymbolCollectionBar::updateSideBarPrize() {
    if (m_pPrizeLabel) m_pPrizeLabel->setString(prizeText(m_dPrize));
}

void SymbolCollectionBar::saveProgressToSettings() {
    // The prize is left out because it can be worked out from these values. The key names must
    // match those in readProgressFromSavedSettings, or the stored progress would not be found.
    Dictionary* record = Dictionary::create();
    record->setObject(Integer::create(m_nCount), "current");
    record->setObject(Double::create(m_dPhoenixBonus), "triplePhoenixBonus");
    record->setObject(Double::create(m_dBetsDuringFill), "totalBetAmountDuringBarFill");
    record->setObject(Integer::create(m_nSpinsDuringFill), "numberOfSpinsDuringBarFill");
    AppSettings::setDictionaryForKey(kProgressKey, record);
}

void SymbolCollectionBar::readProgressFromSavedSettings() {
    Dictionary* record = AppSettings::getDictionaryForKey(kProgressKey);
    // On a first start there is no record, and the members keep their initial zeros.
    if (!record) return;
    m_nCount = ParseUtils::parseInt(record, "current");
    m_dPhoenixBonus = ParseUtils::parseDouble(record, "triplePhoenixBonus");
    m_dBetsDuringFill = ParseUtils::parseDouble(record, "totalBetAmountDuringBarFill");
    m_nSpinsDuringFill = ParseUtils::parseInt(record, "numberOfSpinsDuringBarFill");
    // A record an older or damaged store holds out of range starts from the nearest sound value.
    if (m_nCount < 0 || m_nCount > m_nTarget) {
        SmartLogger::log("SymbolCollectionBar::readProgressFromSavedSettings - count %d out of range", m_nCount);
        // A count of 25 becomes 20, a full bar that starts its bonus at the next paid spin; -3
        // becomes 0.
        m_nCount = std::max(0, std::min(m_nCount, m_nTarget));
    }
    if (!std::isfinite(m_dPhoenixBonus) || m_dPhoenixBonus < 0.0 || !std::isfinite(m_dBetsDuringFill) ||
        m_dBetsDuringFill < 0.0 || m_nSpinsDuringFill < 0) {
        SmartLogger::log("SymbolCollectionBar::readProgressFromSavedSettings - refused amounts");
        // One bad amount discards all three, as bets and spins only make sense as a pair. The
        // count is kept.
        m_dPhoenixBonus = 0.0;
        m_dBetsDuringFill = 0.0;
        m_nSpinsDuringFill = 0;
    }
    const double average = m_nSpinsDuringFill > 0 ? m_dBetsDuringFill / m_nSpinsDuringFill * kAverageFactor : 0.0;
    // Not rounded up as basePrize does: this value serves the label until finishBarExperience
    // computes the prize anew, which happens before a bonus can use it.
    m_dPrize = average + m_dPhoenixBonus;
}

void SymbolCollectionBar::showBarTooltip(Ref*) {
    // A tap while the tooltip is up is ignored and does not restart its time.
    if (m_bTooltipShown || m_bPromotionOpen || !m_pTooltip) return;
    m_bTooltipShown = true;
    m_pTooltip->stopActionByTag(kTooltipActionTag);
    m_pTooltip->setOpacity(255);
    // The flag stays set through the fade as well, so the tooltip counts as shown for 5.5 seconds.
    Action* fade = Sequence::create(DelayTime::create(kTooltipTime), FadeOut::create(0.5f),
                                    TZFuncHelper::create([this] { m_bTooltipShown = false; }), nullptr);
    fade->setTag(kTooltipActionTag);
    m_pTooltip->runAction(fade);
}

void SymbolCollectionBar::hideBarTooltip() {
    if (!m_bTooltipShown || !m_pTooltip) return;
    // Stopping the timed sequence also drops its closing callback, so the flag has to be cleared
    // here by hand.
    m_pTooltip->stopActionByTag(kTooltipActionTag);
    m_pTooltip->runAction(FadeOut::create(0.5f));
    m_bTooltipShown = false;
}

void SymbolCollectionBar::playSound(const std::string& name) {
    // Without a sound helper the call is silently skipped.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}
