/*
 * Runs a modal prize chest from entrance to payout. Initialisation builds hidden pictures and
 * labels, draws the chest kind and prize from the odds service, reports both and starts the
 * entrance. A tap on the settled spot records the prize as owed and reveals it, and Collect pays
 * it, tells the responder and sends coins and gems flying to the balance. The flags m_bTappable,
 * m_bOpened and m_bCollected let these steps happen once each and in that order. The close
 * callback runs after the last prize lands or after a timer, whichever asks first.
 */
#include "features/MagicalChest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/FlyingObjectResponder.h"
#include "stage/StageHooks.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The page states the analytics read the bets of (g_nPageState).
constexpr int kPageReelStage = 3;
constexpr int kPageMatchAny = 5;
constexpr const char* kFont = "FeatureFontBig";
// The shared font a chest writes its amounts in while the package's font is not there.
constexpr const char* kFallbackFont = "LobbyFontBig";
constexpr const char* kCoinSound = "Sound/StageSelect/coin_collect.mp3";
// The pictures of the feature package the chest is made of; the gem icon is also the flying gem's.
constexpr const char* kBackgroundPicture = "bg_magical_chest";
constexpr const char* kTitlePicture = "you-won-title-Popup";
constexpr const char* kBigTitlePicture = "you-won-title-Popup-big";
constexpr const char* kOpenTextPicture = "open-chest-text-popup";
constexpr const char* kCoinIconPicture = "coin-reward";
constexpr const char* kGemIconPicture = "gem-reward";
constexpr const char* kGemsChestPicture = "chest-open-gems";
constexpr const char* kCoinsChestPicture = "chest-open-coins";
constexpr const char* kBothChestPicture = "chest-open-coins-and-gems";
constexpr const char* kClosedChestPicture = "chest-closed";
constexpr const char* kPlatformPicture = "chest_platform";
constexpr const char* kCollectPicture = "bt_collect-static";
constexpr const char* kCollectPressedPicture = "bt_collect-pressed";
constexpr const char* kFlyingCoinPicture = "coin_collect";
// pictures() builds its result from this list, so a new picture constant has to be added here as
// well or its name will be absent from what pictures() returns.
const char* const kPictures[] = {kBackgroundPicture,     kTitlePicture,       kBigTitlePicture,  kOpenTextPicture,
                                 kCoinIconPicture,       kGemIconPicture,     kGemsChestPicture, kCoinsChestPicture,
                                 kBothChestPicture,      kClosedChestPicture, kPlatformPicture,  kCollectPicture,
                                 kCollectPressedPicture, kFlyingCoinPicture};

// These strings go into the analytics event as "chest_type" as well as the log, so changing one
// changes the reported data. CHEST_COINS leaves the switch for the last return, which also answers
// for a value outside the enum.
const char* kindName(MagicalChest::ChestKind kind) {
    switch (kind) {
        case MagicalChest::CHEST_BOTH:
            return "both_chest";
        case MagicalChest::CHEST_GEMS:
            return "gem_chest";
        case MagicalChest::CHEST_COINS:
            break;
    }
    return "coin_chest";
}

// floor(factor x bet / 10000), at most 5 and at least 1: a chest on a coin machine always holds a gem.
double coinMachineGems(int factor, double bet) {
    // With factor 3 and bet 25000 this is floor(7.5) = 7, cut to 5. With factor 1 and bet 4000 it
    // is floor(0.4) = 0, which the last line raises to 1, so even a zero bet yields a gem.
    double gems = std::floor(static_cast<double>(factor) * bet / MagicalChest::kGemsPerBetUnit);
    gems = std::min(gems, MagicalChest::kMaxCoinMachineGems);
    return gems <= 0.0 ? 1.0 : gems;
}

// Accepts null so that callers can pass any piece without checking whether it was created. The
// node should already stand at opacity 0, otherwise it stays visible during the delay.
void fadeIn(Node* node, float delay, float duration = 0.5f) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(duration), nullptr));
}

void fadeOut(Node* node, float duration = 0.5f) {
    if (node) node->runAction(FadeOut::create(duration));
}

// A missing piece counts as zero width, so layOutRow can add up a row without checking each piece.
float width(Node* node) {
    return node ? node->getContentSize().width : 0.f;
}

}  // namespace

// The returned chest is autoreleased, so the caller has to add it to a parent or retain it to keep
// it. When initialisation fails the object has not been handed to autorelease yet, so it is
// deleted directly and the caller gets nullptr.
MagicalChest* MagicalChest::createWithResponder(Ref* responder, SEL_CallFunc closeCallback,
                                                SEL_CallFuncO collectedCallback, const Vec2& position, double bet,
                                                int currency, SymbolRatesService* rates) {
    auto* chest = new (std::nothrow) MagicalChest();
    if (chest &&
        chest->initWithResponder(responder, closeCallback, collectedCallback, position, bet, currency, rates)) {
        chest->autorelease();
        return chest;
    }
    delete chest;
    return nullptr;
}

MagicalChest::~MagicalChest() {
    SmartLogger::log("MagicalChest::~MagicalChest");
}

// The position argument has no effect: each piece is placed by fractions of the window size. The
// bet, currency and odds service are stored before anything is drawn because drawKindAndPrize
// reads them from the members.
bool MagicalChest::initWithResponder(Ref* responder, SEL_CallFunc closeCallback, SEL_CallFuncO collectedCallback,
                                     const Vec2& position, double bet, int currency, SymbolRatesService* rates) {
    (void)position;
    if (!ModalLayer::init()) return false;
    SmartLogger::log("magical chest begin");
    m_pResponder = responder;
    m_pfnClose = closeCallback;
    m_pfnCollected = collectedCallback;
    m_pRates = rates;
    m_dBet = bet;
    m_nCurrency = currency;

    const Size win = Director::getInstance()->getWinSize();
    // Set before buildPieces and startEntrance, which both use it: the open chests and the tap
    // item are placed here, and the closed chest ends its flight here.
    m_openChestPoint = Vec2(0.5f * win.width, 0.48f * win.height);
    m_coinTargetPoint = Vec2(0.2f * win.width, 0.95f * win.height);
    m_pBackdrop = Tools::initOpaqueBGEffect(this, 0.5f, 150.f, false);

    // The order matters. The labels must exist before drawKindAndPrize writes the amounts into
    // them, and the prize must be drawn before reportChest sends it.
    buildPieces();
    drawKindAndPrize();
    reportChest();
    playFeatureSound("bg-taking-prize.mp3");
    startEntrance();
    return true;
}

std::vector<std::string> MagicalChest::pictures() {
    std::vector<std::string> names;
    for (const char* name : kPictures) names.push_back(Tools::imageNameByFeatureTag(name, kFeatureTag));
    return names;
}

// A missing picture is logged and replaced by an empty sprite, so positioning, parenting and
// fading go on as usual and the chest still works without its art.
Sprite* MagicalChest::featureSprite(const std::string& name) {
    const std::string path = Tools::imageNameByFeatureTag(name, kFeatureTag);
    if (Sprite* sprite = Sprite::create(path)) return sprite;
    SmartLogger::log("MagicalChest::featureSprite - no picture %s", path.c_str());
    return Sprite::create();
}

void MagicalChest::playFeatureSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeatureTag);
}

// Creates every piece once, for all three chest kinds, because the kind is drawn afterwards.
// Pieces that appear later start at opacity 0 and are faded in by startEntrance, onChestClick or
// one of the showChestWith methods.
void MagicalChest::buildPieces() {
    const Size win = Director::getInstance()->getWinSize();
    auto place = [this](Sprite* sprite, const Vec2& at, int z, bool hidden) {
        if (!sprite) return;
        sprite->setPosition(at);
        if (hidden) sprite->setOpacity(0);
        addChild(sprite, z);
    };
    m_pBackground = featureSprite(kBackgroundPicture);
    place(m_pBackground, Vec2(0.5f * win.width, 0.5f * win.height), 15, true);
    m_pTitle = featureSprite(kTitlePicture);
    place(m_pTitle, Vec2(0.51f * win.width, 0.835f * win.height), 20, true);
    m_pBigTitle = featureSprite(kBigTitlePicture);
    place(m_pBigTitle, Vec2(0.51f * win.width, 0.835f * win.height), 20, true);

    m_pOpenText = featureSprite(kOpenTextPicture);
    // The text is a child of the background, so its position is in the background's own
    // coordinates and it follows the background's scaling during the entrance.
    if (m_pOpenText && m_pBackground) {
        const Size size = m_pBackground->getContentSize();
        m_pOpenText->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
        m_pOpenText->setOpacity(0);
        m_pBackground->addChild(m_pOpenText, 20);
    }

    const Size title = m_pTitle ? m_pTitle->getContentSize() : Size();
    // Both icons are put on the same spot of the normal title while hidden. layOutRow gives them
    // their final places once the chest is opened, and moves them to the big title for a chest
    // with both prizes.
    auto onTitle = [this, &title](Sprite* sprite) {
        if (!sprite || !m_pTitle) return;
        sprite->setPosition(Vec2(0.23f * title.width, 0.22f * title.height));
        sprite->setOpacity(0);
        m_pTitle->addChild(sprite, 22);
    };
    m_pCoinIcon = featureSprite(kCoinIconPicture);
    onTitle(m_pCoinIcon);
    m_pGemIcon = featureSprite(kGemIconPicture);
    onTitle(m_pGemIcon);

    std::string font = Tools::fontNameByFeatureWithFeatureWithNoCache(kFont, kFeatureTag);
    m_pPrimaryLabel = LabelBMFont::create("0", font);
    // The first label tests the font. If it cannot be created with the feature font, the shared
    // font is used for it and for the second label too, so the two amounts match.
    if (!m_pPrimaryLabel) {
        font = Tools::fontNameForName(kFallbackFont);
        m_pPrimaryLabel = LabelBMFont::create("0", font);
    }
    m_pSecondaryLabel = LabelBMFont::create("0", font);
    for (LabelBMFont* label : {m_pPrimaryLabel, m_pSecondaryLabel}) {
        if (!label || !m_pTitle) continue;
        // Anchored at the left edge, so the x that layOutRow sets is where the number starts. The
        // 0.8 scale is repeated in layOutRow's width calculation, and the two values must be
        // changed together.
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setScale(0.8f);
        label->setOpacity(0);
        m_pTitle->addChild(label, 10);
    }
    if (m_pPrimaryLabel && m_pCoinIcon)
        m_pPrimaryLabel->setPosition(
            Vec2(m_pCoinIcon->getPositionX() + 0.5f * width(m_pCoinIcon), 0.19f * title.height));

    // The three open chests lie on top of each other at the settling point, all hidden. Opening
    // fades in the one that matches the drawn kind.
    m_pChestGems = featureSprite(kGemsChestPicture);
    place(m_pChestGems, m_openChestPoint, 20, true);
    m_pChestCoins = featureSprite(kCoinsChestPicture);
    place(m_pChestCoins, m_openChestPoint, 20, true);
    m_pChestBoth = featureSprite(kBothChestPicture);
    place(m_pChestBoth, m_openChestPoint, 20, true);
    m_pClosedChest = featureSprite(kClosedChestPicture);
    // Starts visible but below the bottom edge of the window, from where startEntrance lifts it.
    place(m_pClosedChest, Vec2(0.5f * win.width, -0.18f * win.height), 20, false);
    m_pPlatform = featureSprite(kPlatformPicture);
    // As a child of the closed chest the platform travels with it, and the negative z order draws
    // it behind the chest.
    if (m_pPlatform && m_pClosedChest) {
        const Size size = m_pClosedChest->getContentSize();
        m_pPlatform->setPosition(Vec2(0.5f * size.width, -0.35f * size.height));
        m_pClosedChest->addChild(m_pPlatform, -15);
    }

    // The chest's own tap: an item the size of the closed chest where it settles.
    m_pChestItem = MenuItem::create(this, menu_selector(MagicalChest::onChestClick));
    if (m_pChestItem) {
        Size size = m_pClosedChest ? m_pClosedChest->getContentSize() : Size();
        // The tap must find the chest even before its package has come.
        if (!(size.width > 0.f) || !(size.height > 0.f)) size = Size(kStandInSize, kStandInSize);
        m_pChestItem->setContentSize(size);
        m_pChestItem->setPosition(m_openChestPoint);
    }
    MenuItemImage* collect = MenuItemImage::create(Tools::imageNameByFeatureTag(kCollectPicture, kFeatureTag),
                                                   Tools::imageNameByFeatureTag(kCollectPressedPicture, kFeatureTag),
                                                   Tools::imageNameByFeatureTag(kCollectPicture, kFeatureTag), this,
                                                   menu_selector(MagicalChest::onCollectClick));
    // The prize is paid from onCollectClick, so there must be a button even when its pictures
    // cannot be loaded. The plain one has no picture and gets a fixed size so that it can still be
    // hit.
    m_pCollectButton = collect;
    if (!m_pCollectButton) {
        SmartLogger::log("MagicalChest::buildPieces - no collect picture, a plain button");
        m_pCollectButton = MenuItem::create(this, menu_selector(MagicalChest::onCollectClick));
        if (m_pCollectButton) m_pCollectButton->setContentSize(Size(kStandInSize, 0.4f * kStandInSize));
    }
    if (m_pCollectButton) {
        m_pCollectButton->setPosition(Vec2(0.5f * win.width, 0.25f * win.height));
        m_pCollectButton->setOpacity(0);
    }
    Menu* menu = Menu::create();
    if (menu) {
        // With the menu at the origin, the item positions are the same window coordinates the
        // sprites use. Its z order of 50 lies above the other pieces added here, the burst at 25
        // and the flying prizes at 35.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        if (m_pChestItem) menu->addChild(m_pChestItem);
        if (m_pCollectButton) menu->addChild(m_pCollectButton);
        addChild(menu, 50);
    }
}

MagicalChest::ChestKind MagicalChest::drawKind(int bothWeight, int coinWeight, int gemWeight) {
    // The index drawn from this array is cast straight to ChestKind, so the order both, coins,
    // gems has to match the numbering of the enum. A negative index means that no kind could be
    // drawn, and the coin chest is taken.
    const int weights[3] = {bothWeight, coinWeight, gemWeight};
    const int index = RandomSource::weightedIndex(weights, 3);
    if (index < 0) {
        SmartLogger::log("MagicalChest::drawKind - weights %d %d %d, the coin chest", bothWeight, coinWeight,
                         gemWeight);
        return CHEST_COINS;
    }
    return static_cast<ChestKind>(index);
}

void MagicalChest::prizeFor(ChestKind kind, int currency, double bet, const Factors& factors, double& coins,
                            double& gems) {
    // Cleared first, so a prize the chest does not hold, or a currency other than 0 and 1, comes
    // out as zero rather than as the caller's old value.
    coins = 0.0;
    gems = 0.0;
    if (currency == 0) {
        // With bet 20000, coinBoth 10 and gemBoth 2, the chest holds 200000 coins and floor(2 x
        // 20000 / 10000) = 4 gems. The coin amount has no cap here, while the gem count stays
        // within 1 to 5.
        if (kind == CHEST_BOTH) {
            coins = factors.coinBoth * bet;
            gems = coinMachineGems(factors.gemBoth, bet);
        } else if (kind == CHEST_COINS) {
            coins = factors.coin * bet;
        } else {
            gems = coinMachineGems(factors.gem, bet);
        }
    } else if (currency == 1) {
        // Here the gems follow the bet directly and the coins are scaled up by 10000. With bet 5,
        // coinBoth 2 and gemBoth 3, the chest holds 100000 coins and 15 gems, and the limits of
        // coinMachineGems do not apply.
        if (kind == CHEST_BOTH) {
            coins = factors.coinBoth * bet * kGemsPerBetUnit;
            gems = factors.gemBoth * bet;
        } else if (kind == CHEST_COINS) {
            coins = factors.coin * bet * kGemsPerBetUnit;
        } else {
            gems = factors.gem * bet;
        }
    }
    // A black-diamond machine's chest holds nothing.
}

MagicalChest::ChestKind MagicalChest::getKind() const {
    if (m_bBothChest) return CHEST_BOTH;
    if (m_bGemChest) return CHEST_GEMS;
    return CHEST_COINS;
}

// Draws the kind before the amount, since the kind decides which factors count. Without an odds
// service the odds and factors keep the values the members already have.
void MagicalChest::drawKindAndPrize() {
    if (m_pRates) {
        m_nBothChestOdds = m_pRates->returnMagicalChestBothChestOdds();
        m_nCoinChestOdds = m_pRates->returnMagicalChestCoinChestOdds();
        m_nGemChestOdds = m_pRates->returnMagicalChestGemChestOdds();
        m_nCoinBothFactor = m_pRates->returnMagicalChestCoinBothFactor();
        m_nGemBothFactor = m_pRates->returnMagicalChestGemBothFactor();
        m_nCoinFactor = m_pRates->returnMagicalChestCoinFactor();
        m_nGemFactor = m_pRates->returnMagicalChestGemFactor();
    } else {
        SmartLogger::log("MagicalChest::drawKindAndPrize - no odds service, an empty coin chest");
    }
    const ChestKind kind = drawKind(m_nBothChestOdds, m_nCoinChestOdds, m_nGemChestOdds);
    // Exactly one of the three flags is true after this. getKind, onChestClick, layOutRow and
    // onCollectClick all decide by them, so they must be set together.
    m_bBothChest = kind == CHEST_BOTH;
    m_bCoinChest = kind == CHEST_COINS;
    m_bGemChest = kind == CHEST_GEMS;
    Factors factors;
    factors.coinBoth = m_nCoinBothFactor;
    factors.gemBoth = m_nGemBothFactor;
    factors.coin = m_nCoinFactor;
    factors.gem = m_nGemFactor;
    prizeFor(kind, m_nCurrency, m_dBet, factors, m_dCoins, m_dGems);
    SmartLogger::log("MagicalChest::drawKindAndPrize - %s, coins %.0f, gems %.0f", kindName(kind), m_dCoins, m_dGems);
    // The primary label shows the chest's main prize: gems in a gem chest, otherwise coins. The
    // secondary label is filled for a chest with both prizes and otherwise keeps its hidden "0".
    if (m_bGemChest) {
        dispRewardLabel(m_dGems);
    } else {
        dispRewardLabel(m_dCoins);
        if (m_bBothChest) dispRewardSecondaryLabel(m_dGems);
    }
}

// Must follow drawKindAndPrize, whose amounts and kind it sends. The bets come from the machine on
// the current page, not from m_dBet, and stay 0 on other pages or when no machine is there. Their
// fractions are cut off, so 12.75 is sent as 12.
void MagicalChest::reportChest() {
    double bet = 0.0;
    double totalBet = 0.0;
    if (g_nPageState == kPageReelStage) {
        if (BaseStage* stage = BaseStage::Instance()) {
            bet = stage->getBet();
            totalBet = stage->getTotalBet();
        }
    } else if (g_nPageState == kPageMatchAny) {
        if (FlyingObjectResponder* machine = StageHooks::get().matchAnyMachine()) {
            bet = machine->getBet();
            totalBet = machine->getTotalBet();
        }
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(std::trunc(bet)), "bet");
    parameters->setObject(Double::create(std::trunc(totalBet)), "total_bet");
    parameters->setObject(Double::create(m_dCoins), "coins_reward");
    parameters->setObject(Double::create(m_dGems), "gems_reward");
    parameters->setObject(String::create(kindName(getKind())), "chest_type");
    AnalyticX::reportQXEvent("MAGICAL_CHEST", "parameters", parameters);
}

void MagicalChest::startEntrance() {
    const Size win = Director::getInstance()->getWinSize();
    if (m_pClosedChest) {
        // The chest rises slightly past its place, to 0.51 of the window height, and sinks back to
        // 0.48. It comes to rest after 0.7 + 2.5 + 0.5 = 3.7 s.
        m_pClosedChest->runAction(Sequence::create(
            DelayTime::create(0.7f), TZFuncHelper::create([]() { playFeatureSound("space-elevator.mp3"); }),
            MoveTo::create(2.5f, Vec2(0.5f * win.width, 0.51f * win.height)), MoveTo::create(0.5f, m_openChestPoint),
            nullptr));
    }
    // Taps start to count when the text is fully shown, after 1.7 + 0.5 = 2.2 s. Without the text
    // a plain timer on the layer sets the flag, since otherwise the chest could not be opened.
    if (m_pOpenText) {
        m_pOpenText->runAction(Sequence::create(DelayTime::create(1.7f), FadeIn::create(0.5f),
                                                TZFuncHelper::create([this]() { m_bTappable = true; }), nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(kTappableAfter),
                                   TZFuncHelper::create([this]() { m_bTappable = true; }), nullptr));
    }
    if (m_pBackground) {
        // Two actions run side by side on the background: the fade lasts from 1.7 to 2.2 s, and
        // the swell from 1.9 s grows to 1.25 and is back at full size at 3.4 s.
        fadeIn(m_pBackground, 1.7f);
        m_pBackground->runAction(Sequence::create(DelayTime::create(1.9f), ScaleTo::create(0.6f, 1.25f),
                                                  ScaleTo::create(0.9f, 1.f), nullptr));
    }
}

void MagicalChest::onChestClick(Ref* sender) {
    (void)sender;
    // Ignores taps during the entrance and any after the first, so one chest records one owed
    // prize.
    if (!m_bTappable || m_bOpened) return;
    m_bOpened = true;
    Wallet::Credit prize;
    // The record gets cleaned amounts: a negative coin prize becomes 0, and a gem amount that
    // cannot be turned into a whole count becomes 0 whatever the call left in the field.
    prize.coins = m_dCoins > 0.0 ? m_dCoins : 0.0;
    if (m_dGems > 0.0 && !Wallet::wholeCountOf(m_dGems, prize.gems)) prize.gems = 0;
    // The prize is recorded at the tap, before any animation, and the returned id is what
    // onCollectClick later pays.
    m_sPrizeId = OwedPrizes::oweCommitted("magicalChest", prize, "MagicalChest::onChestClick");
    // The closed chest's item is done with: the next button a player (or the scripted one) finds is Collect.
    if (m_pChestItem) m_pChestItem->setEnabled(false);
    playFeatureSound("open-magic-chest.mp3");
    fadeOut(m_pClosedChest);
    fadeOut(m_pOpenText);
    fadeOut(m_pPlatform);
    fadeIn(m_pCollectButton, 2.f);

    // The burst removes itself when it ends, so no member has to keep track of it.
    if (ParticleSystemQuad* poof = Tools::emitterByFeatureWithFeature("poof1", kFeatureTag)) {
        poof->setAutoRemoveOnFinish(true);
        poof->setPosition(m_openChestPoint);
        addChild(poof, 25);
    }
    runAction(Sequence::create(DelayTime::create(2.f),
                               TZFuncHelper::create([]() { playFeatureSound("choir-win.mp3"); }), nullptr));
    if (m_bBothChest) {
        showChestWithBoth();
    } else if (m_bCoinChest) {
        showChestWithCoins();
    } else {
        showChestWithGems();
    }
}

// Places icons and amounts as one centred row on the given title. It measures the labels, so their
// final text must be set first.
void MagicalChest::layOutRow(Sprite* title, bool both) {
    if (!title) return;
    const Size size = title->getContentSize();
    const float iconY = 0.22f * size.height;
    const float labelY = 0.19f * size.height;
    auto labelWidth = [](LabelBMFont* label) { return label ? 0.8f * label->getContentSize().width : 0.f; };
    // Carries a piece over to another title. The retain keeps it alive between the two parents,
    // and removing it without cleanup keeps its actions. A piece already on this title is left
    // alone.
    auto move = [title](Node* node) {
        if (!node || node->getParent() == title) return;
        node->retain();
        node->removeFromParentAndCleanup(false);
        title->addChild(node, dynamic_cast<LabelBMFont*>(node) ? 10 : 22);
        node->release();
    };
    // On a title 1000 wide with icons of 100 and labels of 200 and 100 (160 and 80 when scaled),
    // the row is 480 and starts at 260. The coin icon is centred at 310, its amount starts at 370,
    // the gem icon is centred at 600 and its amount runs from 660 to 740.
    if (both) {
        const float gap = 0.01f * size.width;
        const float before = 0.02f * size.width;
        const float row = width(m_pCoinIcon) + gap + labelWidth(m_pPrimaryLabel) + before + width(m_pGemIcon) + gap +
                          labelWidth(m_pSecondaryLabel);
        float x = 0.5f * (size.width - row);
        for (Node* node : {static_cast<Node*>(m_pCoinIcon), static_cast<Node*>(m_pPrimaryLabel),
                           static_cast<Node*>(m_pGemIcon), static_cast<Node*>(m_pSecondaryLabel)}) {
            move(node);
        }
        if (m_pCoinIcon) m_pCoinIcon->setPosition(Vec2(x + 0.5f * width(m_pCoinIcon), iconY));
        x += width(m_pCoinIcon) + gap;
        if (m_pPrimaryLabel) m_pPrimaryLabel->setPosition(Vec2(x, labelY));
        x += labelWidth(m_pPrimaryLabel) + before;
        if (m_pGemIcon) m_pGemIcon->setPosition(Vec2(x + 0.5f * width(m_pGemIcon), iconY));
        x += width(m_pGemIcon) + gap;
        if (m_pSecondaryLabel) m_pSecondaryLabel->setPosition(Vec2(x, labelY));
        return;
    }
    Sprite* icon = m_bGemChest ? m_pGemIcon : m_pCoinIcon;
    // The single row is centred in 95 percent of the title. At title width 1000, icon 100 and
    // scaled label 200, it starts at 325, the icon is centred at 375 and the amount starts at 425.
    const float row = width(icon) + labelWidth(m_pPrimaryLabel);
    const float x = 0.5f * (0.95f * size.width - row);
    if (icon) icon->setPosition(Vec2(x + 0.5f * width(icon), iconY));
    if (m_pPrimaryLabel) m_pPrimaryLabel->setPosition(Vec2(x + width(icon), labelY));
}

// Uses the big title, so the icons and labels are moved there before they fade in, and the normal
// title stays hidden. The open chest appears at once, and the amounts wait 2 s, like the Collect
// button.
void MagicalChest::showChestWithBoth() {
    fadeIn(m_pChestBoth, 0.f);
    layOutRow(m_pBigTitle, true);
    for (Node* node :
         {static_cast<Node*>(m_pBigTitle), static_cast<Node*>(m_pCoinIcon), static_cast<Node*>(m_pPrimaryLabel),
          static_cast<Node*>(m_pGemIcon), static_cast<Node*>(m_pSecondaryLabel)}) {
        fadeIn(node, 2.f);
    }
}

void MagicalChest::showChestWithCoins() {
    layOutRow(m_pTitle, false);
    fadeIn(m_pChestCoins, 0.f);
    fadeIn(m_pTitle, 2.f);
    fadeIn(m_pCoinIcon, 2.f);
    fadeIn(m_pPrimaryLabel, 2.f);
}

void MagicalChest::showChestWithGems() {
    layOutRow(m_pTitle, false);
    fadeIn(m_pChestGems, 0.f);
    fadeIn(m_pTitle, 2.f);
    fadeIn(m_pGemIcon, 2.f);
    fadeIn(m_pPrimaryLabel, 2.f);
}

void MagicalChest::dispRewardLabel(double amount) {
    if (m_pPrimaryLabel)
        m_pPrimaryLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
}

void MagicalChest::dispRewardSecondaryLabel(double amount) {
    if (m_pSecondaryLabel)
        m_pSecondaryLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
}

void MagicalChest::onCollectClick(Ref* sender) {
    (void)sender;
    // The button is in the menu from the start, merely transparent, so m_bOpened stops a tap
    // before the chest is open. m_bCollected makes the payment and the callback run once.
    if (!m_bOpened || m_bCollected) return;
    m_bCollected = true;
    if (m_pCollectButton) {
        fadeOut(m_pCollectButton);
        m_pCollectButton->setEnabled(false);
    }
    // Paid before the responder is told, so its callback runs after the payment step. The callback
    // then gets the coins first and the gems second.
    OwedPrizes::pay(m_sPrizeId, "MagicalChest::onCollectClick");
    m_sPrizeId.clear();
    // The responder may remove the chest from its callback: the chest stays alive until this step is over.
    retain();
    if (m_pResponder && m_pfnCollected) {
        Array* prizes = Array::create();
        prizes->addObject(Number::create(m_dCoins));
        prizes->addObject(Number::create(m_dGems));
        (m_pResponder->*m_pfnCollected)(prizes);
    }
    // If the callback took the chest off its parent, there is nothing left to animate and no close
    // is scheduled.
    if (getParent()) {
        // One sprite flies for each whole gem, up to the limit, so a fraction is dropped. The
        // coins fly as a full batch whatever the amount.
        const int gems = static_cast<int>(std::min(m_dGems, static_cast<double>(kMaxFlyingPrizes)));
        if (m_bCoinChest) {
            shootCoinsAtBalance(kMaxFlyingPrizes);
        } else if (m_bGemChest) {
            shootGemsAtBalance(gems);
        } else {
            shootCoinsAtBalance(kMaxFlyingPrizes);
            shootGemsAtBalance(gems);
        }
        // A fallback for when no last prize arrives, for example when a gem chest holds less than
        // one gem and no sprite is launched.
        runAction(Sequence::create(DelayTime::create(4.f), TZFuncHelper::create([this]() { removeLayerOnDelay(); }),
                                   nullptr));
    }
    release();
}

void MagicalChest::shootCoinsAtBalance(int count) {
    shootAtBalance(count, false);
}

void MagicalChest::shootGemsAtBalance(int count) {
    shootAtBalance(count, true);
}

void MagicalChest::shootAtBalance(int count, bool gems) {
    if (count < 1) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 target = gems ? Vec2(0.35f * win.width, 0.95f * win.height) : m_coinTargetPoint;
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = featureSprite(gems ? kGemIconPicture : kFlyingCoinPicture);
        if (!sprite) continue;
        sprite->setPosition(m_openChestPoint);
        sprite->setVisible(false);
        addChild(sprite, 35);
        ++m_nFlying;
        // Each batch has its own last sprite, which asks for the close instead of just vanishing.
        // A chest with both prizes can therefore ask twice, and removeLayerOnDelay lets the first
        // request through.
        const bool last = i == count - 1;
        sprite->runAction(Sequence::create(Tools::surpriseFlight(i, target),
                                           TZFuncHelper::create([this, last](Node* arrived) {
                                               if (last) {
                                                   removeLayer(arrived);
                                               } else {
                                                   removeSprite(arrived);
                                               }
                                           }),
                                           nullptr));
    }
}

// Plays the coin sound for each landed prize, gems included, except the last of a batch, which
// goes to removeLayer.
void MagicalChest::removeSprite(Node* sprite) {
    if (sprite) {
        sprite->removeFromParentAndCleanup(true);
        --m_nFlying;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kCoinSound);
}

void MagicalChest::removeLayer(Node* sprite) {
    if (sprite) {
        sprite->removeFromParentAndCleanup(true);
        --m_nFlying;
    }
    // Touches on the layer end with the last landing, one second before the close is asked for.
    setTouchEnabled(false);
    runAction(
        Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this]() { removeLayerOnDelay(); }), nullptr));
}

void MagicalChest::removeLayerOnDelay(Ref* sender) {
    (void)sender;
    Ref* responder = m_pResponder;
    if (!responder || !m_pfnClose) return;
    // Forgotten first: both the last arriving prize and the 4 s timer ask, and the close runs once.
    m_pResponder = nullptr;
    // The callback may release the chest or the responder itself, so both are held until it
    // returns.
    retain();
    responder->retain();
    (responder->*m_pfnClose)();
    responder->release();
    release();
}

float MagicalChest::randomFloatBetween(float low, float high) {
    // Divides a 31-bit draw by 2^31. A draw of 0 gives low, and the largest draw is just under 1
    // as a double but rounds to 1 as a float, so high can come out as well.
    const double unit = static_cast<double>(RandomSource::next() & 0x7fffffffu) / 2147483648.0;
    return low + (high - low) * static_cast<float>(unit);
}
