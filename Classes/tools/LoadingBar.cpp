/*
 * Builds a modal overlay from a frame, a stepping circle and a label, and readies its pictures
 * again when it goes. showOn runs the whole sequence: create, attach to the parent, startLoading,
 * then addText, which needs the circle to place its label. Removing the bar with cleanup leads to
 * the preload of the same pictures for the next one.
 */
#include "tools/LoadingBar.h"

#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/AssetNames.h"
#include "data/ShellGlobals.h"
#include "labels/LabelTTF.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"

namespace {

constexpr const char* kFrame = "Others/LoadingBar/loadingbar_frame";
constexpr const char* kCircle = "Others/LoadingBar/loadingbar_circle";
constexpr const char* kFont = "Arial Rounded MT Bold.ttf";
constexpr float kFontSize = 12.5f;

}  // namespace

// These must be the same resolved names that startLoading uses, or the preload would decode
// pictures that the overlay does not show.
std::vector<std::string> LoadingBar::pictures() {
    return {AssetNames::imageNameForName(kFrame), AssetNames::imageNameForName(kCircle)};
}

LoadingBar* LoadingBar::create() {
    auto* bar = new (std::nothrow) LoadingBar();
    if (bar && bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

// The parent's reference keeps the bar alive after this returns; the caller gets a plain pointer
// that it does not own.
LoadingBar* LoadingBar::showOn(qx::Node* parent, int zOrder, int tag, const std::string& text) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    parent->addChild(bar, zOrder, tag);
    bar->startLoading();
    bar->addText(text);
    return bar;
}

// Each picture is optional: if one cannot be loaded its pointer stays null and the rest is still
// built.
void LoadingBar::startLoading() {
    const qx::Size size = getContentSize();
    frameSprite = qx::Sprite::create(AssetNames::imageNameForName(kFrame));
    if (frameSprite) {
        frameSprite->setPosition(qx::Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(frameSprite);
    }
    circleSprite = qx::Sprite::create(AssetNames::imageNameForName(kCircle));
    if (circleSprite) {
        const float circleHeight = circleSprite->getContentSize().height;
        circleSprite->setPosition(qx::Vec2(size.width * 0.5f, size.height * 0.5f + circleHeight * 0.12f));
        if (circleSprite->getTexture()) circleSprite->getTexture()->setAntiAliasTexParameters();
        addChild(circleSprite);
        // The turn itself takes no time and the delay holds each position, so the circle jumps
        // instead of gliding: eight steps of 45 degrees make a full turn in about 0.8 s.
        circleSprite->runAction(qx::RepeatForever::create(
            qx::Sequence::create(qx::RotateBy::create(0.f, 45.f), qx::DelayTime::create(0.1f), nullptr)));
    }
}

void LoadingBar::addText(const std::string& text) {
    qx::LabelTTF* label = qx::LabelTTF::create(text, kFont, g_rScale * kFontSize);
    if (!label) return;
    label->setColor(qx::Color3B(255, 255, 255));
    qx::Vec2 position(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    // For a circle 100 high, its centre lies 12 above the layer's middle and the label 70 below
    // that centre, so 58 below the middle. Without a circle the label stays in the middle.
    if (circleSprite)
        position = qx::Vec2(circleSprite->getPositionX(),
                            circleSprite->getPositionY() + circleSprite->getContentSize().height * -0.7f);
    // The engine's text labels are always drawn smoothed.
    label->setPosition(position);
    addChild(label);
}

// Does nothing when the bar has no parent. Otherwise the parent's reference goes, which may
// destroy the bar, so callers should not use their pointer afterwards.
void LoadingBar::removeLoadingBar() {
    if (getParent()) removeFromParentAndCleanup(true);
}

void LoadingBar::cleanup() {
    ModalLayer::cleanup();
    // Kept decoded for the next overlay, which may come on any screen at any request: held through the texture
    // cache's bound until it shows them (two small pictures).
    qx::TextureCache::getInstance()->preloadImages(pictures());
}
