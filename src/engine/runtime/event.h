#pragma once

#include <any>
#include <cstdint>
#include <string_view>

// The events an instance can receive, and the payloads of those that carry one. Each event is a
// virtual operation of Instance; a phase of the frame visits only the kinds whose class defines it.

enum class Event : std::uint8_t {
  Create,
  Destroy,
  CleanUp,
  Async,
  BeginStep,
  Alarm,
  Input,
  Step,
  PathEnd,
  Collision,
  EndStep,
  AnimationEnd,
  DrawBegin,
  Draw,
  DrawEnd,
  PostDraw,
  GuiBegin,
  Gui,
  GuiEnd,
  RoomStart,
  RoomEnd,
  User,
  Count,
};

std::string_view EventName(Event event);

// A set of events.
struct EventMask {
  std::uint32_t bits = 0;

  constexpr bool Has(Event event) const { return bits >> static_cast<int>(event) & 1; }
  constexpr void Add(Event event) { bits |= 1u << static_cast<int>(event); }
  friend constexpr bool operator==(EventMask, EventMask) = default;
};

// The events that class T defines itself or inherits from a class between it and Instance.
template <class T>
EventMask EventsOf();

// What finished outside the frame: a web request, socket data, a save or load group, a dialog, a
// system or social notice. The module that started the work chooses the payload type.
enum class AsyncKind : std::uint8_t { Http, Networking, SaveLoad, Dialog, System, Social, Cloud };

struct AsyncEvent {
  AsyncKind kind = AsyncKind::System;
  // The request number the starting call returned, or -1.
  int request = -1;
  std::any payload;

  template <class T>
  const T* Payload() const {
    return std::any_cast<T>(&payload);
  }
};
