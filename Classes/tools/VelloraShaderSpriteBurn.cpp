/*
 * Draws a picture through a shader program of its own and feeds that program a moving phase each
 * frame. Creation loads the picture, schedules the frame update, then builds the program and looks
 * up the two uniform locations that update writes to. The phase and time scale carry over from
 * frame to frame.
 */
#include "tools/VelloraShaderSpriteBurn.h"

#include <cmath>
#include <new>

#include "data/SmartLogger.h"
#include "renderer/GLProgram.h"
#include "tools/IVelloraShader.h"
#include "tools/Tools.h"

using namespace qx;

VelloraShaderSpriteBurn* VelloraShaderSpriteBurn::create(const std::string& file) {
    auto* burn = new (std::nothrow) VelloraShaderSpriteBurn();
    if (burn && burn->Sprite::initWithFile(file) && burn->initBurn()) {
        burn->autorelease();
        return burn;
    }
    SmartLogger::log("VelloraShaderSpriteBurn::create - cannot load %s", file.c_str());
    delete burn;
    return nullptr;
}

bool VelloraShaderSpriteBurn::initBurn() {
    _timeScale = kDefaultTimeScale;
    scheduleUpdate();
    _phase = -1.f;
    const char* caller = "VelloraShaderSpriteBurn::create";
    GLProgram* program =
        IVelloraShader::buildProgram(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, kFragmentShaderFile, caller);
    // A failed build still counts as success: _burnProgram stays null, so the first update finds
    // no matching program and unschedules itself.
    if (!program) return true;
    setShaderProgram(program);
    setBlendFunc(kBlendFuncAlphaNonPremultiplied);
    _burnProgram = program;
    _cutOffColorLocation = program->getUniformLocationForName("_CutOffColor");
    _texture2STLocation = program->getUniformLocationForName("CC_Texture2_ST");
    IVelloraShader::bindTexture(program, GLProgram::UNIFORM_NAME_SAMPLER3, Tools::imageNameByStage("flow_mirrored"), 3,
                                false, caller);
    IVelloraShader::bindTexture(program, GLProgram::UNIFORM_NAME_SAMPLER1,
                                Tools::imageNameByStage("phoenix_red_bird_BIG_mask1"), 1, false, caller);
    IVelloraShader::bindTexture(program, GLProgram::UNIFORM_NAME_SAMPLER2,
                                Tools::imageNameByStage("phoenix_bonus_grey_cutout2"), 2, true, caller);
    return true;
}

VelloraShaderSpriteBurn::~VelloraShaderSpriteBurn() {
    unscheduleUpdate();
}

void VelloraShaderSpriteBurn::setTimeScaleFactor(float factor) {
    // The phase accumulates, so one NaN or infinite factor would turn it into NaN for good, and a
    // later valid factor could not bring it back.
    if (!std::isfinite(factor)) {
        SmartLogger::log("VelloraShaderSpriteBurn::setTimeScaleFactor - bad factor");
        return;
    }
    _timeScale = factor;
}

void VelloraShaderSpriteBurn::update(float dt) {
    GLProgram* program = getShaderProgram();
    if (!getParent() || !program || program != _burnProgram) {
        unscheduleUpdate();
        return;
    }
    // fmod keeps the sign of its first argument, which lets the start at -1 climb to 0 before
    // wrapping begins. At scale 0.2, a phase of 0.99 and a dt of 0.1 give 1.01, which wraps to
    // 0.01.
    _phase = std::fmod(_phase + _timeScale * dt, 1.f);
    program->use();
    program->setUniformLocationWith4f(_cutOffColorLocation, 1.0f, 0.3529f, 0.0f, 1.0f);
    program->setUniformLocationWith4f(_texture2STLocation, _phase, 0.f, 2.f, 2.f);
}
