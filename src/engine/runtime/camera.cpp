#include "engine/runtime/camera.h"

#include "engine/base/math.h"

void Camera::Update(double roomWidth, double roomHeight) {
  Instance* target = follow.Get();
  if (!target) return;
  x = target->x - width / 2;
  y = target->y - height / 2;
  if (!keepInRoom) return;
  // A view larger than its room stays at the room's top-left corner.
  if (roomWidth > 0) x = Max(0.0, Min(x, roomWidth - width));
  if (roomHeight > 0) y = Max(0.0, Min(y, roomHeight - height));
}
