#pragma once
// The window-sized invitation into the Christmas 2018 centre, over the lobby: the screen comes out of black
// onto a winter room, Santa walks in from the right, presents and idles, a frame beside him plays a short
// Santa animation every 4.1 s while its two overlays take turns, and a click-here sign swings in. Once the
// sign has made its first three swings a tap anywhere fades the layer out, calls the target at once (the
// manager opens the centre beneath) and removes the layer 2.8 s later, which lets the centre take taps.
//
// Timeline from creation: the curtain lifts 0 to 3.3 s; Santa walks 3 to 6.5 s, presents from 5.95 s and
// idles from 7.5 s; the frame animation starts at 6.6 s, the frame shows at 7.1 s, the first overlay change
// and the sign's first swing come at 7.2 s; the click area is enabled 2.2 s after that (9.4 s).
// Everything comes from the package "christmas_2018"; a missing picture leaves an empty sprite in its place.

#include <string>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class Christmas2018SantaLayer : public ModalLayer {
public:
    static constexpr int kTouchPriority = -263;
    static constexpr int kMenuTouchPriority = -264;
    static constexpr int kManagerTouchPriority = -262;
    static constexpr int kAnimatedSpriteTag = 1811271855;
    static constexpr int kAnimationFrames = 24;
    static constexpr float kRemoveDelay = 2.8f;
    static constexpr float kFadeOut = 3.3f;
    static constexpr const char* kMusic = "lobby_santa_music.mp3";
    static constexpr const char* kSignSoundFormat = "christmas_center_collect_gift_%d.mp3";

    static Christmas2018SantaLayer* createWithCallbackTargetOnSantaClicked(qx::Ref* target, qx::SEL_CallFunc selector);
    bool initWithCallbackTargetOnSantaClicked(qx::Ref* target, qx::SEL_CallFunc selector);
    ~Christmas2018SantaLayer() override;

    void initView();
    void cacheFrameAnimationOnSprite();
    void runCachedFrameAnimationOnSprite();
    void toggleFrameImage();
    void twistClickHereSign();
    void onSantaClicked(qx::Ref* sender = nullptr);
    void onClose();
    void removeSelf();

    bool isClosing() const { return m_isClosing; }
    qx::MenuItem* getSantaItem() const { return m_santaItem; }
    qx::Sprite* getFrame() const { return m_frame; }
    qx::Sprite* getFrame1() const { return m_frame1; }
    qx::Sprite* getFrame2() const { return m_frame2; }
    qx::Sprite* getClickHereSign() const { return m_clickHereSign; }

    // A package picture by name; an empty sprite (logged) when it is missing.
    static qx::Sprite* packageSprite(const std::string& name);

protected:
    Christmas2018SantaLayer() = default;

private:
    void revealStep();

    bool m_isClosing = false;
    qx::Ref* m_target = nullptr;
    qx::SEL_CallFunc m_selector = nullptr;
    qx::Size m_frameArea;
    qx::Sprite* m_frame = nullptr;
    qx::Sprite* m_frame1 = nullptr;
    qx::Sprite* m_frame2 = nullptr;
    qx::Sprite* m_clickHereSign = nullptr;
    qx::MenuItem* m_santaItem = nullptr;
    qx::Size m_winSize;
    // The animation's first frame, shown seconds after the layer opens.
    qx::PicturesAhead m_firstFramePicture;
};
