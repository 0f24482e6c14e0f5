#version 300 es
// Every shader of the game takes these inputs: target coordinates, texture coordinates on the page
// and the tint with its alpha. The sprite shader also takes the arc of a pie timer: its start and its
// sweep in radians, a sweep of 0 for everything that is no pie.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 arc;
// Where a pie cut from a picture has the vertex, from its centre.
layout(location = 4) in vec2 place;
uniform mat4 projection;
out vec2 v_texcoord;
out vec4 v_color;
flat out vec2 v_arc;
// A pie's start and end as directions, so that the fragments need no angle of their own.
flat out vec4 v_edges;
out vec2 v_place;

void main() {
  gl_Position = projection * vec4(position, 0.0, 1.0);
  v_texcoord = texcoord;
  v_color = color;
  v_arc = arc;
  v_place = place;
  v_edges = vec4(cos(arc.x), sin(arc.x), cos(arc.x + arc.y), sin(arc.x + arc.y));
}
