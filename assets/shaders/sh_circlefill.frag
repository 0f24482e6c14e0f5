#version 300 es
// A filled pie cut out of whatever is drawn through it: of the tinted picture, the pixels whose angle
// about "center", turned by "rotation", lies from "start_angle" to "end_angle" are kept. Angles are in
// degrees; 0 points straight down and angles grow clockwise on the screen, so that an end angle growing
// from 0 to 360 fills the whole disc.
precision highp float;
in vec2 v_texcoord;
in vec4 v_color;
in vec2 v_place;
uniform sampler2D tex;
uniform vec2 center;
uniform float start_angle;
uniform float end_angle;
uniform float rotation;
out vec4 fragColor;

void main() {
  vec2 d = v_place - center;
  float angle = mod(degrees(atan(d.y, d.x)) - 90.0 - rotation, 360.0);
  float from = start_angle;
  float to = end_angle;
  if (to - from < 360.0) {
    from = mod(from, 360.0);
    to = from + (to - start_angle);
    if (!(angle >= from && angle <= to) && !(angle + 360.0 >= from && angle + 360.0 <= to)) discard;
  }
  if (to <= from) discard;
  fragColor = texture(tex, v_texcoord) * v_color;
}
