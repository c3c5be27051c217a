/*
 * Decides at a spin's stop whether the player wins a pack of cards, then holds the spin while the
 * pack is shown, torn open and flicked through. A stop leads to the eligibility checks and the
 * roll, then to the draw by album weight. The drawn cards enter the collection before anything is
 * shown, so the popup is pure display and may be cut short. Its steps find their nodes by tag on
 * the current stage, and its endings meet in removeSupercardsCollectedPopup, which releases the
 * hold. The rates service, the drawn cards and the completed albums are shared state that
 * resetManager replaces or empties, so nothing borrowed from them may be kept across it.
 */
#include "collections/SuperCardsManager.h"

#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCard.h"
#include "collections/SuperCardsAlbumCompletedLayer.h"
#include "collections/SuperCardsRatesService.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "vip/VipCollectionManager.h"

using namespace qx;

namespace {

constexpr const char* kStopSpinStart = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kLotteryStart = "LOTTERY_DUDE_EVENT_START";
constexpr const char* kCleanup = "BASESTAGE_STAGE_CLEANUP";
constexpr const char* kLevelUpTransition = "STAGE_TRANSITION_AFTER_LEVEL_UP";
constexpr const char* kInternetOn = "INTERNET_ON_EVENT";
// The fade and the removal of the pack popup walk the integers from this tag to kLastPackNodeTag.
// A node whose tag lies outside that range is not picked up by either loop and goes only with the
// popup itself.
constexpr int kFirstPackNodeTag = SuperCardsManager::kShadowTag;
constexpr int kLastPackNodeTag = SuperCardsManager::kSkipButtonTag;

// The names decoded ahead by packPictures and the ones the sprites and the skip button are made
// from both pass through here. They have to stay equal, or the early decoding would prepare
// pictures that are not the ones asked for.
std::string image(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, SuperCardsManager::kFeature);
}

// The pack popup's pictures, beside its cards'.
constexpr const char* kGlowPicture = "super_cards_winning_glowing_bg";
constexpr const char* kRaysPicture = "super_cards_winning_rays";
constexpr const char* kTitlePicture = "super_cards_winning_title";
constexpr const char* kPackTopPicture = "super_cards_winning_pack_top";
constexpr const char* kPackBottomPicture = "super_cards_winning_pack_bottom";
constexpr const char* kSkipPictures[] = {"super_cards_winning_skip_button_static",
                                         "super_cards_winning_skip_button_pressed"};

void playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, SuperCardsManager::kFeature);
}

// The result may be nullptr, so callers test it before running an action on it. On success the
// parent holds the sprite, and the returned pointer is good while the sprite stays there.
Sprite* addSprite(Node* parent, const std::string& name, const Vec2& position, float scale, int z, int tag) {
    Sprite* sprite = Sprite::create(image(name));
    if (!sprite) {
        SmartLogger::log("SuperCardsManager - no picture %s", name.c_str());
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, z, tag);
    return sprite;
}

// The pulse of the card on top of the pile, forever.
Action* topCardPulse() {
    // One beat lasts 0.8 s, up to 1.15 and back to 1.1. It expects a card already at 1.1, which is
    // where prepareCardBeforeKick leaves it. It has no end of its own: the kick stops it with
    // stopAllActions.
    return RepeatForever::create(Sequence::create(EaseOut::create(ScaleTo::create(0.4f, 1.15f), 2.f),
                                                  EaseIn::create(ScaleTo::create(0.4f, 1.1f), 2.f), nullptr));
}

// The spin's result wins free spins, so their popup comes up once the stop is evaluated. A plain stage posts
// its stop before it evaluates the result: the scatters on the reels are counted here, by the machine's own
// threshold.
bool resultWinsFreeSpins(BaseStage* stage) {
    if (stage->willDispFreeSpinsWon()) return true;
    int scatters = 0;
    // Fifteen cells are three rows of five: cell 7 is row 1, column 2. A cell without a symbol or
    // without symbol info counts as no scatter.
    for (int cell = 0; cell < 15; ++cell) {
        SymbolSprite* symbol = stage->getCurrentResultSymbolAtRow(cell / 5, cell % 5);
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        if (info && info->getNType() == SCATTER_SYMBOL) ++scatters;
    }
    // With no scatter at all the machine's threshold is not asked, and the answer is no.
    return scatters > 0 && stage->isScattersReceivedAreEnoughToTriggerFreeSpins(scatters);
}

}  // namespace

SuperCardsManager::Composition SuperCardsManager::normalPack() {
    // Four cards at most, like the epic pack, where an epic card takes the place of one common
    // card. Fewer come out when a draw finds no album or no card.
    return {{SUPER_CARDS_CARD_TYPE_COMMON, 3}, {SUPER_CARDS_CARD_TYPE_RARE, 1}, {SUPER_CARDS_CARD_TYPE_EPIC, 0}};
}

SuperCardsManager::Composition SuperCardsManager::epicPack() {
    return {{SUPER_CARDS_CARD_TYPE_COMMON, 2}, {SUPER_CARDS_CARD_TYPE_RARE, 1}, {SUPER_CARDS_CARD_TYPE_EPIC, 1}};
}

SuperCardsManager* SuperCardsManager::sharedManager() {
    // Built on the first call and kept from then on. A failed creation is kept as well: later
    // calls return nullptr without another try.
    static SuperCardsManager* instance = [] {
        auto* manager = new (std::nothrow) SuperCardsManager();
        if (manager && !manager->init()) {
            delete manager;
            manager = nullptr;
        }
        return manager;
    }();
    return instance;
}

bool SuperCardsManager::doesStageManagerHandleTheme(std::string tag) {
    return AppSettings::isStageSupportedInSuperCards(tag);
}

bool SuperCardsManager::isSuperCardsFeatureAvailable() {
    return AppSettings::getFeatureAssetsAvailable(kFeature);
}

SuperCardsManager::~SuperCardsManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_pRatesService) m_pRatesService->release();
}

bool SuperCardsManager::init() {
    if (!Node::init()) return false;
    m_windowSize = Director::getInstance()->getWinSize();
    m_bSkipNextStop = false;
    m_bVipLoungeMachine = false;
    m_pStage = nullptr;
    m_pRatesService = nullptr;
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(SuperCardsManager::unregisterOnBaseStage), kLevelUpTransition);
    resetManager();
    return true;
}

// Brings in a fresh, polled rates service and forgets the pack. It runs on registration, around a
// pack and at a skipped stop, so a pointer to the old service must not outlive the call. It leaves
// m_bEvaluatedThisSpin alone: a spin that has had its roll does not get a second one through a
// reset. If no service can be created, the pointer stays null and shouldAddCard refuses.
void SuperCardsManager::resetManager() {
    if (m_pRatesService) m_pRatesService->release();
    m_pRatesService = SuperCardsRatesService::create();
    if (m_pRatesService) {
        m_pRatesService->retain();
        m_pRatesService->pollServer();
    }
    m_bSkipNextStop = false;
    clearCards();
    m_completedAlbums.clear();
    m_bVipLoungeMachine = AppSettings::isVipLoungeTheme(g_sCurrentTheme);
}

void SuperCardsManager::clearCards() {
    m_cards.clear();
}

std::vector<SuperCard*> SuperCardsManager::getCards() const {
    std::vector<SuperCard*> cards;
    // The pointers are borrowed: m_cards keeps the references, and clearCards drops them.
    for (const RefPtr<SuperCard>& card : m_cards) cards.push_back(card.get());
    return cards;
}

BaseStage* SuperCardsManager::usedStage() const {
    if (!isRegistered()) return nullptr;
    // The remembered pointer is only compared with the current stage, not followed, so a stage
    // replaced in the meantime gives nullptr instead of a stale pointer. Callers have to look the
    // stage up again in delayed steps rather than keep the result.
    return BaseStage::Instance() == m_pStage ? m_pStage : nullptr;
}

void SuperCardsManager::registerStageManager() {
    // Attached again without leaving the last machine: that attachment ends first.
    if (isRegistered()) unregisterStageManager();
    StageManager::registerStageManager();
    resetManager();
    dropSpinHold();
    m_bEvaluatedThisSpin = false;
    // On a theme that matches any stage the spin observers are not added, so no stop reaches the
    // draw through them.
    if (!AppSettings::isMatchAnyStage(g_sCurrentTheme)) registerOnBaseStage();
    attachToStage(m_pStage, 0);
    NotificationCenter::getInstance()->addObserver(this, notification_selector(SuperCardsManager::onInternetOn),
                                                   kInternetOn);
}

void SuperCardsManager::registerOnBaseStage() {
    m_pStage = BaseStage::Instance();
    const SpinEvents events = spinEventsOf(m_pStage, CascadingSymbolsStage::kEndOfSpinEvent, kStopSpinStart);
    // The two names depend on the kind of stage, so they are kept: unregisterOnBaseStage needs the
    // same names to take the observers off again.
    m_sSpinEndEvent = events.result;
    m_sStopSpinEvent = events.stop;
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(SuperCardsManager::onResultSymbolProcessed), m_sSpinEndEvent);
    centre->addObserver(this, notification_selector(SuperCardsManager::onProcessStopSpin), m_sStopSpinEvent);
    centre->addObserver(this, notification_selector(SuperCardsManager::abortOrFinishCardsWinning), kLotteryStart);
    centre->addObserver(this, notification_selector(SuperCardsManager::unregisterStageManager), kCleanup);
    // No effect while the observer of init is in place.
    centre->addObserver(this, notification_selector(SuperCardsManager::unregisterStageManager), kLevelUpTransition);
    m_bObserving = true;
    // A spin's stop may bring the pack, built in that frame: its popup's pictures are decoded on the workers now
    // and kept while the machine is open.
    m_packPictures.letGo();
    // The earlier pictures have been let go before this test, so a machine opened without the
    // feature's assets does not keep them.
    if (!isSuperCardsFeatureAvailable()) return;
    m_packPictures.decode(packPictures());
}

void SuperCardsManager::unregisterOnBaseStage(Ref*) {
    // A level-up transition may have taken the observers off before the stage is left. The flag
    // makes the second call do nothing.
    if (!m_bObserving) return;
    NotificationCenter* centre = NotificationCenter::getInstance();
    // The level-up name is in this list, so the observer made in init is removed along with the
    // others. That is why it is added again at the end.
    for (const std::string& name : {m_sSpinEndEvent, m_sStopSpinEvent, std::string(kLotteryStart),
                                    std::string(kCleanup), std::string(kLevelUpTransition)}) {
        centre->removeObserver(this, name);
    }
    m_bObserving = false;
    // The observer of init stays: a later level-up transition again only takes the spin observers off.
    centre->addObserver(this, notification_selector(SuperCardsManager::unregisterOnBaseStage), kLevelUpTransition);
}

void SuperCardsManager::unregisterStageManager(Ref* object) {
    unregisterOnBaseStage();
    // The stage is being left: the pack popup and its cards go with it, and so does any hold.
    m_pStage = nullptr;
    // The hold is dropped here, not released as at the end of a pack. From this point usedStage
    // gives nullptr, so a pack step still to come finds no popup through packPopup.
    dropSpinHold();
    m_packPictures.letGo();
    m_albumPictures.letGo();
    clearCards();
    m_completedAlbums.clear();
    if (m_pRatesService) {
        m_pRatesService->release();
        // Stays null until the next resetManager. onInternetOn, shouldAddCard, the draw and
        // albumPrize each test for it.
        m_pRatesService = nullptr;
    }
    NotificationCenter::getInstance()->removeObserver(this, kInternetOn);
    StageManager::unregisterStageManager(object);
}

void SuperCardsManager::onInternetOn(Ref*) {
    if (m_pRatesService) m_pRatesService->pollServer();
}

void SuperCardsManager::onResultSymbolProcessed(Ref*) {
    // Opens the roll for the coming stop. Without this, shouldAddCard would refuse every stop
    // after the first one that got as far as the roll.
    m_bEvaluatedThisSpin = false;
}

void SuperCardsManager::abortOrFinishCardsWinning(Ref*) {
    resetManager();
    // Set after resetManager, which clears it. In the other order the next stop would be free to
    // draw a pack.
    m_bSkipNextStop = true;
}

// ---- the draw ---------------------------------------------------------------------------------------------

bool SuperCardsManager::shouldAddCard() {
    BaseStage* stage = usedStage();
    // The refusals before the flag is set below leave it unset, so another stop of the same spin
    // may still be evaluated. Once the odds have been rolled, won or lost, the spin has had its
    // chance.
    if (m_bEvaluatedThisSpin || !stage || !m_pRatesService) return false;
    if (!isSuperCardsFeatureAvailable()) return false;
    if (m_bVipLoungeMachine && VipCollectionManager::isVipSuitsWin()) return false;
    VipCollectionManager* collection = VipCollectionManager::sharedManager();
    // An item won in the VIP collection of this same theme goes first, and the pack gives way.
    if (collection && collection->isRegistered() && collection->getRegisteredTheme() == g_sCurrentTheme &&
        collection->didWinCollectionItem())
        return false;
    auto* cascading = dynamic_cast<CascadingSymbolsStage*>(stage);
    if (cascading && cascading->getLastWin() > 0) return false;
    if (resultWinsFreeSpins(stage) || stage->isBehindReelsDisplayed() || stage->isLevelCompletePopupDisplayed() ||
        stage->isFlyingSackDisplayed() || stage->isFlyingDiamondDisplayed())
        return false;
    // The bet has to exceed the minimum: with a minimum of 1000, a bet of 1000 gets no roll and
    // 1001 does.
    if (!(stage->getTotalBet() > m_pRatesService->superCardsMinimumTotalBetForEligibility)) return false;
    if (!m_pRatesService->isRatesLoaded) return false;
    m_bEvaluatedThisSpin = true;
    const int odds = m_pRatesService->superCardsPackAppearanceOdds;
    // Odds of 50 mean one stop in 50. Anything below 1 cannot be used as odds and falls back to
    // the default, unlike the epic odds, where a value below 1 means no epic pack.
    return RandomSource::oneChanceIn(odds < 1 ? SuperCardsRatesService::kDefaultPackAppearanceOdds : odds);
}

long long SuperCardsManager::getTotalCardAlbumWeight(Dictionary* weights) {
    // Missing, zero and negative weights add nothing: 5, missing, -2 and 3 give 8. The wide type
    // keeps a sum of large int weights from overflowing.
    long long total = 0;
    if (!weights) return 0;
    for (const std::string& album : weights->keys()) {
        const int weight = ParseUtils::getIntegerFromCCObject(weights->objectForKey(album));
        if (weight != ParseUtils::MISSING && weight > 0) total += weight;
    }
    return total;
}

std::string SuperCardsManager::drawAlbum(Dictionary* weights) {
    if (!weights) return "";
    // The map sorts the albums by name, so the same random number picks the same album whatever
    // order the dictionary lists its keys in. A missing weight becomes 0 and gives its album no
    // share.
    std::map<std::string, int> byName;
    for (const std::string& album : weights->keys()) {
        const int weight = ParseUtils::getIntegerFromCCObject(weights->objectForKey(album));
        byName[album] = weight == ParseUtils::MISSING ? 0 : weight;
    }
    std::vector<std::string> names;
    std::vector<int> values;
    for (const auto& [album, weight] : byName) {
        names.push_back(album);
        values.push_back(weight);
    }
    // The first album whose running sum exceeds the draw: each album takes a share equal to its weight.
    const int chosen = RandomSource::weightedIndex(values);
    // A negative index means nothing could be chosen. The empty name makes the caller pass over
    // that card.
    return chosen < 0 ? "" : names[static_cast<size_t>(chosen)];
}

std::vector<SuperCard*> SuperCardsManager::getRandomCardPackWithCardTypesCount(const Composition& composition) {
    std::vector<SuperCard*> pack;
    if (!m_pRatesService) return pack;
    Dictionary* weights = m_pRatesService->getCardAlbumAppearanceWeightDict();
    if (!weights) return pack;
    // Outside a VIP lounge machine the VIP albums lose their entry before the first draw, so the
    // remaining weights share all the chances. In the lounge they take part beside the others.
    if (!m_bVipLoungeMachine) {
        for (const std::string& album : weights->keys()) {
            if (SuperCardsTools::getIsVipAlbum(album)) weights->removeObjectForKey(album);
        }
    }
    for (const auto& [rarity, count] : composition) {
        for (int i = 0; i < count; ++i) {
            // Each card draws its own album, and nothing is taken out of the running afterwards,
            // so a pack may hold the same card twice. A failed draw is not repeated. The order of
            // the pack matters later: its last card is the first to be kicked.
            const std::string album = drawAlbum(weights);
            if (album.empty()) continue;
            const std::vector<std::string> cards = SuperCardsTools::getAllCardsForAlbum(album, rarity);
            if (cards.empty()) continue;
            // The test for an empty list above also guards this modulo, which needs a size of at
            // least 1.
            const std::string& name = cards[RandomSource::nextModulo(static_cast<uint32_t>(cards.size()))];
            if (SuperCard* card = SuperCardsTools::getSuperCardForCardName(name)) pack.push_back(card);
        }
    }
    return pack;
}

// ---- a spin's stop --------------------------------------------------------------------------------------------

void SuperCardsManager::onProcessStopSpin(Ref*) {
    // The flag costs one stop: resetManager clears it, so the stop after this one can be evaluated
    // again. The end of a pack sets it, hence the stop that follows a pack brings no other.
    if (m_bSkipNextStop) {
        resetManager();
        return;
    }
    if (!shouldAddCard()) return;
    BaseStage* stage = usedStage();
    // A true answer from shouldAddCard implies a current stage and a rates service, so both are
    // used from here on without another test.
    const int epicOdds = m_pRatesService->oddsForEpicCard;
    const bool epic = epicOdds >= 1 && RandomSource::oneChanceIn(epicOdds);
    const std::vector<SuperCard*> cards = getRandomCardPackWithCardTypesCount(epic ? epicPack() : normalPack());
    // No hold has been taken yet, so an empty pack has nothing to release.
    if (cards.empty()) {
        SmartLogger::log("SuperCardsManager - the draw gave no card, the spin goes on");
        resetManager();
        return;
    }
    clearCards();
    m_completedAlbums.clear();
    // One id for the whole pack: its cards are recorded in the collection under the same one.
    const std::string packId = Tools::generateUUID();
    for (SuperCard* card : cards) {
        // The reference taken here carries the card through the popup's delayed steps.
        m_cards.emplace_back(card);
        const std::string album = card->getAlbumName();
        // Completion is compared before and after each card, so an album counts only when this
        // very card completes it. If two cards of one album come and the first fills the last gap,
        // the second finds the album complete already and does not list it again.
        const bool completeBefore = SuperCardsTools::isAlbumCompleted(album);
        SuperCardsTools::addSuperCardsCollectionCard(card->getCardName(), packId,
                                                     SuperCardsTools::albumPrizeCredit(albumPrize()));
        if (!completeBefore && SuperCardsTools::isAlbumCompleted(album)) m_completedAlbums.push_back(album);
    }
    m_albumPictures.letGo();
    for (const std::string& album : m_completedAlbums)
        m_albumPictures.decode(SuperCardsAlbumCompletedLayer::pictures(album));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    // The sound comes at 0.5 s, just before the pack has dropped into place at 0.4 + 0.15 = 0.55
    // s.
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([] { playSound("cardPackGained.mp3"); }),
                               nullptr));
    // Taken before the popup is built, because building can fail and run straight into
    // removeSupercardsCollectedPopup, which releases the hold. Taken afterwards, it would stay on
    // with nothing left to end it.
    takeSpinHold(stage);
    onPackCollectedPopup();
}

std::vector<std::string> SuperCardsManager::packPictures() {
    std::vector<std::string> names;
    // Has to name the same pictures as onPackCollectedPopup uses; one left out here would not be
    // decoded ahead.
    for (const char* name : {kGlowPicture, kRaysPicture, kTitlePicture, kPackTopPicture, kPackBottomPicture,
                             kSkipPictures[0], kSkipPictures[1]})
        names.push_back(image(name));
    return names;
}

std::vector<std::string> SuperCardsManager::cardPictures() const {
    std::vector<std::string> names;
    for (const RefPtr<SuperCard>& card : m_cards) {
        for (std::string& name : SuperCard::pictures(card->getCardName(), false)) names.push_back(std::move(name));
    }
    return names;
}

void SuperCardsManager::turnCardsWhenDecoded(Node* popup, MenuItem* kick) {
    // The cards wait under the pack, at no size, until it is torn: their fronts and backs are decoded on the
    // workers meanwhile, and the cards are turned the frame after (a tap meanwhile waits for them).
    std::vector<RefPtr<SuperCard>> cards = m_cards;
    // The callback may run after a reset has emptied m_cards or after the popup has gone, so it
    // owns references to the cards and to the tap item.
    RefPtr<MenuItem> item(kick);
    openScreenWhenDecoded(popup, cardPictures(), [cards, item] {
        for (const RefPtr<SuperCard>& card : cards) {
            card->setCardWithFaceUp(true);
            MenuItem* face = card->getCardFace();
            // A face without a picture has no width and leaves the tap area as it was. Otherwise
            // the last card with a face decides its size.
            if (face && face->getContentSize().width > 0.f) item->setContentSize(face->getContentSize());
        }
    });
}

// ---- the pack popup -----------------------------------------------------------------------------------------

Node* SuperCardsManager::packPopup() const {
    // Looked up by tag each time instead of being remembered, so a delayed step gets nullptr once
    // the popup or the stage is gone.
    BaseStage* stage = usedStage();
    return stage ? stage->getChildByTag(kPackPopupTag) : nullptr;
}

void SuperCardsManager::onPackCollectedPopup() {
    BaseStage* stage = usedStage();
    if (!stage || !isSuperCardsFeatureAvailable()) {
        // The spin is already held, so giving up has to go through the normal ending: a plain
        // return would leave the reels waiting.
        removeSupercardsCollectedPopup(true);
        return;
    }
    const float w = m_windowSize.width;
    const float h = m_windowSize.height;
    ModalLayer* popup = ModalLayer::create();
    if (!popup) {
        removeSupercardsCollectedPopup(true);
        return;
    }
    // Attached before its contents are made, so that the failures below can reach it through
    // packPopup and close it with finishAllAnimations.
    stage->addChild(popup, kPopupZOrder, kPackPopupTag);
    if (Node* shadow = Tools::initOpaqueBGEffect(popup, 0.3f, 200, true)) {
        shadow->setPositionX(0.f);
        shadow->setScale(1.2f);
        shadow->setPositionY(shadow->getPositionY() - 10.f);
        shadow->setTag(kShadowTag);
    }
    const Vec2 centre(0.5f * w, 0.5f * h);
    Sprite* glow = addSprite(popup, kGlowPicture, centre, 0.f, 2, kGlowTag);
    Sprite* rays = addSprite(popup, kRaysPicture, centre, 0.f, 3, kRaysTag);
    Sprite* title = addSprite(popup, kTitlePicture, Vec2(0.5f * w, 0.85f * h), 0.f, 4, kTitleTag);
    // Starts above the screen and drops in: at a height of 640 it goes from y 960 to 384.
    Sprite* top = addSprite(popup, kPackTopPicture, Vec2(0.5f * w, 1.5f * h), 1.f, 5, kPackTopTag);
    if (!top) {
        // Without its pack nothing could be torn: the cards are credited, the album prizes follow.
        finishAllAnimations();
        return;
    }
    const Size topSize = top->getContentSize();
    // The lower half is a child of the upper one, so it drops and pulses with it until the tear.
    // Its place is a share of the upper half's size: for 400 by 300 it is (350.8, -21.3).
    addSprite(top, kPackBottomPicture, Vec2(0.877f * topSize.width, -0.071f * topSize.height), 1.f, 7, kPackBottomTag);

    Menu* menu = Menu::create();
    auto* skip = MenuItemImage::create(image(kSkipPictures[0]), image(kSkipPictures[1]), this,
                                       menu_selector(SuperCardsManager::onSkipPressed));
    if (skip) {
        skip->setTag(kSkipButtonTag);
        skip->setPosition(Vec2(0.5f * w, 0.1f * h));
        skip->setScale(0.f);
    }
    MenuItem* tear = MenuItem::create(this, menu_selector(SuperCardsManager::rushCardsPackTearing));
    MenuItem* kick = MenuItem::create(this, menu_selector(SuperCardsManager::kickCardAndScaleNextCard));
    if (!menu || !tear || !kick) {
        finishAllAnimations();
        return;
    }
    tear->setTag(kTearItemTag);
    tear->setContentSize(Size(topSize.width * 1.5f, topSize.height * 1.5f));
    tear->setPosition(centre);
    // Both invisible tap items start disabled: this one opens when the pack has landed, the kick
    // item when the top card is ready. A tap that comes too early does nothing.
    tear->setEnabled(false);
    kick->setTag(kKickItemTag);
    // A card's size; cards without pictures still leave the player a place to tap.
    kick->setContentSize(Size(0.15f * w, 0.4f * h));
    kick->setPosition(centre);
    kick->setEnabled(false);

    const int count = static_cast<int>(m_cards.size());
    for (int i = 0; i < count; ++i) {
        SuperCard* card = m_cards[static_cast<size_t>(i)].get();
        card->setPosition(centre);
        card->setScale(0.f);
        // Fans the pile by 5 degrees a card: four cards get 15, 10, 5 and 0, so the last one, on
        // top, lies straight.
        card->setRotation(static_cast<float>(count * 5 - (i + 1) * 5));
        popup->addChild(card, 6);
    }
    turnCardsWhenDecoded(popup, kick);
    if (skip) menu->addChild(skip);
    menu->addChild(tear);
    menu->addChild(kick);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    popup->addChild(menu, 8, kMenuTag);

    if (glow) glow->runAction(EaseOut::create(ScaleTo::create(0.6f, 1.f), 2.f));
    if (rays) {
        rays->runAction(RepeatForever::create(RotateBy::create(30.f, 360.f)));
        rays->runAction(
            Sequence::create(DelayTime::create(0.2f), EaseOut::create(ScaleTo::create(0.6f, 1.f), 2.f), nullptr));
    }
    if (title) title->runAction(EaseBackOut::create(ScaleTo::create(1.f, 1.f)));
    top->runAction(Sequence::create(
        DelayTime::create(0.4f), EaseIn::create(MoveTo::create(0.15f, Vec2(0.45f * w, 0.6f * h)), 2.f),
        TZFuncHelper::create([this, popup, tear, skip, top] {
            tear->setEnabled(true);
            Tools::shakeNode(popup, 0.5f, 0.003f);
            if (skip)
                skip->runAction(Sequence::create(DelayTime::create(0.3f),
                                                 EaseBackOut::create(ScaleTo::create(0.6f, 1.f)), nullptr));
            // The four half-second pulses are also the timer: an untouched pack opens by itself 2
            // s after landing, about 2.55 s after the popup was built.
            Action* pulses = Sequence::create(EaseInOut::create(ScaleTo::create(0.5f, 1.03f), 2.f),
                                              EaseInOut::create(ScaleTo::create(0.5f, 1.f), 2.f),
                                              EaseInOut::create(ScaleTo::create(0.5f, 1.03f), 2.f),
                                              EaseInOut::create(ScaleTo::create(0.5f, 1.f), 2.f),
                                              TZFuncHelper::create([this] { rushCardsPackTearing(); }), nullptr);
            // The tag lets a tap stop this sequence, and the automatic tear at its end with it.
            pulses->setTag(kPulseActionTag);
            top->runAction(pulses);
        }),
        nullptr));
}

void SuperCardsManager::rushCardsPackTearing(Ref*) {
    playSound("packOpend.mp3");
    // Reached by a tap or by the end of the pulses. The bottom is searched for inside the top, so
    // after a tear, when it hangs on the popup, the search fails and the call ends below.
    Node* popup = packPopup();
    Node* top = popup ? popup->getChildByTag(kPackTopTag) : nullptr;
    Node* bottom = top ? top->getChildByTag(kPackBottomTag) : nullptr;
    Node* menu = popup ? popup->getChildByTag(kMenuTag) : nullptr;
    auto* tear = menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(kTearItemTag)) : nullptr;
    auto* kick = menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(kKickItemTag)) : nullptr;
    // Torn already (the bottom has left the top), or a popup that is not whole: nothing more.
    if (!bottom || !tear || !kick) return;
    top->stopActionByTag(kPulseActionTag);
    tear->setEnabled(false);
    // The pack's half goes to the popup at the same place on screen; it is held while it moves.
    RefPtr<Node> half(bottom);
    const Vec2 world = top->convertToWorldSpace(bottom->getPosition());
    // Taken off without cleanup because it is added again at once. The parent's reference goes
    // here, and half keeps the node alive in between.
    bottom->removeFromParentAndCleanup(false);
    bottom->setPosition(popup->convertToNodeSpace(world));
    popup->addChild(bottom, 7, kPackBottomTag);
    top->runAction(TZFuncHelper::create([this, top, bottom, kick] {
        const float w = m_windowSize.width;
        const float h = m_windowSize.height;
        top->runAction(Sequence::create(MoveTo::create(1.f, Vec2(-w, 2.f * h)), RemoveSelf::create(), nullptr));
        bottom->runAction(Sequence::create(MoveTo::create(1.f, Vec2(2.f * w, -h)), RemoveSelf::create(), nullptr));
        for (const RefPtr<SuperCard>& card : m_cards) card->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.f)));
        if (m_cards.empty()) return;
        // The wait equals the 0.3 s in which the cards grow, so the top card's own scaling starts
        // when that is over. It runs on the first card but prepares the last, the one on top.
        m_cards.front()->runAction(Sequence::create(DelayTime::create(0.3f), TZFuncHelper::create([this, kick] {
                                                        // Tested again because a reset during the wait may
                                                        // have emptied the pile.
                                                        if (m_cards.empty()) return;
                                                        prepareCardBeforeKick(m_cards.back().get());
                                                        kick->setEnabled(true);
                                                    }),
                                                    nullptr));
    }));
}

void SuperCardsManager::prepareCardBeforeKick(SuperCard* card) {
    if (!card) return;
    // The card is straightened and brought to 1.1 within 0.1 s before the endless pulse takes
    // over.
    card->runAction(Sequence::create(Spawn::create(RotateTo::create(0.1f, 0.f), ScaleTo::create(0.1f, 1.1f), nullptr),
                                     TZFuncHelper::create([card] { card->runAction(topCardPulse()); }), nullptr));
}

void SuperCardsManager::kickCardAndScaleNextCard(Ref*) {
    bool kicked = false;
    // Walks from the top of the pile down and skips the cards already gone. The first one left is
    // sent off, the next is prepared, and the loop ends there. With four cards the first tap kicks
    // index 3 and prepares 2; the fourth kicks index 0 and ends the show.
    for (size_t i = m_cards.size(); i-- > 0;) {
        SuperCard* card = m_cards[i].get();
        playSound("cardSeenEffect.mp3");
        if (card->getIsCardKickedFromScreen()) continue;
        if (!kicked) {
            kicked = true;
            card->setIsCardKickedFromScreen(true);
            // Ends the endless pulse, which would otherwise go on scaling the card while it slides
            // away.
            card->stopAllActions();
            card->runAction(Sequence::create(MoveTo::create(0.4f, Vec2(-m_windowSize.width, card->getPositionY())),
                                             TZFuncHelper::create([card] {
                                                 if (Node* face = card->getCardFace()) face->setVisible(false);
                                                 if (Node* back = card->getCardBack()) back->setVisible(false);
                                             }),
                                             nullptr));
            if (i == 0) finishAllAnimations();
            continue;
        }
        prepareCardBeforeKick(card);
        return;
    }
}

void SuperCardsManager::onSkipPressed(Ref*) {
    AnalyticX::reportQXEvent(kSkipEvent);
    // Skipping costs the player no card, since the pack was recorded at the stop. The prizes of
    // completed albums still follow after the fade.
    finishAllAnimations();
}

void SuperCardsManager::finishAllAnimations() {
    Node* popup = packPopup();
    if (!popup) {
        // No popup to fade: straight on to the album prizes.
        if (m_completedAlbums.empty())
            removeSupercardsCollectedPopup(true);
        else
            displayAlbumCompletedPopupsAndRemoveSupercardsCollectedPopupAndContinueSpinning();
        return;
    }
    // Stops further taps on tear, kick and skip during the fade. A popup that failed before its
    // menu was added simply has none.
    if (auto* menu = dynamic_cast<Menu*>(popup->getChildByTag(kMenuTag))) menu->setEnabled(false);
    // Ends once: a skip and the last kick in the same frame start one fade.
    if (popup->getActionByTag(kPackPopupTag)) return;
    // The nodes fade for 0.8 s and the next step comes at 0.82 s, so the popup is not taken away
    // in the middle of the fade.
    Action* ending =
        Sequence::create(TZFuncHelper::create([popup] {
                             for (int tag = kFirstPackNodeTag; tag <= kLastPackNodeTag; ++tag) {
                                 if (Node* node = Tools::getChildByTagRecursive(tag, popup))
                                     Tools::fadeRecursively(node, 0.8f, 0);
                             }
                         }),
                         DelayTime::create(0.82f), TZFuncHelper::create([this] {
                             if (m_completedAlbums.empty())
                                 removeSupercardsCollectedPopup(true);
                             else
                                 displayAlbumCompletedPopupsAndRemoveSupercardsCollectedPopupAndContinueSpinning();
                         }),
                         nullptr);
    // This is the mark the test above looks for. It reuses the popup's number as an action tag,
    // which is separate from the node's own tag.
    ending->setTag(kPackPopupTag);
    popup->runAction(ending);
}

// ---- the album prizes and the release -----------------------------------------------------------------------

double SuperCardsManager::albumPrize() const {
    // Used both when a card is recorded and when the prize popup is made, with the default amount
    // while there is no service.
    return m_pRatesService ? m_pRatesService->superCardsAlbumCompletionPrize
                           : SuperCardsRatesService::getDefaultSuperCardsAlbumCompletionPrize();
}

void SuperCardsManager::displayAlbumCompletedPopupsAndRemoveSupercardsCollectedPopupAndContinueSpinning() {
    BaseStage* stage = usedStage();
    if (m_completedAlbums.empty() || !stage) {
        removeSupercardsCollectedPopup(true);
        return;
    }
    playSound("albumComplete.mp3");
    const std::string album = m_completedAlbums.front();
    std::vector<std::string> rest;
    // Drops every entry of the album being shown, not just the first: A, B, A shows A and leaves
    // B. The list shrinks on each call, so the chain of popups comes to an end.
    for (const std::string& name : m_completedAlbums)
        if (name != album) rest.push_back(name);
    m_completedAlbums = std::move(rest);
    const double prize = albumPrize();
    SuperCardsAlbumCompletedLayer* popup = SuperCardsAlbumCompletedLayer::createWithWinningAmount(
        prize, album, this, callfunc_selector(SuperCardsManager::removeAlbumCompletedPopupAndDisplayNextOne));
    if (!popup) {
        // Nothing could pay it nor close: the next album, and the spin goes on.
        SmartLogger::log("SuperCardsManager - the album completed popup of %s cannot be made", album.c_str());
        // removeAlbumCompletedPopupAndDisplayNextOne does nothing unless a node with this tag is
        // on the stage. The empty node stands in for the popup, so the chain moves on and the hold
        // is released in the end.
        stage->addChild(Node::create(), kPopupZOrder, kAlbumPopupTag);
        removeAlbumCompletedPopupAndDisplayNextOne();
        return;
    }
    stage->addChild(popup, kPopupZOrder, kAlbumPopupTag);
    char totalBet[64];
    char reward[64];
    // Amounts are reported as text with three decimals: 1500 becomes "1500.000".
    std::snprintf(totalBet, sizeof totalBet, "%.3f", stage->getTotalBet());
    std::snprintf(reward, sizeof reward, "%.3f", prize);
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(qx::String::create(album), "album_name");
    parameters->setObject(qx::String::create(totalBet), "total_bet");
    parameters->setObject(qx::String::create(reward), "reward");
    AnalyticX::reportQXEvent(kAlbumCompletedEvent, "parameters", parameters);
}

void SuperCardsManager::removeAlbumCompletedPopupAndDisplayNextOne() {
    BaseStage* stage = usedStage();
    // A call with no album popup on the stage changes nothing, so it can neither skip an album nor
    // end the pack.
    if (!stage || !stage->getChildByTag(kAlbumPopupTag)) return;
    // Removed before the next one is shown, because both carry the same tag.
    stage->removeChildByTag(kAlbumPopupTag, true);
    if (!m_completedAlbums.empty()) {
        displayAlbumCompletedPopupsAndRemoveSupercardsCollectedPopupAndContinueSpinning();
        return;
    }
    m_completedAlbums.clear();
    removeSupercardsCollectedPopup(true);
}

void SuperCardsManager::removeSupercardsCollectedPopup(bool continueSpinning) {
    // Kept until the popup is gone: resetting forgets the cards that are its children.
    std::vector<RefPtr<SuperCard>> cards = m_cards;
    resetManager();
    // Comes after resetManager, which would clear it.
    m_bSkipNextStop = true;
    if (Node* popup = packPopup()) {
        // The search is repeated after each removal, so a tag carried by more than one node is
        // cleared completely.
        for (int tag = kFirstPackNodeTag; tag <= kLastPackNodeTag; ++tag) {
            while (Node* node = Tools::getChildByTagRecursive(tag, popup)) node->removeFromParentAndCleanup(true);
        }
        popup->removeFromParentAndCleanup(true);
    }
    // With false the popup still goes, but the music stays faded out and the hold stays on for the
    // caller to settle.
    if (!continueSpinning) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeInMusic(this);
    // Last on purpose: the popup is gone and the state is reset before the spin can go on.
    releaseSpinHold(usedStage());
}
