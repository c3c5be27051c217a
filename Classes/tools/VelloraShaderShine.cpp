/*
 * Draws a sprite with a second texture that slides over it. Creation loads the picture first, then
 * builds a program for this sprite alone and stores its uniform locations. Entering the scene
 * starts the frame updates, which move the phase and write it to the program; leaving stops them
 * but keeps the phase.
 */
#include "tools/VelloraShaderShine.h"

#include <cmath>
#include <new>

#include "data/SmartLogger.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"

using namespace qx;

VelloraShaderShine* VelloraShaderShine::create(const std::string& file) {
    VelloraShaderShine* shine = new (std::nothrow) VelloraShaderShine();
    // The picture must load before the shine is set up. A missing band or shader does not make
    // initShine fail, so the failure path below is for the picture or the allocation.
    if (shine && shine->Sprite::initWithFile(file) && shine->initShine()) {
        shine->autorelease();
        return shine;
    }
    SmartLogger::log("VelloraShaderShine::create - cannot load %s", file.c_str());
    delete shine;
    return nullptr;
}

bool VelloraShaderShine::initShine() {
    // The band texture rides along as an invisible child, so it lives as long as the sprite that samples it.
    Sprite* band = Sprite::create(kShineTextureFile);
    if (band) {
        band->setVisible(false);
        addChild(band);
    } else {
        SmartLogger::log("VelloraShaderShine::initShine - no shine texture %s", kShineTextureFile);
    }

    const std::string fragment = FileUtils::getInstance()->getStringFromFile(kFragmentShaderFile);
    GLProgram* program = GLProgram::create();
    if (fragment.empty() || !program ||
        !program->initWithVertexShaderByteArray(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR, fragment.c_str())) {
        // A plain picture is better than no button: the sprite keeps its default program.
        SmartLogger::log("VelloraShaderShine::initShine - cannot build the shine shader from %s", kFragmentShaderFile);
        return true;
    }
    // The software renderer draws the effect the file stands for by this name.
    program->setName(kFragmentShaderFile);
    // Attribute locations take effect at linking, so they are bound before it; the uniform lookups
    // below need the linked program.
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    setShaderProgram(program);
    _shineProgram = program;

    _offsetLocation = program->getUniformLocationForName("u_texture2_offset");
    _scaleLocation = program->getUniformLocationForName("u_texture2_scale");
    _tintLocation = program->getUniformLocationForName("u_tint_color");
    program->use();
    program->setUniformTexture("u_texture2", band ? band->getTexture() : nullptr, 1);
    return true;
}

void VelloraShaderShine::setTimeScaleFactor(float factor) {
    // A NaN would stick in the phase for good, since sums with it remain NaN and the wrap test
    // never holds.
    if (!std::isfinite(factor)) {
        SmartLogger::log("VelloraShaderShine::setTimeScaleFactor - bad factor");
        return;
    }
    _timeScale = factor;
}

void VelloraShaderShine::setRepeatDelay(float seconds) {
    // An infinite delay would throw the phase to an infinity from which no time step brings it
    // back.
    if (!std::isfinite(seconds)) {
        SmartLogger::log("VelloraShaderShine::setRepeatDelay - bad delay");
        return;
    }
    _repeatDelay = seconds;
}

void VelloraShaderShine::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
}

void VelloraShaderShine::onExit() {
    unscheduleUpdate();
    Sprite::onExit();
}

void VelloraShaderShine::update(float dt) {
    GLProgram* program = getShaderProgram();
    // After a failed build the stored program is null, so the first frame ends here; entering the
    // scene again schedules one more such check.
    if (!program || program != _shineProgram) {
        // Writing the shine's uniforms into a shared program would tint every sprite that uses it.
        unscheduleUpdate();
        return;
    }
    _phase += _timeScale * dt;
    // With a delay of 3 and scale 1, a phase of 1 drops to -4, climbs for 3 seconds to -1 and then
    // starts the next pass. Subtracting instead of assigning keeps the overshoot of the last
    // frame.
    if (_phase >= 1.f) _phase = _phase - 2.f - _repeatDelay;
    program->use();
    program->setUniformLocationWith2f(_offsetLocation, -_phase, 0.25f);
    program->setUniformLocationWith2f(_scaleLocation, 0.5f, 0.5f);
    program->setUniformLocationWith4f(_tintLocation, 1.f, 1.f, 1.f, 1.f);
}
