#include "renderer/GLShaderSources.h"

#include <cctype>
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

// Put before a game's fragment shader: texture reads that come back straight. Its own precision statement
// follows and applies to its code.
const char* const kGameFragmentPrelude = R"(#ifdef GL_ES
precision mediump float;
#endif
vec4 qx_straight(vec4 c)
{
    return c.a > 0.0 ? vec4(c.rgb / c.a, c.a) : vec4(0.0);
}
vec4 qx_texture2D(sampler2D sampler, vec2 uv)
{
    return qx_straight(texture2D(sampler, uv));
}
vec4 qx_texture2D(sampler2D sampler, vec2 uv, float bias)
{
    return qx_straight(texture2D(sampler, uv, bias));
}
#define texture2D qx_texture2D
)";

// And when it reads gl_FragCoord: the window pixel, at the best precision the device has (window pixels
// need more than mediump's 10 bits).
const char* const kGameFragCoord = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
uniform highp vec4 qx_WindowFromFramebuffer;
highp vec4 qx_FragCoord()
#else
uniform vec4 qx_WindowFromFramebuffer;
vec4 qx_FragCoord()
#endif
{
    return vec4(gl_FragCoord.xy * qx_WindowFromFramebuffer.xy + qx_WindowFromFramebuffer.zw, gl_FragCoord.zw);
}
)";

// Put after it: the game's main, renamed, runs first; its colour is then premultiplied.
const char* const kGameFragmentMain = R"(
void main()
{
    qx_main();
    vec4 qx_colour = clamp(gl_FragColor, 0.0, 1.0);
    gl_FragColor = vec4(qx_colour.rgb * qx_colour.a, qx_colour.a);
}
)";

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Every whole identifier `from` in text replaced by `to`; true when there was one.
bool replaceIdentifier(std::string& text, const std::string& from, const std::string& to) {
    bool found = false;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        const size_t end = at + from.size();
        if ((at > 0 && isIdentifierChar(text[at - 1])) || (end < text.size() && isIdentifierChar(text[end]))) {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
        found = true;
    }
    return found;
}

bool startsWithDirective(const std::string& text, size_t at, const char* directive) {
    at = text.find_first_not_of(" \t", at);
    return at != std::string::npos && text.compare(at, std::strlen(directive), directive) == 0;
}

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

std::string GLShaderSources::forGameFragment(const std::string& source) {
    // #version and #extension lines must come before any code: they stay first.
    size_t head = 0;
    int headLines = 0;
    while (head < source.size() &&
           (startsWithDirective(source, head, "#version") || startsWithDirective(source, head, "#extension"))) {
        const size_t end = source.find('\n', head);
        head = end == std::string::npos ? source.size() : end + 1;
        ++headLines;
    }
    std::string body = source.substr(head);
    replaceIdentifier(body, "main", "qx_main");
    const bool readsFragCoord = replaceIdentifier(body, "gl_FragCoord", "qx_FragCoord()");
    std::string out = source.substr(0, head);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += kGameFragmentPrelude;
    if (readsFragCoord) out += kGameFragCoord;
    // The source's own lines keep their numbers in the driver's log (Mesa numbers the line after "#line n" n).
    out += "#line " + std::to_string(headLines + 1) + "\n";
    out += body;
    out += kGameFragmentMain;
    return out;
}

}  // namespace qx
