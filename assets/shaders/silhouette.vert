#version 300 es
// Sprites in a flat colour: the tint's colour stands in for the picture's, which gives only its alpha.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 v_texcoord;
out vec4 v_color;

void main() {
  gl_Position = projection * vec4(position, 0.0, 1.0);
  v_texcoord = texcoord;
  v_color = color;
}
