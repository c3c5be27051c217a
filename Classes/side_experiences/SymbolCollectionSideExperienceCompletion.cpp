// The completion of SymbolCollectionSideExperience: the bursts of the complete counters, the win screen with
// its count-up, and the payment on Collect.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "side_experiences/SymbolCollectionSideExperience.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// One fragment for each counter index. showCompletionWinExperience joins those of the complete
// counters in index order, so counters 0 and 2 give "-item_1--item_3-". A larger kItemCount would
// still compile but leave null entries here, and a null must not reach the std::string append.
const char* const kItemParts[SymbolCollectionSideExperience::kItemCount] = {"-item_1-", "-item_2-", "-item_3-",
                                                                            "-item_4-"};
constexpr const char* kExplosionParticle = "symbol_collection_side_experience_explosion_particle";
// The count-up shows this many texts whatever the amount; over 3 s that is one every 0.015 s.
constexpr int kCountUpSteps = 200;
constexpr int kWinScreenMenuZOrder = 4;
constexpr int kWinScreenMenuZOrderOnElemental = 5;

// The slam of the win screen's pictures: from scale 4 and transparent to 0.9, then 1.05 and 1.
FiniteTimeAction* slam(std::function<void()> onHit) {
    // The callback runs 0.2 s in, when the picture reaches 0.9 and before it settles, and the
    // whole slam takes 0.35 s. The starting scale of 4 and opacity of 0 are not set here: each
    // caller sets them on its node before running the action.
    return Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 0.9f), nullptr),
                            TZFuncHelper::create(std::move(onHit)), ScaleTo::create(0.1f, 1.05f),
                            ScaleTo::create(0.05f, 1.f), nullptr);
}

}  // namespace

// ---- the completion -----------------------------------------------------------------------------------------

int64_t SymbolCollectionSideExperience::completeWin() const {
    // Worked out anew on each call from the complete counters, so it has to be read before
    // resetCollectedItemsCount. It is 0 when no counter is complete.
    int64_t win = 0;
    for (int i = 0; i < kItemCount; ++i) {
        if (isComplete(i)) win += m_nPrizes[i];
    }
    return win;
}

void SymbolCollectionSideExperience::markCompletedCollectionBars() {
    // A simulation has no bursts, no win screen and no owed record: the win is paid at once and
    // the flow goes on within this call. The win is taken into a local first, because the counters
    // are reset before the call ends.
    if (m_bRunInSimulationMode) {
        const int64_t win = completeWin();
        if (auto* stage = host()) stage->addToCurrentWin(static_cast<double>(win));
        payWin(win);
        resetCollectedItemsCount();
        onGameFlowContinued(nullptr);
        endCurrentExperience();
        return;
    }
    // The prizes stand still from here (the pause above): the win is owed at the completion.
    oweCompletionWin(completeWin());
    // The win is already recorded at this point, so the record exists during the bursts and for as
    // long as the win screen waits for Collect.
    for (int i = 0; i < kItemCount; ++i) {
        if (isComplete(i)) markCompleteCollectionItemBar(i);
    }
    playSound("symbol_collection_complete_sound.mp3");
    // The 2 s match the path of a spark in markCompleteCollectionItemBar: two turns of 0.75 s and
    // a flight of 0.5 s. The win screen opens about when the sparks reach the centre of the panel.
    Action* open = Sequence::create(DelayTime::create(2.f), TZFuncHelper::create([this] {
                                        if (auto* stage = host()) stage->fadeBackgroundMusic(false);
                                        showCompletionWinExperience();
                                    }),
                                    nullptr);
    // Tags are looked up on one node at a time, so the same tag on the win label's count-up does
    // not clash with this action.
    open->setTag(kEndActionTag);
    runAction(open);
}

void SymbolCollectionSideExperience::markCompleteCollectionItemBar(int index) {
    // An index out of range or a counter without a sprite ends here and shows no burst; the win
    // does not depend on it.
    Sprite* counter = valid(index) ? m_pCounters[index] : nullptr;
    if (!counter || !m_pCountersPanel) return;
    const Size size = counter->getContentSize();
    Node* holder = Node::create();
    // The holder turns about the middle of its lower edge, which sits at the centre of the
    // counter, while the spark sits on its upper edge. For a counter 100 high the spark therefore
    // circles the centre at a radius of 125.
    holder->setContentSize(Size(1.25f * size.width, 1.25f * size.height));
    holder->setAnchorPoint(Vec2(0.5f, 0.f));
    holder->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    counter->addChild(holder, 3);
    ParticleSystemQuad* particle = Tools::emitterByStageWithStage(kCollectionParticle, m_sTheme);
    // Without an emitter a plain node takes its place, so the turns, the flight and the explosion
    // at the centre still run on the same timing.
    Node* spark = particle ? static_cast<Node*>(particle) : Node::create();
    spark->setPosition(Vec2(0.5f * holder->getContentSize().width, holder->getContentSize().height));
    holder->addChild(spark);
    // Two turns against the holder's two turns in the same 1.5 s, so the spark keeps its own
    // orientation while it circles.
    spark->runAction(RotateBy::create(1.5f, -720.f));
    Node* panel = m_pCountersPanel;
    // The holder is removed only after the callback has moved the spark to the panel; in the other
    // order the spark would go with it.
    holder->runAction(Sequence::create(
        RotateBy::create(0.75f, 360.f), RotateBy::create(0.75f, 360.f),
        TZFuncHelper::create([this, spark, particle, panel] {
            // The spark leaves the turning holder for the panel where it stands, then flies to the centre.
            const Vec2 world = spark->convertToWorldSpaceAR(Vec2::ZERO);
            // Leaving the holder drops the holder's reference, which may be the last one. The
            // extra reference bridges the gap until the panel holds the spark, and is given back
            // after that. The world position is read before the removal because it depends on the
            // chain of parents.
            spark->retain();
            // The removal below is made without clean-up and so does not end the spark's own
            // turning, which could otherwise still run in the panel.
            spark->stopAllActions();
            spark->removeFromParentAndCleanup(false);
            spark->setRotation(0.f);
            spark->setPosition(panel->convertToNodeSpace(world));
            panel->addChild(spark);
            spark->release();
            const Size panelSize = panel->getContentSize();
            const Vec2 centre(0.5f * panelSize.width, 0.5f * panelSize.height);
            spark->runAction(Sequence::create(
                MoveTo::create(0.5f, centre), TZFuncHelper::create([this, particle, panel, centre] {
                    // The emitter only stops making new particles here; those in flight have the
                    // following 0.5 s to fade before the spark is removed.
                    if (particle) particle->stopSystem();
                    if (ParticleSystemQuad* burst = Tools::emitterByStageWithStage(kExplosionParticle, m_sTheme)) {
                        burst->setPosition(centre);
                        // Nothing keeps a pointer to the burst, so it has to take itself off the
                        // panel once it has finished.
                        burst->setAutoRemoveOnFinish(true);
                        panel->addChild(burst);
                    }
                }),
                DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
        }),
        RemoveSelf::create(), nullptr));
}

// ---- the win screen -----------------------------------------------------------------------------------------

ModalLayer* SymbolCollectionSideExperience::getWinScreen() const {
    // The screen is looked up by its tag on the host each time and not kept in a member. The
    // result is nullptr without a host, without such a child, or when the child with the tag is
    // not a ModalLayer.
    auto* stage = host();
    return stage ? dynamic_cast<ModalLayer*>(stage->getChildByTag(kWinScreenTag)) : nullptr;
}

// Everything on the screen runs on delays counted from its start: two backgrounds at 0 s and the
// third at 1 s, the coin container and the title at 2.5 s, the count-up from 3.1 s (2.5 + 0.35 +
// 0.25) to about 6.1 s, and the button at 7 s. A change to one delay has to be checked against the
// others.
void SymbolCollectionSideExperience::showCompletionWinExperience() {
    auto* stage = host();
    if (!stage) return;
    // Cleared for each new screen, since onCompletionWinExperienceOver ignores calls while it is
    // set. The path without a screen calls that method directly and needs it cleared as well.
    m_bCollectPressed = false;
    playSound(kWinBackgroundSound);

    const int64_t win = completeWin();
    std::string parts;
    int collectAmount = 0;
    for (int i = 0; i < kItemCount; ++i) {
        if (!isComplete(i)) continue;
        parts += kItemParts[i];
        collectAmount = m_nCounts[i];
    }
    // Large enough for any 64-bit value: at most 20 characters with the sign, and the closing
    // zero.
    char amount[32];
    std::snprintf(amount, sizeof amount, "%lld", static_cast<long long>(win));
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(amount), "win_amount");
    parameters->setObject(String::create(parts), "itemscollectedinfoasstring");
    parameters->setObject(Integer::create(collectAmount), "collect_amount");
    AnalyticX::reportQXEvent(kCompletionEvent, parameters);
    // onCompletionWinExperienceOver reads the amount from here, so it is set before the branch
    // below that calls it directly.
    m_nPendingWin = win;

    // An earlier screen goes first, so that getWinScreen finds one screen under the tag, and the
    // label and button pointers into the old screen are cleared before new ones are stored.
    removeWinScreen();
    ModalLayer* screen = ModalLayer::create();
    if (!screen) {
        // No screen to press Collect on: the win is paid as if it had been pressed, so the host goes on.
        SmartLogger::log("SymbolCollectionSideExperience::showCompletionWinExperience - no win screen, %lld paid",
                         static_cast<long long>(win));
        onCompletionWinExperienceOver(nullptr);
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    screen->setPosition(Vec2::ZERO);
    screen->setAnchorPoint(Vec2::ZERO);
    screen->setTag(kWinScreenTag);
    Tools::initOpaqueBGEffect(screen, 0.3f, 200.f, false);

    Node* content = Node::create();
    content->setContentSize(window);
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    content->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    screen->addChild(content);
    const Vec2 centre(0.5f * window.width, 0.5f * window.height);

    const char* backgrounds[] = {"symbol_collection_side_experience_bg_1_win_on_counter_full",
                                 "symbol_collection_side_experience_bg_2_win_on_counter_full",
                                 "symbol_collection_side_experience_bg_3_win_on_counter_full"};
    const float growTo[] = {1.1f, 1.2f, 1.3f};
    // The fade ends after 0.5 s while the growth goes on for 20 s, well past the button's arrival.
    // Each layer grows to a different size, so they drift apart slowly behind the text.
    for (int b = 0; b < 3; ++b) {
        Sprite* background = themedPicture(backgrounds[b], m_sTheme);
        background->setPosition(centre);
        background->setOpacity(0);
        content->addChild(background);
        background->runAction(
            Sequence::create(DelayTime::create(b == 2 ? 1.f : 0.f),
                             Spawn::create(FadeIn::create(0.5f), ScaleTo::create(20.f, growTo[b]), nullptr), nullptr));
    }

    Sprite* container = themedPicture("symbol_collection_side_experience_coin_container_win_on_counter_full", m_sTheme);
    container->setPosition(centre);
    container->setScale(4.f);
    container->setOpacity(0);
    content->addChild(container);
    const Size containerSize = container->getContentSize();
    m_pWinLabel = themedLabel("symbol_collection_side_experience_label_win_prize_big", m_sTheme, "0");
    if (m_pWinLabel) {
        // The position is a fraction of the container's own size because the label is its child;
        // it therefore also follows the container's scale.
        m_pWinLabel->setPosition(isElemental(m_sTheme)
                                     ? Vec2(0.525f * containerSize.width, 0.5f * containerSize.height)
                                     : Vec2(0.53f * containerSize.width, 0.3f * containerSize.height));
        m_pWinLabel->setVisible(false);
        container->addChild(m_pWinLabel);
    }
    container->runAction(Sequence::create(DelayTime::create(2.5f),
                                          slam([this] { playSound("win_amount_container_hit.mp3"); }),
                                          DelayTime::create(0.25f), TZFuncHelper::create([this, win] {
                                              // removeWinScreen sets the member to nullptr, so it
                                              // is checked at the moment the callback runs and not
                                              // only when the sequence is built.
                                              if (!m_pWinLabel) return;
                                              m_pWinLabel->setVisible(true);
                                              startWinCoinCountToValue(win, m_pWinLabel, 3.f);
                                          }),
                                          nullptr));

    Sprite* title = themedPicture("symbol_collection_side_experience_title_win_on_counter_full", m_sTheme);
    title->setPosition(Vec2(0.5f * window.width, 0.7f * window.height));
    title->setScale(4.f);
    title->setOpacity(0);
    content->addChild(title);
    // The title lands together with the container, whose slam plays the hit sound for both, so the
    // callback here is empty.
    title->runAction(Sequence::create(DelayTime::create(2.5f), slam([] {}), ScaleTo::create(15.f, 1.05f), nullptr));

    const char* normal = "symbol_collection_side_experience_bg_win_on_counter_full_btn_collect_static";
    const char* pressed = "symbol_collection_side_experience_bg_win_on_counter_full_btn_collect_pressed";
    m_pCollectButton = PictureButton::create(
        Tools::imageNameByStageWithStage(normal, m_sTheme), Tools::imageNameByStageWithStage(pressed, m_sTheme), this,
        menu_selector(SymbolCollectionSideExperience::onCompletionWinExperienceOver), standInSize(normal),
        "SymbolCollectionSideExperience");
    m_pCollectButton->setPosition(Vec2(0.5f * window.width, 0.15f * window.height));
    m_pCollectButton->setScale(4.f);
    m_pCollectButton->setOpacity(0);
    // A press counts only after the slam, about 7.35 s in; the callback at the end of the sequence
    // below turns the button on.
    m_pCollectButton->setEnabled(false);
    Menu* menu = Menu::create(m_pCollectButton, nullptr);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setPosition(Vec2::ZERO);
    // The pictures are added without an order of their own, so either value puts the menu above
    // them.
    content->addChild(menu, isElemental(m_sTheme) ? kWinScreenMenuZOrderOnElemental : kWinScreenMenuZOrder);
    MenuItem* button = m_pCollectButton;
    button->runAction(Sequence::create(DelayTime::create(7.f), slam([this] { playSound("collect_button_hit.mp3"); }),
                                       TZFuncHelper::create([button] {
                                           button->setEnabled(true);
                                           // An endless action has no duration and cannot be a
                                           // step of a Sequence, so the pulse is started from the
                                           // callback as an action of its own.
                                           button->runAction(RepeatForever::create(Sequence::create(
                                               ScaleTo::create(1.f, 0.9f), ScaleTo::create(1.f, 1.f), nullptr)));
                                       }),
                                       nullptr));

    // The screen goes on the stage when it is fully built; from here on getWinScreen can find it
    // by its tag.
    stage->addChild(screen, kWinScreenZOrder);
}

void SymbolCollectionSideExperience::startWinCoinCountToValue(int64_t amount, LabelBMFont* label, float duration) {
    if (!label) return;
    // The running sum and the step count are members shared by all count-ups, so each new one
    // starts them from zero.
    m_fCountUpAccumulator = 0.f;
    m_nCountUpSteps = 0;
    // The text gets wider as the number grows, so the scale is worked out again after each change
    // to keep the label within 55 % of its parent's width. A label without a parent keeps its
    // scale.
    auto fit = [label] {
        Node* parent = label->getParent();
        if (!parent) return;
        label->setScale(Tools::getLabelScaleByContainerMaxWidth(0.55f * parent->getContentSize().width, label, false));
    };
    label->setString("0");
    fit();
    // A count-up still running on this label would advance the same two members and write its own
    // texts between the new ones.
    label->stopActionByTag(kEndActionTag);
    // The step is fractional so that small wins move too: an amount of 50 gives 0.25, and the
    // label shows 0 for three steps and 1 from the fourth.
    const float step = static_cast<float>(amount) / static_cast<float>(kCountUpSteps);
    Action* count = Repeat::create(
        Sequence::create(DelayTime::create(duration / static_cast<float>(kCountUpSteps)),
                         TZFuncHelper::create([this, label, amount, step, fit] {
                             ++m_nCountUpSteps;
                             m_fCountUpAccumulator += step;
                             // The sum of floats can drift from the true total, above all for
                             // large wins, so the last step shows the amount itself and not the
                             // sum.
                             const int64_t shown = m_nCountUpSteps >= kCountUpSteps
                                                       ? amount
                                                       : static_cast<int64_t>(std::floor(m_fCountUpAccumulator));
                             label->setString(commaText(shown));
                             fit();
                             // Every tenth step has a sound, 20 in one count-up; over 3 s that is
                             // one each 0.15 s.
                             if (m_nCountUpSteps % 10 == 0) playSound("coin_addition_once.mp3");
                         }),
                         nullptr),
        kCountUpSteps);
    count->setTag(kEndActionTag);
    label->runAction(count);
}

void SymbolCollectionSideExperience::onCompletionWinExperienceOver(Ref*) {
    // The button stays in place until the screen is removed, so a second press must not pay or
    // continue the flow again. The flag is set before any other work.
    if (m_bCollectPressed) return;
    m_bCollectPressed = true;
    playSound("button_collect_pressed.mp3");
    const int64_t win = m_nPendingWin;
    // The payment goes through the owed record and not through payWin. The stage's current win
    // grows only when the record was really paid; with no record, or a failed payment, the flow
    // still continues below.
    if (payOwedCompletionWin("SymbolCollectionSideExperience::payWin")) {
        if (auto* stage = host()) stage->addToCurrentWin(static_cast<double>(win));
    }
    if (auto* stage = host()) stage->fadeBackgroundMusic(true);
    removeWinScreen();
    m_nPendingWin = 0;
    resetCollectedItemsCount();
    onGameFlowContinued(nullptr);
    endAfter(0.5f);
}

void SymbolCollectionSideExperience::payWin(int64_t win) {
    auto* stage = host();
    // A win of 0 or less makes no payment and no log entry.
    if (!stage || win <= 0) return;
    // The machine open now decides the currency, as for every payment of the stage.
    switch (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme)) {
        case CURRENCY_COINS:
        case CURRENCY_GEMS:
            stage->addToBalanceAndSave(static_cast<double>(win), "SymbolCollectionSideExperience::payWin");
            break;
        case CURRENCY_BLACK_DIAMONDS:
            stage->addToBlackDiamondsAndSave(win, "SymbolCollectionSideExperience::payWin");
            break;
        default:
            SmartLogger::log("SymbolCollectionSideExperience::payWin - unknown currency of %s, %lld not paid",
                             m_sTheme.c_str(), static_cast<long long>(win));
            break;
    }
}

void SymbolCollectionSideExperience::oweCompletionWin(int64_t win) {
    // One field at most is filled, by the currency; coins and gems share the coins field. An
    // unknown currency leaves the credit as it was created.
    Wallet::Credit credit;
    // The machine open now decides the currency, as for every payment of the stage.
    switch (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme)) {
        case CURRENCY_COINS:
        case CURRENCY_GEMS:
            credit.coins = static_cast<double>(win);
            break;
        case CURRENCY_BLACK_DIAMONDS:
            credit.blackDiamonds = win;
            break;
        default:
            SmartLogger::log("SymbolCollectionSideExperience::oweCompletionWin - unknown currency of %s, %lld not owed",
                             m_sTheme.c_str(), static_cast<long long>(win));
            break;
    }
    // The record is still written with an empty credit, so this case does not leave the function
    // early.
    if (win <= 0) credit = Wallet::Credit();
    // A completion not collected yet keeps its one record: a later batch changes what it owes.
    if (m_sOwedWinId.empty()) m_sOwedWinId = OwedPrizes::freshId(kCompletionPrizeId);
    OwedPrizes::oweTotal(m_sOwedWinId, credit, "SymbolCollectionSideExperience::markCompletedCollectionBars");
    // Written out at once, without waiting for a later save.
    KeyValueStore::getInstance()->flush();
}

bool SymbolCollectionSideExperience::payOwedCompletionWin(const char* source) {
    if (m_sOwedWinId.empty()) return false;
    const bool paid = OwedPrizes::pay(m_sOwedWinId, source);
    // The id is dropped whatever the payment returned: another call returns false without paying,
    // and the next completion gets a fresh id.
    m_sOwedWinId.clear();
    return paid;
}

void SymbolCollectionSideExperience::removeWinScreen() {
    // Removal with clean-up also ends the actions within the screen, among them a running count-up
    // and the button's pulse. The two pointers lead into that tree, so they are cleared with it.
    if (ModalLayer* screen = getWinScreen()) screen->removeFromParentAndCleanup(true);
    m_pCollectButton = nullptr;
    m_pWinLabel = nullptr;
}
