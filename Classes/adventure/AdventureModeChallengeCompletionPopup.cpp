/*
 * Builds the card for a finished challenge and runs its animation from opening to removal.
 * Creation copies the challenge's mark, titles and counts, lays the card out on a picture layer
 * and a text layer that share one position, and then starts both growing from the origin. When the
 * growth ends, the medal pops and sets off the sound and coins. A tap on the button raises a
 * closing flag, starts the shrink, calls the opener back at once and removes the popup half a
 * second later. The layout has to be complete before the growth starts, because the growth reads
 * the layers' resting positions and then overwrites them.
 */
#include "adventure/AdventureModeChallengeCompletionPopup.h"

#include <cmath>
#include <new>
#include <sstream>
#include <vector>

#include "actions/Actions.h"
#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Shared by the picture list, the preload and the shine, so frame indices run from 0 to 9 in all
// three. At 0.1 s a frame the shine lasts 1 s.
constexpr int kMedalFrames = 10;
constexpr float kMedalFrameDelay = 0.1f;
// Also the delay before the closing card is removed, so the two shrink steps in popOut (0.45 s and
// 0.05 s) have to add up to it.
constexpr float kPopDuration = 0.5f;
const Color3B kGreen(0, 255, 0);

// Ignores the map's theme: for pictures that come from kStage on every map.
std::string worldImage(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, AdventureModeChallengeCompletionPopup::kStage);
}

void antiAlias(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

// The package of the card's themed pictures: the space and Halloween maps show the world's.
std::string cardMapTag(const std::string& mapTag) {
    // Applying this twice changes nothing, since kStage maps to itself. The picture list and the
    // layout both go through it, so the names decoded beforehand are the names the card later asks
    // for.
    if (mapTag == "adventure_space" || mapTag == "adventure_halloween") {
        return AdventureModeChallengeCompletionPopup::kStage;
    }
    return mapTag;
}

std::string medalFrame(int mark, int index) {
    // Mark 2 (gold) and index 3 give "completed_medal-Gold_03" in the kStage package. The index is
    // padded to two digits.
    return worldImage(
        String::createWithFormat("completed_medal-%s_%02d",
                                 AdventureModeChallengeCompletionPopup::getMarkImageNameForMark(mark).c_str(), index)
            ->getString());
}

std::string easterItem(int stageIndex) {
    // Stage indices count from 0 and the picture names from 1: stage 0 gives
    // "EASTER_2015_ITEM_1_challenge_win_image".
    return String::createWithFormat("EASTER_2015_ITEM_%d_challenge_win_image", stageIndex + 1)->getString();
}

// The egg a find-item challenge's frame shows: the last one found (the last one listed before any is).
std::string eggShown(AdventureModeFindItemChallenge* find) {
    // The first key seeds the result and each later key that is found replaces it, in the order
    // allKeys gives. With A, B, C listed and A and B found, the result goes from A to B and stays
    // there; with none found it stays A. No dictionary or no keys gives an empty string, which
    // callers test before loading a picture.
    std::string egg;
    if (Array* keys = find->getItemsFound() ? find->getItemsFound()->allKeys() : nullptr) {
        for (Ref* key : *keys) {
            const std::string item = static_cast<String*>(key)->getString();
            if (egg.empty() || find->isItemFound(item)) egg = item;
        }
    }
    return egg;
}

// The label's unscaled height (0 without it).
float heightOf(const Node* node) {
    return node ? node->getContentSize().height : 0.f;
}

}  // namespace

AdventureModeChallengeCompletionPopup* AdventureModeChallengeCompletionPopup::showAsChildNode(
    Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag) {
    const Size window = Director::getInstance()->getWinSize();
    return showAsChildNode(parent, challenge, options, mapTag, Vec2(0.5f * window.width, 0.5f * window.height));
}

AdventureModeChallengeCompletionPopup* AdventureModeChallengeCompletionPopup::showAsChildNode(
    Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag, const Vec2& origin) {
    AdventureModeChallengeCompletionPopup* popup = create(parent, challenge, options, mapTag, origin);
    // With a null parent the popup comes back unattached, so the caller has to add or retain it
    // before the autorelease pool drains.
    if (popup && parent) parent->addChild(popup, kZOrder);
    return popup;
}

AdventureModeChallengeCompletionPopup* AdventureModeChallengeCompletionPopup::create(
    Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag, const Vec2& origin) {
    auto* popup = new (std::nothrow) AdventureModeChallengeCompletionPopup();
    if (popup && popup->initAsChildOfNode(parent, challenge, options, mapTag, origin)) {
        popup->autorelease();
        return popup;
    }
    // Reached when the allocation or the initialisation failed. The popup is not in the
    // autorelease pool yet, so it is deleted directly; deleting null does nothing.
    delete popup;
    return nullptr;
}

bool AdventureModeChallengeCompletionPopup::initAsChildOfNode(Node* parent, AdventureModeChallenge* challenge,
                                                              int options, const std::string& mapTag,
                                                              const Vec2& origin) {
    if (!challenge) {
        SmartLogger::log("AdventureModeChallengeCompletionPopup::initAsChildOfNode - no challenge");
        return false;
    }
    if (!ModalLayer::init()) return false;
    // Multiplies the label scales: 0.75 stays 0.75 on a high-resolution device and becomes 0.375
    // otherwise.
    f_ResolutionFactor = Tools::isHighRes() ? 1.f : 0.5f;
    b_Closing = false;
    m_GoToMapCallback.clear();

    p_Parent = parent;
    p_Challenge = challenge;
    // Paired with the release in the destructor, which also copes with an initialisation that
    // failed before this point, when the pointer is still null.
    p_Challenge->retain();
    pt_Origin = origin;
    s_MapTag = mapTag;
    // The mark, titles and counts have to be set before initLoad, which builds the medal's picture
    // name, the title labels and the score lines from them.
    n_Mark = challenge->getMark();
    s_ChapterTitle = challenge->getChapterTitle();
    s_StageTitle = challenge->getStageTitle();

    getTargetAndProgress(challenge, n_Target, n_Progress);
    // Passed is always reported as true here, since this card stands for a completed challenge.
    if (challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore) {
        AnalyticX::reportQXEvent("BONUS_CHALLENGE_RESULT", bonusResultParameters(true, n_Progress));
    }

    n_Options = options;
    // Lays out the card and already starts the growth. Loading the medal frames afterwards is
    // still in time, because finishedPopIn looks them up only when the growth has ended.
    initLoad();
    preloadAnimations();
    return true;
}

AdventureModeChallengeCompletionPopup::~AdventureModeChallengeCompletionPopup() {
    QX_SAFE_RELEASE_NULL(p_Challenge);
}

// ---- helpers shared with the failed card ----------------------------------------------------------

std::string AdventureModeChallengeCompletionPopup::getMarkImageNameForMark(int mark) {
    switch (mark) {
        case AdventureModeChallengeMarkBronze:
            return "Bronze";
        case AdventureModeChallengeMarkSilver:
            return "Silver";
        case AdventureModeChallengeMarkGold:
            return "Gold";
        // An unknown mark gives picture names without a metal. The card is still built if no such
        // picture loads, as the medal is null-checked wherever it is used.
        default:
            return "";
    }
}

void AdventureModeChallengeCompletionPopup::getTargetAndProgress(const AdventureModeChallenge* challenge, int& target,
                                                                 int& progress) {
    // Cleared first so that a kind not handled below, or a null challenge (every cast then gives
    // null), leaves 0 and 0 instead of the caller's old values.
    target = 0;
    progress = 0;
    if (auto* events = dynamic_cast<const AdventureModeEventCountChallenge*>(challenge)) {
        target = events->getTargetEventCount();
        progress = events->getEventCount();
    } else if (auto* bonus = dynamic_cast<const AdventureModeBonusScoreChallenge*>(challenge)) {
        target = bonus->getScoreToBeat();
        progress = bonus->getScore();
    } else if (auto* symbols = dynamic_cast<const AdventureModeSymbolCountChallenge*>(challenge)) {
        target = symbols->getTargetSymbolCount();
        progress = symbols->getSymbolCount();
    } else if (auto* find = dynamic_cast<const AdventureModeFindItemChallenge*>(challenge)) {
        // The dictionary has an entry for each item, found or not, so its size is the target. With
        // 5 entries and 3 of them found, the result is target 5, progress 3.
        target = find->getItemsFound() ? static_cast<int>(find->getItemsFound()->count()) : 0;
        progress = find->getNumberOfItemsFound();
    }
}

std::string AdventureModeChallengeCompletionPopup::completeEventParameters(double reward) {
    std::ostringstream text;
    text << "parameters={\"reward\":" << reward << "}";
    return text.str();
}

std::string AdventureModeChallengeCompletionPopup::bonusResultParameters(bool passed, int score) {
    std::ostringstream text;
    // The flag is written out as a word because a stream prints a bool as 1 or 0 by default. A
    // pass with 500 points gives parameters={"passed":true,"score":500}.
    text << "parameters={\"passed\":" << (passed ? "true" : "false") << ",\"score\":" << score << "}";
    return text.str();
}

std::string AdventureModeChallengeCompletionPopup::getBunnyTitleForStage(int stageIndex) {
    return AdventureMapEasterLayer::getBunnyCollectedWinTitleForChallengeCompleteScreenInMachineForStage(stageIndex);
}

LabelBMFont* AdventureModeChallengeCompletionPopup::makeLabel(const std::string& text, float scale) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(kFont, kStage));
    if (!label) return nullptr;
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    label->setScale(scale);
    return label;
}

Sprite* AdventureModeChallengeCompletionPopup::makeSprite(const std::string& path, Node* parent, const Vec2& position,
                                                          int zOrder) {
    // The position is in the parent's coordinates, and the parent must not be null. Callers have
    // to expect nullptr when the picture is missing.
    Sprite* sprite = Sprite::create(path);
    if (!sprite) {
        SmartLogger::log("AdventureModeChallengeCompletionPopup - no picture %s", path.c_str());
        return nullptr;
    }
    antiAlias(sprite);
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

Layer* AdventureModeChallengeCompletionPopup::makeCardLayer(const Vec2& place) {
    Layer* layer = Layer::create();
    layer->setContentSize(Director::getInstance()->getWinSize());
    // With the anchor at (0, 0) and the layer placed at the window's centre, child positions are
    // offsets from that centre, and scaling the layer shrinks or grows the card around the same
    // point.
    layer->setAnchorPoint(Vec2::ZERO);
    layer->setPosition(place);
    return layer;
}

Menu* AdventureModeChallengeCompletionPopup::makeCardMenu(Node* contentLayer) {
    Menu* menu = Menu::create();
    menu->setTouchPriority(kMenuPriority);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setPosition(Vec2::ZERO);
    // On the completion card, z-order 4 puts the button above the bubble (0), the reward frame
    // (1), the medal (2) and the spark (3).
    contentLayer->addChild(menu, 4);
    return menu;
}

// ---- the card -------------------------------------------------------------------------------------

double AdventureModeChallengeCompletionPopup::rewardForChallenge() const {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // A completion replayed after a stop (the map's file had lost it) owes nothing again: nothing to show.
    if (manager->isChallengeRewardEarned(p_Challenge) && !OwedPrizes::isOwed(manager->challengePrizeId(p_Challenge))) {
        return 0.0;
    }
    double reward = manager->calculateRewardForCurrentChallenge();
    // Without a current challenge the manager answers -1: the card shows what this challenge is worth.
    if (reward < 0.0) reward = manager->calculateRewardForChallenge(p_Challenge);
    // A NaN is not below 0, so it slips past the fallback above and is caught here, before the
    // label or the analytics text can use it.
    if (!std::isfinite(reward) || reward < 0.0) {
        SmartLogger::log("AdventureModeChallengeCompletionPopup - the reward %f is not an amount", reward);
        return 0.0;
    }
    return reward;
}

std::string AdventureModeChallengeCompletionPopup::mapImage(const std::string& name) const {
    // Relies on s_MapTag having been replaced by the picture package's tag, which initLoad does
    // before its first call.
    return Tools::imageNameByStageWithStage(name, s_MapTag);
}

std::string AdventureModeChallengeCompletionPopup::medalFrameName(int index) const {
    // The same string is the file to load and the key in the sprite frame cache, so the preload
    // and the shine must both take it from here.
    return medalFrame(n_Mark, index);
}

// Mirrors what initLoad, layOutEasterCard and preloadAnimations load: a picture added there
// belongs here too, or it is not decoded beforehand. An ordinary challenge lists 15 names: bubble,
// medal, 10 shine frames, reward frame and 2 button states. A find-item one with an egg lists 17,
// and one more on the Easter map. It is static and runs before a card exists, so it works out the
// tag itself.
std::vector<std::string> AdventureModeChallengeCompletionPopup::pictures(AdventureModeChallenge* challenge,
                                                                         const std::string& mapTag) {
    std::vector<std::string> names;
    if (!challenge) return names;
    const std::string tag = cardMapTag(mapTag);
    auto themed = [&tag](const std::string& name) { return Tools::imageNameByStageWithStage(name, tag); };
    names.push_back(themed("completed_popup-bubble"));
    names.push_back(themed("completed_medal-" + getMarkImageNameForMark(challenge->getMark())));
    for (int i = 0; i < kMedalFrames; ++i) names.push_back(medalFrame(challenge->getMark(), i));
    if (challenge->getChallengeType() == AdventureModeChallengeTypeFindItem) {
        names.push_back(themed("completed_reward-frame_no_coin"));
        names.push_back(themed("adventure_map_gold_coin"));
        // The cast is unchecked and depends on the type test above.
        const std::string egg = eggShown(static_cast<AdventureModeFindItemChallenge*>(challenge));
        if (!egg.empty()) names.push_back(themed(egg));
    } else {
        names.push_back(themed("completed_reward-frame"));
    }
    names.push_back(worldImage("completed_button-go-to-map-static"));
    names.push_back(worldImage("completed_button-go-to-map-pressed"));
    if (tag == kEasterMap) names.push_back(themed(easterItem(challenge->getStageIndex())));
    return names;
}

void AdventureModeChallengeCompletionPopup::initLoad() {
    b_Closing = false;
    const Size window = Director::getInstance()->getWinSize();
    const bool overMachine = p_Challenge->getChallengeType() != AdventureModeChallengeTypeBonusScore;
    // Over a machine the whole card moves right by the left margin; a bonus game uses the plain
    // window centre. In a 960 by 640 window with a margin of 40, the card's centre is (520, 320).
    const float margin = overMachine ? Tools::getLeftMargin() : 0.f;
    p_Background = Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 200.f);
    if (p_Background && overMachine) p_Background->setPositionX(margin);
    const Vec2 centre(0.5f * window.width + margin, 0.5f * window.height);
    // Both layers share one place, so a position means the same on either, and labels on the text
    // layer line up with pictures on the content layer. The text layer is drawn on top. Any move
    // or scale has to be applied to both.
    p_ContentLayer = makeCardLayer(centre);
    p_TextLayer = makeCardLayer(centre);
    addChild(p_ContentLayer, 1);
    addChild(p_TextLayer, 2);

    // Has to come before the first mapImage call below; until here the member holds the tag as the
    // opener passed it.
    s_MapTag = cardMapTag(s_MapTag);
    const float r = f_ResolutionFactor;

    p_Bubble = makeSprite(mapImage("completed_popup-bubble"), p_ContentLayer, Vec2::ZERO);
    // The bubble's size sets nearly every position below. Without its picture the size is 0 and
    // those parts gather at the centre.
    const Size bubble = p_Bubble ? p_Bubble->getContentSize() : Size(0.f, 0.f);
    const float W = bubble.width;
    const float H = bubble.height;

    p_Medal = Sprite::create(mapImage("completed_medal-" + getMarkImageNameForMark(n_Mark)));
    Vec2 medalPlace = Vec2::ZERO;
    if (p_Medal) {
        antiAlias(p_Medal);
        // The height of the medal comes from its own picture, so one 200 high sits at y 88.
        medalPlace = Vec2(0.f, 0.44f * p_Medal->getContentSize().height);
        p_Medal->setPosition(medalPlace);
        // Hidden by its scale until finishedPopIn pops it; if that never runs, the medal stays
        // invisible.
        p_Medal->setScale(0.f);
        p_ContentLayer->addChild(p_Medal, 2);
    }
    p_MedalSpark = Tools::emitterByStageWithStage("ChallengePopupMedalSpark", kStage);
    if (p_MedalSpark) {
        p_MedalSpark->setPosition(medalPlace);
        p_ContentLayer->addChild(p_MedalSpark, 3);
    }

    // Skips a label that could not be made, so a missing font costs the texts but not the card.
    auto place = [this](LabelBMFont* label, const Vec2& position) {
        if (!label) return;
        label->setPosition(position);
        p_TextLayer->addChild(label);
    };
    p_ChallengeLabel = makeLabel("Challenge", 0.75f * r);
    // For a bubble of 800 by 600 this is (-180, 123), with the second word mirrored at (180, 123).
    place(p_ChallengeLabel, Vec2(-0.225f * W, 0.205f * H));
    p_CompleteLabel = makeLabel("Complete", 0.75f * r);
    place(p_CompleteLabel, Vec2(0.225f * W, 0.205f * H));
    p_ChapterTitleLabel = makeLabel(s_ChapterTitle, 0.75f * r);
    place(p_ChapterTitleLabel, Vec2(0.f, 0.44f * H));
    p_StageTitleLabel = makeLabel(s_StageTitle, 0.6f * r);
    place(p_StageTitleLabel, Vec2(0.f, 0.39f * H));

    const bool findItem = p_Challenge->getChallengeType() == AdventureModeChallengeTypeFindItem;
    const Vec2 framePlace(0.f, -0.24f * H);
    p_RewardFrame = makeSprite(mapImage(findItem ? "completed_reward-frame_no_coin" : "completed_reward-frame"),
                               p_ContentLayer, framePlace, 1);
    if (findItem && p_RewardFrame) {
        const Size frame = p_RewardFrame->getContentSize();
        // Coin and egg are children of the frame, so their positions count from its lower left
        // corner: in a frame of 200 by 100 the coin is at (110, 75) and the egg at (90, 60). The
        // egg is added later at the same z-order and so is drawn over the coin.
        if (Sprite* coin = makeSprite(mapImage("adventure_map_gold_coin"), p_RewardFrame,
                                      Vec2(0.55f * frame.width, 0.75f * frame.height))) {
            coin->setScale(0.7f);
            coin->setRotation(15.f);
        }
        const std::string egg = eggShown(static_cast<AdventureModeFindItemChallenge*>(p_Challenge));
        if (!egg.empty()) makeSprite(mapImage(egg), p_RewardFrame, Vec2(0.45f * frame.width, 0.6f * frame.height));
    }

    // Asked for once and used for both the label and the analytics event, so the two agree.
    const double reward = rewardForChallenge();
    p_RewardLabel =
        makeLabel(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(reward), 0.8f * r);
    place(p_RewardLabel, Vec2(framePlace.x, framePlace.y - 0.085f * H));

    p_ScoreGroup = Node::create();
    p_ScoreGroup->setPosition(Vec2(0.5f, 0.5f));
    // This runs inside create, so a hideScoreResult call on the returned popup comes later and
    // hides the group directly.
    p_ScoreGroup->setVisible(!b_ScoreHidden);
    p_TextLayer->addChild(p_ScoreGroup);
    // Centres caption and value as a pair by moving each sideways by half the other's scaled
    // width. With r at 1, a caption 200 wide and a value 60 wide put the caption at -30 (from -130
    // to 70) and the value at 100 (from 70 to 130). If either label is missing, the whole line is
    // left out.
    auto scoreLine = [this, r, H](const char* caption, int value, float y) {
        LabelBMFont* captionLabel = makeLabel(caption, 0.65f * r);
        LabelBMFont* valueLabel = makeLabel(String::createWithFormat("%d", value)->getString(), 0.9f * r);
        if (!captionLabel || !valueLabel) return;
        captionLabel->setPosition(Vec2(-0.5f * 0.9f * valueLabel->getContentSize().width, y * H));
        valueLabel->setPosition(Vec2(0.5f * 0.65f * captionLabel->getContentSize().width, y * H));
        valueLabel->setColor(kGreen);
        p_ScoreGroup->addChild(captionLabel);
        p_ScoreGroup->addChild(valueLabel);
    };
    scoreLine("YOUR SCORE: ", n_Progress, -0.01f);
    scoreLine("SCORE REQUIRED: ", n_Target, -0.08f);

    p_Menu = makeCardMenu(p_ContentLayer);
    p_GoToMapButton = MenuItemImage::create(worldImage("completed_button-go-to-map-static"),
                                            worldImage("completed_button-go-to-map-pressed"), this,
                                            menu_selector(AdventureModeChallengeCompletionPopup::onGoToMap));
    // A card without the button picture still opens, and can then be closed only through a direct
    // call to onGoToMap.
    if (p_GoToMapButton) {
        p_GoToMapButton->setTag(kGoToMapTag);
        // The bubble spans from -0.5 H to 0.5 H, so the button sits close to its lower edge.
        p_GoToMapButton->setPosition(Vec2(0.f, -0.455f * H));
        p_Menu->addChild(p_GoToMapButton);
    } else {
        SmartLogger::log("AdventureModeChallengeCompletionPopup::initLoad - no go-to-map button picture");
    }

    // Comes after the whole normal layout, because it shifts the labels and the medal from the
    // positions they were given above.
    if (s_MapTag == kEasterMap) layOutEasterCard();
    popIn();
    AnalyticX::reportQXEvent("CHALLENGE_COMPLETE", completeEventParameters(reward));
}

void AdventureModeChallengeCompletionPopup::layOutEasterCard() {
    // Adjusts the normal layout by offsets and appends to the reward text, so it must run just
    // once per card: a second run would shift everything again and add the word twice.
    const float r = f_ResolutionFactor;
    // Copied before the medal is lowered, so the item is placed from the medal's original
    // position. With the medal at y 88, an item 100 high goes to y -92.
    const Vec2 medalPlace = p_Medal ? p_Medal->getPosition() : Vec2::ZERO;
    p_EasterItem = Sprite::create(mapImage(easterItem(p_Challenge->getStageIndex())));
    if (p_EasterItem) {
        antiAlias(p_EasterItem);
        p_EasterItem->setPosition(Vec2(medalPlace.x, medalPlace.y - 1.8f * heightOf(p_EasterItem)));
        p_ContentLayer->addChild(p_EasterItem, 2);
    }
    if (p_Medal) p_Medal->setPositionY(medalPlace.y - 0.15f * heightOf(p_Medal) * r);
    for (LabelBMFont* label : {p_ChallengeLabel, p_CompleteLabel}) {
        if (label) label->setPositionY(label->getPositionY() - 0.4f * heightOf(label));
    }
    // The bunny's title is placed relative to the reward label, so without that label it is left
    // out as well.
    if (!p_RewardLabel) return;
    // The old place is kept because the two texts part from it: the reward moves down and the
    // bunny's title goes above.
    const Vec2 rewardPlace = p_RewardLabel->getPosition();
    p_RewardLabel->setPositionY(rewardPlace.y - 0.5f * heightOf(p_RewardLabel) * r);
    // A label reading "250,000" becomes "250,000 COINS" and is shown at 0.6 instead of 0.8, so
    // code reading this label sees a different text on the Easter map.
    p_RewardLabel->setString(p_RewardLabel->getString() + " COINS");
    p_RewardLabel->setScale(0.6f * r);
    p_BunnyTitleLabel = makeLabel(getBunnyTitleForStage(p_Challenge->getStageIndex()), 0.6f * r);
    if (p_BunnyTitleLabel) {
        p_BunnyTitleLabel->setPosition(Vec2(rewardPlace.x, rewardPlace.y + 0.3f * heightOf(p_BunnyTitleLabel) * r));
        p_TextLayer->addChild(p_BunnyTitleLabel);
    }
}

void AdventureModeChallengeCompletionPopup::preloadAnimations() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < kMedalFrames; ++i) {
        const std::string name = medalFrameName(i);
        Sprite* sprite = Sprite::create(name);
        if (!sprite) {
            SmartLogger::log("AdventureModeChallengeCompletionPopup::preloadAnimations - no frame %s", name.c_str());
            // A frame that fails to load is only skipped: finishedPopIn passes over it too and the
            // shine runs with fewer frames.
            continue;
        }
        antiAlias(sprite);
        SpriteFrame* frame = sprite->getSpriteFrame();
        // When the sprite reports no frame of its own, one is made from its texture and rectangle,
        // so the name still gets into the cache.
        if (!frame && sprite->getTexture())
            frame = SpriteFrame::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
        if (frame) cache->addSpriteFrame(frame, name);
    }
}

void AdventureModeChallengeCompletionPopup::hideScoreResult() {
    // The flag is kept as well as the node's state, so the choice also holds if the score group is
    // created afterwards.
    b_ScoreHidden = true;
    if (p_ScoreGroup) p_ScoreGroup->setVisible(false);
}

bool AdventureModeChallengeCompletionPopup::isScoreResultShown() const {
    return p_ScoreGroup && p_ScoreGroup->isVisible();
}

void AdventureModeChallengeCompletionPopup::registerOnGoToMapCallback(Ref* target, SEL_CallFunc selector) {
    m_GoToMapCallback.set(target, selector);
}

// ---- the show -------------------------------------------------------------------------------------

void AdventureModeChallengeCompletionPopup::popIn() {
    getSharedSoundHelper()->playStageEffect("challenge_complete_popup.mp3", kStage);
    scheduleOnce(schedule_selector(AdventureModeChallengeCompletionPopup::onOpened), kPopDuration);
    for (Layer* layer : {p_ContentLayer, p_TextLayer}) {
        // The resting place has to be read before the layer is moved to the origin, as it is the
        // target of the move below.
        const Vec2 place = layer->getPosition();
        layer->setPosition(pt_Origin);
        layer->setScale(0.f);
        FiniteTimeAction* grow = ScaleTo::create(kPopDuration, 1.f);
        // Only one of the two layers carries the callback, so finishedPopIn runs once per opening.
        if (layer == p_TextLayer) {
            grow = Sequence::create(
                grow, CallFunc::create(this, callfunc_selector(AdventureModeChallengeCompletionPopup::finishedPopIn)),
                nullptr);
        }
        // Growth and move take the same 0.5 s, so each layer arrives just as it reaches full size.
        layer->runAction(Spawn::create(grow, MoveTo::create(kPopDuration, place), nullptr));
    }
}

void AdventureModeChallengeCompletionPopup::onOpened(float) {}

void AdventureModeChallengeCompletionPopup::finishedPopIn() {
    if (!p_Medal) {
        // With no medal to animate, the sound and the coins start at once.
        finishedPopInCallBlock();
        return;
    }
    const bool easter = s_MapTag == kEasterMap;
    std::vector<SpriteFrame*> frames;
    // On the Easter map the list stays empty, which selects the plain pop without the shine below,
    // the same path as when no frame is in the cache.
    if (!easter) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        for (int i = 0; i < kMedalFrames; ++i) {
            if (SpriteFrame* frame = cache->findSpriteFrame(medalFrameName(i))) frames.push_back(frame);
        }
    }
    if (easter && p_MedalSpark) p_MedalSpark->setVisible(false);
    auto* call =
        CallFunc::create(this, callfunc_selector(AdventureModeChallengeCompletionPopup::finishedPopInCallBlock));
    // The medal overshoots to 1.1 in 0.45 s and settles at 1 in 0.05 s. Sound and coins therefore
    // start 0.5 s after the growth ends, before the shine rather than after it.
    FiniteTimeAction* show;
    if (frames.empty()) {
        show = Sequence::create(ScaleTo::create(0.45f, 1.1f), ScaleTo::create(0.05f, 1.f), call, nullptr);
    } else {
        Animation* shine = Animation::createWithSpriteFrames(frames, kMedalFrameDelay);
        show = Sequence::create(ScaleTo::create(0.45f, 1.1f), ScaleTo::create(0.05f, 1.f), call, Animate::create(shine),
                                nullptr);
    }
    p_Medal->runAction(show);
}

void AdventureModeChallengeCompletionPopup::finishedPopInCallBlock() {
    getSharedSoundHelper()->playStageEffect("challenge_complete.mp3", kStage);
    ParticleSystemQuad* coins = Tools::emitterByStageWithStage("challenge_complete_coin_spatter", kStage);
    if (!coins) return;
    // The emitter takes itself off the layer when it has finished, so no pointer to it is kept.
    coins->setAutoRemoveOnFinish(true);
    coins->setPosition(p_Medal ? p_Medal->getPosition() : Vec2::ZERO);
    // Z-order -1 puts the coins behind the bubble. The medal's position can be used unchanged
    // because both are children of the content layer.
    p_ContentLayer->addChild(coins, -1);
}

void AdventureModeChallengeCompletionPopup::onGoToMap(Ref*) {
    // The flag is tested and set before anything else happens, so a second tap, or a call made
    // from within the callback, returns here and the callback runs once.
    if (b_Closing) return;
    b_Closing = true;
    popOut();
    // Runs right after the shrink has started, not when it has ended, so the card is still on
    // screen during the callback.
    m_GoToMapCallback.call();
}

void AdventureModeChallengeCompletionPopup::popOut() {
    scheduleOnce(schedule_selector(AdventureModeChallengeCompletionPopup::onClosed), kPopDuration);
    for (Layer* layer : {p_ContentLayer, p_TextLayer}) {
        // The button works while the card is still growing. Without this stop the growth would
        // compete with the shrink, and finishedPopIn could still start the medal and coins on a
        // closing card.
        layer->stopAllActions();
        // A slight swell to 1.05 before the drop to 0. The steps add up to 0.5 s, the moment
        // onClosed is due; a longer shrink would be cut off.
        layer->runAction(Sequence::create(ScaleTo::create(0.45f, 1.05f), ScaleTo::create(0.05f, 0.f), nullptr));
    }
    if (p_Background) p_Background->runAction(FadeOut::create(0.25f));
}

void AdventureModeChallengeCompletionPopup::onClosed(float) {
    // This may drop the last reference and destroy the popup, so nothing may touch its members
    // afterwards.
    removeFromParentAndCleanup(true);
}
