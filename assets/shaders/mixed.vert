#version 300 es
// Sprites, some of them in a flat colour: the sweep of the arc tells them apart, below 0 for a flat one.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 arc;
uniform mat4 projection;
out vec2 v_texcoord;
out vec4 v_color;
flat out float v_flat;

void main() {
  gl_Position = projection * vec4(position, 0.0, 1.0);
  v_texcoord = texcoord;
  v_color = color;
  v_flat = arc.y < 0.0 ? 1.0 : 0.0;
}
