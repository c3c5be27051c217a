#pragma once
// A shader program: the shader sources, the attribute bindings, and the value of every uniform, so effect
// sprites can set their uniforms each frame and tests can read them back. With the software renderer nothing
// is compiled (drawing with a program is worked out in ProgramEffects); with GL a game's program draws with
// its linked GL program and these uniform values (GLBackend::setProgram). While the GL renderer draws
// (setCompileWithGL), link() also compiles and links the sources with the driver (a built-in shader's name
// stands for the engine's own source, GLShaderSources; a game's fragment shader is compiled adapted to the
// engine's pictures, GLShaderSources::forGameFragment); a compile or link error is logged with the program's
// name and the driver's log, and link() answers false. After a lost context every program is linked again.
//
// Uniform locations are handed out per program, one stable int per name on first request (the
// built-in uniforms get theirs in updateUniforms). Location -1 is ignored like GL does; a location
// this program never handed out is logged and ignored.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Texture2D;

class GLProgram : public Ref {
public:
    // Vertex attribute slots of the built-in programs.
    enum { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

    // Uniforms every program gets from updateUniforms (names as the shaders spell them).
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
    static constexpr const char* UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_TIME = "CC_Time";
    static constexpr const char* UNIFORM_NAME_SIN_TIME = "CC_SinTime";
    static constexpr const char* UNIFORM_NAME_COS_TIME = "CC_CosTime";
    static constexpr const char* UNIFORM_NAME_RANDOM01 = "CC_Random01";
    static constexpr const char* UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
    static constexpr const char* UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
    static constexpr const char* UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
    static constexpr const char* UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
    static constexpr const char* UNIFORM_NAME_ALPHA_TEST_VALUE = "CC_alpha_value";

    // The built-in vertex shaders. Headless they are only names: a source equal to one of these
    // stands for that shader.
    static constexpr const char* VERTEX_SHADER_POSITION_TEXTURE_COLOR = "position-texture-colour";
    static constexpr const char* VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR = "position-texture-alpha8-colour";
    static constexpr const char* VERTEX_SHADER_POSITION_COLOR = "position-colour";
    static constexpr const char* VERTEX_SHADER_POSITION_TEXTURE = "position-texture";
    static constexpr const char* VERTEX_SHADER_POSITION_U_COLOR = "position-ucolour";
    // Fragment shaders of the built-in programs.
    static constexpr const char* FRAGMENT_SHADER_POSITION_TEXTURE_COLOR = "position-texture-colour-frag";
    static constexpr const char* FRAGMENT_SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST =
        "position-texture-colour-alphatest-frag";
    static constexpr const char* FRAGMENT_SHADER_POSITION_TEXTURE_A8_COLOR = "position-texture-alpha8-colour-frag";
    static constexpr const char* FRAGMENT_SHADER_POSITION_COLOR = "position-colour-frag";
    static constexpr const char* FRAGMENT_SHADER_POSITION_TEXTURE = "position-texture-frag";
    static constexpr const char* FRAGMENT_SHADER_POSITION_U_COLOR = "position-ucolour-frag";

    // Keys of the built-in programs in the shader cache.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* SHADER_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";
    static constexpr const char* SHADER_POSITION_TEXTURE = "ShaderPositionTexture";
    static constexpr const char* SHADER_POSITION_U_COLOR = "ShaderPosition_uColor";

    enum class UniformType { INT, FLOAT, VEC2, VEC3, VEC4, MAT4, TEXTURE };
    struct UniformValue {
        UniformType type = UniformType::FLOAT;
        // Every component in order; a matrix is 16 floats in column order, an array uniform n of them.
        std::vector<float> floats;
        std::vector<int> ints;
        // TEXTURE uniforms: the texture bound to the sampler's unit (retained by the program) and the unit
        // in ints[0].
        Texture2D* texture = nullptr;
    };

    static GLProgram* create();
    GLProgram();
    ~GLProgram() override;

    // ---- building ---------------------------------------------------------------------------------
    // Sources as text. False (logged) for a missing source or a second init before reset.
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
    // Both files read through the file utilities; false when either cannot be read.
    bool initWithVertexShaderFilename(const std::string& vertexFile, const std::string& fragmentFile);
    void addAttribute(const std::string& name, int index);
    // -1 for a name never added.
    int getAttribLocation(const std::string& name) const;
    // True once initialised (and, with GL, compiled and linked).
    bool link();
    bool isLinked() const { return _linked; }
    // Hands out the built-in uniforms' locations and points the samplers at units 0 to 3.
    void updateUniforms();
    // Makes it the program in use (read back by getCurrentProgram).
    void use();
    static GLProgram* getCurrentProgram();
    // The MVP and time uniforms for the current frame.
    void setUniformsForBuiltins();
    // Forgets sources, attributes and uniforms (before a reload re-initialises it in place).
    void reset();

    // ---- the driver's program (GL renderer only) ----------------------------------------------------
    static void setCompileWithGL(bool on);
    static bool compilesWithGL();
    // The GL program object, 0 when nothing was compiled.
    unsigned int getGLProgram() const { return _glProgram; }
    // The driver's log of the last failed compile or link ("" after a good one).
    const std::string& getBuildLog() const { return _buildLog; }
    // The context died with every GL object in it: forget their names (nothing to delete) and compile every
    // linked program again in the context now current.
    static void relinkAllAfterContextLoss();

    const std::string& getVertexShaderSource() const { return _vertexSource; }
    const std::string& getFragmentShaderSource() const { return _fragmentSource; }
    // A stable non-zero id standing for the GL program object.
    unsigned int getProgram() const { return _programId; }
    // What the program stands for: its fragment shader file, or the name its builder gives an inline source.
    // The software renderer picks the effect it draws by this name (ProgramEffects); reset keeps it.
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // ---- uniforms by location ---------------------------------------------------------------------
    int getUniformLocationForName(const std::string& name);
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith2i(int location, int i1, int i2);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith2fv(int location, const float* values, unsigned int count);
    void setUniformLocationWith3fv(int location, const float* values, unsigned int count);
    void setUniformLocationWith4fv(int location, const float* values, unsigned int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrix, unsigned int count);

    // ---- uniforms by name -------------------------------------------------------------------------
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec2(const std::string& name, const Vec2& value) { setUniformVec2(name, value.x, value.y); }
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformVec4(const std::string& name, const Color4F& c) { setUniformVec4(name, c.r, c.g, c.b, c.a); }
    void setUniformMat4(const std::string& name, const float* matrix);
    void setUniformTexture(const std::string& name, Texture2D* texture, int unit);

    bool hasUniform(const std::string& name) const;
    // nullptr when the uniform was never set.
    const UniformValue* getUniform(const std::string& name) const;
    // Neutral values (0, empty, nullptr) when the uniform was never set or is of another size.
    int getUniformInt(const std::string& name) const;
    float getUniformFloat(const std::string& name) const;
    Vec2 getUniformVec2(const std::string& name) const;
    std::array<float, 3> getUniformVec3(const std::string& name) const;
    std::array<float, 4> getUniformVec4(const std::string& name) const;
    std::array<float, 16> getUniformMat4(const std::string& name) const;
    Texture2D* getUniformTexture(const std::string& name) const;
    // Names of the uniforms set so far, sorted.
    std::vector<std::string> getUniformNames() const;
    // Every uniform set so far, by name.
    const std::map<std::string, UniformValue>& getUniforms() const { return _uniforms; }

private:
    // The name behind a location, or nullptr (logged) for one not handed out; -1 is silently nullptr.
    const std::string* nameForLocation(int location, const char* caller) const;
    void storeFloats(const std::string& name, UniformType type, const float* values, size_t n);
    void storeInts(const std::string& name, const int* values, size_t n);
    bool buildWithGL();
    void deleteGLProgram();
    // What a log line calls this program: its name, or its shaders' names for a built-in one.
    std::string describe() const;

    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    bool _initialised = false;
    bool _linked = false;
    unsigned int _programId = 0;
    unsigned int _glProgram = 0;
    std::string _buildLog;
    std::map<std::string, int> _attributes;
    std::map<std::string, int> _locations;
    std::vector<std::string> _locationNames;
    std::map<std::string, UniformValue> _uniforms;
};

}  // namespace qx
