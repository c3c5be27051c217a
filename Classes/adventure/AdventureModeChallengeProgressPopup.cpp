/*
 * Builds a modal card for one challenge, showing its progress, objective, map stage, banner and
 * reward, with buttons to play, skip for gems or close. Creation copies the challenge's texts and
 * progress into members and fixes the skip price, then lays out the card and pops it in; the
 * progress bar fills once that animation is over. The closing paths share popOut, which animates
 * the card away and schedules its removal, and b_Closing keeps later taps from acting on a card
 * that is going. Whether the parent is the adventure map decides if play leaves the card open,
 * while the options choose the button pictures and what the X does.
 */
#include "adventure/AdventureModeChallengeProgressPopup.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
#include "adventure/AdventureMapEasterStage.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFont = "AdentureModeFontBig";
constexpr const char* kPriceFont = "adventure_map_stage_font_big";
constexpr const char* kEasterMap = "adventure_easter";
// A fraction of the bubble's height, measured from its centre: on a bubble 600 units high the
// banner sits 171 below the middle. addPictures and refreshBannerImage share it so that a replaced
// banner lands in the same place.
constexpr float kBannerY = -0.285f;
// The largest gem price the card shows; a server value past it is no price a player could pay anyway.
constexpr double kMaxGemPrice = 1e9;

std::string picture(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, AdventureModeChallengeProgressPopup::kStage);
}

// The card's pictures that every challenge's card shows: the bubble, the bar, the reward, the map's gold coin
// and the buttons (play on the map, resume in a machine).
constexpr const char* kBubblePicture = "popup-bubble_empty";
constexpr const char* kBarPicture = "popup-progress_bar";
constexpr const char* kBarFillPicture = "popup-progress_bar_fill";
constexpr const char* kRewardPicture = "popup-reward";
constexpr const char* kGoldCoinPicture = "progress_gold_coin";
constexpr const char* kPlayButton = "stage_popup_play";
constexpr const char* kResumeButton = "stage_popup_resume";
// Order matters: addMenu takes index 0 as the normal picture and index 1 as the pressed one.
constexpr const char* kClosePictures[] = {"popup_closebutton-static", "popup_closebutton-pressed"};
// Normal, pressed, disabled, in the order addMenu passes them. The third is needed because
// setSkipBtnState can disable this button while the card stays visible.
constexpr const char* kSkipPictures[] = {"stage_popup_skip_static", "stage_popup_skip_pressed",
                                         "stage_popup_skip_disabled"};

std::string font(const char* name) {
    return Tools::fontNameByStageWithStageWithNoCache(name, AdventureModeChallengeProgressPopup::kStage);
}

// Accepts a null sprite or one without a texture, so callers may pass the result of Sprite::create
// before checking it.
void smooth(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

// Returns null, after logging, for an empty path or a picture that can't be loaded; the card is
// then built without that sprite, so every later use of the result needs a null check. The
// position is in the layer's own coordinates, where (0, 0) is the middle of the card.
Sprite* addSprite(Layer* layer, const std::string& path, const Vec2& at, float scale, int z = 0) {
    Sprite* sprite = path.empty() ? nullptr : Sprite::create(path);
    if (!sprite) {
        SmartLogger::log("AdventureModeChallengeProgressPopup - no picture %s", path.c_str());
        return nullptr;
    }
    sprite->setPosition(at);
    sprite->setScale(scale);
    smooth(sprite);
    layer->addChild(sprite, z);
    return sprite;
}

// Like addSprite, yields null when the font can't be loaded, and the layer then simply lacks that
// label.
LabelBMFont* addLabel(Layer* layer, const std::string& text, const char* fontName, const Vec2& at, float scale) {
    LabelBMFont* label = LabelBMFont::create(text, font(fontName));
    if (!label) {
        SmartLogger::log("AdventureModeChallengeProgressPopup - no font %s", fontName);
        return nullptr;
    }
    label->setPosition(at);
    label->setScale(scale);
    layer->addChild(label);
    return label;
}

// The maps whose stage the card shows (the Easter stage is a map stage too).
bool showsMapStage(const std::string& mapTag) {
    // Maps not listed here get no stage picture on the card: createMapStage returns null for them
    // and pictures() adds no stage files. A new map with a stage must be added here for both to
    // follow.
    return mapTag == kEasterMap || mapTag == "adventure_world" || mapTag == "adventure_space" ||
           mapTag == "adventure_halloween";
}

// The gem price of a challenge on its map, before the card's discount.
double gemPriceOnMap(const AdventureModeChallenge* challenge, const std::string& mapTag) {
    // The manager prices by a challenge index and a chapter number. The space and Halloween maps
    // pass a fixed chapter (6 and 5) in place of the challenge's own, and the Easter map passes
    // the fixed pair 1 and 0, so there the price doesn't depend on which challenge is open. Other
    // maps use the challenge's real chapter index.
    const AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (mapTag == "adventure_space") return manager->getGemPriceForChallenge(challenge->getIndexInStage(), 6);
    if (mapTag == "adventure_halloween") return manager->getGemPriceForChallenge(challenge->getIndexInStage(), 5);
    if (mapTag == kEasterMap) return manager->getGemPriceForChallenge(1, 0);
    return manager->getGemPriceForChallenge(challenge->getIndexInStage(), challenge->getChapterIndex());
}

}  // namespace

// ---- creation ----

AdventureModeChallengeProgressPopup* AdventureModeChallengeProgressPopup::showAsChildOfNode(
    Node* parent, AdventureModeChallenge* challenge, CPPOptions options, const std::string& mapTag) {
    // With no origin given, the card grows from the window's centre, which is also where it comes
    // to rest, so it scales up without moving.
    const Size win = Director::getInstance()->getWinSize();
    return showAsChildOfNode(parent, challenge, options, Vec2(win.width * 0.5f, win.height * 0.5f), mapTag);
}

AdventureModeChallengeProgressPopup* AdventureModeChallengeProgressPopup::showAsChildOfNode(
    Node* parent, AdventureModeChallenge* challenge, CPPOptions options, const Vec2& origin,
    const std::string& mapTag) {
    if (!parent || !challenge) {
        SmartLogger::log("AdventureModeChallengeProgressPopup::showAsChildOfNode - no parent or no challenge");
        return nullptr;
    }
    AdventureModeChallengeProgressPopup* popup = create(parent, challenge, options, origin, mapTag);
    if (!popup) return nullptr;
    parent->addChild(popup, kZOrder);
    // The registration result is kept, so stopObservingBanner later removes only an observer that
    // was really added. Every way out has to reach that call, or the centre would go on notifying
    // a destroyed popup; onExit and the destructor both make it.
    popup->b_Observing = NotificationCenter::getInstance()->addObserver(
        popup, notification_selector(AdventureModeChallengeProgressPopup::refreshBannerImage), kBannerEvent);
    return popup;
}

AdventureModeChallengeProgressPopup* AdventureModeChallengeProgressPopup::create(Node* parent,
                                                                                 AdventureModeChallenge* challenge,
                                                                                 CPPOptions options, const Vec2& origin,
                                                                                 const std::string& mapTag) {
    auto* popup = new (std::nothrow) AdventureModeChallengeProgressPopup();
    if (popup && popup->initAsChildOfNode(parent, challenge, options, origin, mapTag)) {
        popup->autorelease();
        return popup;
    }
    // A failed init ends here without autorelease. The destructor copes with a half-built popup
    // because its release macros skip null members; deleting null, when the allocation itself
    // failed, does nothing.
    delete popup;
    return nullptr;
}

// Covers a popup that never ran onExit, such as one created but not shown. After onExit the two
// callback targets are already null, so they aren't released twice.
AdventureModeChallengeProgressPopup::~AdventureModeChallengeProgressPopup() {
    stopObservingBanner();
    QX_SAFE_RELEASE(p_Challenge);
    QX_SAFE_RELEASE(p_PlayTarget);
    QX_SAFE_RELEASE(p_GoToMapTarget);
}

// Lets go of the callback targets as soon as the card leaves the scene instead of waiting for
// destruction: a target that itself retains the popup would otherwise keep both alive. The no-gems
// target is only cleared, since it was never retained. From here on the play and map callbacks
// find no target and do nothing.
void AdventureModeChallengeProgressPopup::onExit() {
    stopObservingBanner();
    QX_SAFE_RELEASE_NULL(p_PlayTarget);
    QX_SAFE_RELEASE_NULL(p_GoToMapTarget);
    p_NoGemsTarget = nullptr;
    ModalLayer::onExit();
}

// The steps depend on each other: the challenge is stored before readProgress, which reads through
// p_Challenge; a timed challenge is reset before its progress is read, so the counter and the
// price start from zero; the price needs the percentage; and initLoad comes last because it draws
// from the members set here.
bool AdventureModeChallengeProgressPopup::initAsChildOfNode(Node* parent, AdventureModeChallenge* challenge,
                                                            CPPOptions options, const Vec2& origin,
                                                            const std::string& mapTag) {
    if (!ModalLayer::init()) return false;
    setPriority(kTouchPriority);
    f_ResolutionFactor = Tools::isHighRes() ? 1.f : 0.5f;
    s_MapTag = mapTag;
    pt_Origin = origin;
    p_ParentNode = parent;
    // Without a challenge init still succeeds, so the player gets a modal layer that a tap can
    // close. p_Challenge and the card's layers stay unset in that case, which is why popOut and
    // several methods below check for null.
    if (!challenge) {
        SmartLogger::log("AdventureModeChallengeProgressPopup::initAsChildOfNode - no challenge");
        closeOnAnyTap();
        return true;
    }
    // Balanced by the release in the destructor, so the challenge outlives whatever else held it
    // for as long as the card exists.
    challenge->retain();
    p_Challenge = challenge;
    n_Mark = challenge->getMark();
    s_ChapterTitle = challenge->getChapterTitle();
    s_ObjectiveText = challenge->getObjectiveDescription();
    s_SymbolPicturePath.clear();
    s_BannerPicturePath.clear();

    // A time-limited challenge opened from the map starts again from zero (found items stay found).
    if (challenge->getTimeLimited() && (!parent || parent != BaseStage::Instance())) challenge->resetProgress();

    s_BannerPicturePath = bannerPicture(challenge);
    readProgress(n_Target, n_Progress, f_Percentage);
    s_SymbolPicturePath = symbolPicture(challenge, options);
    // Must be set before initLoad, where addMenu picks the resume or the play button from it.
    n_Options = options;

    double price = gemPriceOnMap(challenge, mapTag);
    // The finite test comes first because NaN compares false with both bounds and would slip past
    // them. The upper bound also keeps the value inside the range of int, outside which the cast
    // below would be undefined.
    if (!std::isfinite(price) || price < 0.0 || price > kMaxGemPrice) {
        SmartLogger::log("AdventureModeChallengeProgressPopup - unusable gem price %f for %s: skipping is free", price,
                         challenge->getUUID().c_str());
        price = 0.0;
    }
    n_SkipPrice = skipPriceFor(f_Percentage, static_cast<int>(price));

    initLoad();
    return true;
}

// Lists the picture files the card's fixed parts use, without building a card. It uses the same
// constants as addPictures and addMenu, so a picture added there belongs here as well. The gold
// coin is looked up under the map's tag, the rest under kStage, and the font pages are appended
// because labels draw from textures too.
std::vector<std::string> AdventureModeChallengeProgressPopup::cardPictures(CPPOptions options,
                                                                           const std::string& mapTag) {
    std::vector<std::string> names;
    for (const char* name : {kBubblePicture, kBarPicture, kBarFillPicture, kRewardPicture})
        names.push_back(picture(name));
    names.push_back(Tools::imageNameByStageWithStage(kGoldCoinPicture, mapTag));
    const std::string play = options == kOptionsInMachine ? kResumeButton : kPlayButton;
    names.push_back(picture(play + "_static"));
    names.push_back(picture(play + "_pressed"));
    for (const char* name : kClosePictures) names.push_back(picture(name));
    for (const char* name : kSkipPictures) names.push_back(picture(name));
    for (const char* name : {kFont, kPriceFont}) BMFontConfiguration::addPagePicturesOf(names, font(name));
    return names;
}

// Adds to the fixed pictures those that depend on the challenge and the map. A null challenge
// gives an empty list, not the fixed one. The three helpers return an empty string when they have
// nothing to show, and such names are left out. It may be called before any popup exists, as it
// reads no member.
std::vector<std::string> AdventureModeChallengeProgressPopup::pictures(AdventureModeChallenge* challenge,
                                                                       CPPOptions options, const std::string& mapTag) {
    if (!challenge) return {};
    std::vector<std::string> names = cardPictures(options, mapTag);
    for (const std::string& name :
         {bannerPicture(challenge), symbolPicture(challenge, options), dragonEggPicture(challenge)}) {
        if (!name.empty()) names.push_back(name);
    }
    if (showsMapStage(mapTag)) {
        for (const std::string& name : AdventureMapStage::pictures(mapTag)) names.push_back(name);
    }
    return names;
}

// A bonus-score challenge shows the icon of its bonus game if the manager knows one; otherwise it
// falls through to the theme's banner like the other kinds. The cast of a null challenge gives
// null, so null ends in the empty string.
std::string AdventureModeChallengeProgressPopup::bannerPicture(AdventureModeChallenge* challenge) {
    if (auto* bonus = dynamic_cast<AdventureModeBonusScoreChallenge*>(challenge)) {
        const std::string icon = AdventureModeChallengeManager::getBonusIconNameByBonus(
            AdventureModeChallengeManager::getBonusTagForBonusName(bonus->getBonusGameTag()));
        if (!icon.empty()) return icon;
    }
    return challenge ? Tools::imageNameByBannerTag(challenge->getThemeTag()) : "";
}

// Gives a path only when everything holds: a symbol-count challenge, a card opened inside a
// machine, a running stage and a symbol that stage knows. Symbol art belongs to the stage, so on
// the map the result is empty and addPictures leaves the symbol out.
std::string AdventureModeChallengeProgressPopup::symbolPicture(AdventureModeChallenge* challenge, CPPOptions options) {
    auto* symbols = dynamic_cast<AdventureModeSymbolCountChallenge*>(challenge);
    BaseStage* stage = BaseStage::Instance();
    SymbolInfo* info =
        symbols && options == kOptionsInMachine && stage ? stage->getSymbolInfoAt(symbols->getSymbol()) : nullptr;
    return info ? SymbolSprite::imageFileForSymbol(info) : "";
}

// Charges for the part still to do, rounded up. At a price of 50 with 75 % done, the remaining
// quarter is 12.5 and the skip costs 13; at 0 % it costs the full 50 and at 100 % nothing. A
// fraction in the price itself is cut off first, so 50.9 counts as 50.
int AdventureModeChallengeProgressPopup::skipPriceFor(float percentage, double gemPrice) {
    if (!std::isfinite(gemPrice) || gemPrice <= 0.0 || !std::isfinite(percentage)) return 0;
    // Keeps the result between zero and the full price, even if a challenge reports more than 100
    // % or a negative value.
    const float done = percentage < 0.f ? 0.f : (percentage > 100.f ? 100.f : percentage);
    const float price = static_cast<float>(static_cast<int>(gemPrice));
    return static_cast<int>(std::ceil((100.f - done) / 100.f * price));
}

// Fills the three outputs from the challenge as it stands now; without a challenge it returns
// false and leaves them untouched. The kind is found by casting, since each one names its goal and
// its count differently.
bool AdventureModeChallengeProgressPopup::readProgress(int& target, int& progress, float& percentage) const {
    if (!p_Challenge) return false;
    // The kinds' own percentage: a target of 0 or below reads 100 %, never a division by it.
    percentage = p_Challenge->getProgressPercentage();
    if (auto* events = dynamic_cast<AdventureModeEventCountChallenge*>(p_Challenge)) {
        target = events->getTargetEventCount();
        progress = events->getEventCount();
    } else if (auto* bonus = dynamic_cast<AdventureModeBonusScoreChallenge*>(p_Challenge)) {
        target = bonus->getScoreToBeat();
        progress = bonus->getScore();
    } else if (auto* symbols = dynamic_cast<AdventureModeSymbolCountChallenge*>(p_Challenge)) {
        target = symbols->getTargetSymbolCount();
        progress = symbols->getSymbolCount();
    } else if (auto* items = dynamic_cast<AdventureModeFindItemChallenge*>(p_Challenge)) {
        // The goal is the number of entries in the dictionary, found or not; a missing dictionary
        // counts as zero.
        target = items->getItemsFound() ? static_cast<int>(items->getItemsFound()->count()) : 0;
        progress = items->getNumberOfItemsFound();
    } else {
        // A kind not handled above shows 0/0 as its counter but keeps the percentage it reported.
        target = 0;
        progress = 0;
    }
    return true;
}

// ---- the card ----

void AdventureModeChallengeProgressPopup::initLoad() {
    // Layout runs in order of need: the bubble first, because its size is the unit for the
    // positions that follow; pictures before labels, which look at the bar frame and the symbol
    // picture; the bar's fill before the emitters, which sit on it. The pop-in is last, as it
    // shrinks the finished layers to nothing before growing them.
    b_Closing = false;
    b_HasProgress = false;
    p_Background = Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 200.f);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    p_ContentLayer = Layer::create();
    p_TextLayer = Layer::create();
    for (Layer* layer : {p_ContentLayer, p_TextLayer}) {
        // A layer scales around its anchor. With the anchor at its origin and the origin at the
        // window's centre, the card grows and shrinks around its own middle, and child positions
        // count from there.
        layer->setAnchorPoint(Vec2(0.f, 0.f));
        layer->setPosition(centre);
        // Both layers get the same z, so the order of adding decides: the text layer comes second
        // and draws over the pictures.
        addChild(layer, 1);
    }
    // Over a machine too the card stays at the window's centre: the popup covers the whole window from its
    // left edge, so moving its layers by the machine's left margin would put the card off centre and leave a
    // strip of the machine undimmed.
    p_Bubble = addSprite(p_ContentLayer, picture(kBubblePicture), Vec2(0.f, 0.f), 1.f);
    // Without its card the popup still closes on a tap, never trapping the player.
    if (!p_Bubble) {
        closeOnAnyTap();
        return;
    }
    const Size bubble = p_Bubble->getContentSize();
    addPictures(bubble);
    addLabels(bubble);
    addMenu(bubble);
    addEmitters();
    popInFrom(pt_Origin);
}

// Offsets are mostly fractions of the bubble's size, counted from its centre: on a bubble 800 wide
// the coin stands 84 to the right and the reward 76 to the left. The card therefore keeps its
// proportions when the bubble picture changes size.
void AdventureModeChallengeProgressPopup::addPictures(const Size& bubble) {
    const float W = bubble.width;
    const float H = bubble.height;
    p_BarFrame = addSprite(p_ContentLayer, picture(kBarPicture), Vec2(0.f, 0.f), 1.f);
    if (p_BarFrame) {
        p_BarFrame->setPositionY(0.15f * p_BarFrame->getContentSize().height);
        Sprite* fill = Sprite::create(picture(kBarFillPicture));
        smooth(fill);
        p_BarFill = fill ? Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill) : nullptr;
        if (p_BarFill) {
            // A midpoint at the left and a change rate in x only make the fill grow from left to
            // right at full height. updateProgressBar relies on this when it works out where the
            // filled part ends.
            p_BarFill->setMidpoint(Vec2(0.f, 0.f));
            p_BarFill->setBarChangeRate(Vec2(1.f, 0.f));
            // Starts empty whatever the progress is; the fill is animated after the card has
            // opened.
            p_BarFill->setPercentage(0.f);
            // Copies the frame's position, so it has to follow the vertical shift applied to the
            // frame above.
            p_BarFill->setPosition(p_BarFrame->getPosition());
            p_ContentLayer->addChild(p_BarFill, 1);
        }
    }
    p_MapStage = createMapStage();
    if (p_MapStage) {
        p_MapStage->setPosition(Vec2(0.f, (s_MapTag == kEasterMap ? 0.317f : 0.344f) * H));
        p_MapStage->setScale(0.74f);
        p_ContentLayer->addChild(p_MapStage);
    }
    p_GoldCoin = addSprite(p_ContentLayer, Tools::imageNameByStageWithStage(kGoldCoinPicture, s_MapTag),
                           Vec2(0.105f * W, -0.08f * H), 0.5f);
    p_RewardPicture = addSprite(p_ContentLayer, picture(kRewardPicture), Vec2(-0.095f * W, -0.08f * H), 1.f);
    if (!s_SymbolPicturePath.empty()) {
        p_SymbolPicture = addSprite(p_ContentLayer, s_SymbolPicturePath, Vec2(-0.34f * W, -0.03f * H), 0.65f);
    }
    if (!s_BannerPicturePath.empty()) {
        float scale = 1.f;
        // Bonus-score pictures are drawn at full size. For the others the scale follows the
        // machine's block size in the lobby: 0.7 for a size of 1, 0.35 for a larger one.
        if (p_Challenge->getChallengeType() != AdventureModeChallengeTypeBonusScore) {
            const int block =
                GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(p_Challenge->getThemeTag());
            scale = block == 1 ? 0.7f : 0.35f;
        }
        p_Banner = addSprite(p_ContentLayer, s_BannerPicturePath, Vec2(0.f, kBannerY * H), scale);
    }
    if (p_Challenge->getChallengeType() == AdventureModeChallengeTypeFindItem) {
        p_DragonEgg = addSprite(p_ContentLayer, dragonEggPicture(p_Challenge), Vec2(0.33f * W, 0.03f * H), 0.85f);
        if (p_DragonEgg) p_DragonEgg->setRotation(-10.f);
    }
}

// Returns null for a map without a stage picture, and the card is then shown without one. The
// stage index counts from zero while the number drawn counts from one, so index 0 reads 1. Easter
// needs its own branch because its stage is a separate class.
Node* AdventureModeChallengeProgressPopup::createMapStage() {
    const int number = p_Challenge->getStageIndex() + 1;
    if (s_MapTag == kEasterMap) {
        AdventureMapEasterStage* stage = AdventureMapEasterStage::createWithMapTag(s_MapTag);
        if (stage) stage->setStageNumber(number);
        return stage;
    }
    if (!showsMapStage(s_MapTag)) return nullptr;
    AdventureMapStage* stage = AdventureMapStage::createWithMapTag(s_MapTag);
    if (!stage) return nullptr;
    stage->setStageNumber(number);
    stage->markCurrentChallenge();
    return stage;
}

// Empty for a challenge that isn't about finding items or has no items listed. The item's key
// doubles as its picture name. With keys a, b and c and only a found, the loop stops at b; with
// all three found it runs out and leaves c.
std::string AdventureModeChallengeProgressPopup::dragonEggPicture(AdventureModeChallenge* challenge) {
    auto* items = dynamic_cast<AdventureModeFindItemChallenge*>(challenge);
    Dictionary* found = items ? items->getItemsFound() : nullptr;
    if (!found || found->count() == 0) return "";
    // The egg the dragon-eggs manager looks for when the card is shown: the first one not found yet, or the
    // last one once all are found.
    std::string item;
    for (const std::string& key : found->keys()) {
        item = key;
        if (!items->isItemFound(key)) break;
    }
    return picture(item);
}

void AdventureModeChallengeProgressPopup::addLabels(const Size& bubble) {
    const float W = bubble.width;
    const float H = bubble.height;
    // Font scales are written for high resolution; elsewhere the factor of 0.5 halves them, so the
    // title's 0.45 becomes 0.225.
    const float r = f_ResolutionFactor;
    std::string title = getMarkImageNameForMark(n_Mark) + " CHALLENGE";
    if (s_MapTag == kEasterMap) title = "BUNNY";
    p_TitleLabel = addLabel(p_TextLayer, title, kFont, Vec2(0.f, 0.24f * H), 0.45f * r);
    p_ChapterTitleLabel = addLabel(p_TextLayer, s_ChapterTitle, kFont, Vec2(0.f, 0.42f * H), 0.75f * r);
    // Without a bar frame the height counts as zero and the counter lands in the middle of the
    // card.
    const float barHeight = p_BarFrame ? p_BarFrame->getContentSize().height : 0.f;
    p_CounterLabel = addLabel(p_TextLayer, std::to_string(n_Progress) + "/" + std::to_string(n_Target), kFont,
                              Vec2(0.f, 0.05f * barHeight), 0.65f * r);
    p_ObjectiveLabel = addLabel(p_TextLayer, s_ObjectiveText, kFont, Vec2(0.f, 0.1f * H), 0.5f);
    if (p_ObjectiveLabel) {
        p_ObjectiveLabel->setAlignment(TextHAlignment::CENTER);
        const float width = p_ObjectiveLabel->getContentSize().width;
        // Shrinks a long objective to fit 80 % of the bubble's width, never going above 0.5. On a
        // bubble 800 wide, a text 1600 wide gets 640 / 1600 = 0.4, while one 1000 wide would get
        // 0.64 and is held at 0.5. The width test avoids dividing by zero for an empty text.
        float scale = width > 0.f ? std::fmin(0.8f * W / width, 0.5f) : 0.5f;
        // The symbol picture takes room at the left, so the text moves up a little and its scale
        // is capped at 0.35.
        if (p_SymbolPicture) {
            p_ObjectiveLabel->setPosition(Vec2(0.f, 0.12f * H));
            scale = std::fmin(scale, 0.35f);
        }
        p_ObjectiveLabel->setScale(scale);
    }
}

void AdventureModeChallengeProgressPopup::addMenu(const Size& bubble) {
    const float W = bubble.width;
    const float H = bubble.height;
    p_Menu = Menu::create();
    // A menu at the layer's origin lets the buttons use the same centre-based coordinates as the
    // pictures.
    p_Menu->setPosition(Vec2(0.f, 0.f));
    p_Menu->setTouchPriority(kMenuPriority);
    p_ContentLayer->addChild(p_Menu, 2);

    const bool inMachine = n_Options == kOptionsInMachine;
    const char* play = inMachine ? kResumeButton : kPlayButton;
    p_PlayButton =
        MenuItemImage::create(picture(std::string(play) + "_static"), picture(std::string(play) + "_pressed"), this,
                              menu_selector(AdventureModeChallengeProgressPopup::onPlay));
    if (p_PlayButton) {
        p_PlayButton->setPosition(Vec2(0.24f * W, -0.48f * H));
        p_PlayButton->setTag(kPlayTag);
        p_Menu->addChild(p_PlayButton);
    }
    // In a machine the X does what the resume button does, so the registered play callback runs
    // whichever of the two is tapped. On the map it only closes the card.
    p_CloseButton = MenuItemImage::create(picture(kClosePictures[0]), picture(kClosePictures[1]), this,
                                          inMachine ? menu_selector(AdventureModeChallengeProgressPopup::onPlay)
                                                    : menu_selector(AdventureModeChallengeProgressPopup::onClose));
    if (p_CloseButton) {
        p_CloseButton->setPosition(Vec2(0.45f * W, 0.455f * H));
        p_CloseButton->setTag(kCloseTag);
        p_Menu->addChild(p_CloseButton);
    }
    p_SkipButton =
        MenuItemImage::create(picture(kSkipPictures[0]), picture(kSkipPictures[1]), picture(kSkipPictures[2]), this,
                              menu_selector(AdventureModeChallengeProgressPopup::onSkip));
    if (p_SkipButton) {
        const Vec2 at(-0.24f * W, -0.48f * H);
        const Size size = p_SkipButton->getContentSize();
        p_SkipButton->setPosition(at);
        p_SkipButton->setTag(kSkipTag);
        p_Menu->addChild(p_SkipButton);
        // Shows n_SkipPrice, the same number onSkip compares with the player's gems and payAndSkip
        // charges. The label lies in the content layer at z 3, above the menu at z 2, and not in
        // the button, so it takes its place from the button's position and size.
        p_PriceLabel = LabelBMFont::create(std::to_string(n_SkipPrice), font(kPriceFont));
        if (p_PriceLabel) {
            p_PriceLabel->setAlignment(TextHAlignment::CENTER);
            p_PriceLabel->setPosition(Vec2(at.x + 0.15f * size.width, at.y - 0.03f * size.height));
            p_PriceLabel->setScale(0.8f);
            p_ContentLayer->addChild(p_PriceLabel, 3);
        }
    }
}

// Without a fill there is nothing to decorate, and updateProgressBar returns early too. Both
// emitters are placed at the bar's left edge and stopped at once, to wait for the first progress
// animation.
void AdventureModeChallengeProgressPopup::addEmitters() {
    if (!p_BarFill) return;
    const Vec2 bar = p_BarFill->getPosition();
    const Vec2 leftEdge(bar.x - p_BarFill->getContentSize().width / 2.f, bar.y);
    p_BubblesEmitter = Tools::emitterByStageWithStage("ChallengeBarBubbles", kStage);
    if (p_BubblesEmitter) {
        p_BubblesEmitter->setPosition(leftEdge);
        // No horizontal spread at first; updateProgressBar widens it to match the filled length.
        p_BubblesEmitter->setPosVar(Vec2(0.f, p_BubblesEmitter->getPosVar().y));
        p_BubblesEmitter->stopSystem();
        p_ContentLayer->addChild(p_BubblesEmitter, 2);
    }
    p_SparkEmitter = Tools::emitterByStageWithStage("ChallengeBarSpark", kStage);
    if (p_SparkEmitter) {
        // The effect is drawn upright; turned a quarter it runs along the bar.
        const Vec2 spread = p_SparkEmitter->getPosVar();
        const Vec2 gravity = p_SparkEmitter->getGravity();
        // Swapping x and y turns the spread and the pull along with the emission angle; a gravity
        // of (0, 100) becomes (100, 0). All three must change together or the particles would
        // drift off the bar.
        p_SparkEmitter->setPosVar(Vec2(spread.y, spread.x));
        p_SparkEmitter->setGravity(Vec2(gravity.y, gravity.x));
        p_SparkEmitter->setAngle(p_SparkEmitter->getAngle() - 90.f);
        p_SparkEmitter->setPosition(leftEdge);
        p_SparkEmitter->stopSystem();
        p_ContentLayer->addChild(p_SparkEmitter, 2);
    }
}

// ---- opening and progress ----

void AdventureModeChallengeProgressPopup::popInFrom(const Vec2& origin) {
    // Uses the same duration as the animation below, so the bar starts to fill when the card has
    // reached full size.
    scheduleOnce(schedule_selector(AdventureModeChallengeProgressPopup::onOpened), kPopSeconds);
    for (Layer* layer : {p_ContentLayer, p_TextLayer}) {
        // The resting place has to be read before the next line moves the layer to the origin of
        // the pop-in.
        const Vec2 home = layer->getPosition();
        layer->setPosition(origin);
        layer->setScale(0.f);
        layer->runAction(Spawn::create(ScaleTo::create(kPopSeconds, 1.f), MoveTo::create(kPopSeconds, home)));
    }
}

void AdventureModeChallengeProgressPopup::onOpened(float) {
    updateProgress();
}

void AdventureModeChallengeProgressPopup::updateProgress() {
    // Reads the challenge again, since it may have moved on after init. A percentage of zero
    // leaves b_HasProgress as it was, so a challenge not yet begun keeps an empty bar and silent
    // emitters.
    int target = 0;
    int progress = 0;
    float percentage = 0.f;
    if (readProgress(target, progress, percentage) && percentage > 0.f) {
        f_Percentage = percentage;
        n_Target = target;
        n_Progress = progress;
        b_HasProgress = true;
    }
    updateProgressBar(true);
}

// Moves the fill and its effects to f_Percentage, either over kBarSeconds or at once. It does
// nothing until updateProgress has seen some progress.
void AdventureModeChallengeProgressPopup::updateProgressBar(bool animated) {
    if (!b_HasProgress || !p_BarFill) return;
    const float p = f_Percentage / 100.f;
    const Vec2 bar = p_BarFill->getPosition();
    const Size size = p_BarFill->getContentSize();
    // The right end of the filled part. For a bar 400 wide centred on 0 at 25 %, (0.25 - 0.5) *
    // 400 = -100, which is 100 units in from the left edge at -200.
    const Vec2 edge(bar.x + (p - 0.5f) * size.width, bar.y);
    if (animated) {
        p_BarFill->runAction(ProgressTo::create(kBarSeconds, f_Percentage));
        if (p_BubblesEmitter) p_BubblesEmitter->resetSystem();
        if (p_SparkEmitter) {
            p_SparkEmitter->resetSystem();
            // The spark travels for as long as the fill grows, so it stays at the moving edge, and
            // is switched off on arrival.
            p_SparkEmitter->runAction(Sequence::create(
                MoveTo::create(kBarSeconds, edge),
                CallFunc::create(this,
                                 callfunc_selector(AdventureModeChallengeProgressPopup::updateProgressBarCallBlock))));
        }
    } else {
        p_BarFill->setPercentage(f_Percentage);
        if (p_SparkEmitter) p_SparkEmitter->setPosition(edge);
    }
    if (p_BubblesEmitter) {
        // Centres the bubbles on the filled part and spreads them over it. For the bar 400 wide at
        // 25 %, the centre is -150 and the spread 50 to each side, which covers -200 to -100, just
        // the filled length.
        p_BubblesEmitter->setPosition(Vec2(bar.x + (0.5f * p - 0.5f) * size.width, bar.y));
        p_BubblesEmitter->setPosVar(Vec2(0.5f * p * size.width, 0.5f * p * size.height));
    }
}

void AdventureModeChallengeProgressPopup::updateProgressBarCallBlock() {
    // Only stops new particles; those already in flight live out their time, so the spark fades
    // instead of vanishing.
    if (p_SparkEmitter) p_SparkEmitter->stopSystem();
}

// Runs on each banner notification, whichever theme it concerns, and goes on only if the tag sent
// is this challenge's theme. A null or differently typed object fails the cast and is ignored, as
// is news for a closing card.
void AdventureModeChallengeProgressPopup::refreshBannerImage(Ref* tag) {
    auto* text = dynamic_cast<String*>(tag);
    if (!text || !p_Challenge || b_Closing) return;
    if (text->getCString() != p_Challenge->getThemeTag()) return;
    s_BannerPicturePath = Tools::imageNameByBannerTag(p_Challenge->getThemeTag());
    if (!p_Banner || !p_Bubble) return;
    // The new sprite is made before the old one is removed, so if loading fails the card keeps the
    // banner it has.
    Sprite* banner = Sprite::create(s_BannerPicturePath);
    if (!banner) return;
    p_Banner->removeFromParentAndCleanup(true);
    banner->setPosition(Vec2(0.f, kBannerY * p_Bubble->getContentSize().height));
    smooth(banner);
    p_ContentLayer->addChild(banner);
    // Removal may have destroyed the old sprite, so the member must point to the new one before
    // the next notification uses it.
    p_Banner = banner;
}

// ---- buttons ----

void AdventureModeChallengeProgressPopup::registerOnPlayCallback(Ref* target, SEL_CallFunc selector) {
    // Retains the new target before releasing the old: when the same object is registered again
    // and the popup holds its last reference, the other order would destroy it in between.
    // Registering again replaces the earlier callback, and a null target clears it.
    QX_SAFE_RETAIN(target);
    QX_SAFE_RELEASE(p_PlayTarget);
    p_PlayTarget = target;
    p_PlaySelector = selector;
}

void AdventureModeChallengeProgressPopup::registerOnGoToMapCallback(Ref* target, SEL_CallFunc selector) {
    QX_SAFE_RETAIN(target);
    QX_SAFE_RELEASE(p_GoToMapTarget);
    p_GoToMapTarget = target;
    p_GoToMapSelector = selector;
}

void AdventureModeChallengeProgressPopup::registerOnSkipChallengeWithNoGemsAttemptCallback(Ref* target,
                                                                                           SEL_CallFunc selector) {
    // Stored without a retain, unlike the other two targets, so the caller must keep the object
    // alive while the card can still be tapped. onExit clears the pointer.
    p_NoGemsTarget = target;
    p_NoGemsSelector = selector;
}

bool AdventureModeChallengeProgressPopup::isOverMap() const {
    return dynamic_cast<AdventureMapLayer*>(getParent()) != nullptr;
}

// Over the map the card registers itself with the map and stays; elsewhere it closes at once. In
// both cases the manager is told the popup is no longer shown before the registered callback runs.
// b_PlayPressed blocks a second press until allowPlayAgain clears it.
void AdventureModeChallengeProgressPopup::onPlay(Ref*) {
    // On the map the card stays open while the machine opens or downloads; a second press would open it twice.
    if (b_Closing || b_PlayPressed) return;
    b_PlayPressed = true;
    // Keeps the player from paying for a skip while the machine is being opened.
    setSkipBtnState(false);
    if (auto* map = dynamic_cast<AdventureMapLayer*>(getParent())) {
        stopObservingBanner();
        map->registerPopUpWindow(this);
    } else {
        b_Closing = true;
        stopObservingBanner();
        popOut();
    }
    AdventureModeChallengeManager::sharedManager()->setProgressPopUpShown(false);
    if (!p_PlayTarget || !p_PlaySelector) return;
    // The map may take the card away inside the call, and with it the card's hold on the target.
    RefPtr<AdventureModeChallengeProgressPopup> keep(this);
    // A local hold on the target, because onExit releases the member if the card is removed during
    // the call.
    RefPtr<Ref> target(p_PlayTarget);
    (target.get()->*p_PlaySelector)();
}

// Closes without running the play callback. Touch is given back through the map's shared instance
// and not through the parent, so it works for any parent as long as a map exists.
void AdventureModeChallengeProgressPopup::onClose(Ref*) {
    if (b_Closing) return;
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->enableTouch();
    getSharedSoundHelper()->playStageEffect("adventure_map_sound_touch_stage.mp3", kStage);
    b_Closing = true;
    stopObservingBanner();
    popOut();
}

// Closing is flagged before anything is paid, so a second tap during the call or the closing
// animation can't charge again. The card closes whatever the outcome, including when payAndSkip
// returns without skipping.
void AdventureModeChallengeProgressPopup::onSkip(Ref*) {
    if (b_Closing) return;
    b_Closing = true;
    // Having exactly the price is enough: 13 gems buy a skip that costs 13.
    if (g_rMyGems < n_SkipPrice) {
        SmartLogger::log("user doesn't have enough gems, opening gem store");
        if (p_NoGemsTarget && p_NoGemsSelector) (p_NoGemsTarget->*p_NoGemsSelector)();
    } else {
        payAndSkip();
    }
    stopObservingBanner();
    popOut();
}

// The free cases are settled before the wallet is touched: a completed challenge ends the method,
// and one whose reward was already earned is skipped without charge. Otherwise the gems are taken
// first, and the challenge is skipped only once the balance shows that they are gone.
void AdventureModeChallengeProgressPopup::payAndSkip() {
    if (!p_Challenge) return;
    if (p_Challenge->isCompletedSuccessfully()) {
        SmartLogger::log("AdventureModeChallengeProgressPopup::onSkip - %s is completed already: nothing charged",
                         p_Challenge->getUUID().c_str());
        return;
    }
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (manager->isChallengeRewardEarned(p_Challenge)) {
        // Completed before a stop that lost the map's file: the skip gives back what was won or bought.
        SmartLogger::log("AdventureModeChallengeProgressPopup::onSkip - %s was completed before: nothing charged",
                         p_Challenge->getUUID().c_str());
        // skipCurrentChallenge takes no argument and works on the manager's active challenge, so
        // this card's challenge has to be made the active one first.
        if (manager->getActiveChallenge() != p_Challenge) manager->setActiveChallenge(p_Challenge);
        manager->skipCurrentChallenge();
        return;
    }
    // Remembered to check the payment by its effect. With 100 gems and a price of 13 the balance
    // must read 87 afterwards; at any other value the method stops before the skip and the
    // purchase event. A price of 0 passes, as the balance is unchanged.
    const int64_t before = g_rMyGems;
    Wallet::addToGems(-static_cast<int64_t>(n_SkipPrice), "AdventureModeChallengeProgressPopup::onSkip");
    if (g_rMyGems != before - n_SkipPrice) {
        SmartLogger::log(
            "AdventureModeChallengeProgressPopup::onSkip - the wallet did not take %d gems: %s not skipped",
            n_SkipPrice, p_Challenge->getUUID().c_str());
        return;
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(p_Challenge->getUUID()), "challengeId");
    parameters->setObject(Integer::create(n_SkipPrice), "gemPrice");
    AnalyticX::reportQXEvent("CHALLENGE_BOUGHT_WITH_GEMS", "parameters", parameters);
    // The gems paid for this card's challenge: that is the one the manager completes and pays.
    if (manager->getActiveChallenge() != p_Challenge) manager->setActiveChallenge(p_Challenge);
    manager->skipCurrentChallenge();
}

// Queues the callback as an action on the card, followed by closeInstantly, so the registered
// target runs while the card is not yet marked as closing. Without a registered target nothing
// happens and the card stays open.
void AdventureModeChallengeProgressPopup::onGoToMap() {
    if (b_Closing || !p_GoToMapTarget || !p_GoToMapSelector) return;
    runAction(Sequence::create(
        CallFunc::create(p_GoToMapTarget, p_GoToMapSelector),
        CallFunc::create(this, callfunc_selector(AdventureModeChallengeProgressPopup::closeInstantly))));
}

// Neither animates nor removes the card; it marks it as closing, so the buttons stop responding,
// and tells the manager it is no longer shown.
void AdventureModeChallengeProgressPopup::closeInstantly() {
    AdventureModeChallengeManager::sharedManager()->setProgressPopUpShown(false);
    b_Closing = true;
}

// Undoes the lock set by onPlay, for a card that stayed on the map because the machine didn't
// open. It has no effect once the card is closing.
void AdventureModeChallengeProgressPopup::allowPlayAgain() {
    if (b_Closing) return;
    b_PlayPressed = false;
    setSkipBtnState(true);
}

// Closes from code, without the sound and the touch change of onClose. Calling it again is
// harmless, since popOut runs only once.
void AdventureModeChallengeProgressPopup::close() {
    b_Closing = true;
    stopObservingBanner();
    popOut();
}

std::string AdventureModeChallengeProgressPopup::getChallengeStageTag() const {
    return p_Challenge ? p_Challenge->getThemeTag() : "";
}

// Remembers what was asked for separately from the guidance hold; the button works only if it is
// allowed and not held. If onPlay disables it during a hold, ending the hold leaves it disabled.
void AdventureModeChallengeProgressPopup::setSkipBtnState(bool enabled) {
    b_SkipAllowed = enabled;
    if (p_SkipButton) p_SkipButton->setEnabled(enabled && !b_HeldByGuidance);
}

void AdventureModeChallengeProgressPopup::setHeldByGuidance(bool held) {
    b_HeldByGuidance = held;
    if (p_PlayButton) p_PlayButton->setEnabled(!held);
    // Passes the remembered value back in, so the skip button is worked out again under the new
    // hold without losing its own state.
    setSkipBtnState(b_SkipAllowed);
}

void AdventureModeChallengeProgressPopup::disableMenu() {
    if (p_Menu) p_Menu->setEnabled(false);
}

bool AdventureModeChallengeProgressPopup::isMenuEnabled() const {
    // A card whose bubble failed to load has no menu and reports false.
    return p_Menu && p_Menu->isEnabled();
}

std::string AdventureModeChallengeProgressPopup::getMarkImageNameForMark(int mark) {
    // The leading colons select the global function of the same name; without them the method
    // would call itself without end.
    return ::getMarkImageNameForMark(mark);
}

// Called from the closing paths, onExit and the destructor alike; the flag makes every call after
// the first a no-op.
void AdventureModeChallengeProgressPopup::stopObservingBanner() {
    if (!b_Observing) return;
    b_Observing = false;
    NotificationCenter::getInstance()->removeObserver(this, kBannerEvent);
}

// ---- closing ----

void AdventureModeChallengeProgressPopup::popOut() {
    // Several paths can ask for closing, and a second run would restart the animation and the
    // removal timer.
    if (b_PoppingOut) return;
    b_PoppingOut = true;
    // Scheduled on the popup itself and not chained to the layers' actions, so a popup without a
    // card, whose layers are null, is removed as well.
    scheduleOnce(schedule_selector(AdventureModeChallengeProgressPopup::onClosed), kPopSeconds);
    for (Layer* layer : {p_ContentLayer, p_TextLayer}) {
        if (!layer) continue;
        // A card closed while still popping in would otherwise have two actions setting its scale
        // at the same time.
        layer->stopAllActions();
        layer->runAction(Sequence::create(ScaleTo::create(0.36f, 1.05f), ScaleTo::create(0.04f, 0.f)));
    }
    if (p_Background) p_Background->runAction(FadeOut::create(0.2f));
}

void AdventureModeChallengeProgressPopup::onClosed(float) {
    // Removal may drop the last reference to the popup, so this hold keeps it alive until the
    // method returns.
    RefPtr<AdventureModeChallengeProgressPopup> keep(this);
    // Must come before the removal, after which there is no parent to ask. The map gets this call
    // whenever the card pops out over it, after a skip or close() as well as after the X.
    if (auto* map = dynamic_cast<AdventureMapLayer*>(getParent())) map->onChallengeWindowClosedWithX();
    removeFromParentAndCleanup(true);
}
