// ChristmasHomeLayer: the snapshot. A white flash with the controls hidden, then the running scene is drawn,
// within one frame, into a window-sized picture with the logo on it; the picture shows in a window whose
// buttons share it on the social network, save it on the device (once per window) or close the window. The
// captured texture is held from the capture until close or share lets it go; from the moment either begins,
// the window's menu takes no press, so nothing in the 0.1 s fade-out posts, saves or lets go of it again.

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasFirstExperience.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "renderer/RenderTexture.h"
#include "social/FacebookManager.h"
#include "social/ImageCapturer.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ChristmasHomeLayer";
constexpr int kLogoZOrder = 100;
// Titles end in a zero-width space (U+200B), as the social network's post expects them.
constexpr const char* kShareTitle = "Christmas Vellora!\xE2\x80\x8B";
constexpr const char* kShareMessage = "Wishing you a Merry Christmas filled with winning moments of joy\xE2\x80\x8B";

constexpr const char* kLogoPicture = "cm_screenCapture_logo";
constexpr const char* kWindowPicture = "cm_screenCapture_window_bg";
constexpr const char* kClosePicture = "cm_screenCapture_x_static";
constexpr const char* kClosePressedPicture = "cm_screenCapture_x_pressed";
constexpr const char* kSharePicture = "cm_screenCapture_share_on_facebook_button_static";
constexpr const char* kSharePressedPicture = "cm_screenCapture_share_on_facebook_button_pressed";
constexpr const char* kSavePicture = "cm_screenCapture_device_button_static";
constexpr const char* kSavePressedPicture = "cm_screenCapture_device_button_pressed";
constexpr const char* kSavedPicture = "cm_screenCapture_device_button_disabled";

std::string image(const char* name) {
    return Tools::imageNameByStage(name);
}

}  // namespace

// Includes the disabled save picture, which appears after a save and not when the window opens.
std::vector<std::string> ChristmasHomeLayer::screenshotPictures() {
    std::vector<std::string> names;
    for (const char* name : {kLogoPicture, kWindowPicture, kClosePicture, kClosePressedPicture, kSharePicture,
                             kSharePressedPicture, kSavePicture, kSavePressedPicture, kSavedPicture}) {
        names.push_back(image(name));
    }
    return names;
}

// Two guards cover two stretches of time: capturing holds from the press through the flash, when
// no window exists yet, and screenshotWindow holds while the picture is on show.
void ChristmasHomeLayer::onScreenShot(Ref*) {
    if (screenshotWindow || capturing) return;
    capturing = true;
    makeUIVisible(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kFlashSound, g_sCurrentTheme);
    // With no layer to flash, the capture happens at once within the press.
    if (!flashLayer) {
        takeScreenShotAndPresentIt();
        return;
    }
    flashLayer->stopAllActions();
    // White comes up for 0.1 s and fades for 0.1 s, so the capture starts 0.2 s after the press,
    // with the flash already faded out of the scene.
    flashLayer->runAction(Sequence::create(
        FadeIn::create(0.1f), FadeOut::create(0.1f),
        CallFunc::create(this, callfunc_selector(ChristmasHomeLayer::takeScreenShotAndPresentIt)), nullptr));
}

void ChristmasHomeLayer::makeUIVisible(bool visible) {
    if (slider) slider->setVisible(visible);
    for (Node* node :
         {static_cast<Node*>(playButton), static_cast<Node*>(lobbyButton), static_cast<Node*>(snapshotButton),
          static_cast<Node*>(infoButton), static_cast<Node*>(openGiftPlate), static_cast<Node*>(firstLabel),
          static_cast<Node*>(secondLabel)}) {
        if (node) node->setVisible(visible);
    }
    // The loop above would bring the plate and labels back with everything else. From Christmas on
    // with no gifts left they must stay hidden: at count 0 the play button returns without them,
    // at count 2 they return too.
    if (ChristmasTools::getChristmasGiftCount() == 0 && ChristmasTools::isNowAfterChristmas2014()) {
        for (Node* node :
             {static_cast<Node*>(openGiftPlate), static_cast<Node*>(firstLabel), static_cast<Node*>(secondLabel)}) {
            if (node) node->setVisible(false);
        }
    }
}

// Takes over the locking from the capturing flag: the home's buttons and the slider toggle are
// disabled here, and closeScreenShotScreen turns the same ones on again. An item added to one list
// has to be added to the other, or it stays dead or stays live behind the window.
void ChristmasHomeLayer::takeScreenShotAndPresentIt() {
    capturing = false;
    for (MenuItem* item : {playTapArea, playButton, lobbyButton, snapshotButton, infoButton, openGiftItem}) {
        if (item) item->setEnabled(false);
    }
    setSliderToggleEnabled(false);
    // A fade still running is stopped first, or two would pull at the same opacity. The target of
    // 180 out of 255 is about 71 percent.
    if (dimmingLayer) {
        dimmingLayer->stopAllActions();
        dimmingLayer->runAction(FadeTo::create(0.2f, 180));
    }
    // The logo joins the live scene for the capture alone: added just before it and removed just
    // after, in the same call.
    Sprite* logo = StandInPicture::create(image(kLogoPicture), Size(300.f, 120.f), kOwner);
    if (logo) {
        logo->setPosition(Vec2(0.5f * winSize.width, 0.5f * winSize.height));
        addChild(logo, kLogoZOrder);
    }
    RenderTexture* texture = ImageCapturer::sharedInstance()->captureScreen();
    if (logo) logo->removeFromParentAndCleanup(true);
    // A missing texture and a texture without a sprite end the same way: the controls come back
    // and closeScreenShotScreen unlocks them.
    Sprite* shown = texture ? texture->getSprite() : nullptr;
    if (!shown) {
        SmartLogger::log("ChristmasHomeLayer::takeScreenShotAndPresentIt - nothing captured");
        makeUIVisible(true);
        closeScreenShotScreen();
        return;
    }
    // The member holds one reference at a time, so an earlier capture is let go before the new one
    // is kept. The retain is what lets save and share use the texture in later frames.
    releaseCapturedTexture();
    texture->retain();
    capturedTexture = texture;
    // The render texture keeps its own hold on the sprite; the window takes the sprite from it.
    shown->removeFromParentAndCleanup(false);
    showScreenShotPopOut(shown);
    // The controls are visible again behind the window, but remain disabled until it closes.
    makeUIVisible(true);
}

// Builds the window around the captured sprite. If there is no window to hold it, the texture is
// released and the home unlocked straight away, since no button would exist to do it later.
void ChristmasHomeLayer::showScreenShotPopOut(Sprite* sprite) {
    screenshotWindow = StandInPicture::create(image(kWindowPicture), Size(800.f, 560.f), kOwner);
    if (!screenshotWindow) {
        SmartLogger::log("ChristmasHomeLayer::showScreenShotPopOut - no window to show the picture in");
        releaseCapturedTexture();
        closeScreenShotScreen();
        return;
    }
    screenshotWindow->setPosition(background ? background->getPosition()
                                             : Vec2(0.5f * winSize.width, 0.5f * winSize.height));
    addChild(screenshotWindow, kScreenshotWindowZOrder);
    // The layout hangs on the window's size S and its centre M, with the buttons' outer edges 0.4
    // of the size away from the centre. In a window of 800 by 560, a close button of 60 by 60 is
    // centred at (690, 474) and a share button of 220 by 70 at (610, 91).
    const Size S = screenshotWindow->getContentSize();
    const Vec2 M(0.5f * S.width, 0.5f * S.height);

    MenuItem* close =
        PictureButton::create(image(kClosePicture), image(kClosePressedPicture), this,
                              menu_selector(ChristmasHomeLayer::onPressedCancelScreenShot), Size(60.f, 60.f), kOwner);
    const Size closeSize = close->getContentSize();
    close->setPosition(
        Vec2(M.x + 0.4f * S.width - 0.5f * closeSize.width, M.y + 0.4f * S.height - 0.5f * closeSize.height));
    MenuItem* share = PictureButton::create(image(kSharePicture), image(kSharePressedPicture), this,
                                            menu_selector(ChristmasHomeLayer::onPressedUploadScreenShotToFacebook),
                                            Size(220.f, 70.f), kOwner);
    const Size shareSize = share->getContentSize();
    share->setPosition(
        Vec2(M.x + 0.4f * S.width - 0.5f * shareSize.width, M.y - 0.4f * S.height + 0.5f * shareSize.height));
    saveButton =
        PictureButton::create(image(kSavePicture), image(kSavePressedPicture), this,
                              menu_selector(ChristmasHomeLayer::onPressedSaveImageToDevice), Size(220.f, 70.f), kOwner);
    // Mirrors the share button on the left, using that button's width and height position: (190,
    // 91) in the same example.
    saveButton->setPosition(Vec2(M.x - 0.4f * S.width + 0.5f * shareSize.width, share->getPositionY()));
    screenshotMenu = Menu::create(saveButton, share, close, nullptr);
    screenshotMenu->setPosition(Vec2::ZERO);
    screenshotWindow->addChild(screenshotMenu, 1);

    pictureSprite = sprite;
    // The capture is as large as the game window, so it shrinks to half size in 0.1 s to fit. It
    // sits a little above the middle, at 1.1 times half the height, and at order 0 it lies under
    // the menu.
    pictureSprite->runAction(ScaleBy::create(0.1f, 0.5f));
    pictureSprite->setPosition(Vec2(M.x, 1.1f * M.y));
    screenshotWindow->addChild(pictureSprite, 0);
    // The flags belong to one window; a new picture can be saved and shared afresh.
    sharing = saved = closing = false;
}

// The pointer is null afterwards, so calling this again with nothing held does nothing.
void ChristmasHomeLayer::releaseCapturedTexture() {
    QX_SAFE_RELEASE_NULL(capturedTexture);
}

// The last step of both cancel and share. The real clean-up waits for the end of the fade, or runs
// at once when there is no window to fade.
void ChristmasHomeLayer::fadeOutScreenshotWindow() {
    // From here on the window takes no press: its buttons stay on screen during the fade.
    if (screenshotMenu) screenshotMenu->setEnabled(false);
    if (!screenshotWindow) {
        closeScreenShotScreen();
        return;
    }
    screenshotWindow->runAction(Sequence::create(
        FadeOut::create(0.1f), CallFunc::create(this, callfunc_selector(ChristmasHomeLayer::closeScreenShotScreen)),
        nullptr));
}

void ChristmasHomeLayer::onPressedCancelScreenShot(Ref*) {
    if (closing || !screenshotWindow) return;
    // Set before the texture is released, so that save and share, which check this flag, cannot
    // reach for it during the fade.
    closing = true;
    if (screenshotMenu) screenshotMenu->setEnabled(false);
    releaseCapturedTexture();
    fadeOutScreenshotWindow();
}

// The two connection checks come before the sharing flag is set: a player who is turned away keeps
// the window and the texture, and can connect and press again.
void ChristmasHomeLayer::onPressedUploadScreenShotToFacebook(Ref*) {
    if (closing || !screenshotWindow) return;
    if (!Tools::isConnectedToInternet()) {
        Tools::dispAlertViewMessage("Please connect to the internet to share on facebook", "Not Connected", "");
        return;
    }
    if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
        Tools::displayMessage("Please connect to facebook first in order to share your image.",
                              "Not connected to facebook!");
        return;
    }
    if (sharing) return;
    sharing = true;
    if (screenshotMenu) screenshotMenu->setEnabled(false);
    AnalyticX::reportQXEvent("CHRISTMAS_SHARED_PHOTO");
    // The post needs the texture, so the release has to come after it.
    ImageCapturer::sharedInstance()->postImageOnFB(capturedTexture, kShareTitle, kShareMessage, "");
    releaseCapturedTexture();
    fadeOutScreenshotWindow();
}

// Leaves the window open and the texture held, so the same picture can still be shared after
// saving. It refuses once closing or sharing has begun, because both let the texture go.
void ChristmasHomeLayer::onPressedSaveImageToDevice(Ref*) {
    if (saved || closing || sharing || !screenshotWindow) return;
    if (saveButton) {
        // The disabled look is a separate picture laid over the button: order 2 against the menu's
        // 1. The button's position can be reused as it is because the menu sits at the window's
        // origin.
        if (Sprite* disabled = StandInPicture::create(image(kSavedPicture), saveButton->getContentSize(), kOwner)) {
            disabled->setPosition(saveButton->getPosition());
            screenshotWindow->addChild(disabled, 2);
        }
        saveButton->setEnabled(false);
    }
    saved = true;
    ImageCapturer::sharedInstance()->saveImageToDevice(capturedTexture);
    Tools::logEvent("Saved christmas screenshot to device");
    Tools::displayMessage("Image saved successfully", "Success");
}

// Closes the window without a button press. It needs no window check of its own, as
// fadeOutScreenshotWindow copes with there being none.
void ChristmasHomeLayer::onScreenshotPopupClosed() {
    if (closing) return;
    closing = true;
    releaseCapturedTexture();
    fadeOutScreenshotWindow();
}

// The common end of cancel, share and a failed capture, so it must work with any of the pointers
// null. The picture is taken out before the window that holds it, and the menu and save button
// pointers are cleared because those nodes go with the window.
void ChristmasHomeLayer::closeScreenShotScreen() {
    if (pictureSprite) ResourceManager::sharedResourceManager()->removeSprite(pictureSprite);
    pictureSprite = nullptr;
    if (screenshotWindow) screenshotWindow->removeFromParentAndCleanup(true);
    screenshotWindow = nullptr;
    screenshotMenu = nullptr;
    saveButton = nullptr;
    darkenScreen(false);
    for (MenuItem* item : {playTapArea, playButton, lobbyButton, snapshotButton, infoButton, openGiftItem}) {
        if (item) item->setEnabled(true);
    }
    setSliderToggleEnabled(true);
    sharing = saved = closing = false;
    capturing = false;
    // A first experience in progress is resumed last, once the home's buttons work again.
    if (firstExperienceRunning && firstExperience) firstExperience->Continue();
}
