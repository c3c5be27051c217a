#include "DemoScene.h"

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "nodes/NodeRGBA.h"

namespace host {

qx::Scene* DemoLayer::scene() {
    qx::Scene* scene = qx::Scene::create();
    if (DemoLayer* layer = DemoLayer::create()) scene->addChild(layer);
    return scene;
}

DemoLayer* DemoLayer::create() {
    return qx::createWith(new (std::nothrow) DemoLayer());
}

bool DemoLayer::init() {
    if (!qx::Layer::init()) return false;
    const qx::Size win = qx::Director::getInstance()->getWinSize();

    qx::NodeRGBA* spinner = qx::NodeRGBA::create();
    spinner->setContentSize({120.f, 120.f});
    spinner->setAnchorPoint({0.5f, 0.5f});
    spinner->setPosition(win.width * 0.25f, win.height * 0.5f);
    spinner->runAction(qx::RepeatForever::create(qx::RotateBy::create(2.f, 360.f)));
    addChild(spinner, 1, 1);

    qx::NodeRGBA* mover = qx::NodeRGBA::create();
    mover->setContentSize({80.f, 80.f});
    mover->setAnchorPoint({0.5f, 0.5f});
    mover->setPosition(win.width * 0.5f, win.height * 0.25f);
    auto* there = qx::MoveBy::create(1.5f, {win.width * 0.3f, 0.f});
    mover->runAction(qx::RepeatForever::create(qx::Sequence::create(
        {qx::EaseSineInOut::create(there), qx::EaseSineInOut::create(there->reverse())})));
    addChild(mover, 2, 2);

    qx::NodeRGBA* pulse = qx::NodeRGBA::create();
    pulse->setContentSize({200.f, 60.f});
    pulse->setAnchorPoint({0.5f, 0.5f});
    pulse->setPosition(win.width * 0.5f, win.height * 0.75f);
    pulse->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::FadeTo::create(0.5f, 64), qx::FadeTo::create(0.5f, 255)})));
    addChild(pulse, 0, 3);

    schedule(schedule_selector(DemoLayer::onTick), 1.f);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void DemoLayer::onTick(float) {
    ++_ticks;
    qx::log("DemoLayer::onTick - %d", _ticks);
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
    if (aspect <= 1.67) {
        director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    } else {
        director->setDesignResolutionSize(1664.f, 640.f, qx::ResolutionPolicy::FIXED_HEIGHT);
    }
    director->setAnimationInterval(1.0 / 60.0);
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
