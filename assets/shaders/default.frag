#version 300 es
precision mediump float;
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D tex;
out vec4 fragColor;

void main() { fragColor = texture(tex, v_texcoord) * v_color; }
