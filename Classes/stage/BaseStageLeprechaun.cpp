// The leprechaun surprise of the day's leprechaun machine and its daily popup.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageHooks.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/FirstExperienceLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Runs a timed bonus over the reels: a rainbow crosses the screen, some symbols become tappable
// coins, and a tapped coin pays half the total bet and turns its symbol wild.
// dispLeprechaunSurprise fills m_pSurpriseSymbols; delayed actions then lead to
// leprechaunSurpriseShowCoins, startLeprechaunSurpriseGame and removeLeprechaunSurprise, which
// hands over to processStopSpin. Coins are addressed by their index in that array, so its order
// and contents must not change between the filling and the removal.
const char* const kLeprechaunFolder = "Others/LeprechaunSurprise/";
constexpr float kLeprechaunCrossDelay = 3.5f;
constexpr float kLeprechaunCrossTime = 10.f;
constexpr float kLeprechaunTapWindow = 5.f;
// The coin's menu among the coin's children.
constexpr int kCoinMenuTag = 7123;

std::string leprechaunImage(const std::string& name) {
    return Tools::imageNameForName(std::string(kLeprechaunFolder) + name);
}

// Refuses a missing symbol and one without info, so entries of m_pSurpriseSymbols are used later
// without a null check.
bool isLeprechaunCandidate(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    if (!info) return false;
    switch (info->getNType()) {
        case SCATTER_SYMBOL:
        case BONUS_SYMBOL:
        case JACKPOT_SYMBOL:
        case MYSTERYBOX_SYMBOL:
        case WILD_SYMBOL:
            return false;
        default:
            return true;
    }
}

}  // namespace

// The place is an index into m_pSurpriseSymbols, not a reel position. A coin is recognised by the
// tagged menu under the symbol's picture, so a symbol that was not picked gives null.
MenuItem* BaseStage::getLeprechaunCoinItem(int place) {
    if (!m_pSurpriseSymbols || place < 0 || static_cast<size_t>(place) >= m_pSurpriseSymbols->count()) return nullptr;
    auto* symbol = static_cast<SymbolSprite*>(m_pSurpriseSymbols->objectAtIndex(static_cast<size_t>(place)));
    Sprite* picture = symbol->getM_sprite();
    auto* menu = picture ? dynamic_cast<Menu*>(picture->getChildByTag(kCoinMenuTag)) : nullptr;
    if (!menu || menu->getChildren().empty()) return nullptr;
    return dynamic_cast<MenuItem*>(menu->getChildren().front());
}

// Probes each place instead of keeping a counter, so the result follows the pictures now on the
// symbols.
int BaseStage::getLeprechaunCoinCount() {
    int count = 0;
    const int places = m_pSurpriseSymbols ? static_cast<int>(m_pSurpriseSymbols->count()) : 0;
    for (int place = 0; place < places; ++place) {
        if (getLeprechaunCoinItem(place)) ++count;
    }
    return count;
}

void BaseStage::setSpinOptionsButtonsEnabled(bool enabled) {
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->setBtnEnabled(enabled);
}

void BaseStage::dispDailyLeprechaunPopup() {
    // Stored before the popup is asked for, so the day counts as seen even when the hook returns
    // none.
    AppSettings::setSeenDailyLeprechaunPopup(true);
    if (Node* popup = StageHooks::get().createDailyLeprechaunPopup()) addChild(popup, 21);
}

void BaseStage::dispLeprechaunSurprise() {
    const Size w = Director::getInstance()->getWinSize();
    Tools::logEvent("Got leprechaun surprise");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEPRECHAUN_EVENT_START");

    m_bLeprechaunDue = false;
    g_nSpinsCountOnLeprechaun = g_nSpinCount;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playLeprechaunBkSound();
        sound->fadeInMusic(this);
    }

    if (m_pSurpriseSymbols) {
        // Row by row, with refused symbols leaving no gap: if row 0, reel 0 is a scatter, reel 1
        // of that row becomes place 0.
        m_pSurpriseSymbols->removeAllObjects();
        for (int row = 0; row < 3; ++row) {
            for (int reel = 0; reel < kReelCount; ++reel) {
                SymbolSprite* symbol = getSymbolAtRow(row, reel);
                if (isLeprechaunCandidate(symbol)) m_pSurpriseSymbols->addObject(symbol);
            }
        }
    }

    if (m_pSurpriseDarkLayer) m_pSurpriseDarkLayer->removeFromParentAndCleanup(true);
    m_pSurpriseDarkLayer = Tools::initOpaqueBGEffect(this, 1.0f, 150, true);
    if (m_pSurpriseDarkLayer) {
        // Drawing order of the show: dark layer and clover 98, coins 99, prize labels and guidance
        // 100, rainbow 101, trail 102. A coin below 98 would lie under the dark layer.
        reorderChild(m_pSurpriseDarkLayer, 98);
    }

    // Runs on the stage, not on the rainbow, because the rainbow removes itself when the same 13.5
    // seconds are over.
    runAction(Sequence::create(DelayTime::create(kLeprechaunCrossDelay), DelayTime::create(kLeprechaunCrossTime),
                               CallFunc::create(this, callfunc_selector(BaseStage::leprechaunSurpriseShowCoins)),
                               nullptr));

    Sprite* rainbow = Sprite::create(leprechaunImage("rainbow"));
    // An empty sprite stands in for missing art: its size is zero, and the timing and the steps
    // below go on unchanged.
    if (!rainbow) rainbow = Sprite::create();
    const Size rainbowSize = rainbow->getContentSize();
    rainbow->setPosition(Vec2(w.width + rainbowSize.width * 0.5f, w.height * 0.5f));
    addChild(rainbow, 101);
    Sprite* leprechaun = Sprite::create(leprechaunImage("lep_1"));
    if (!leprechaun) leprechaun = Sprite::create();
    leprechaun->setPosition(Vec2(rainbowSize.width / 3.f, rainbowSize.height / 2.5f));
    rainbow->addChild(leprechaun);

    if (ParticleSystemQuad* clover = Tools::emitterForName("cloverSnow")) {
        clover->setPosition(Vec2(w.width * 0.5f, w.height));
        // The emitter must outlive its own particles, since m_pCloverEmitter is used again when
        // the tap window starts.
        clover->setAutoRemoveOnFinish(false);
        clover->setPosVar(Vec2(w.width, clover->getPosVar().y));
        clover->setStartSize(25.f);
        clover->setEndSize(10.f);
        addChild(clover, 98);
        m_pCloverEmitter = clover;
    }

    const Size lepSize = leprechaun->getContentSize();
    // Carries the rainbow from just beyond the right edge to just beyond the left. With a screen
    // 1000 wide and a rainbow 400 wide, its centre starts at 1200 and moves by -1400 to -200.
    const Vec2 move(-w.width - rainbowSize.width, 0.f);
    ParticleSystemQuad* trail = Tools::emitterForName("rainbowTrail");
    if (trail) {
        const Vec2 local(leprechaun->getPositionX() + lepSize.width / 15.f,
                         leprechaun->getPositionY() - lepSize.height * 0.125f);
        // The trail is a child of the stage, so the point near the leprechaun goes from rainbow
        // space through world space to stage space. The rainbow must already be positioned and
        // added for this to come out right.
        trail->setPosition(convertToNodeSpace(rainbow->convertToWorldSpace(local)));
        trail->setAutoRemoveOnFinish(false);
        trail->setPosVar(Vec2(lepSize.width / 10.f, 0.f));
        addChild(trail, 102);
        // Repeats the rainbow's delay, duration and move, which keeps the trail beside the
        // leprechaun although it is not attached to it.
        trail->runAction(
            Sequence::create(DelayTime::create(kLeprechaunCrossDelay), MoveBy::create(kLeprechaunCrossTime, move),
                             CallFunc::create([this, trail]() { removeBackgroundEmitter(this, trail); }), nullptr));
    }
    // Removing the rainbow takes the leprechaun along and so ends its endless animation, whose
    // callbacks refer to the trail.
    rainbow->runAction(Sequence::create(DelayTime::create(kLeprechaunCrossDelay),
                                        MoveBy::create(kLeprechaunCrossTime, move), RemoveSelf::create(), nullptr));

    // The leprechaun's frames, cached under their folder names; no animation without them.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Holds the first three frames only; frames 4 to 6 are cached but not played here. One missing
    // picture among the first three leaves the leprechaun still.
    std::vector<SpriteFrame*> run;
    for (int i = 1; i <= 6; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "%slep_%d", kLeprechaunFolder, i);
        Sprite* image = Sprite::create(Tools::imageNameForName(name));
        if (!image || !image->getTexture()) continue;
        SpriteFrame* frame = SpriteFrame::createWithTexture(
            image->getTexture(), Rect(0.f, 0.f, image->getContentSize().width, image->getContentSize().height));
        if (!frame) continue;
        frames->addSpriteFrame(frame, name);
        if (i <= 3) run.push_back(frame);
    }
    if (run.size() == 3) {
        Animation* slow = Animation::createWithSpriteFrames(run, 0.2f);
        Animation* fast = Animation::createWithSpriteFrames(run, 0.1f);
        if (slow && fast) {
            slow->setRestoreOriginalFrame(false);
            fast->setRestoreOriginalFrame(false);
            // One cycle takes 2.2 seconds: 0.6 of slow frames, then the trail resumes for 0.3 of
            // fast frames and a 0.3 wait, then it pauses for the last second.
            leprechaun->runAction(RepeatForever::create(Sequence::create(
                Animate::create(slow), CallFunc::create([this, trail]() { resumeBackgroundEmitter(this, trail); }),
                Animate::create(fast), DelayTime::create(0.3f),
                CallFunc::create([this, trail]() { pauseBackgroundEmitter(this, trail); }), DelayTime::create(1.0f),
                nullptr)));
        }
    }
}

// Draws from the minimum up to, but not including, the maximum: 2 and 5 give 2, 3 or 4 coins.
// Without a rates service the limits are 1 and 2, which always gives 1.
int BaseStage::drawLeprechaunCoinCount(int candidates) {
    if (candidates <= 0) return 0;
    int low = m_pSymbolRatesService ? m_pSymbolRatesService->returnLeprechaunMinWilds() : 1;
    const int high = m_pSymbolRatesService ? m_pSymbolRatesService->returnLeprechaunMaxWilds() : 2;
    int count;
    if (low < 1) {
        SmartLogger::log("BaseStage::drawLeprechaunCoinCount - min wilds %d below 1, using 1", low);
        low = 1;
    }
    // Also guards the cast: a maximum of 1 with a minimum of 2 would make -1 a huge unsigned
    // number.
    if (high > low) {
        count = low + static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(high - low)));
    } else {
        SmartLogger::log("BaseStage::drawLeprechaunCoinCount - max wilds %d not above min %d, placing %d", high, low,
                         low);
        count = low;
    }
    // There cannot be more coins than symbols to carry them: a draw of 4 with 3 candidates gives
    // 3.
    return std::min(count, candidates);
}

void BaseStage::leprechaunSurpriseShowCoins() {
    const int candidates = m_pSurpriseSymbols ? static_cast<int>(m_pSurpriseSymbols->count()) : 0;
    // This number is reported before any coin is placed. It still holds afterwards, because it is
    // capped at the candidates and each pass of the loop places one coin.
    const int coins = drawLeprechaunCoinCount(candidates);

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(coins), "leprechaunWilds");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    AnalyticX::reportQXEvent("LEPRECHAUN", getCurrentOddsID(), "parameters", parameters);
    SmartLogger::log("user won leprechaun with %d wilds", coins);

    std::vector<int> places;
    for (int i = 0; i < candidates; ++i) places.push_back(i);
    // Read before the loop, which sets the stored flag at the first coin. Read afterwards, it
    // would be true for a first-time player too, and the tap window would start behind the
    // guidance.
    const bool seen = AppSettings::getSeenLeprechaunSurprise();

    int placed = 0;
    for (int i = 0; i < coins && !places.empty(); ++i) {
        const size_t pick = RandomSource::nextModulo(static_cast<uint32_t>(places.size()));
        const int place = places[pick];
        // Taking the place out keeps a symbol from getting two coins. From 0, 1, 2, 3 a pick of 1
        // takes place 1 and leaves 0, 2, 3; a second pick of 1 then takes place 2.
        places.erase(places.begin() + static_cast<long>(pick));
        auto* symbol = static_cast<SymbolSprite*>(m_pSurpriseSymbols->objectAtIndex(static_cast<size_t>(place)));
        Sprite* old = symbol->getM_sprite();

        Sprite* coin = Sprite::create(leprechaunImage("diamonds_surprise_diamond"));
        if (!coin) {
            // Without the art the coin keeps the symbol's size, so it can still be tapped.
            coin = Sprite::create();
            if (old) coin->setContentSize(old->getContentSize());
        }
        coin->setPosition(old ? old->getPosition() : symbol->getM_pt());
        addChild(coin, old ? old->getZOrder() : 2);
        reorderChild(coin, 99);
        // Comes after the old picture's size, position and order have been read, as removal may
        // destroy it.
        if (old) old->removeFromParentAndCleanup(true);
        // From here the coin is the symbol's picture, which is how getLeprechaunCoinItem and
        // onDiamondTouch find it.
        symbol->setM_sprite(coin);

        const Size size = coin->getContentSize();
        MenuItem* item = MenuItem::create(this, menu_selector(BaseStage::onDiamondTouch));
        // The tag carries the place back to onDiamondTouch, which has only the tapped item to go
        // by.
        item->setTag(place);
        item->setContentSize(size);
        Menu* menu = Menu::create(item, nullptr);
        menu->setTouchPriority(-259);
        // Child positions count from the coin's lower left corner, so half its size centres the
        // menu on it.
        menu->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        coin->addChild(menu, 0, kCoinMenuTag);
        ++placed;

        if (ParticleSystemQuad* twinkle = Tools::emitterForName("coin-twinkle")) {
            twinkle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            twinkle->setPosVar(Vec2(size.width / 2.3f, size.height / 2.3f));
            twinkle->setAutoRemoveOnFinish(false);
            coin->addChild(twinkle);
        }
        coin->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.2f, 5.f), RotateTo::create(0.2f, -5.f), nullptr)));
        if (coin->getTexture()) coin->getTexture()->setAntiAliasTexParameters();

        // Only the first coin placed gets the guidance, and only until the flag has been stored.
        if (i == 0 && !seen) {
            AppSettings::setSeenLeprechaunSurprise(true);
            loadFirstExperienceLeprechaun(item);
        }
    }
    // A first-time player opens the tapping from the guidance; so does nobody when no coin could be placed,
    // hence the window then opens at once.
    if (seen || placed == 0) startLeprechaunSurpriseGame();
}

void BaseStage::loadFirstExperienceLeprechaun(Ref* item) {
    const Size w = Director::getInstance()->getWinSize();
    FirstExperienceLayer* layer = FirstExperienceLayer::create();
    if (!layer) {
        SmartLogger::log("BaseStage::loadFirstExperienceLeprechaun - no guidance layer, tapping opens at once");
        // The tap window also schedules the end of the surprise. Without this call nothing here
        // would lead on to removeLeprechaunSurprise, and the spin would stay unfinished.
        startLeprechaunSurpriseGame();
        return;
    }
    layer->loadProceedButton(item);
    Sprite* hand = layer->loadHand();
    auto* node = dynamic_cast<Node*>(item);
    if (hand && node) {
        const Size itemSize = node->getContentSize();
        const Size handSize = hand->getContentSize();
        const Vec2 world = node->convertToWorldSpace(Vec2::ZERO);
        // Puts the hand right of the coin's middle and a little below its lower edge. An item 100
        // wide at world x 300 with a hand 50 wide gives 300 + 50 + 10 = 360.
        hand->setPosition(
            Vec2(world.x + itemSize.width * 0.5f + handSize.width / 5.f, world.y - handSize.height / 5.f));
        hand->setRotation(310.f);
        hand->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(-handSize.width / 5.f, 0.f)),
                                                   MoveBy::create(0.5f, Vec2(handSize.width / 5.f, 0.f)), nullptr)));
    }
    Sprite* text = Sprite::create(leprechaunImage("first-leprechaun-text"));
    if (text) {
        text->setPosition(Vec2(w.width * 0.5f, w.height - text->getContentSize().height / 1.9f));
        layer->addChild(text);
    }
    // For a first-time player the five seconds start when the guidance completes, so reading it
    // costs no tapping time.
    layer->performOnCompletionTarget(this, callfunc_selector(BaseStage::startLeprechaunSurpriseGame));
    addChild(layer, 100);
}

// Starts the five seconds of tapping and schedules what ends them: first the surprise is removed,
// then the dark layer. The clover gets its own sequence of the same length, as it may not exist.
void BaseStage::startLeprechaunSurpriseGame() {
    runAction(Sequence::create(DelayTime::create(kLeprechaunTapWindow),
                               CallFunc::create(this, callfunc_selector(BaseStage::removeLeprechaunSurprise)),
                               CallFunc::create([this]() {
                                   if (m_pSurpriseDarkLayer) m_pSurpriseDarkLayer->removeFromParentAndCleanup(true);
                                   // Cleared so that the next surprise does not try to remove a
                                   // layer that is already gone.
                                   m_pSurpriseDarkLayer = nullptr;
                               }),
                               nullptr));
    if (Node* clover = m_pCloverEmitter) {
        clover->runAction(Sequence::create(DelayTime::create(kLeprechaunTapWindow), CallFunc::create([this, clover]() {
                                               removeBackgroundEmitter(this, clover);
                                               // The field is cleared only if it still holds this
                                               // emitter; one set since then is kept.
                                               if (m_pCloverEmitter == clover) m_pCloverEmitter = nullptr;
                                           }),
                                           nullptr));
    }
}

void BaseStage::onDiamondTouch(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item || !item->isEnabled() || !m_pSurpriseSymbols) return;
    const int place = item->getTag();
    // Besides odd tags this refuses a late tap: removeLeprechaunSurprise empties the array, so the
    // count is 0 and no place passes.
    if (place < 0 || static_cast<size_t>(place) >= m_pSurpriseSymbols->count()) {
        SmartLogger::log("BaseStage::onDiamondTouch - no symbol at %d", place);
        return;
    }
    // Once only: the coin pays on its first tap.
    item->setEnabled(false);
    auto* symbol = static_cast<SymbolSprite*>(m_pSurpriseSymbols->objectAtIndex(static_cast<size_t>(place)));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/BonusBubbles/gem_bonus.mp3");

    // Each coin pays the same, however many were placed: a total bet of 10 gives 5 per tap.
    const double prize = m_dTotalBet * 0.5;
    SmartLogger::log("user collected flying diamond, and won %f coins", prize);
    Sprite* coin = symbol->getM_sprite();
    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize);
    // The label only shows the prize; the payment below goes ahead without it. It is added to the
    // stage, so it can rise and fade after the coin's picture has changed.
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("win label plus digits only"))) {
        label->setScale(m_fLabelScale);
        if (coin) label->setPosition(coin->getPosition());
        addChild(label, 100);
        label->runAction(
            Sequence::create(Spawn::create(MoveBy::create(2.f, Vec2(0.f, 100.f)), FadeTo::create(2.f, 0), nullptr),
                             RemoveSelf::create(), nullptr));
    }

    // The prize is paid in black diamonds when the bet was made in them, with Wallet::prizeCount
    // turning the double into the amount to add.
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        addToBlackDiamondsAndSave(Wallet::prizeCount(prize, "BaseStage::onDiamondTouch leprechaun prize"),
                                  "BaseStage::onDiamondTouch leprechaun prize");
    } else {
        addToBalanceAndSave(prize, "BaseStage::onDiamondTouch leprechaun prize");
    }
    addToCurrentWin(prize);
    // Done after the label has taken the coin's position, since this changes the symbol the coin
    // belongs to.
    changeSymbolToWild(this, symbol);
}

void BaseStage::removeLeprechaunSurprise() {
    SmartLogger::log("Leprechaun surprise ended");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEPRECHAUN_EVENT_END");
    // The coins were lifted to 99 to lie above the dark layer; this puts the visible symbols back
    // at their usual level.
    setVisibleSymbolsZOrder(2);
    if (m_pSurpriseSymbols) {
        for (Ref* object : *m_pSurpriseSymbols) {
            auto* symbol = static_cast<SymbolSprite*>(object);
            SymbolInfo* info = symbol->getSymbolInfo();
            // Wild symbols were refused as candidates, so a wild one here is a tapped coin and
            // stays as it is. The others are set again to their own type, which replaces the coins
            // nobody tapped.
            if (info && info->getNType() != WILD_SYMBOL) changeSymbol(symbol, info->getNType());
        }
    }
    m_bLeprechaunDisplayed = false;
    setSpinOptionsButtonsEnabled(true);
    setBtnEnabled(true);
    // Must follow the loop above, which still needs the entries.
    if (m_pSurpriseSymbols) m_pSurpriseSymbols->removeAllObjects();
    // Comes last, so the end of the spin begins with the wild symbols in place, the displayed flag
    // cleared and the list empty.
    processStopSpin();
}
