/*
 * Keeps a shader program as two sources, a table of attribute indices and a table of named uniform
 * values, and builds a GL program from them only while GL compiling is switched on. Sources come
 * first, then attributes, then link(), since nothing compiles before it. The uniform setters write
 * to the stored table and make no GL call; whoever draws reads the values back by name. A uniform
 * location here is an index into the program's own list of names, not a location from the driver.
 * A shared set of live programs lets them be linked again in a new context.
 */
#include "renderer/GLProgram.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <set>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Random.h"
#include "platform/FileUtils.h"
#include "renderer/GLShaderSources.h"
#include "renderer/Texture2D.h"

namespace qx {
namespace {
// Not retained: the destructor sets it back to null when the current program goes away.
GLProgram* g_currentProgram = nullptr;
// Starts at 1, so the first program gets id 1. These ids are separate from the driver's program
// names.
unsigned int g_nextProgramId = 1;
bool g_compileWithGL = false;

// Every live program, so that a new context can have them all linked again.
std::set<GLProgram*>& livePrograms() {
    // Built at the first call, so a program created while other statics are still being
    // initialised finds the set ready.
    static std::set<GLProgram*> programs;
    return programs;
}

// The shader object, or 0 with the driver's log in errorLog.
GLuint compileShader(GLenum type, const std::string& source, std::string& errorLog) {
    // A source may be the name of a built-in shader instead of shader text; forName then gives the
    // text to compile, and null means the string is the source itself.
    const char* text = GLShaderSources::forName(source);
    // A game's own fragment shader is adapted to the engine's premultiplied pictures and window pixels.
    const std::string adapted = !text && type == GL_FRAGMENT_SHADER ? GLShaderSources::forGameFragment(source) : "";
    // text points into source or adapted, so both must stay alive and unchanged until
    // glShaderSource has copied the characters. An empty adaptation falls back to the source as
    // given.
    if (!text) text = adapted.empty() ? source.c_str() : adapted.c_str();
    GLuint shader = glCreateShader(type);
    if (!shader) {
        errorLog = "glCreateShader failed";
        return 0;
    }
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the closing NUL, and is 0 when there is no log. One byte is
    // kept even then, so that &text2[0] points at a character and the log reads as empty.
    std::string text2(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &text2[0]);
    // Assigning through c_str() cuts the string at the first NUL and drops the padding.
    errorLog = text2.c_str();
    glDeleteShader(shader);
    return 0;
}

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

GLProgram* GLProgram::create() {
    GLProgram* program = new (std::nothrow) GLProgram();
    if (program) program->autorelease();
    return program;
}

GLProgram::GLProgram() : _programId(g_nextProgramId++) {
    livePrograms().insert(this);
}

// The program leaves the live set first, so a later relink can't reach a destroyed object. The
// uniform table holds textures as retained raw pointers, so each one has to be released by hand.
GLProgram::~GLProgram() {
    livePrograms().erase(this);
    deleteGLProgram();
    if (g_currentProgram == this) g_currentProgram = nullptr;
    for (auto& entry : _uniforms) QX_SAFE_RELEASE(entry.second.texture);
}

// Only stores the strings; a mistake in the shader shows up at link(). A second call is refused
// until reset() clears the flag, so the sources can't change under a linked program.
bool GLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource) {
    if (_initialised) {
        log("GLProgram::initWithVertexShaderByteArray - already initialised");
        return false;
    }
    if (!vertexSource || !*vertexSource || !fragmentSource || !*fragmentSource) {
        log("GLProgram::initWithVertexShaderByteArray - %s shader source is empty",
            (!vertexSource || !*vertexSource) ? "vertex" : "fragment");
        return false;
    }
    _vertexSource = vertexSource;
    _fragmentSource = fragmentSource;
    _initialised = true;
    return true;
}

// An empty string from either file counts as a failed read; when both are empty the log names the
// vertex file. The name is set only after success, and describe() then uses it in the build
// messages.
bool GLProgram::initWithVertexShaderFilename(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string vertex = files->getStringFromFile(vertexFile);
    std::string fragment = files->getStringFromFile(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        log("GLProgram::initWithVertexShaderFilename - cannot read %s",
            (vertex.empty() ? vertexFile : fragmentFile).c_str());
        return false;
    }
    if (!initWithVertexShaderByteArray(vertex.c_str(), fragment.c_str())) return false;
    _name = fragmentFile;
    return true;
}

void GLProgram::addAttribute(const std::string& name, int index) {
    if (name.empty() || index < 0) {
        log("GLProgram::addAttribute - bad attribute '%s' at %d", name.c_str(), index);
        return;
    }
    // Giving the same name again replaces its index. The table is read when the program is built,
    // so a change after link() has no effect on the GL program until the next build.
    _attributes[name] = index;
}

// Answers from the table addAttribute filled, not from the driver: -1 means the name was never
// added, even if the shader declares it.
int GLProgram::getAttribLocation(const std::string& name) const {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? -1 : it->second;
}

// With GL compiling off, having sources is enough to count as linked, and no shader is checked.
// With it on, the shaders must compile and link in the current context.
bool GLProgram::link() {
    if (!_initialised) {
        log("GLProgram::link - no shader sources");
        return false;
    }
    if (g_compileWithGL && !buildWithGL()) return false;
    _linked = true;
    return true;
}

// Changes only what later calls do. A program linked while this was off has no GL program until it
// is linked again or relinkAllAfterContextLoss() runs.
void GLProgram::setCompileWithGL(bool on) {
    g_compileWithGL = on;
}

bool GLProgram::compilesWithGL() {
    return g_compileWithGL;
}

// Built-in shaders are told by their names; a game's own source text is left out, so that a log
// line doesn't carry a whole shader.
std::string GLProgram::describe() const {
    if (!_name.empty()) return _name;
    if (GLShaderSources::forName(_fragmentSource)) return _vertexSource + " + " + _fragmentSource;
    return "an unnamed program";
}

bool GLProgram::buildWithGL() {
    // The old GL program goes first, so a failed build leaves _glProgram at 0 rather than at a
    // program made from earlier sources.
    deleteGLProgram();
    _buildLog.clear();
    GLuint vertex = compileShader(GL_VERTEX_SHADER, _vertexSource, _buildLog);
    if (!vertex) {
        log("GLProgram::link - %s: the vertex shader does not compile: %s", describe().c_str(), _buildLog.c_str());
        return false;
    }
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, _fragmentSource, _buildLog);
    if (!fragment) {
        log("GLProgram::link - %s: the fragment shader does not compile: %s", describe().c_str(), _buildLog.c_str());
        // The vertex shader isn't attached to any program yet, so nothing else would free it.
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute indices take effect only at the next glLinkProgram, so they must be bound before
    // it.
    for (const auto& attribute : _attributes) {
        glBindAttribLocation(program, static_cast<GLuint>(attribute.second), attribute.first.c_str());
    }
    glLinkProgram(program);
    // The program keeps what it needs of its shaders.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, &text[0]);
        _buildLog = text.c_str();
        log("GLProgram::link - %s: the program does not link: %s", describe().c_str(), _buildLog.c_str());
        glDeleteProgram(program);
        return false;
    }
    _glProgram = program;
    return true;
}

// Clears the name as well, so a second call does nothing. The driver is called only while GL
// compiling is on.
void GLProgram::deleteGLProgram() {
    if (_glProgram && g_compileWithGL) glDeleteProgram(_glProgram);
    _glProgram = 0;
}

void GLProgram::relinkAllAfterContextLoss() {
    for (GLProgram* program : livePrograms()) {
        // The old name died with its context. It must be zeroed before buildWithGL(), whose first
        // step would otherwise delete that number in the new context, where it may already belong
        // to another program.
        program->_glProgram = 0;
        if (g_compileWithGL && program->_linked) program->buildWithGL();
    }
}

// Gives the built-in names a location without storing a value, so hasUniform() stays false for
// them until one is set. The four samplers do get values, their units 0 to 3; a texture set
// earlier under one of those names is released and replaced by the plain number.
void GLProgram::updateUniforms() {
    for (const char* name :
         {UNIFORM_NAME_P_MATRIX, UNIFORM_NAME_MV_MATRIX, UNIFORM_NAME_MVP_MATRIX, UNIFORM_NAME_TIME,
          UNIFORM_NAME_SIN_TIME, UNIFORM_NAME_COS_TIME, UNIFORM_NAME_RANDOM01, UNIFORM_NAME_ALPHA_TEST_VALUE}) {
        getUniformLocationForName(name);
    }
    const char* samplers[] = {UNIFORM_NAME_SAMPLER0, UNIFORM_NAME_SAMPLER1, UNIFORM_NAME_SAMPLER2,
                              UNIFORM_NAME_SAMPLER3};
    for (int unit = 0; unit < 4; ++unit) setUniformInt(samplers[unit], unit);
}

// Only records the program; no glUseProgram is issued here.
void GLProgram::use() {
    g_currentProgram = this;
}

GLProgram* GLProgram::getCurrentProgram() {
    return g_currentProgram;
}

// The matrices are set to identity, and the time vectors are fractions and multiples of the
// director's total time. At t = 8 the time is (0.8, 8, 16, 32), and the sines and cosines are
// taken of 1, 2, 4 and 8. The values are a snapshot, so they stand still until this is called
// again.
void GLProgram::setUniformsForBuiltins() {
    setUniformMat4(UNIFORM_NAME_P_MATRIX, kIdentity);
    setUniformMat4(UNIFORM_NAME_MV_MATRIX, kIdentity);
    setUniformMat4(UNIFORM_NAME_MVP_MATRIX, kIdentity);
    float t = static_cast<float>(Director::getInstance()->getTotalTime());
    setUniformVec4(UNIFORM_NAME_TIME, t / 10.f, t, t * 2.f, t * 4.f);
    setUniformVec4(UNIFORM_NAME_SIN_TIME, std::sin(t / 8.f), std::sin(t / 4.f), std::sin(t / 2.f), std::sin(t));
    setUniformVec4(UNIFORM_NAME_COS_TIME, std::cos(t / 8.f), std::cos(t / 4.f), std::cos(t / 2.f), std::cos(t));
    Random* random = Random::getInstance();
    setUniformVec4(UNIFORM_NAME_RANDOM01, random->nextFloat(), random->nextFloat(), random->nextFloat(),
                   random->nextFloat());
}

// Textures are released before the map that holds their pointers is cleared. Locations handed out
// earlier become void: numbering starts again at 0, so an old number may come to mean another
// uniform. The program can then be initialised anew, but its attributes must be added again.
void GLProgram::reset() {
    for (auto& entry : _uniforms) QX_SAFE_RELEASE(entry.second.texture);
    _uniforms.clear();
    _locations.clear();
    _locationNames.clear();
    _attributes.clear();
    _vertexSource.clear();
    _fragmentSource.clear();
    _initialised = false;
    _linked = false;
    deleteGLProgram();
}

// ---- uniforms ------------------------------------------------------------------------------------

int GLProgram::getUniformLocationForName(const std::string& name) {
    if (name.empty()) {
        log("GLProgram::getUniformLocationForName - empty name");
        return -1;
    }
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    int location = static_cast<int>(_locationNames.size());
    _locationNames.push_back(name);
    _locations.emplace(name, location);
    return location;
}

// -1 is ignored without a log, as GL does with it; any other number outside the list is logged.
// The pointer goes into _locationNames and holds only until a new name is added or reset() runs.
const std::string* GLProgram::nameForLocation(int location, const char* caller) const {
    if (location == -1) return nullptr;
    if (location < 0 || static_cast<size_t>(location) >= _locationNames.size()) {
        log("GLProgram::%s - unknown uniform location %d", caller, location);
        return nullptr;
    }
    return &_locationNames[static_cast<size_t>(location)];
}

// Replaces whatever the name held before, type included: the old texture is released and the ints
// are emptied, so no value of an earlier type lingers. The name gets a location here too if it had
// none.
void GLProgram::storeFloats(const std::string& name, UniformType type, const float* values, size_t n) {
    getUniformLocationForName(name);
    UniformValue& value = _uniforms[name];
    QX_SAFE_RELEASE_NULL(value.texture);
    value.type = type;
    value.ints.clear();
    value.floats.assign(values, values + n);
}

void GLProgram::storeInts(const std::string& name, const int* values, size_t n) {
    getUniformLocationForName(name);
    UniformValue& value = _uniforms[name];
    QX_SAFE_RELEASE_NULL(value.texture);
    value.type = UniformType::INT;
    value.floats.clear();
    value.ints.assign(values, values + n);
}

// The name passed on is a reference into _locationNames. It stays valid because storeInts finds it
// already registered and adds nothing to the list; the other setters by location rely on the same.
void GLProgram::setUniformLocationWith1i(int location, int i1) {
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith1i")) storeInts(*name, &i1, 1);
}

void GLProgram::setUniformLocationWith2i(int location, int i1, int i2) {
    const int v[] = {i1, i2};
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith2i")) storeInts(*name, v, 2);
}

void GLProgram::setUniformLocationWith1f(int location, float f1) {
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith1f")) {
        storeFloats(*name, UniformType::FLOAT, &f1, 1);
    }
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    const float v[] = {f1, f2};
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith2f")) {
        storeFloats(*name, UniformType::VEC2, v, 2);
    }
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    const float v[] = {f1, f2, f3};
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith3f")) {
        storeFloats(*name, UniformType::VEC3, v, 3);
    }
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    const float v[] = {f1, f2, f3, f4};
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith4f")) {
        storeFloats(*name, UniformType::VEC4, v, 4);
    }
}

// An array keeps its element's type, and its length shows only in the number of floats: count 3
// stores 6 floats as VEC2. The caller's array must hold 2 * count values.
void GLProgram::setUniformLocationWith2fv(int location, const float* values, unsigned int count) {
    if (!values) return;
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith2fv")) {
        storeFloats(*name, UniformType::VEC2, values, 2u * count);
    }
}

void GLProgram::setUniformLocationWith3fv(int location, const float* values, unsigned int count) {
    if (!values) return;
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith3fv")) {
        storeFloats(*name, UniformType::VEC3, values, 3u * count);
    }
}

void GLProgram::setUniformLocationWith4fv(int location, const float* values, unsigned int count) {
    if (!values) return;
    if (const std::string* name = nameForLocation(location, "setUniformLocationWith4fv")) {
        storeFloats(*name, UniformType::VEC4, values, 4u * count);
    }
}

// Each matrix takes 16 floats, copied in the order given, so count 2 stores 32 under MAT4.
void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrix, unsigned int count) {
    if (!matrix) return;
    if (const std::string* name = nameForLocation(location, "setUniformLocationWithMatrix4fv")) {
        storeFloats(*name, UniformType::MAT4, matrix, 16u * count);
    }
}

void GLProgram::setUniformInt(const std::string& name, int value) {
    if (!name.empty()) storeInts(name, &value, 1);
}

void GLProgram::setUniformFloat(const std::string& name, float value) {
    if (!name.empty()) storeFloats(name, UniformType::FLOAT, &value, 1);
}

void GLProgram::setUniformVec2(const std::string& name, float x, float y) {
    const float v[] = {x, y};
    if (!name.empty()) storeFloats(name, UniformType::VEC2, v, 2);
}

void GLProgram::setUniformVec3(const std::string& name, float x, float y, float z) {
    const float v[] = {x, y, z};
    if (!name.empty()) storeFloats(name, UniformType::VEC3, v, 3);
}

void GLProgram::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    const float v[] = {x, y, z, w};
    if (!name.empty()) storeFloats(name, UniformType::VEC4, v, 4);
}

void GLProgram::setUniformMat4(const std::string& name, const float* matrix) {
    if (!name.empty() && matrix) storeFloats(name, UniformType::MAT4, matrix, 16);
}

// The texture is kept with its unit, which goes into ints. A null texture is accepted and still
// marks the uniform as TEXTURE.
void GLProgram::setUniformTexture(const std::string& name, Texture2D* texture, int unit) {
    if (name.empty()) return;
    // Retain before storeInts, which releases the texture held so far: setting the same texture
    // again could otherwise destroy it on the way.
    QX_SAFE_RETAIN(texture);
    storeInts(name, &unit, 1);
    UniformValue& value = _uniforms[name];
    // storeInts has just marked the entry INT with no texture, so both are set after it.
    value.type = UniformType::TEXTURE;
    value.texture = texture;
}

bool GLProgram::hasUniform(const std::string& name) const {
    return _uniforms.count(name) != 0;
}

// Points at the stored entry itself: a later set of the same name changes what it shows, and
// reset() or the program's end makes it invalid.
const GLProgram::UniformValue* GLProgram::getUniform(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

// For a texture uniform this gives its unit. A float uniform gives 0, since its ints are empty;
// nothing is converted.
int GLProgram::getUniformInt(const std::string& name) const {
    const UniformValue* value = getUniform(name);
    return value && !value->ints.empty() ? value->ints[0] : 0;
}

float GLProgram::getUniformFloat(const std::string& name) const {
    const UniformValue* value = getUniform(name);
    return value && !value->floats.empty() ? value->floats[0] : 0.f;
}

Vec2 GLProgram::getUniformVec2(const std::string& name) const {
    const UniformValue* value = getUniform(name);
    if (!value || value->floats.size() < 2) return Vec2();
    return Vec2(value->floats[0], value->floats[1]);
}

namespace {
// All or nothing: with fewer than N floats the result is all zeros, so a VEC2 read as three floats
// gives (0, 0, 0) and not its two values. A longer array gives its first N.
template <size_t N>
std::array<float, N> firstFloats(const GLProgram::UniformValue* value) {
    std::array<float, N> out{};
    if (value && value->floats.size() >= N) std::memcpy(out.data(), value->floats.data(), N * sizeof(float));
    return out;
}
}  // namespace

std::array<float, 3> GLProgram::getUniformVec3(const std::string& name) const {
    return firstFloats<3>(getUniform(name));
}

std::array<float, 4> GLProgram::getUniformVec4(const std::string& name) const {
    return firstFloats<4>(getUniform(name));
}

// A matrix that was never set reads as all zeros, not as identity.
std::array<float, 16> GLProgram::getUniformMat4(const std::string& name) const {
    return firstFloats<16>(getUniform(name));
}

// The pointer is borrowed; the program's own reference ends when the uniform is set again, so
// retain it to keep it longer.
Texture2D* GLProgram::getUniformTexture(const std::string& name) const {
    const UniformValue* value = getUniform(name);
    return value ? value->texture : nullptr;
}

// Lists the uniforms that hold a value; a name that was only given a location doesn't appear.
std::vector<std::string> GLProgram::getUniformNames() const {
    std::vector<std::string> names;
    names.reserve(_uniforms.size());
    for (const auto& entry : _uniforms) names.push_back(entry.first);
    return names;
}

}  // namespace qx
