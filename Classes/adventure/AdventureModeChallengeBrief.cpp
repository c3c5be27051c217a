/*
 * Builds the card that introduces a challenge, puts it on the machine's node, and reports back
 * once the card has faded away. Creation lays out the card, objective and go button, and adds a
 * symbol picture when the challenge counts symbols. A tap on the button or a direct close leads to
 * the same fade, whose end removes the card and then calls the registered function. The function
 * must therefore be registered before the fade ends. Each picture may fail to load, so later steps
 * check the part they touch.
 */
#include "adventure/AdventureModeChallengeBrief.h"

#include <new>

#include "actions/Actions.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kTouchPriority = -259;

// Picture names are resolved for the adventure asset stage, not for the machine the card lies
// over.
std::string image(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, AdventureModeChallengeBrief::kAssetStage);
}

// Accepts null, because close passes parts that only some challenges have or that could not be
// created.
void fadeOut(Node* node) {
    if (node) node->runAction(FadeOut::create(AdventureModeChallengeBrief::kFadeSeconds));
}

}  // namespace

// The brief is returned even if show could not attach it. It is autoreleased, so without a parent
// a caller must retain it to keep it.
AdventureModeChallengeBrief* AdventureModeChallengeBrief::showAsChildOfNode(Node* node,
                                                                            AdventureModeChallenge* challenge) {
    AdventureModeChallengeBrief* brief = create(node, challenge);
    if (brief) brief->show();
    return brief;
}

AdventureModeChallengeBrief* AdventureModeChallengeBrief::create(Node* node, AdventureModeChallenge* challenge) {
    auto* brief = new (std::nothrow) AdventureModeChallengeBrief();
    if (brief && brief->initAsChildOfNode(node, challenge)) {
        brief->autorelease();
        return brief;
    }
    // The destructor copes with a half-built brief: the challenge is either still null or already
    // retained.
    delete brief;
    return nullptr;
}

AdventureModeChallengeBrief::~AdventureModeChallengeBrief() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

bool AdventureModeChallengeBrief::initAsChildOfNode(Node* node, AdventureModeChallenge* challenge) {
    if (!ModalLayer::init()) return false;
    // The node is kept without a retain, while the challenge is retained until the destructor. A
    // null challenge is accepted and gives an empty objective.
    _stage = node;
    QX_SAFE_RETAIN(challenge);
    _challenge = challenge;
    // The objective is drawn at full scale on high-resolution devices and at half scale elsewhere.
    // With a symbol the latter becomes 0.75 * 0.5 = 0.375.
    _scaleFactor = Tools::isHighRes() ? 1.f : 0.5f;
    setPosition(Vec2::ZERO);
    // The cover of the whole window: the challenge's bar stands in the side margin.
    Tools::initOpaqueBGEffect(this, kFadeSeconds, 200.f, true);
    buildLayout();
    return true;
}

void AdventureModeChallengeBrief::buildLayout() {
    const Size window = Director::getInstance()->getWinSize();
    _card = Sprite::create(image("adventure_map_go_challenge_bg"));
    if (_card) {
        _card->setPosition(Vec2(window.width * 0.5f, window.height * 0.7f));
        addChild(_card, kZOrder);
    }
    const std::string objective = _challenge ? _challenge->getObjectiveDescription() : std::string();
    _objective =
        LabelBMFont::create(objective, Tools::fontNameByStageWithStageWithNoCache("AdentureModeFontBig", kAssetStage));
    if (_objective) {
        _objective->setScale(_scaleFactor);
        _objective->setPosition(Vec2(window.width * 0.5f, window.height * 0.45f));
        addChild(_objective, kZOrder);
    }
    auto* button = MenuItemImage::create(image("adventure_map_go_challenge_go_static"),
                                         image("adventure_map_go_challenge_go_pressed"), this,
                                         menu_selector(AdventureModeChallengeBrief::onButton));
    if (button) {
        button->setTag(kGoButtonTag);
        button->setPosition(Vec2(window.width * 0.5f, window.height * 0.15f));
        _menu = Menu::createWithItem(button);
        if (_menu) {
            _menu->setPosition(Vec2::ZERO);
            _menu->setTouchPriority(kTouchPriority);
            addChild(_menu, kZOrder);
            // Set only once the button is in a menu, so a non-null _goButton is on the card.
            _goButton = button;
        }
    }
    if (_challenge && _challenge->getChallengeType() == AdventureModeChallengeTypeSymbolCount) addSymbol();
}

void AdventureModeChallengeBrief::addSymbol() {
    const Size window = Director::getInstance()->getWinSize();
    // Moves the objective up from 0.45 to 0.65 of the window height and shrinks it, leaving room
    // for the square and symbol at 0.4.
    if (_objective) {
        _objective->setPosition(Vec2(window.width * 0.5f, window.height * 0.65f));
        _objective->setScale(0.75f * _scaleFactor);
    }
    const Vec2 squareAt(window.width * 0.5f, window.height * 0.4f);
    _square = Sprite::create(image("adventure_map_go_challenge_square"));
    if (_square) {
        _square->setPosition(squareAt);
        addChild(_square, kZOrder);
    }
    auto* symbolCount = dynamic_cast<AdventureModeSymbolCountChallenge*>(_challenge);
    // -1 stands for a challenge that is not of the symbol-count class; it fails the range check
    // below and ends in the logged return.
    const int index = symbolCount ? symbolCount->getSymbol() : -1;
    std::string picture;
    if (index == kMysteryBoxSymbol) {
        picture = Tools::imageNameForName("Symbol/mysterybox/mysterybox");
    } else {
        auto* stage = dynamic_cast<BaseStage*>(_stage);
        Array* symbols = stage ? stage->getSymbolInfoArray() : nullptr;
        // The sign is tested before the cast, since -1 as size_t would be a huge number. With 12
        // symbols, indices 0 to 11 pass and 12 gives no picture.
        auto* info = symbols && index >= 0 && static_cast<size_t>(index) < symbols->count()
                         ? dynamic_cast<SymbolInfo*>(symbols->objectAtIndex(index))
                         : nullptr;
        if (info) picture = SymbolSprite::imageFileForSymbol(info);
    }
    if (picture.empty()) {
        // A definition naming a symbol the machine lacks: the card shows the objective alone.
        SmartLogger::log("AdventureModeChallengeBrief - the machine has no symbol %d", index);
        return;
    }
    _symbol = Sprite::create(picture);
    if (!_symbol) return;
    if (Texture2D* texture = _symbol->getTexture()) texture->setAntiAliasTexParameters();
    _symbol->setPosition(squareAt);
    addChild(_symbol, kZOrder);
    // The challenge cannot be null here, as buildLayout checks it before calling. The clock is a
    // child of the symbol, so it is placed in the symbol's coordinates and exists only with it.
    if (_challenge->getTimeLimited()) {
        _clock = Sprite::create(image("adventure_mode_challenge_time_clock"));
        if (_clock) {
            _clock->setPosition(Vec2(0.f, _symbol->getContentSize().height));
            _symbol->addChild(_clock);
        }
    }
}

void AdventureModeChallengeBrief::show() {
    // A brief that already has a parent is left where it is, so a repeated call cannot add it
    // twice.
    if (getParent()) return;
    if (!_stage) {
        SmartLogger::log("AdventureModeChallengeBrief::show - no machine screen");
        return;
    }
    _stage->addChild(this, kZOrder);
}

void AdventureModeChallengeBrief::registerOnButtonTarget(Ref* target, SEL_CallFunc function) {
    _target = target;
    _function = function;
}

void AdventureModeChallengeBrief::setEnabledState(bool enabled) {
    if (_goButton) _goButton->setEnabled(enabled);
}

// The sender is not used, so code can call this without a tap, with the same effect.
void AdventureModeChallengeBrief::onButton(Ref*) {
    setEnabledState(false);
    close();
}

void AdventureModeChallengeBrief::close() {
    // The flag is never reset, so a brief closes once. A second pass would start another sequence
    // and run onClosed again.
    if (_closing) return;
    _closing = true;
    setEnabledState(false);
    fadeOut(_square);
    fadeOut(_symbol);
    fadeOut(_objective);
    fadeOut(_goButton);
    // The card's fade normally times the removal. Without a card the brief itself waits the same
    // half second, so the registered function still gets its call.
    if (!_card) {
        runAction(
            Sequence::create(DelayTime::create(kFadeSeconds), TZFuncHelper::create([this] { onClosed(); }), nullptr));
        return;
    }
    _card->runAction(
        Sequence::create(FadeOut::create(kFadeSeconds), TZFuncHelper::create([this] { onClosed(); }), nullptr));
}

void AdventureModeChallengeBrief::onClosed() {
    // Alive through the call: the parent may hold the last reference, and the callback drops the opener's.
    RefPtr<AdventureModeChallengeBrief> self(this);
    Ref* target = _target;
    const SEL_CallFunc function = _function;
    // Removal comes before the call, so the function finds the card already gone from the machine
    // screen.
    removeFromParentAndCleanup(true);
    if (target && function) (target->*function)();
}
