#pragma once

class GameObject;
class Instance;

// What a bolt of lightning may strike: a world object that is no building or special object, a plant
// that is wild or ripe, or an enemy. `narrow` also spares the giant beets, the puzzle mushrooms and the
// small receptors and the spikes, as the thunder buff's bolts and the chains do. Up to 60 draws of a family
// and of one of its instances; the first within `reach` of `from` that is not `passOver`, or nothing.
// `awakeOnly` leaves out the instances asleep out of view.
GameObject* ZapTargetNear(const Instance& from, double reach, bool narrow, const Instance* passOver = nullptr,
                          bool awakeOnly = false);
