#include "tools/IVelloraShader.h"

#include "data/SmartLogger.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/MissingPictureLog.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace qx;

IVelloraShader::~IVelloraShader() = default;

GLProgram* IVelloraShader::buildProgram(const char* vertexShader, const std::string& fragmentFile, const char* caller) {
    const std::string fragment = FileUtils::getInstance()->getStringFromFile(fragmentFile);
    GLProgram* program = fragment.empty() ? nullptr : GLProgram::create();
    if (!program || !program->initWithVertexShaderByteArray(vertexShader, fragment.c_str())) {
        // Every sprite of an effect asks again (the lobby tints each machine button it shows): the build is
        // tried each time, a package may bring the file, but the log names each file once.
        if (MissingPictureLog::firstReport(caller, fragmentFile)) {
            SmartLogger::log("%s - cannot build the shader from %s", caller, fragmentFile.c_str());
        }
        return nullptr;
    }
    // The software renderer draws the effect the file stands for by this name.
    program->setName(fragmentFile);
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    return program;
}

Texture2D* IVelloraShader::bindTexture(GLProgram* program, const std::string& sampler, const std::string& file,
                                       int unit, bool repeat, const char* caller) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        SmartLogger::log("%s - no texture %s", caller, file.c_str());
        return nullptr;
    }
    texture->setRepeat(repeat);
    program->use();
    program->setUniformTexture(sampler, texture, unit);
    return texture;
}
