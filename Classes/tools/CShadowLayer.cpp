/*
 * Draws a darkening layer and steers its round hole frame by frame. Each of the hole's two values,
 * centre and radius, is kept as a start, a current and a target: the setters and glide calls write
 * these, update() carries the current value to the target, and draw() passes it to the shader. Two
 * changed flags link the halves, so a uniform is uploaded only when its value may differ. init()
 * must succeed first, since it builds the program and looks up the uniform locations that draw()
 * needs.
 */
#include "tools/CShadowLayer.h"

#include <algorithm>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "base/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/ProgramEffects.h"

using namespace qx;

// Scales the view point to pixels, adds the viewport's offset, then subtracts y from the frame
// height, because the fragment shader counts rows from the bottom. With scale 2, no offset and a
// frame 640 high, a view point of (100, 240) gives (200, 160).
Vec2 convertToScreenSpace(const Vec2& point) {
    Director* director = Director::getInstance();
    const Vec2 view = director->convertToUI(point);
    const Rect& viewport = director->getViewPortRect();
    const float x = director->getViewScaleX() * view.x + viewport.origin.x;
    const float y = director->getFrameSize().height - (director->getViewScaleY() * view.y + viewport.origin.y);
    return Vec2(x, y);
}

// At t = 1 this yields b exactly, which lets update() detect the end of a radius glide with a
// plain comparison.
float lerp(float a, float b, float t) {
    return b * t + (1.f - t) * a;
}

// Fully shadowed from the radius on, clear inside 95 % of it, with a soft rim between: the renderer's own
// program of the hole, which its software drawing matches.
const char* const CShadowLayer::kCircleHole_frag = ProgramEffects::kCircleHoleSource;

float CShadowLayer::holeAlphaFactor(float distance, float radius) {
    // The renderer draws the hole with this same factor.
    return ProgramEffects::holeFactor(distance, radius);
}

CShadowLayer::~CShadowLayer() = default;

bool CShadowLayer::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, _maxShadowOpacity))) return false;
    GLProgram* program = GLProgram::create();
    if (!program ||
        !program->initWithVertexShaderByteArray(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, kCircleHole_frag)) {
        return false;
    }
    // The software renderer cuts the hole for a program of this name.
    program->setName(ProgramEffects::kCircleHole);
    // Attributes are bound before link(), as a binding takes effect only when the program is
    // linked; uniform locations can be asked for only afterwards.
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    setShaderProgram(program);
    _circlePosLocation = program->getUniformLocationForName("circle_pos");
    _circleRadiusLocation = program->getUniformLocationForName("circle_radius");
    return true;
}

void CShadowLayer::onEnter() {
    LayerColor::onEnter();
    scheduleUpdate();
}

void CShadowLayer::onExit() {
    unscheduleUpdate();
    LayerColor::onExit();
}

// Radius and position glide independently, each with its own elapsed time and duration. The radius
// is handled first because the position part returns early once the centre has arrived.
void CShadowLayer::update(float dt) {
    if (!_shown) return;

    if (_currentFocusRadius != _targetFocusRadius) {
        if (_scaleDuration > 0.f) {
            // The clamp keeps the ratio from passing 1, so a long frame lands on the target
            // instead of overshooting. Going from 200 to 80 over 0.5 s, the radius is 140 after
            // 0.25 s.
            _scaleElapsed = std::clamp(_scaleElapsed + dt, 0.f, _scaleDuration);
            _currentFocusRadius = lerp(_startFocusRadius, _targetFocusRadius, _scaleElapsed / _scaleDuration);
        } else {
            // With no duration there is nothing to divide by, so the target is taken at once.
            _currentFocusRadius = _targetFocusRadius;
            _startFocusRadius = _targetFocusRadius;
        }
        _radiusChanged = true;
    } else if (_startFocusRadius != _currentFocusRadius) {
        _startFocusRadius = _currentFocusRadius;
    }

    if (_currentFocusPos == _targetFocusPos) {
        if (!(_startFocusPos == _currentFocusPos)) _startFocusPos = _currentFocusPos;
        return;
    }
    if (_moveDuration > 0.f) {
        _moveElapsed = std::clamp(_moveElapsed + dt, 0.f, _moveDuration);
        const float t = _moveElapsed / _moveDuration;
        _currentFocusPos = Vec2(_startFocusPos.x * (1.f - t) + _targetFocusPos.x * t,
                                _startFocusPos.y * (1.f - t) + _targetFocusPos.y * t);
    } else {
        _currentFocusPos = _targetFocusPos;
        _startFocusPos = _currentFocusPos;
    }
    _positionChanged = true;
}

// Start, current and target all take the same value, so a glide in progress ends here and update()
// finds nothing left to do.
void CShadowLayer::setFocusRadius(float radius) {
    if (radius != _targetFocusRadius) _radiusChanged = true;
    _targetFocusRadius = radius;
    _startFocusRadius = radius;
    _currentFocusRadius = radius;
}

void CShadowLayer::setFocusPos(const Vec2& position) {
    if (!(position == _targetFocusPos)) _positionChanged = true;
    _currentFocusPos = position;
    _startFocusPos = position;
    _targetFocusPos = position;
}

// Starts from the current centre, not the old target, so a call made during a glide changes course
// without a jump.
void CShadowLayer::moveFocus(const Vec2& position, float duration) {
    _startFocusPos = _currentFocusPos;
    _targetFocusPos = position;
    _moveElapsed = 0.f;
    _moveDuration = duration;
}

void CShadowLayer::scaleFocus(float radius, float duration) {
    _targetFocusRadius = radius;
    _scaleElapsed = 0.f;
    _scaleDuration = duration;
    _startFocusRadius = _currentFocusRadius;
}

void CShadowLayer::show(bool animated) {
    if (_shown) return;
    // Set before adjustLayerSize(), which rescales the focus only while the layer counts as shown.
    _shown = true;
    adjustLayerSize();
    setTouchEnabled(true);
    // Drops a fade-out still running from hide(); otherwise its last steps would hide the layer
    // again and turn its touches off.
    stopAllActions();
    setVisible(true);
    if (animated) runAction(FadeTo::create(kFadeDuration, _maxShadowOpacity));
}

void CShadowLayer::hide() {
    if (!_shown) return;
    _shown = false;
    stopAllActions();
    // Visibility and touches are switched off only after the fade, in sequence, so the layer stays
    // visible while it fades.
    runAction(Sequence::create(FadeTo::create(kFadeDuration, 0), Hide::create(),
                               CallFunc::create(this, callfunc_selector(CShadowLayer::onHide)), nullptr));
}

void CShadowLayer::onHide() {
    setTouchEnabled(false);
}

void CShadowLayer::setOverhang(float overhang) {
    // Negative values and NaN fail the comparison and become 0. The new value counts from the next
    // adjustLayerSize().
    _overhang = overhang > 0.f ? overhang : 0.f;
}

void CShadowLayer::adjustLayerSize() {
    const Size winSize = Director::getInstance()->getWinSize();
    // Only the width grows: an overhang of 40 on a window 960 wide gives 1040.
    const Size window(winSize.width + 2.f * _overhang, winSize.height);
    const Size& content = getContentSize();
    if (content.width == window.width && content.height == window.height) return;
    if (_shown && content.width > 0.f && content.height > 0.f) {
        const float sx = window.width / content.width;
        const float sy = window.height / content.height;
        _currentFocusPos = Vec2(_currentFocusPos.x * sx, _currentFocusPos.y * sy);
        _targetFocusPos = Vec2(_targetFocusPos.x * sx, _targetFocusPos.y * sy);
        // The hole stays round, so one factor must serve both axes; the larger is used. With sx =
        // 2 and sy = 1.5, a radius of 80 becomes 160.
        const float scale = std::max(sx, sy);
        _targetFocusRadius *= scale;
        _currentFocusRadius *= scale;
        _positionChanged = true;
        _radiusChanged = true;
    }
    setContentSize(window);
}

void CShadowLayer::refreshUniforms() {
    GLProgram* program = getShaderProgram();
    if (!program) return;
    if (_positionChanged) {
        const Vec2 screen = convertToScreenSpace(_currentFocusPos);
        // A uniform is written to the program in use, so this one is made current first.
        program->use();
        program->setUniformLocationWith2f(_circlePosLocation, screen.x, screen.y);
        _positionChanged = false;
    }
    if (_radiusChanged) {
        program->use();
        program->setUniformLocationWith1f(_circleRadiusLocation, _currentFocusRadius);
        _radiusChanged = false;
    }
}

void CShadowLayer::draw() {
    refreshUniforms();
    LayerColor::draw();
}

bool CShadowLayer::onTouchBegan(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    return false;
}

void CShadowLayer::onTouchMoved(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
}

void CShadowLayer::onTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
}
