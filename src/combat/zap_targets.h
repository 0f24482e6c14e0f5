#pragma once

class GameObject;
class Instance;

// What a bolt of lightning may strike: a world object that is no building or special object, a plant
// that is wild or ripe, or an enemy. `narrow` also spares the giant beets, the puzzle mushrooms and the
// spikes, as the thunder buff's bolts do. Up to 60 draws of a family and of one of its instances;
// the first within `reach` of `from`, or nothing.
GameObject* ZapTargetNear(const Instance& from, double reach, bool narrow);
