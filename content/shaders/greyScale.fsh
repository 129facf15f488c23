// Greys a texture: the sprite's colour becomes its luminance (Rec. 601 weights); alpha and the
// vertex colour's opacity are kept. The house draws decorations not bought yet through it.
// Interface with the engine's position-texture-colour vertex shader: varyings v_texCoord and
// v_color, sampler u_texture.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;

void main()
{
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey), c.a);
}
