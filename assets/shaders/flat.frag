#version 300 es
// Silhouettes and hit flashes: the sprite's shape, every pixel in one colour.
precision mediump float;
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D tex;
uniform vec3 flatColor;
out vec4 fragColor;

void main() { fragColor = vec4(flatColor, texture(tex, v_texcoord).a * v_color.a); }
