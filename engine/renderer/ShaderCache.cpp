/*
 * Keeps one reference to each shader program in a map by key and fills it from a table of built-in
 * sources. The first getInstance creates the cache and builds the table's programs; lookups then
 * hand out plain pointers without retaining them. Loading and reloading share the same build step,
 * and nothing here takes a lock.
 */
#include "renderer/ShaderCache.h"

#include "base/Log.h"
#include "renderer/GLProgram.h"

namespace qx {
namespace {
ShaderCache* g_instance = nullptr;

struct BuiltIn {
    const char* key;
    const char* vertex;
    const char* fragment;
    // These two flags pick the attributes bound in build; both false marks the program that looks
    // up the u_color uniform instead.
    bool texCoords;
    bool colors;
};

const BuiltIn kBuiltIns[] = {
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
     GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR, true, true},
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
     GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, true, true},
    {GLProgram::SHADER_POSITION_TEXTURE_A8_COLOR, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR,
     GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_A8_COLOR, true, true},
    {GLProgram::SHADER_POSITION_COLOR, GLProgram::VERTEX_SHADER_POSITION_COLOR,
     GLProgram::FRAGMENT_SHADER_POSITION_COLOR, false, true},
    {GLProgram::SHADER_POSITION_TEXTURE, GLProgram::VERTEX_SHADER_POSITION_TEXTURE,
     GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE, true, false},
    {GLProgram::SHADER_POSITION_U_COLOR, GLProgram::VERTEX_SHADER_POSITION_U_COLOR,
     GLProgram::FRAGMENT_SHADER_POSITION_U_COLOR, false, false},
};

void build(GLProgram* program, const BuiltIn& builtIn) {
    program->initWithVertexShaderByteArray(builtIn.vertex, builtIn.fragment);
    program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    if (builtIn.colors) program->addAttribute(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    if (builtIn.texCoords) {
        program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    }
    // In OpenGL attribute bindings take effect at link time, so they come first, and uniforms can
    // be looked up only in a linked program.
    program->link();
    program->updateUniforms();
    if (!builtIn.texCoords && !builtIn.colors) program->getUniformLocationForName("u_color");
}
}  // namespace

ShaderCache* ShaderCache::getInstance() {
    if (!g_instance) {
        g_instance = new ShaderCache();
        g_instance->loadDefaultShaders();
    }
    return g_instance;
}

void ShaderCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ShaderCache::~ShaderCache() {
    for (auto& entry : _programs) entry.second->release();
}

GLProgram* ShaderCache::programForKey(const std::string& key) const {
    auto it = _programs.find(key);
    if (it == _programs.end()) {
        log("ShaderCache::programForKey - no program '%s'", key.c_str());
        return nullptr;
    }
    return it->second;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        log("ShaderCache::addProgram - program is null for '%s'", key.c_str());
        return;
    }
    // Retained before the old one is released, so adding a program again under its own key cannot
    // free it: a count of 1 goes to 2, then back to 1.
    program->retain();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        _programs.emplace(key, program);
    }
}

void ShaderCache::loadDefaultShaders() {
    for (const BuiltIn& builtIn : kBuiltIns) {
        // A key already taken is left alone, so a second call builds nothing and a program added
        // under a built-in key stays.
        if (_programs.count(builtIn.key)) continue;
        GLProgram* program = new GLProgram();
        build(program, builtIn);
        // The reference from new passes to the map, so there is no retain here; the destructor
        // gives it back.
        _programs.emplace(builtIn.key, program);
    }
}

void ShaderCache::reloadDefaultShaders() {
    for (const BuiltIn& builtIn : kBuiltIns) {
        auto it = _programs.find(builtIn.key);
        if (it == _programs.end()) {
            GLProgram* program = new GLProgram();
            build(program, builtIn);
            _programs.emplace(builtIn.key, program);
            continue;
        }
        // Rebuilt as the same object, with its place in the map and its references untouched;
        // programs under other keys are not visited.
        it->second->reset();
        build(it->second, builtIn);
    }
}

}  // namespace qx
