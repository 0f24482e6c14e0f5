#version 300 es
// The plain sprite shader for draws whose every corner is white at full alpha, so that the rasteriser
// neither carries a tint across the triangles nor multiplies each texel by it.
precision highp float;
in vec2 v_texcoord;
uniform sampler2D tex;
out vec4 fragColor;

void main() { fragColor = texture(tex, v_texcoord); }
