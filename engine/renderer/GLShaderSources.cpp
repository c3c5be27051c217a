#include "renderer/GLShaderSources.h"

#include <cstring>

#include "renderer/GLProgram.h"

namespace qx {
namespace {

// Every vertex shader takes its position in the units of CC_MVPMatrix's input (the GL renderer hands target
// pixels and a matrix to clip space), a colour that is already premultiplied by its alpha, and a texture
// coordinate with v down the picture, as the pictures are stored.
const char* const kPositionTextureColorVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// A picture times the vertex colour. A texture coordinate outside the picture reads transparent, as the
// software renderer reads a region that reaches past its image.
const char* const kPositionTextureColorFrag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    if (v_texCoord.x < 0.0 || v_texCoord.y < 0.0 || v_texCoord.x > 1.0 || v_texCoord.y > 1.0) discard;
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const kPositionTextureColorAlphaTestFrag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;
void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Glyph pages hold coverage in alpha: the label's colour with that coverage.
const char* const kPositionTextureA8ColorFrag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord).a;
}
)";

const char* const kPositionColorVert = R"(attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kPositionColorFrag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const kPositionTextureVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureFrag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const kPositionUColorVert = R"(attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
uniform vec4 u_color;
varying vec4 v_fragmentColor;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = u_color;
}
)";

struct Named {
    const char* name;
    const char* source;
};

const Named kSources[] = {
    {GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, kPositionTextureColorVert},
    // The glyph program takes the same inputs as the sprite program.
    {GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR, kPositionTextureColorVert},
    {GLProgram::VERTEX_SHADER_POSITION_COLOR, kPositionColorVert},
    {GLProgram::VERTEX_SHADER_POSITION_TEXTURE, kPositionTextureVert},
    {GLProgram::VERTEX_SHADER_POSITION_U_COLOR, kPositionUColorVert},
    {GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR, kPositionTextureColorFrag},
    {GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, kPositionTextureColorAlphaTestFrag},
    {GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_A8_COLOR, kPositionTextureA8ColorFrag},
    {GLProgram::FRAGMENT_SHADER_POSITION_COLOR, kPositionColorFrag},
    {GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE, kPositionTextureFrag},
    {GLProgram::FRAGMENT_SHADER_POSITION_U_COLOR, kPositionColorFrag},
};

}  // namespace

const char* GLShaderSources::forName(const std::string& nameOrSource) {
    for (const Named& named : kSources) {
        if (nameOrSource == named.name) return named.source;
    }
    return nullptr;
}

}  // namespace qx
