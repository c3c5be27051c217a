/*
 * Builds the card in one pass: initAsChildOfNode copies the titles, reads target and progress,
 * reports the failure to analytics and hands over to initLoad. That lays the bubble and menu on a
 * content layer and the texts on a layer above it, then popIn animates both layers together.
 * Positions are fractions of the bubble's size measured from the card's centre. Sprites, labels,
 * layers and the menu come from helpers of the completion popup, aliased Card. Both buttons end in
 * closeWith, where b_Closing lets one tap through.
 */
#include "adventure/AdventureModeChallengeFailedPopup.h"

#include <new>

#include "actions/Actions.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCompletionPopup.h"
#include "base/Director.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Card = AdventureModeChallengeCompletionPopup;

// The scale steps in popIn, 0.45 s and 0.05 s, add up to this value, so that growth and movement
// end together. Change them as a set.
constexpr float kPopDuration = 0.5f;
const Color3B kRed(255, 0, 0);
const Color3B kGreen(0, 255, 0);
const Color3B kYellow(255, 255, 0);

// Resolves a base name with the completion card's stage, so both cards look their pictures up in
// the same way.
std::string image(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, Card::kStage);
}

// The analytics name of a kind; nullptr for the find-item kind, which reports no failure.
const char* challengeTypeName(int type) {
    switch (type) {
        case AdventureModeChallengeTypeEventCount:
            return "eventCount";
        case AdventureModeChallengeTypeBonusScore:
            return "bonusScore";
        case AdventureModeChallengeTypeSymbolCount:
            return "symbolCount";
        default:
            return nullptr;
    }
}

// Base names only. The two buttons get "-static" and "-pressed" appended, both in pictures() and
// in initLoad, and the two places must keep building the same names.
constexpr const char* kBubble = "failed-bubble";
constexpr const char* kGoToMapButton = "failed_button-go-to-map";
constexpr const char* kTryAgainButton = "failed_button-try-again";
constexpr const char* kOutOfTime = "adventure_mode_challenge_time_text_out_of_time";

// Gives the content width, to which callers apply their own scale factors. A null node counts as
// width 0.
float widthOf(const Node* node) {
    return node ? node->getContentSize().width : 0.f;
}

}  // namespace

AdventureModeChallengeFailedPopup* AdventureModeChallengeFailedPopup::showAsChildOfNode(
    Node* parent, AdventureModeChallenge* challenge, int options) {
    const Size window = Director::getInstance()->getWinSize();
    return showAsChildOfNode(parent, challenge, options, Vec2(0.5f * window.width, 0.5f * window.height));
}

// Returns nullptr when create fails. With a null parent the popup is still returned, but then only
// the autorelease pool holds it, so the caller has to retain it or add it to a node.
AdventureModeChallengeFailedPopup* AdventureModeChallengeFailedPopup::showAsChildOfNode(
    Node* parent, AdventureModeChallenge* challenge, int options, const Vec2& origin) {
    AdventureModeChallengeFailedPopup* popup = create(parent, challenge, options, origin);
    if (popup && parent) parent->addChild(popup, kZOrder);
    return popup;
}

AdventureModeChallengeFailedPopup* AdventureModeChallengeFailedPopup::create(Node* parent,
                                                                             AdventureModeChallenge* challenge,
                                                                             int options, const Vec2& origin) {
    auto* popup = new (std::nothrow) AdventureModeChallengeFailedPopup();
    if (popup && popup->initAsChildOfNode(parent, challenge, options, origin)) {
        popup->autorelease();
        return popup;
    }
    // A failed init may end before the challenge was stored. p_Challenge is then still null and
    // the destructor has nothing to release.
    delete popup;
    return nullptr;
}

bool AdventureModeChallengeFailedPopup::initAsChildOfNode(Node* parent, AdventureModeChallenge* challenge, int options,
                                                          const Vec2& origin) {
    // Tested before anything else, because all the later steps read the challenge.
    if (!challenge) {
        SmartLogger::log("AdventureModeChallengeFailedPopup::initAsChildOfNode - no challenge");
        return false;
    }
    if (!ModalLayer::init()) return false;
    f_ResolutionFactor = Tools::isHighRes() ? 1.f : 0.5f;
    pt_Origin = origin;
    p_Parent = parent;
    p_Challenge = challenge;
    // Balanced by the release in the destructor, so the challenge outlives the card whatever its
    // collection does meanwhile.
    p_Challenge->retain();
    n_Mark = challenge->getMark();
    s_ChapterTitle = challenge->getChapterTitle();
    s_StageTitle = challenge->getStageTitle();
    p_Background = Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 200.f);

    // Fills n_Target and n_Achieved. It has to run before the analytics below and before initLoad,
    // which prints both numbers.
    Card::getTargetAndProgress(challenge, n_Target, n_Achieved);
    if (const char* type = challengeTypeName(challenge->getChallengeType())) {
        Dictionary* parameters = Dictionary::create();
        parameters->setObject(String::create(type), "challengeType");
        parameters->setObject(Integer::create(n_Achieved), "achievedProgress");
        parameters->setObject(Integer::create(n_Target), "target");
        AnalyticX::reportQXEvent("CHALLENGE_FAILED", parameters);
    }
    // A failed bonus score challenge sends two events: the general CHALLENGE_FAILED above and this
    // one.
    if (challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore) {
        AnalyticX::reportQXEvent("BONUS_CHALLENGE_RESULT", Card::bonusResultParameters(false, n_Achieved));
    }

    // Stored before initLoad, which compares it with kOptionsDefault.
    n_Options = options;
    initLoad();
    return true;
}

// Static, so the names can be asked for before a popup exists. A timed challenge gives six names
// (bubble, two per button, headline), another one five, and a null challenge none. A picture added
// to initLoad belongs in this list too.
std::vector<std::string> AdventureModeChallengeFailedPopup::pictures(AdventureModeChallenge* challenge) {
    if (!challenge) return {};
    std::vector<std::string> names = {image(kBubble)};
    for (const char* button : {kGoToMapButton, kTryAgainButton}) {
        names.push_back(image(std::string(button) + "-static"));
        names.push_back(image(std::string(button) + "-pressed"));
    }
    if (challenge->getTimeLimited()) names.push_back(image(kOutOfTime));
    return names;
}

AdventureModeChallengeFailedPopup::~AdventureModeChallengeFailedPopup() {
    QX_SAFE_RELEASE_NULL(p_Challenge);
}

// Needs the challenge, the titles, both numbers and the resolution factor already set.
void AdventureModeChallengeFailedPopup::initLoad() {
    b_Closing = false;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * window.width, 0.5f * window.height);
    p_ContentLayer = Card::makeCardLayer(centre);
    p_TextLayer = Card::makeCardLayer(centre);
    addChild(p_ContentLayer, 1);
    addChild(p_TextLayer, 2);
    const float r = f_ResolutionFactor;

    p_Bubble = Card::makeSprite(image(kBubble), p_ContentLayer, Vec2::ZERO);
    // Without a bubble picture W and H become 0, so the titles and buttons gather at the card's
    // centre and nothing reads a null sprite.
    const Size bubble = p_Bubble ? p_Bubble->getContentSize() : Size(0.f, 0.f);
    const float W = bubble.width;
    const float H = bubble.height;

    p_ChapterTitleLabel = Card::makeLabel(s_ChapterTitle, 0.75f * r);
    if (p_ChapterTitleLabel) {
        // With a bubble 500 high the chapter title sits at y = 180 and the stage title at y = 140.
        p_ChapterTitleLabel->setPosition(Vec2(0.f, 0.36f * H));
        p_TextLayer->addChild(p_ChapterTitleLabel);
    }
    p_StageTitleLabel = Card::makeLabel(s_StageTitle, 0.6f * r);
    if (p_StageTitleLabel) {
        p_StageTitleLabel->setPosition(Vec2(0.f, 0.28f * H));
        p_TextLayer->addChild(p_StageTitleLabel);
    }

    p_Menu = Card::makeCardMenu(p_ContentLayer);

    // Every option builds the result and both buttons: a card without its buttons would hold the machine.
    if (n_Options != kOptionsDefault) {
        SmartLogger::log("AdventureModeChallengeFailedPopup::initLoad - options %d read as %d", n_Options,
                         kOptionsDefault);
    }
    // Makes one button and adds it to p_Menu, which must therefore exist already. If the item
    // cannot be made, the failure is logged and nullptr returned, and the other button is still
    // built.
    auto button = [this](const char* name, SEL_MenuHandler handler, int tag, const Vec2& place) -> MenuItem* {
        MenuItem* item = MenuItemImage::create(image(std::string(name) + "-static"),
                                               image(std::string(name) + "-pressed"), this, handler);
        if (!item) {
            SmartLogger::log("AdventureModeChallengeFailedPopup::initLoad - no %s picture", name);
            return nullptr;
        }
        item->setTag(tag);
        item->setPosition(place);
        p_Menu->addChild(item);
        return item;
    };
    // For a bubble of 800 by 600 the buttons stand at (-200, -273) and (200, -273).
    p_GoToMapButton = button(kGoToMapButton, menu_selector(AdventureModeChallengeFailedPopup::onGoToMap), kGoToMapTag,
                             Vec2(-0.25f * W, -0.455f * H));
    p_TryAgainButton = button(kTryAgainButton, menu_selector(AdventureModeChallengeFailedPopup::onRestartChallenge),
                              kTryAgainTag, Vec2(0.25f * W, -0.455f * H));

    // Runs after the titles are built, since addTimedResult hides them and takes over the chapter
    // title's position and z-order.
    if (p_Challenge->getTimeLimited()) {
        addTimedResult();
    } else {
        addScoreResult();
    }
    // Comes last because popIn takes the layers' present positions as the end of their movement.
    popIn();
}

void AdventureModeChallengeFailedPopup::addTimedResult() {
    const float r = f_ResolutionFactor;
    const float H = p_Bubble ? p_Bubble->getContentSize().height : 0.f;
    const Vec2 titlePlace = p_ChapterTitleLabel ? p_ChapterTitleLabel->getPosition() : Vec2(0.f, 0.36f * H);
    const int titleZ = p_ChapterTitleLabel ? p_ChapterTitleLabel->getZOrder() : 0;
    // The titles are hidden, not removed, so their getters go on returning the labels.
    if (p_ChapterTitleLabel) p_ChapterTitleLabel->setVisible(false);
    if (p_StageTitleLabel) p_StageTitleLabel->setVisible(false);
    p_Headline = Card::makeSprite(image(kOutOfTime), p_TextLayer, titlePlace, titleZ);

    LabelBMFont* caption = Card::makeLabel("ITEMS COLLECTED:", 0.8f * r);
    LabelBMFont* achieved = Card::makeLabel(String::createWithFormat("%d ", n_Achieved)->getString(), 0.9f * r);
    LabelBMFont* slash = Card::makeLabel("/", 0.65f * r);
    LabelBMFont* target = Card::makeLabel(String::createWithFormat(" %d", n_Target)->getString(), 0.9f * r);
    // The line appears whole or not at all: no label is added until all four exist.
    if (!caption || !achieved || !slash || !target) return;
    caption->setPosition(Vec2(0.f, -0.08f * H));
    // Each label is placed from the one before it, so the order of these steps matters. With r = 1
    // and widths of 400, 60 and 20 for caption, achieved and slash, the x values are 192, then
    // 222, then 252.
    achieved->setPosition(Vec2(caption->getPositionX() + 0.48f * widthOf(caption) * r, caption->getPositionY()));
    achieved->setColor(kYellow);
    slash->setPosition(Vec2(achieved->getPositionX() + 0.5f * widthOf(achieved) * r, achieved->getPositionY()));
    target->setPosition(Vec2(slash->getPositionX() + 1.5f * widthOf(slash) * r, slash->getPositionY()));
    target->setColor(kGreen);
    for (LabelBMFont* label : {caption, achieved, slash, target}) p_TextLayer->addChild(label);
}

void AdventureModeChallengeFailedPopup::addScoreResult() {
    const float r = f_ResolutionFactor;
    const float H = p_Bubble ? p_Bubble->getContentSize().height : 0.f;
    // Centres caption and number as a pair by shifting each by half the other's scaled width. With
    // r = 1, a caption 200 wide and a number 100 wide scale to 130 and 90. Their centres go to -45
    // and 65, so they span -110 to 20 and 20 to 110 and meet without a gap.
    auto line = [this, r, H](const char* text, int value, const Color3B& colour, float y) {
        LabelBMFont* caption = Card::makeLabel(text, 0.65f * r);
        LabelBMFont* number = Card::makeLabel(String::createWithFormat("%d", value)->getString(), 0.9f * r);
        if (!caption || !number) return;
        caption->setPosition(Vec2(-0.5f * 0.9f * r * widthOf(number), y * H));
        number->setPosition(Vec2(0.5f * 0.65f * r * widthOf(caption), y * H));
        number->setColor(colour);
        p_TextLayer->addChild(caption);
        p_TextLayer->addChild(number);
    };
    line("YOUR SCORE: ", n_Achieved, kRed, -0.01f);
    line("SCORE REQUIRED: ", n_Target, kGreen, -0.15f);
}

// Both layers start at pt_Origin with scale 0, overshoot to 1.05 and settle at 1 while they move
// to their places.
void AdventureModeChallengeFailedPopup::popIn() {
    scheduleOnce(schedule_selector(AdventureModeChallengeFailedPopup::onOpened), kPopDuration);
    for (Layer* layer : {p_ContentLayer, p_TextLayer}) {
        // Read before setPosition overwrites it, or the layer would have no place to move to.
        const Vec2 place = layer->getPosition();
        layer->setPosition(pt_Origin);
        layer->setScale(0.f);
        layer->runAction(
            Spawn::create(Sequence::create(ScaleTo::create(0.45f, 1.05f), ScaleTo::create(0.05f, 1.f), nullptr),
                          MoveTo::create(kPopDuration, place), nullptr));
    }
}

void AdventureModeChallengeFailedPopup::onOpened(float) {}

void AdventureModeChallengeFailedPopup::registerOnGoToMapCallback(Ref* target, SEL_CallFunc selector) {
    m_GoToMapCallback.set(target, selector);
}

void AdventureModeChallengeFailedPopup::registerOnRestartChallengeCallback(Ref* target, SEL_CallFunc selector) {
    m_RestartCallback.set(target, selector);
}

// The sender is ignored, so code without a menu item can call this with null.
void AdventureModeChallengeFailedPopup::onGoToMap(Ref*) {
    closeWith(m_GoToMapCallback);
}

void AdventureModeChallengeFailedPopup::onRestartChallenge(Ref*) {
    closeWith(m_RestartCallback);
}

void AdventureModeChallengeFailedPopup::closeWith(const AdventureModeChallengeCallback& callback) {
    // Tested and set before anything else, so a second tap, or a callback that leads back here,
    // does nothing.
    if (b_Closing) return;
    b_Closing = true;
    // The callback belongs to this popup: it lives until the call is over.
    RefPtr<AdventureModeChallengeFailedPopup> keep(this);
    // Done before the call, so the callback finds the card already off its parent and may open
    // another. The parent's reference can be the last one, which is why keep is needed.
    removeFromParentAndCleanup(true);
    callback.call();
}
