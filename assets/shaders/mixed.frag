#version 300 es
// The sprite shader's plain and flat-colour cases without its pies, for batches where plain sprites
// were drawn among silhouettes: the pixels of the full shader for less work.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
flat in float v_flat;
uniform sampler2D tex;
out vec4 fragColor;

void main() {
  vec4 texel = texture(tex, v_texcoord);
  fragColor = v_flat > 0.5 ? vec4(v_color.rgb, texel.a * v_color.a) : texel * v_color;
}
