#version 300 es
// A pie timer: the texture coordinates run from -1 to 1 across the circle's square, and the sector
// from `startAngle` sweeping `sweep` (radians, counterclockwise) is kept.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
uniform float startAngle;
uniform float sweep;
out vec4 fragColor;

const float kTurn = 6.28318530718;

void main() {
  vec2 p = vec2(v_texcoord.x, -v_texcoord.y);
  float radius = length(p);
  float edge = fwidth(radius);
  float inside = 1.0 - smoothstep(1.0 - edge, 1.0, radius);
  float angle = mod(atan(p.y, p.x) - startAngle, kTurn);
  if (sweep < kTurn && angle > sweep) discard;
  if (inside <= 0.0) discard;
  fragColor = vec4(v_color.rgb, v_color.a * inside);
}
