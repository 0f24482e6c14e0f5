#version 300 es
// Water at the foot of the cliffs: the frame ripples sideways, a little further down its height, and
// never samples outside its own rectangle `uvs` (left, top, right, bottom) on the page.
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
  float phase = kTurn * time / max(period, 0.001) + local.y * frequency / 100.0;
  local.x += amplitude * local.y * 0.25 * sin(phase);
  local = clamp(local, vec2(0.0), vec2(1.0));
  vec4 texel = texture(tex, uvs.xy + local * size);
  fragColor = texel * v_color;
}
