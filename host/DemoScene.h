#pragma once
// The engine-only demo the host runs until the game's own launch takes over: a layer with moving and
// spinning nodes, a one-second tick, and touch and back-key handlers that log what they receive.

#include "labels/LabelBMFont.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "platform/Application.h"

namespace host {

class DemoLayer : public qx::Layer {
public:
    static qx::Scene* scene();
    static DemoLayer* create();
    bool init() override;

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void keyBackClicked() override;

    int getTicks() const { return _ticks; }

private:
    void onTick(float dt);
    int _ticks = 0;
    qx::LabelBMFont* _tickLabel = nullptr;
};

// Stands in for the game's application object: sets the design resolution as the game does and runs
// the demo scene.
class DemoApplication : public qx::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host
