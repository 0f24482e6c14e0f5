#version 300 es
// Sprites, shapes and text, with sprites in a flat colour and pie timers among them, so that they share
// one draw. The arc tells them apart: a sweep of 0 is plain, below 0 the tint's colour stands in for
// the picture's (silhouettes, hit flashes), above 0 it is a pie, whose texture coordinates run from -1
// to 1 across its circle's square; the sector from its start sweeping counterclockwise is kept, with a
// soft rim. A pie whose start is two turns on is cut from the picture instead: the texels about the
// place 0 are kept as they are, rim and all.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
flat in vec2 v_arc;
flat in vec4 v_edges;
in vec2 v_place;
uniform sampler2D tex;
out vec4 fragColor;

const float kTurn = 6.28318530718;

void main() {
  vec4 texel = texture(tex, v_texcoord);
  if (v_arc.y == 0.0) {
    fragColor = texel * v_color;
    return;
  }
  if (v_arc.y < 0.0) {
    fragColor = vec4(v_color.rgb, texel.a * v_color.a);
    return;
  }
  bool picture = v_arc.x >= 2.0 * kTurn;
  vec2 p;
  float inside = 1.0;
  if (picture) {
    p = vec2(v_place.x, -v_place.y);
  } else {
    // The arc is the same over a whole pie, so its neighbours for the rim's width are pie pixels too.
    p = vec2(v_texcoord.x, -v_texcoord.y);
    float radius = length(p);
    float edge = fwidth(radius);
    inside = 1.0 - smoothstep(1.0 - edge, 1.0, radius);
    if (inside <= 0.0) discard;
  }
  if (v_arc.y < kTurn) {
    // Counterclockwise of the start and clockwise of the end: both for a sweep up to half a turn,
    // either for a larger one.
    bool afterStart = v_edges.x * p.y - v_edges.y * p.x >= 0.0;
    bool beforeEnd = p.x * v_edges.w - p.y * v_edges.z >= 0.0;
    if (v_arc.y <= kTurn / 2.0 ? !(afterStart && beforeEnd) : !(afterStart || beforeEnd)) discard;
  }
  fragColor = picture ? texel * v_color : vec4(v_color.rgb, v_color.a * inside);
}
