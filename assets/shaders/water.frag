#version 300 es
// Water at the foot of the cliffs: rows of the frame sway sideways in a wave that runs down the tile
// once every `period` seconds. Sampling wraps around inside the frame's own rectangle `uvs` (left, top,
// right, bottom) on the page, since water tiles repeat from side to side.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D tex;
uniform vec4 uvs;
uniform float time;
uniform float frequency;
uniform float amplitude;
uniform float period;
out vec4 fragColor;

const float kTurn = 6.28318530718;

void main() {
  vec2 size = uvs.zw - uvs.xy;
  vec2 local = (v_texcoord - uvs.xy) / size;
  float phase = kTurn * time / max(period, 0.001) - local.y * frequency / 200.0;
  local.x = fract(local.x + amplitude * 0.5 * sin(phase));
  local.y = clamp(local.y, 0.0, 1.0);
  vec4 texel = texture(tex, uvs.xy + local * size);
  fragColor = texel * v_color;
}
