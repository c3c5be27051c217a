// Shows the sprite only where the sliding band (u_texture2) lies, weighted by it; drawn additively.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform sampler2D u_texture2;
uniform vec2 u_texture2_offset;
uniform vec2 u_texture2_scale;

void main()
{
    vec2 uv = v_texCoord * u_texture2_scale + u_texture2_offset;
    vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
    vec4 band = texture2D(u_texture2, uv) * inside.x * inside.y;
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord) * band;
}
