/*
 * Builds a small animated scene and the application callbacks that launch it. The launch picks a
 * design resolution, sets the search folders and only then creates the layer, because init reads
 * the window size and loads pictures and fonts by name. From there the scheduler drives a tick
 * each second that rewrites a counter label, while the touch and back-key handlers write to the
 * log. The background and foreground callbacks stop and restart the director.
 */
#include "DemoScene.h"

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "labels/LabelBMFont.h"
#include "nodes/DrawNode.h"
#include "nodes/LayerColor.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"

namespace host {

qx::Scene* DemoLayer::scene() {
    qx::Scene* scene = qx::Scene::create();
    // When create gives null, the scene is still returned, without a layer.
    if (DemoLayer* layer = DemoLayer::create()) scene->addChild(layer);
    return scene;
}

DemoLayer* DemoLayer::create() {
    return qx::createWith(new (std::nothrow) DemoLayer());
}

bool DemoLayer::init() {
    if (!qx::Layer::init()) return false;
    const qx::Size win = qx::Director::getInstance()->getWinSize();

    addChild(qx::LayerGradient::create({24, 10, 48, 255}, {70, 20, 90, 255}), -10);

    // A package picture the manifest lists; without its file it shows as a labelled placeholder box.
    if (qx::Sprite* backdrop = qx::Sprite::create("Images/Big/lobby_bg-hd.png")) {
        backdrop->setPosition(win.width * 0.5f, win.height * 0.5f);
        backdrop->setScale(0.5f);
        backdrop->setOpacity(160);
        addChild(backdrop, -5);
    }

    if (qx::LabelBMFont* title = qx::LabelBMFont::create("Quorvex engine demo", "LobbyFontBig-hd.fnt")) {
        title->setPosition(win.width * 0.5f, win.height - 60.f);
        addChild(title, 5);
    }
    // Kept in a member because onTick rewrites its text. It may be null, which both the lines
    // below and onTick check.
    _tickLabel = qx::LabelBMFont::create("ticks: 0", "LobbyFont-hd.fnt");
    if (_tickLabel) {
        _tickLabel->setPosition(win.width * 0.5f, 40.f);
        addChild(_tickLabel, 5);
    }

    qx::DrawNode* spinner = qx::DrawNode::create();
    // The square is drawn from 0 to 120 on both axes, so this size with a middle anchor puts the
    // pivot at (60, 60): it spins about its own centre, not about a corner.
    spinner->setContentSize({120.f, 120.f});
    spinner->setAnchorPoint({0.5f, 0.5f});
    spinner->drawPolygon({{0.f, 0.f}, {120.f, 0.f}, {120.f, 120.f}, {0.f, 120.f}}, {0.95f, 0.75f, 0.1f, 1.f}, 3.f,
                         {1.f, 1.f, 1.f, 1.f});
    spinner->setPosition(win.width * 0.25f, win.height * 0.5f);
    spinner->runAction(qx::RepeatForever::create(qx::RotateBy::create(2.f, 360.f)));
    addChild(spinner, 1, 1);

    qx::LayerColor* mover = qx::LayerColor::create({40, 200, 120, 255}, 80.f, 80.f);
    // Half of the 80-unit side is taken off to centre the layer on the point. In a 1136x640 window
    // that gives 568 - 40 = 528 across and 160 - 40 = 120 up.
    mover->setPosition(win.width * 0.5f - 40.f, win.height * 0.25f - 40.f);
    // The move is relative and its reverse follows it, so each round ends where it began and the
    // endless repeat does not drift.
    auto* there = qx::MoveBy::create(1.5f, {win.width * 0.3f, 0.f});
    mover->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::EaseSineInOut::create(there), qx::EaseSineInOut::create(there->reverse())})));
    addChild(mover, 2, 2);

    qx::LayerColor* pulse = qx::LayerColor::create({220, 60, 90, 255}, 200.f, 60.f);
    pulse->setPosition(win.width * 0.5f - 100.f, win.height * 0.62f - 30.f);
    // The second fade ends at 255, the opacity the layer starts with, so one round runs into the
    // next without a jump.
    pulse->runAction(
        qx::RepeatForever::create(qx::Sequence::create({qx::FadeTo::create(0.5f, 64), qx::FadeTo::create(0.5f, 255)})));
    addChild(pulse, 0, 3);

    schedule(schedule_selector(DemoLayer::onTick), 1.f);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void DemoLayer::onTick(float) {
    ++_ticks;
    qx::log("DemoLayer::onTick - %d", _ticks);
    if (_tickLabel) _tickLabel->setString("ticks: " + std::to_string(_ticks));
}

bool DemoLayer::ccTouchBegan(qx::Touch* touch, qx::Event*) {
    qx::Vec2 p = touch->getLocation();
    qx::log("DemoLayer::ccTouchBegan - touch at (%.0f, %.0f)", p.x, p.y);
    return true;
}

void DemoLayer::ccTouchEnded(qx::Touch* touch, qx::Event*) {
    qx::Vec2 p = touch->getLocation();
    qx::log("DemoLayer::ccTouchEnded - touch at (%.0f, %.0f)", p.x, p.y);
}

void DemoLayer::keyBackClicked() {
    qx::log("DemoLayer::keyBackClicked");
}

bool DemoApplication::applicationDidFinishLaunching() {
    qx::Director* director = qx::Director::getInstance();
    const qx::Size frame = director->getFrameSize();
    // The game's rule: up to an aspect ratio of 1.67 the 1136x640 design is letterboxed, wider
    // screens keep the 640-unit height on a 1664-unit design.
    const double aspect = static_cast<double>(frame.width / frame.height);
    // A 1024x768 frame gives 1.33 and takes the first branch. A 1920x1080 frame gives 1.78 and
    // takes the second, where the height stays 640 and the width follows the frame's shape.
    if (aspect <= 1.67) {
        director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    } else {
        director->setDesignResolutionSize(1664.f, 640.f, qx::ResolutionPolicy::FIXED_HEIGHT);
    }
    director->setAnimationInterval(1.0 / 60.0);
    qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
    director->runWithScene(DemoLayer::scene());
    qx::log("DemoApplication::applicationDidFinishLaunching - demo scene running");
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    qx::Director::getInstance()->stopAnimation();
    qx::Director::getInstance()->pause();
}

void DemoApplication::applicationWillEnterForeground() {
    qx::Director::getInstance()->stopAnimation();
    qx::Director::getInstance()->resume();
    qx::Director::getInstance()->startAnimation();
}

}  // namespace host
