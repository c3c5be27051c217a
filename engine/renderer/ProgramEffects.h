#pragma once
// The game's shader programs, each known by its name (GLProgram::getName). When the target is drawn by GL
// the sprite or layer draws with the program's own linked GL program, given the uniforms and textures the
// game set on it (GLBackend::setProgram). Otherwise (the software renderer, or a program the driver did not
// link) nothing compiles GLSL: the effect is worked out here per pixel from those uniforms and textures, then
// handed to the renderer as an ordinary picture. Either way the node's transform, scissor, colour and
// blending apply as for any sprite, and an effect uniform the game has not set yet reads as its neutral value
// (no tint, the noise untiled, a red rim).
//
// Sprite effects see each pixel of the sprite's region with the texture coordinate a fragment shader
// would get (across the whole texture, v down), and sample their other textures at it; outside 0..1 a
// texture without repeat wrapping reads transparent, so a band moved past the picture shows nothing.
//
//   "Shaders/SpriteHighlightShader.fsh"   colour times "u_tint_color" (a multiplies opacity)
//   "Shaders/TwoTextureAdditiveShader.fsh" the band "u_texture2" at uv x "u_texture2_scale" +
//                                          "u_texture2_offset", times "u_tint_color", added to the colour
//   "Shaders/MaskedSpriteShader.fsh"      the picture only where that band is, times the band
//   "Shaders/FillSpriteShader.fsh"        the colour of "u_texture2" at uv inside the picture's shape
//   "Shaders/SpriteBurnShader.fsh"        a noise ("CC_Texture2" at uv x "CC_Texture2_ST".zw + .xy) eats the
//                                          picture where it falls below the mask "CC_Texture1"; a rim of
//                                          "_CutOffColor", lit by "CC_Texture3", glows along the cut
//   "kCircleHole_frag" (colour layers)    the layer's colour with a clear round hole at "circle_pos"
//                                          (window pixels, origin bottom-left) of radius "circle_radius":
//                                          clear inside 95 % of it, smoothstep to full over the rim
//
// The engine's built-in programs draw plainly. Any other program also draws as the plain picture (with GL
// too), and its name is logged once.

#include <string>

#include "base/Types.h"

namespace qx {

class GLProgram;
class Image;

class ProgramEffects {
public:
    static constexpr const char* kHighlight = "Shaders/SpriteHighlightShader.fsh";
    static constexpr const char* kShine = "Shaders/TwoTextureAdditiveShader.fsh";
    static constexpr const char* kMaskedSprite = "Shaders/MaskedSpriteShader.fsh";
    static constexpr const char* kFillSprite = "Shaders/FillSpriteShader.fsh";
    static constexpr const char* kBurn = "Shaders/SpriteBurnShader.fsh";
    static constexpr const char* kCircleHole = "kCircleHole_frag";
    // The GLSL of the hole (a fragment shader for colour layers): what the game compiles under kCircleHole,
    // the same factor as holeFactor.
    static constexpr const char* kCircleHoleSource = R"(#ifdef GL_ES
precision highp float;
#endif
varying vec4 v_fragmentColor;
uniform vec2 circle_pos;
uniform float circle_radius;

void main()
{
    float d = distance(circle_pos, gl_FragCoord.xy);
    float inner = circle_radius * 0.95;
    float f = 1.0;
    if (d < circle_radius) {
        f = d < inner ? 0.0 : smoothstep(inner, circle_radius, d);
    }
    gl_FragColor = vec4(v_fragmentColor.rgb, clamp(v_fragmentColor.a * f, 0.0, 1.0));
}
)";

    // Arguments as Renderer::drawImage takes them. True when the program's effect was drawn; false when the
    // caller should draw the plain picture (no program, a built-in one, or one without a software effect).
    static bool drawSprite(GLProgram* program, const Image* image, const Rect& sourcePixels, bool rotated,
                           const Rect& dest, bool flipX, bool flipY, const Color4B& color, const BlendFunc& blend);
    // A colour layer's rectangle in its node space; same answer as drawSprite.
    static bool drawLayer(GLProgram* program, const Rect& rect, const Color4B& color, const BlendFunc& blend);

    // The spotlight's opacity factor at distance d from the centre of a hole of radius r.
    static float holeFactor(float distance, float radius);

private:
    // True for the engine's own programs (drawn plainly without a word).
    static bool isBuiltIn(const GLProgram* program);
    // Logs the name the first time a program without an effect is drawn.
    static void reportUnknown(const GLProgram* program, const char* caller);
};

}  // namespace qx
