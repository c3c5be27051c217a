#pragma once
// The spotlight of the first-run tutorials: a full-window darkening layer with a clear round hole around
// the control the player should tap. The hole is cut by the fragment shader kCircleHole_frag (see
// holeAlphaFactor), not by geometry; its centre and radius can jump or glide to new values. With a hole of
// radius 0 the layer is a plain dimmer, which is how the overlay behind popups uses it.
//
// Users construct the layer, call init() and autorelease it (nothing is kept when init fails), then set
// size, anchor, position, opacity and focus:
//
//   auto* shadow = new CShadowLayer();
//   if (!shadow->init()) { delete shadow; return; }
//   shadow->autorelease();
//   shadow->setFocusPos(buttonCentre);
//   shadow->setFocusRadius(80.f);
//   parent->addChild(shadow);
//   shadow->show(true);
//
// Hidden after construction or hide(), shown after show(); both ignore repeated calls. The per-frame glide
// runs only while the layer is in a running scene and only acts while shown. Focus changes mark the
// shader's uniforms for a refresh at the next draw. The layer never claims a touch, so touches reach
// whatever lies under it. Game thread only.

#include "nodes/LayerColor.h"

// The point (layer's design units) in window pixels with the origin at the bottom left, as a shader's
// gl_FragCoord sees it.
qx::Vec2 convertToScreenSpace(const qx::Vec2& point);
// b x t + (1 - t) x a.
float lerp(float a, float b, float t);

class CShadowLayer : public qx::LayerColor {
public:
    static constexpr unsigned char kDefaultMaxShadowOpacity = 180;
    static constexpr float kFadeDuration = 0.5f;
    static const char* const kCircleHole_frag;

    CShadowLayer() = default;
    ~CShadowLayer() override;

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void draw() override;

    virtual unsigned char getMaxShadowOpacity() const { return _maxShadowOpacity; }
    // Used by the next init and the next animated show.
    virtual void setMaxShadowOpacity(unsigned char opacity) { _maxShadowOpacity = opacity; }
    // The target setters only store the target; the per-frame update carries the current value to it.
    virtual float getTargetFocusRadius() const { return _targetFocusRadius; }
    virtual void setTargetFocusRadius(float radius) { _targetFocusRadius = radius; }
    virtual const qx::Vec2& getTargetFocusPos() const { return _targetFocusPos; }
    virtual void setTargetFocusPos(const qx::Vec2& position) { _targetFocusPos = position; }
    virtual bool onTouchBegan(qx::Touch* touch, qx::Event* event);
    virtual void onTouchMoved(qx::Touch* touch, qx::Event* event);
    virtual void onTouchEnded(qx::Touch* touch, qx::Event* event);

    // Jumps (no glide).
    void setFocusRadius(float radius);
    void setFocusPos(const qx::Vec2& position);
    // Glides from the current value to the new one over the duration (0: at the next frame).
    void moveFocus(const qx::Vec2& position, float duration);
    void scaleFocus(float radius, float duration);

    // Fits the layer to the window (and its overhang) and shows it; animated, it fades to the maximum shadow opacity
    // over 0.5 s.
    void show(bool animated);
    // Fades out over 0.5 s, then turns invisible and stops taking part in touches.
    void hide();
    void onHide();
    // Resizes the layer to the window widened by the overhang on each side, scaling the focus with it while
    // shown.
    void adjustLayerSize();
    // How far (design units, 0 or more) the layer reaches past the window's width on each side when fitted: an
    // overlay placed back by the side margin under a parent at x 0 or at the margin still covers the window.
    void setOverhang(float overhang);
    float getOverhang() const { return _overhang; }

    bool isShown() const { return _shown; }
    const qx::Vec2& getCurrentFocusPos() const { return _currentFocusPos; }
    float getCurrentFocusRadius() const { return _currentFocusRadius; }
    bool isFocusPosChanged() const { return _positionChanged; }
    bool isFocusRadiusChanged() const { return _radiusChanged; }

    // The shader's alpha factor of a fragment at distance d from the centre of a hole of radius r: 0 inside
    // 0.95 r, a smooth rim up to r, 1 (full shadow) from r on.
    static float holeAlphaFactor(float distance, float radius);

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override { return onTouchBegan(touch, event); }
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override { onTouchMoved(touch, event); }
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override { onTouchEnded(touch, event); }

private:
    void refreshUniforms();

    unsigned char _maxShadowOpacity = kDefaultMaxShadowOpacity;
    float _targetFocusRadius = 0.f;
    float _overhang = 0.f;
    qx::Vec2 _targetFocusPos;
    bool _shown = false;
    bool _positionChanged = true;
    bool _radiusChanged = true;
    qx::Vec2 _startFocusPos;
    qx::Vec2 _currentFocusPos;
    float _startFocusRadius = 0.f;
    float _currentFocusRadius = 0.f;
    int _circlePosLocation = -1;
    int _circleRadiusLocation = -1;
    float _moveElapsed = 0.f;
    float _moveDuration = 0.f;
    float _scaleElapsed = 0.f;
    float _scaleDuration = 0.f;
};
