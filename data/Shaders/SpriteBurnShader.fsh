// Burns the sprite away: where the moving noise (CC_Texture2, tiled by CC_Texture2_ST: xy offset, zw scale)
// is darker than the mask (CC_Texture1) the picture is gone; just above the cut a rim of _CutOffColor,
// lit by CC_Texture3, glows.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform sampler2D CC_Texture1;
uniform sampler2D CC_Texture2;
uniform sampler2D CC_Texture3;
uniform vec4 CC_Texture2_ST;
uniform vec4 _CutOffColor;

const float kRimWidth = 0.1;

void main()
{
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    vec4 mask = texture2D(CC_Texture1, v_texCoord);
    vec4 noise = texture2D(CC_Texture2, v_texCoord * CC_Texture2_ST.zw + CC_Texture2_ST.xy);
    float edge = (noise.r + noise.g + noise.b) / 3.0 - mask.r * mask.a;
    if (edge < 0.0) {
        colour.a = 0.0;
    } else if (edge < kRimWidth) {
        vec4 flow = texture2D(CC_Texture3, v_texCoord);
        float light = 0.5 + 0.5 * flow.a * (flow.r + flow.g + flow.b) / 3.0;
        colour.rgb = mix(colour.rgb, _CutOffColor.rgb * light, _CutOffColor.a);
    }
    gl_FragColor = v_fragmentColor * colour;
}
