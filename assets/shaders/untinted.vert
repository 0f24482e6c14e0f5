#version 300 es
// Pictures drawn as they are, untinted and at full alpha: the texel is the colour.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
uniform mat4 projection;
out vec2 v_texcoord;

void main() {
  gl_Position = projection * vec4(position, 0.0, 1.0);
  v_texcoord = texcoord;
}
