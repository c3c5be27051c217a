// A light band (u_texture2) slides across the sprite and is added to its colour, inside the sprite only.
// The band reads clear once its coordinate leaves 0..1, so a band moved past the picture shows nothing.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform sampler2D u_texture2;
uniform vec2 u_texture2_offset;
uniform vec2 u_texture2_scale;
uniform vec4 u_tint_color;

void main()
{
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    vec2 uv = v_texCoord * u_texture2_scale + u_texture2_offset;
    vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
    vec4 band = texture2D(u_texture2, uv) * inside.x * inside.y;
    colour.rgb += band.rgb * u_tint_color.rgb * band.a * u_tint_color.a;
    gl_FragColor = v_fragmentColor * colour;
}
