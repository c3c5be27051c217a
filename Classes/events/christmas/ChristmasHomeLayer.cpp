#include "events/christmas/ChristmasHomeLayer.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "lobby/StageSelectLayer.h"
#include "machines/ChristmasWorkShopCascadingStage.h"
#include "menus/Menu.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string(ChristmasHomeLayer::kFolder) + name);
}

void replaceWithFade(Scene* scene) {
    Scene* transition = TransitionFade::create(ChristmasHomeLayer::kFadeSeconds, scene);
    Director::getInstance()->replaceScene(transition ? transition : scene);
}

}  // namespace

ChristmasHomeLayer* ChristmasHomeLayer::create() {
    return createWith(new (std::nothrow) ChristmasHomeLayer());
}

Scene* ChristmasHomeLayer::scene() {
    Scene* scene = Scene::create();
    ChristmasHomeLayer* home = create();
    if (!scene || !home) return nullptr;
    scene->addChild(home);
    return scene;
}

bool ChristmasHomeLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* background = StandInPicture::create(image("christmas_home_bg"), win, "ChristmasHomeLayer")) {
        background->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
        addChild(background, 0);
    }
    playButton =
        PictureButton::create(image("christmas_home_btn_play"), image("christmas_home_btn_play_pressed"), this,
                              menu_selector(ChristmasHomeLayer::onPlay), Size(240.f, 100.f), "ChristmasHomeLayer");
    lobbyButton = PictureButton::create(image("christmas_home_btn_lobby"), image("christmas_home_btn_lobby_pressed"),
                                        this, menu_selector(ChristmasHomeLayer::onLobby), PictureButton::fingerSize(),
                                        "ChristmasHomeLayer");
    if (!playButton || !lobbyButton) return false;
    playButton->setPosition(Vec2(0.5f * win.width, 0.18f * win.height));
    lobbyButton->setPosition(Vec2(0.06f * win.width, 0.92f * win.height));
    Menu* menu = Menu::create(playButton, lobbyButton, nullptr);
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    return true;
}

void ChristmasHomeLayer::onPlay(Ref*) {
    if (leaving) return;
    g_sCurrentTheme = kTheme;
    Scene* workshop = ChristmasWorkShopCascadingStage::scene();
    if (!workshop) {
        SmartLogger::log("ChristmasHomeLayer::onPlay - the workshop cannot open");
        return;
    }
    leaving = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kBellsSound, kTheme);
    replaceWithFade(workshop);
}

void ChristmasHomeLayer::onLobby(Ref*) {
    if (leaving) return;
    Scene* lobby = StageSelectLayer::sceneWithDictionary(nullptr);
    if (!lobby) return;
    leaving = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    replaceWithFade(lobby);
}
