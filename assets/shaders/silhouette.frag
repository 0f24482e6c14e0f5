#version 300 es
// The sprite shader's flat-colour case alone (silhouettes, outlines, hit flashes), for draws with no
// pie among them.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D tex;
out vec4 fragColor;

void main() { fragColor = vec4(v_color.rgb, texture(tex, v_texcoord).a * v_color.a); }
