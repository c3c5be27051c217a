// The short cover between two big screens: the screen darkens, a banner with a cheerful phrase slides up
// from the bottom edge, and after 0.3 s the caller opens the next screen.

#include <array>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "nodes/LayerColor.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "tools/TransitionLayerCallbackData.h"
#include "tools/WholeWindowScreen.h"

using namespace qx;

namespace {

constexpr std::array<const char*, 11> kPhrases = {
    "Undusting reels...",     "Aligning reels...",  "Are we there yet?",  "Warming up...",
    "Prepare for greatness!", "Creating magic...",  "Adding stardust...", "Melting gold...",
    "Stretching up...",       "Rolling carpets...", "Shining coins...",
};
constexpr const char* kBannerImage = "Others/SelectThemeScreen/ThemeBottomBg-Transition";
constexpr const char* kFont = "LobbyFontBig";
constexpr int kPageStateTransition = 7;
constexpr float kDimDuration = 0.2f;
constexpr GLubyte kDimOpacity = 200;
constexpr float kBannerSlideDuration = 0.2f;
constexpr float kSelfRemovalDelay = 1.3f;
constexpr float kCallbackDelay = 0.3f;

// Screens that are not offset by the window's left margin, so their cover stays at their origin.
bool coversWholeWindowItself(Node* node) {
    return dynamic_cast<WholeWindowScreen*>(node) != nullptr;
}

LabelBMFont* bannerLabel(const std::string& text, float scale, const Vec2& position) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(kFont));
    if (!label) {
        SmartLogger::log("Tools::generateTransitionLayer - no font %s", kFont);
        return nullptr;
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setColor(Color3B(255, 255, 255));
    label->setScale(scale);
    label->setPosition(position);
    return label;
}

}  // namespace

std::vector<std::string> Tools::transitionCoverPictures() {
    return {imageNameForName(kBannerImage)};
}

ModalLayer* Tools::generateTransitionLayer() {
    const char* phrase = kPhrases[RandomSource::next() % kPhrases.size()];
    ModalLayer* layer = ModalLayer::createWithoutPopupNotify();
    if (!layer) return nullptr;
    layer->enableAndNotifyModalLayer();

    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 0));
    if (dim) {
        dim->setContentSize(layer->getContentSize());
        dim->setAnchorPoint(Vec2(0.f, 0.f));
        dim->setTag(kOverlayTag);
        layer->addChild(dim);
        dim->runAction(FadeTo::create(kDimDuration, kDimOpacity));
    }

    Sprite* banner = Sprite::create(imageNameForName(kBannerImage));
    // The cover comes at every change of screen, from any screen, and nothing else shows its banner: the one
    // small picture is kept decoded (asked for ahead again, held through the texture cache's bound until the
    // next cover shows it), so that no change of screen decodes it in the frame it starts.
    TextureCache* textures = TextureCache::getInstance();
    textures->preloadImages(transitionCoverPictures());
    // The screen under the cover is about to give way: the pictures it let go are dropped at this frame's end,
    // not left beside the next screen's as it decodes them.
    textures->trimAtFrameEnd();
    if (banner) {
        banner->setAnchorPoint(Vec2(0.5f, 1.f));
        banner->setPosition(Vec2(Director::getInstance()->getWinSize().width * 0.5f, 0.f));
        const Size size = banner->getContentSize();
        banner->runAction(MoveBy::create(kBannerSlideDuration, Vec2(0.f, size.height)));
    } else {
        // The cover still darkens the screen and goes away on time.
        SmartLogger::log("Tools::generateTransitionLayer - no banner %s", kBannerImage);
    }

    layer->runAction(
        Sequence::create(DelayTime::create(kSelfRemovalDelay),
                         CallFunc::create(TransitionLayerCallbackData::create(layer),
                                          callfunc_selector(TransitionLayerCallbackData::removeTransition)),
                         nullptr));

    if (banner) {
        layer->addChild(banner);
        const Size size = banner->getContentSize();
        if (LabelBMFont* text = bannerLabel(phrase, 0.95f, Vec2(size.width * 0.5f, size.height * 0.2f))) {
            banner->addChild(text);
        }
        if (LabelBMFont* word = bannerLabel("Loading", 0.45f, Vec2(size.width * 0.5f, size.height * 0.45f))) {
            banner->addChild(word);
        }
    }
    return layer;
}

void Tools::addTransitionLayer(Node* node, int zOrder, Ref* target, SEL_CallFuncND selector, void* data) {
    if (!node) {
        SmartLogger::log("Tools::addTransitionLayer - no node");
        return;
    }
    ModalLayer* layer = generateTransitionLayer();
    if (!layer) return;
    g_nPageState = kPageStateTransition;
    if (!coversWholeWindowItself(node)) {
        layer->setPositionX(-(Director::getInstance()->getWinSize().width - 960.f) / 2.f);
    }
    node->addChild(layer, zOrder);
    if (!target) return;
    node->runAction(Sequence::create(DelayTime::create(kCallbackDelay),
                                     CallFunc::create(TransitionLayerCallbackData::create(layer),
                                                      callfunc_selector(TransitionLayerCallbackData::removeTransition)),
                                     CallFuncND::create(target, selector, data), nullptr));
}

void Tools::addTransitionLayer(Node* node, int zOrder, Ref* target, SEL_CallFunc selector) {
    if (!node) {
        SmartLogger::log("Tools::addTransitionLayer - no node");
        return;
    }
    ModalLayer* layer = generateTransitionLayer();
    if (!layer) return;
    g_nPageState = kPageStateTransition;
    node->addChild(layer, zOrder);
    RefPtr<Node> cover(layer);
    RefPtr<Ref> callee(target);
    node->runAction(Sequence::create(DelayTime::create(kCallbackDelay), TZFuncHelper::create([cover, callee, selector] {
                                         if (!callee || !selector) return;
                                         if (cover->getParent()) cover->removeFromParentAndCleanup(true);
                                         (callee.get()->*selector)();
                                     }),
                                     nullptr));
}
