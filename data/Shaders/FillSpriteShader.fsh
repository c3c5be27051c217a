// Paints the picture u_texture2 inside the sprite's shape: its colour, the sprite's alpha times its own.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform sampler2D u_texture2;

void main()
{
    vec4 shape = texture2D(CC_Texture0, v_texCoord);
    vec4 fill = texture2D(u_texture2, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(fill.rgb, shape.a * fill.a);
}
