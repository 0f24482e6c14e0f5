#version 300 es
// Sprites, shapes and text with no pie and no flat colour among them: the sprite shader's plain case
// alone, which most draws are.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D tex;
out vec4 fragColor;

void main() { fragColor = texture(tex, v_texcoord) * v_color; }
