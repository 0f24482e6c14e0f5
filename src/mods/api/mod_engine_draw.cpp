/*
 * Registers with the script interpreter the functions that mods use for sound, sprites, drawing,
 * surfaces, colours, the window and input. Each binding pairs a script signature with a handler
 * that converts, clamps or refuses the arguments and hands the work to the engine; a refusal is
 * thrown as a BindError. ModEngineDrawInit sets the bindings up, and between calls the handlers
 * share one DrawState, which holds the primitive being built, the count of pushed targets and the
 * list of surfaces made. ModEngineCallEnded clears the first two of these, while
 * ModEngineFreeSurfaces empties the list of surfaces.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_image.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/world.h"
#include "mods/api/mod_bind.h"
#include "mods/api/mod_engine.h"
#include "mods/mod_control.h"
#include "world/world_control.h"

// The engine's audio, sprites, drawing, text, surfaces, colours, window and input devices as mods call
// them. Whatever a mod leaves open in the drawing state (a surface target, a primitive being built) is
// closed when its call ends, so the game's own drawing goes on as before.

using modapi::Bind;
using modapi::BindError;
using script::NativeCall;
using script::Value;

namespace {

// Voices are told from sounds by their numbers: a sound is its index, a voice this base plus its own.
constexpr double kVoiceBase = 200000;

// What the drawing functions remember from one script call to the next. The vertices, kind and
// texture matter only while building is true; the surfaces outlast the end of a mod's call, so
// ModEngineCallEnded leaves them alone.
struct DrawState {
  // Counts only the pushes made through surface_set_target and its _ext form that succeeded and
  // were not yet popped. Any target that was set before them is not counted, so the pops here
  // never reach it.
  int pushedTargets = 0;
  bool building = false;
  Primitive kind = Primitive::Triangles;
  SpriteId texture;
  // Filled by Vertex2 between a begin and draw_primitive_end, and held to 65536 entries.
  std::vector<Vertex> vertices;
  // The surfaces that mods made, freed with the mods.
  std::vector<SurfaceId> surfaces;
};
// There is one state for every mod, built on first use. The surface list is therefore common to
// them, and a surface counts as made by a mod whichever mod made it.
DrawState& State() {
  static DrawState state;
  return state;
}

// Splits the one number space that scripts see. With the base at 200000, handle 200003 is voice 3,
// while 199999 yields nothing and is then read by the callers as a sound index. This only holds as
// long as sound indexes stay below the base.
std::optional<VoiceId> VoiceOf(double handle) {
  if (handle < kVoiceBase) return std::nullopt;
  return VoiceId{ToInt64(handle - kVoiceBase)};
}
// Used where a handle must name a real sound: an unknown number ends the script call with a
// BindError, so what follows can use the id without another check.
SoundId SoundOf(double handle) {
  const SoundId sound{ToInt(handle)};
  if (!SoundExists(sound)) throw BindError{Format("no such sound {}", handle)};
  return sound;
}

// May be null, so each caller tests it before use and gives a neutral answer (false, zero or the
// GUI size) when there are no devices.
Input* Devices() { return WorldDevices(); }

const SpriteInfo& Info(SpriteId sprite) { return GetSprite(sprite); }

// The file a mod names, found in its folder first; nothing outside a mod call or for a path that
// leaves the folder, with the reason traced.
std::optional<std::string> ModPath(std::string_view function, const std::string& path) {
  ModControl* control = TheModControl();
  // The folder to search belongs to the mod whose call is running, so without a control or a
  // running mod there is nothing to resolve against and the result is empty, with no trace.
  ModRecord* mod = control ? control->Running() : nullptr;
  if (!mod) return std::nullopt;
  // An error text, not an empty path, is the sign of failure here, so it has to be looked at
  // before file.path is used.
  const ModFile file = ModResolveFile(*mod, path);
  if (!file.error.empty()) {
    Trace(Format("WARNING: {} at path '{}' failed to run: {}", function, path, file.error));
    return std::nullopt;
  }
  return file.path;
}

// The common end of the three draw_vertex functions. It refuses a vertex outside a begin and end
// pair, and the size is tested before the push, so vertex 65536 is still taken and the next one
// throws. Alpha is clamped here, so the callers pass it on as given.
void Vertex2(double x, double y, Color color, double alpha, double u, double v) {
  DrawState& state = State();
  if (!state.building) throw BindError{"no primitive was begun"};
  if (state.vertices.size() >= 65536) throw BindError{"too many vertices in one primitive"};
  state.vertices.push_back({x, y, color, std::clamp(alpha, 0.0, 1.0), u, v});
}

// Scripts count the kinds from 1 and the enum from 0, so 4 becomes the enum value 3. The range is
// tested before the cast, as a cast alone would let through numbers that name no Primitive; the
// order of the enum must match the script numbers.
Primitive PrimitiveOf(double kind) {
  const int k = ToInt(kind);
  if (k < 1 || k > 6) throw BindError{"primitive kinds are 1 to 6"};
  return static_cast<Primitive>(k - 1);
}

// Must stay the inverse of BlendNumber, so that a mod can read the mode, change it and put it
// back. An unknown number throws instead of falling back to Normal.
BlendMode BlendOf(double mode) {
  switch (ToInt(mode)) {
    case 0: return BlendMode::Normal;
    case 1: return BlendMode::Add;
    case 2: return BlendMode::Max;
    case 3: return BlendMode::Subtract;
    default: throw BindError{"blend modes are 0 to 3"};
  }
}
// Normal and any mode that has no script number, such as the Copy that surface_copy uses, come out
// as 0.
double BlendNumber(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return 1;
    case BlendMode::Max: return 2;
    case BlendMode::Subtract: return 3;
    default: return 0;
  }
}

// Turns a device number outside 0 to kSlots - 1 into -1, so the gamepad functions test for a
// negative slot and answer neutrally instead of throwing or reading another pad.
int PadSlot(double device) {
  const int slot = ToInt(device);
  return slot >= 0 && slot < pad::kSlots ? slot : -1;
}

}  // namespace

// Frees what surface_create recorded and surface_free has not yet taken out. The existence test
// lets a listed surface that is already gone be passed over, and the list is emptied afterwards so
// that a second call finds nothing to free.
void ModEngineFreeSurfaces() {
  for (const SurfaceId surface : State().surfaces) {
    if (SurfaceExists(surface) && GetTarget() != surface) FreeSurface(surface);
  }
  State().surfaces.clear();
}

// Pops exactly as many targets as the script left pushed: after two sets and one reset, one pop
// remains. A primitive that was begun but not ended is dropped without being drawn. With nothing
// left open this changes nothing, so it can be called after any script call.
void ModEngineCallEnded() {
  DrawState& state = State();
  for (; state.pushedTargets > 0; --state.pushedTargets) PopTarget();
  state.building = false;
  state.vertices.clear();
}

// In each binding the handler's parameters stand in the same order as the arguments in the
// signature string, so a change to one has to be made in the other. The handlers capture nothing
// and look up the state, mod control, devices and world when they are called, so registering them
// needs none of these to exist yet.
void ModEngineDrawInit(script::Interpreter& in) {
  // --- Audio ---
  Bind(in, "audio_play_sound(index:number, priority:number, loop:bool)",
       [](SoundId sound, double priority, bool loop) {
         const VoiceId voice = SoundPlay(sound, {.priority = ToInt(priority), .loop = loop});
         // The base is added here and taken off again in VoiceOf, so voice 7 is handed out as
         // 200007. When no voice was started the script gets -1, which lies below the base and is
         // later read as a sound index, not as a voice.
         return voice ? kVoiceBase + static_cast<double>(voice.number) : -1.0;
       });
  Bind(in, "audio_create_stream(filename:string)", [](std::string path) -> double {
    const auto file = ModPath("audio_create_stream", path);
    // A path that ModPath refuses and a file that cannot be added both end as an id that tests
    // false, so the script sees -1 in either case.
    const SoundId sound = file ? SoundAddFile(*file, SoundKind::Music) : SoundId{};
    // Entered whatever the result, as the shutdown skips what does not exist.
    if (ModControl* control = TheModControl()) control->AssetCache().emplace_back(2, sound.index);
    return sound ? sound.index : -1;
  });
  Bind(in, "audio_is_playing(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoicePlaying(*voice);
    // Asks SoundExists itself instead of going through SoundOf, so a number that no sound has
    // gives false and not a script error. audio_is_paused does the same.
    return SoundExists(SoundId{ToInt(handle)}) && SoundPlaying(SoundId{ToInt(handle)});
  });
  Bind(in, "audio_is_paused(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoicePaused(*voice);
    return SoundExists(SoundId{ToInt(handle)}) && SoundPaused(SoundId{ToInt(handle)});
  });
  // A voice handle is dealt with and left at once; only a handle below kVoiceBase goes on to
  // SoundOf, which throws if there is no such sound. Pausing, resuming, gain and pitch follow the
  // same shape.
  Bind(in, "audio_stop_sound(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoiceStop(*voice);
    SoundStop(SoundOf(handle));
  });
  Bind(in, "audio_pause_sound(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoicePause(*voice);
    SoundPause(SoundOf(handle));
  });
  Bind(in, "audio_resume_sound(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoiceResume(*voice);
    SoundResume(SoundOf(handle));
  });
  Bind(in, "audio_sound_gain(index:number, volume:number, time:number)",
       [](double handle, double gain, double ms) {
         // Scripts give the fade in milliseconds and the engine counts frames at 60 a second: 500
         // ms gives 500 * 60 / 1000 = 30 frames. Negative times become 0, and the upper limit of
         // 36000 frames is ten minutes.
         const int frames = std::clamp(ToInt(ms * 60 / 1000), 0, 60 * 600);
         gain = std::clamp(gain, 0.0, 1.0);
         if (const auto voice = VoiceOf(handle)) return VoiceSetGain(*voice, gain, frames);
         SoundSetGain(SoundOf(handle), gain, frames);
       });
  Bind(in, "audio_sound_get_gain(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoiceGain(*voice);
    return SoundGain(SoundOf(handle));
  });
  Bind(in, "audio_sound_pitch(index:number, pitch:number)", [](double handle, double pitch) {
    // The lower limit keeps the pitch above zero, so a script that passes 0 or a negative number
    // gets 1/256.
    pitch = std::clamp(pitch, 1.0 / 256, 256.0);
    if (const auto voice = VoiceOf(handle)) return VoiceSetPitch(*voice, pitch);
    SoundSetPitch(SoundOf(handle), pitch);
  });
  Bind(in, "audio_sound_get_pitch(index:number)", [](double handle) {
    if (const auto voice = VoiceOf(handle)) return VoicePitch(*voice);
    return SoundPitch(SoundOf(handle));
  });
  Bind(in, "audio_sound_get_track_position(index:number)", [](double handle) {
    const auto voice = VoiceOf(handle);
    // Only a voice has a position to report; any handle below kVoiceBase gives 0, whether or not
    // such a sound exists.
    return voice ? VoicePosition(*voice) : 0.0;
  });

  // --- Sprites ---
  Bind(in,
       "sprite_add(fname:string, imgnumb:number, removeback:bool, smooth:bool, xorig:number, yorig:number)",
       [](std::string path, double frames, bool removeBack, bool smooth, double xorig,
          double yorig) -> double {
         const auto file = ModPath("sprite_add", path);
         // The frame count is held to 1 to 4096 before loading, so a script that passes 0 still
         // gets one frame. The file is loaded only if ModPath found it; otherwise the empty id
         // leads to the warning below.
         const SpriteId sprite = file ? LoadSpriteImage(*file, std::clamp(ToInt(frames), 1, 4096), removeBack,
                                                        smooth, ToInt(xorig), ToInt(yorig))
                                      : SpriteId{};
         if (!sprite) {
           // Names the resolved file if there was one, else the path as the mod wrote it. For a
           // refused path this is the second trace, after the one in ModPath that gives the
           // reason.
           Trace(Format("WARNING: sprite_add at path '{}' failed to run, returning -1", file.value_or(path)));
           return -1;
         }
         // Entered only after a successful load, unlike the stream entry above. The first number
         // tells the kinds apart in the cache: 1 for sprites here, 2 for streams.
         if (ModControl* control = TheModControl()) control->AssetCache().emplace_back(1, sprite.index);
         return sprite.index;
       });
  Bind(in, "sprite_get_width(ind:number)", [](SpriteId s) { return Info(s).width; });
  Bind(in, "sprite_get_height(ind:number)", [](SpriteId s) { return Info(s).height; });
  Bind(in, "sprite_get_xoffset(ind:number)", [](SpriteId s) { return Info(s).originX; });
  Bind(in, "sprite_get_yoffset(ind:number)", [](SpriteId s) { return Info(s).originY; });
  Bind(in, "sprite_set_offset(ind:number, xoff:number, yoff:number)",
       [](SpriteId s, double x, double y) { SetSpriteOrigin(s, ToInt(x), ToInt(y)); });
  Bind(in, "sprite_exists(ind:number)", [](double s) { return SpriteExists(SpriteId{ToInt(s)}); });
  Bind(in, "sprite_get_name(ind:number)", [](SpriteId s) { return Info(s).name; });
  Bind(in, "sprite_get_number(ind:number)", [](SpriteId s) { return Info(s).FrameCount(); });
  // Worked out from the box: 0 if it is empty and 2 for any other. It never gives 1, the mode by
  // which sprite_collision_mask takes the whole image.
  Bind(in, "sprite_get_bbox_mode(ind:number)", [](SpriteId s) { return Info(s).box.Empty() ? 0 : 2; });
  Bind(in, "sprite_get_bbox_left(ind:number)", [](SpriteId s) { return Info(s).box.left; });
  Bind(in, "sprite_get_bbox_right(ind:number)", [](SpriteId s) { return Info(s).box.right; });
  Bind(in, "sprite_get_bbox_top(ind:number)", [](SpriteId s) { return Info(s).box.top; });
  Bind(in, "sprite_get_bbox_bottom(ind:number)", [](SpriteId s) { return Info(s).box.bottom; });
  Bind(in,
       "sprite_collision_mask(ind:number, sepmasks:bool, bboxmode:number, bbleft:number, bbtop:number, "
       "bbright:number, bbbottom:number, kind:number, tolerance:number)",
       [](SpriteId s, bool, double mode, double left, double top, double right, double bottom, double kind,
          double) {
         const int shape = ToInt(kind);
         // The shape is cast to MaskShape below, so numbers outside the enum have to be stopped
         // here, before anything about the sprite is changed.
         if (shape < 0 || shape > 3) throw BindError{"mask kinds are 0 to 3"};
         const SpriteInfo& info = Info(s);
         Box box{ToInt(left), ToInt(top), ToInt(right), ToInt(bottom)};
         // Mode 1 replaces the given edges with the full image. The right and bottom edges belong
         // to the box, hence the - 1: a sprite of 32 by 16 gives 0, 0, 31, 15. Every other mode
         // uses the edges as passed.
         if (ToInt(mode) == 1) box = {0, 0, info.width - 1, info.height - 1};
         SetSpriteCollision(s, static_cast<MaskShape>(shape), box);
       });
  Bind(in, "sprite_set_speed(ind:number, speed:number, type:number)",
       [](SpriteId s, double speed, double type) {
         // Type 0 counts frames a second, type 1 frames a game frame.
         SetSpriteSpeed(s, std::clamp(ToInt(type) == 1 ? speed * 60 : speed, -600.0, 600.0));
       });

  // --- Sprite drawing ---
  Bind(in, "draw_sprite(sprite:number, subimg:number, x:number, y:number)", DrawSprite);
  Bind(in,
       "draw_sprite_ext(sprite:number, subimg:number, x:number, y:number, xscale:number, yscale:number, "
       "rot:number, colour:number, alpha:number)",
       DrawSpriteExt);
  Bind(in, "draw_self()", [](NativeCall& call) {
    // A call that has no instance behind it draws nothing and raises no error.
    if (Instance* self = modapi::CallingInstance(call)) TheWorld().DrawInstanceSprite(*self);
  });
  Bind(in,
       "draw_sprite_pos(sprite:number, subimg:number, x1:number, y1:number, x2:number, y2:number, x3:number, "
       "y3:number, x4:number, y4:number, alpha:number)",
       [](SpriteId s, double frame, double x1, double y1, double x2, double y2, double x3, double y3,
          double x4, double y4, double alpha) {
         // The four points are taken in the order the script gives them, each in white so that the
         // image is not tinted, and all with the same alpha.
         const ::Corner corners[4] = {{{x1, y1}, colors::kWhite, alpha},
                                      {{x2, y2}, colors::kWhite, alpha},
                                      {{x3, y3}, colors::kWhite, alpha},
                                      {{x4, y4}, colors::kWhite, alpha}};
         DrawSpriteCorners(s, frame, corners);
       });
  Bind(in, "draw_sprite_stretched(sprite:number, subimg:number, x:number, y:number, w:number, h:number)",
       [](SpriteId s, double frame, double x, double y, double w, double h) {
         // A lambda is needed for the short form because a function pointer carries no default
         // arguments. Binding DrawSpriteStretched itself, as the _ext form below does, makes
         // colour and alpha required.
         DrawSpriteStretched(s, frame, x, y, w, h);
       });
  Bind(in,
       "draw_sprite_stretched_ext(sprite:number, subimg:number, x:number, y:number, w:number, h:number, "
       "colour:number, alpha:number)",
       DrawSpriteStretched);
  Bind(in, "draw_sprite_tiled(sprite:number, subimg:number, x:number, y:number)",
       [](SpriteId s, double frame, double x, double y) {
         // The width and height are what is left of the room to the right of and below the start:
         // in a room 640 wide, tiling from x = 100 covers 540. The _ext form takes its area from
         // the script instead.
         DrawSpriteTiled(s, frame, x, y, TheWorld().RoomWidth() - x, TheWorld().RoomHeight() - y);
       });
  Bind(in,
       "draw_sprite_tiled_ext(sprite:number, subimg:number, x:number, y:number, w:number, h:number, "
       "colour:number, alpha:number)",
       [](SpriteId s, double frame, double x, double y, double w, double h, Color colour, double alpha) {
         DrawSpriteTiled(s, frame, x, y, w, h, colour, alpha);
       });
  Bind(in,
       "draw_sprite_part(sprite:number, subimg:number, left:number, top:number, width:number, height:number, "
       "x:number, y:number)",
       [](SpriteId s, double frame, double l, double t, double w, double h, double x, double y) {
         DrawSpritePart(s, frame, ToInt(l), ToInt(t), ToInt(w), ToInt(h), x, y);
       });
  // A part of the frame, scaled and tinted: the general form, unturned, one colour at every corner.
  Bind(in,
       "draw_sprite_part_ext(sprite:number, subimg:number, left:number, top:number, width:number, "
       "height:number, x:number, y:number, xscale:number, yscale:number, colour:number, alpha:number)",
       [](SpriteId s, double frame, double l, double t, double w, double h, double x, double y, double xs,
          double ys, Color colour, double alpha) {
         const Color colours[4] = {colour, colour, colour, colour};
         // The 0 after the scales is the rotation, which this form does not offer. The four equal
         // colours give one even tint.
         DrawSpriteGeneral(s, frame, ToInt(l), ToInt(t), ToInt(w), ToInt(h), x, y, xs, ys, 0, colours, alpha);
       });
  Bind(in,
       "draw_sprite_general(sprite:number, subimg:number, left:number, top:number, width:number, "
       "height:number, x:number, y:number, xscale:number, yscale:number, rot:number, c1:number, c2:number, "
       "c3:number, c4:number, alpha:number)",
       [](SpriteId s, double frame, double l, double t, double w, double h, double x, double y, double xs,
          double ys, double rot, Color c1, Color c2, Color c3, Color c4, double alpha) {
         const Color colours[4] = {c1, c2, c3, c4};
         DrawSpriteGeneral(s, frame, ToInt(l), ToInt(t), ToInt(w), ToInt(h), x, y, xs, ys, rot, colours,
                           alpha);
       });

  // --- Text ---
  Bind(in, "draw_text(x:number, y:number, string:any)", DrawText);
  Bind(in, "draw_text_ext(x:number, y:number, string:any, sep:number, w:number)", DrawTextExt);
  Bind(in,
       "draw_text_transformed(x:number, y:number, string:any, xscale:number, yscale:number, angle:number)",
       DrawTextTransformed);
  Bind(in,
       "draw_text_ext_transformed(x:number, y:number, string:any, sep:number, w:number, xscale:number, "
       "yscale:number, angle:number)",
       DrawTextExtTransformed);
  Bind(in,
       "draw_text_colour(x:number, y:number, string:any, c1:number, c2:number, c3:number, c4:number, "
       "alpha:number)",
       [](double x, double y, std::string text, Color c1, Color c2, Color c3, Color c4, double alpha) {
         const Color colours[4] = {c1, c2, c3, c4};
         DrawTextColors(x, y, text, colours, alpha);
       });
  Bind(in,
       "draw_text_ext_colour(x:number, y:number, string:any, sep:number, w:number, c1:number, c2:number, "
       "c3:number, c4:number, alpha:number)",
       [](double x, double y, std::string text, double sep, double w, Color c1, Color c2, Color c3, Color c4,
          double alpha) {
         const Color colours[4] = {c1, c2, c3, c4};
         DrawTextColors(x, y, text, colours, alpha, sep, w);
       });
  Bind(in,
       "draw_text_transformed_colour(x:number, y:number, string:any, xscale:number, yscale:number, "
       "angle:number, c1:number, c2:number, c3:number, c4:number, alpha:number)",
       [](double x, double y, std::string text, double xs, double ys, double angle, Color c1, Color c2,
          Color c3, Color c4, double alpha) {
         const Color colours[4] = {c1, c2, c3, c4};
         // The two -1 fill the places of sep and w, which this form does not take, so that the
         // scales and the angle behind them can be passed.
         DrawTextColors(x, y, text, colours, alpha, -1, -1, xs, ys, angle);
       });
  Bind(
      in,
      "draw_text_ext_transformed_colour(x:number, y:number, string:any, sep:number, w:number, xscale:number, "
      "yscale:number, angle:number, c1:number, c2:number, c3:number, c4:number, alpha:number)",
      [](double x, double y, std::string text, double sep, double w, double xs, double ys, double angle,
         Color c1, Color c2, Color c3, Color c4, double alpha) {
        const Color colours[4] = {c1, c2, c3, c4};
        DrawTextColors(x, y, text, colours, alpha, sep, w, xs, ys, angle);
      });
  Bind(in, "draw_set_font(font:number)", SetFont);
  Bind(in, "draw_get_font()", GetFont);
  // Clamping before the cast keeps the value within the enum, so a script that passes 7 gets the
  // last alignment and no error. The getter returns the same number, and the order of the enum is
  // therefore part of what mods see.
  Bind(in, "draw_set_halign(halign:number)",
       [](double a) { SetHAlign(static_cast<HAlign>(std::clamp(ToInt(a), 0, 2))); });
  Bind(in, "draw_get_halign()", [] { return static_cast<int>(GetHAlign()); });
  Bind(in, "draw_set_valign(valign:number)",
       [](double a) { SetVAlign(static_cast<VAlign>(std::clamp(ToInt(a), 0, 2))); });
  Bind(in, "draw_get_valign()", [] { return static_cast<int>(GetVAlign()); });
  // The short forms leave sep and w to the engine's defaults, while the _ext forms bind the same
  // functions directly and require both.
  Bind(in, "string_width(string:any)", [](std::string text) { return TextWidth(text); });
  Bind(in, "string_height(string:any)", [](std::string text) { return TextHeight(text); });
  Bind(in, "string_width_ext(string:any, sep:number, w:number)", TextWidth);
  Bind(in, "string_height_ext(string:any, sep:number, w:number)", TextHeight);

  // --- Shapes and drawing state ---
  Bind(in, "draw_clear(col:number)", [](Color c) { ClearTarget(c, 1); });
  Bind(in, "draw_clear_alpha(col:number, alpha:number)", ClearTarget);
  Bind(in, "draw_point(x:number, y:number)", DrawPoint);
  Bind(in, "draw_point_colour(x:number, y:number, col1:number)", [](double x, double y, Color c) {
    // DrawPoint takes no colour of its own, so the current one is swapped for the call and then
    // put back; without that, the mod's later drawing would change colour.
    const Color was = GetColor();
    SetColor(c);
    DrawPoint(x, y);
    SetColor(was);
  });
  Bind(in, "draw_line(x1:number, y1:number, x2:number, y2:number)",
       [](double x1, double y1, double x2, double y2) { DrawLine(x1, y1, x2, y2); });
  Bind(in, "draw_line_width(x1:number, y1:number, x2:number, y2:number, w:number)",
       [](double x1, double y1, double x2, double y2, double w) {
         DrawLine(x1, y1, x2, y2, std::clamp(w, 0.0, 4096.0));
       });
  Bind(in, "draw_line_colour(x1:number, y1:number, x2:number, y2:number, col1:number, col2:number)",
       [](double x1, double y1, double x2, double y2, Color a, Color b) {
         DrawLineColors(x1, y1, x2, y2, 1, a, b);
       });
  Bind(in,
       "draw_line_width_colour(x1:number, y1:number, x2:number, y2:number, w:number, col1:number, "
       "col2:number)",
       [](double x1, double y1, double x2, double y2, double w, Color a, Color b) {
         DrawLineColors(x1, y1, x2, y2, std::clamp(w, 0.0, 4096.0), a, b);
       });
  Bind(in, "draw_rectangle(x1:number, y1:number, x2:number, y2:number, outline:bool)", DrawRectangle);
  Bind(in,
       "draw_rectangle_colour(x1:number, y1:number, x2:number, y2:number, col1:number, col2:number, "
       "col3:number, col4:number, outline:bool)",
       [](double x1, double y1, double x2, double y2, Color a, Color b, Color c, Color d, bool outline) {
         const Color colours[4] = {a, b, c, d};
         DrawRectangleColors(x1, y1, x2, y2, colours, outline);
       });
  Bind(in, "draw_roundrect(x1:number, y1:number, x2:number, y2:number, outline:bool)",
       [](double x1, double y1, double x2, double y2, bool outline) {
         // The plain form and the coloured one below share the fixed corner radius 5; only the
         // _ext form lets a script choose.
         DrawRoundRectangle(x1, y1, x2, y2, 5, outline);
       });
  Bind(in,
       "draw_roundrect_ext(x1:number, y1:number, x2:number, y2:number, radiusx:number, radiusy:number, "
       "outline:bool)",
       [](double x1, double y1, double x2, double y2, double rx, double ry, bool outline) {
         // DrawRoundRectangle takes a single radius, so the two script values are averaged and
         // halved: 20 and 12 give 32 / 4 = 8. The clamp then keeps it from being negative or
         // larger than 4096.
         DrawRoundRectangle(x1, y1, x2, y2, std::clamp((rx + ry) / 4, 0.0, 4096.0), outline);
       });
  Bind(in,
       "draw_roundrect_colour(x1:number, y1:number, x2:number, y2:number, col1:number, col2:number, "
       "outline:bool)",
       [](double x1, double y1, double x2, double y2, Color a, Color, bool outline) {
         // The shape is drawn in the first colour alone, set as the current colour for the one
         // call and restored afterwards.
         const Color was = GetColor();
         SetColor(a);
         DrawRoundRectangle(x1, y1, x2, y2, 5, outline);
         SetColor(was);
       });
  Bind(in, "draw_triangle(x1:number, y1:number, x2:number, y2:number, x3:number, y3:number, outline:bool)",
       DrawTriangle);
  Bind(in,
       "draw_triangle_colour(x1:number, y1:number, x2:number, y2:number, x3:number, y3:number, col1:number, "
       "col2:number, col3:number, outline:bool)",
       DrawTriangleColors);
  Bind(in, "draw_circle(x:number, y:number, r:number, outline:bool)",
       [](double x, double y, double r, bool outline) {
         // The radius is limited to 0 to 65536, so a negative one is drawn as 0. The coloured form
         // keeps the same limits.
         DrawCircle(x, y, std::clamp(r, 0.0, 65536.0), outline);
       });
  Bind(in, "draw_circle_colour(x:number, y:number, r:number, col1:number, col2:number, outline:bool)",
       [](double x, double y, double r, Color a, Color b, bool outline) {
         DrawCircleColors(x, y, std::clamp(r, 0.0, 65536.0), a, b, outline);
       });
  Bind(in, "draw_ellipse(x1:number, y1:number, x2:number, y2:number, outline:bool)", DrawEllipse);
  Bind(in,
       "draw_ellipse_colour(x1:number, y1:number, x2:number, y2:number, col1:number, col2:number, "
       "outline:bool)",
       DrawEllipseColors);
  Bind(in, "draw_set_circle_precision(precision:number)",
       [](double n) { SetCirclePrecision(std::clamp(ToInt(n), 4, 256)); });
  // The arrow, like the triangle and ellipse functions, is bound straight to the engine function,
  // with no clamping of its arguments here.
  Bind(in, "draw_arrow(x1:number, y1:number, x2:number, y2:number, size:number)", DrawArrow);
  Bind(in, "draw_button(x1:number, y1:number, x2:number, y2:number, up:bool)", DrawButton);
  // A path as mod code gives it: an array of points [x1, y1, x2, y2, ...], closed or open.
  Bind(in, "draw_path(points:array, closed:bool)", [](Value points, bool closed) {
    const std::vector<Value>& items = points.Items();
    // Two numbers make a point, so an odd one at the end is dropped: seven items give three
    // points. At most 4096 points are drawn, and the rest of a longer array is ignored without an
    // error.
    const std::size_t count = std::min<std::size_t>(items.size() / 2, 4096);
    auto at = [&](std::size_t i) {
      // An item that is not a number counts as 0, so one bad entry moves a point and does not stop
      // the whole path.
      return Vec2{items[2 * i].IsNumeric() ? items[2 * i].Number() : 0,
                  items[2 * i + 1].IsNumeric() ? items[2 * i + 1].Number() : 0};
    };
    // Starting at 1 joins each point to the one before it, so an empty array or a single point
    // draws nothing.
    for (std::size_t i = 1; i < count; ++i) DrawLine(at(i - 1).x, at(i - 1).y, at(i).x, at(i).y);
    // With two points the closing line would only run back over the one already drawn, so closing
    // needs at least three.
    if (closed && count > 2) DrawLine(at(count - 1).x, at(count - 1).y, at(0).x, at(0).y);
  });
  Bind(in,
       "draw_healthbar(x1:number, y1:number, x2:number, y2:number, amount:number, backcol:number, "
       "mincol:number, maxcol:number, direction:number, showback:bool, showborder:bool)",
       [](double x1, double y1, double x2, double y2, double amount, Color back, Color low, Color high,
          double direction, bool showBack, bool showBorder) {
         // The amount is a percentage and is held to 0 to 100, so a script may pass a value that
         // has overshot. The direction is held to 0 to 3 in the same way.
         DrawHealthBar(x1, y1, x2, y2, std::clamp(amount, 0.0, 100.0), back, low, high,
                       std::clamp(ToInt(direction), 0, 3), showBack, showBorder);
       });
  // The mask keeps the low 24 bits, which are the colour without the top byte: 0xFF0000FF becomes
  // 0x0000FF, or 255.
  Bind(in, "draw_getpixel(x:number, y:number)",
       [](double x, double y) { return static_cast<double>(DrawGetPixel(ToInt(x), ToInt(y)) & 0xFFFFFF); });
  Bind(in, "draw_set_colour(col:number)", SetColor);
  Bind(in, "draw_get_colour()", GetColor);
  Bind(in, "draw_set_alpha(alpha:number)", [](double a) { SetAlpha(std::clamp(a, 0.0, 1.0)); });
  Bind(in, "draw_get_alpha()", GetAlpha);
  Bind(in, "draw_primitive_begin(kind:number)", [](double kind) {
    DrawState& state = State();
    // PrimitiveOf may throw, and as it runs before the other changes, a bad kind leaves a
    // primitive already being built as it was. A valid kind discards any vertices of a primitive
    // that was never ended.
    state.kind = PrimitiveOf(kind);
    // Cleared because draw_primitive_end does not reset it; without this an untextured primitive
    // would be drawn with the texture of the one before.
    state.texture = {};
    state.vertices.clear();
    state.building = true;
  });
  Bind(in, "draw_primitive_begin_texture(kind:number, sprite:number, subimg:number)",
       [](double kind, SpriteId sprite, double) {
         DrawState& state = State();
         state.kind = PrimitiveOf(kind);
         state.texture = sprite;
         state.vertices.clear();
         state.building = true;
       });
  // The colour and alpha are read when the vertex is added, so a script can change draw_set_colour
  // between vertices to shade a primitive from one to the next.
  Bind(in, "draw_vertex(x:number, y:number)",
       [](double x, double y) { Vertex2(x, y, GetColor(), GetAlpha(), 0, 0); });
  Bind(in, "draw_vertex_colour(x:number, y:number, col:number, alpha:number)",
       [](double x, double y, Color c, double alpha) { Vertex2(x, y, c, alpha, 0, 0); });
  // White keeps the texture's own colours, so the current drawing colour has no effect here, while
  // the current alpha still does.
  Bind(in, "draw_vertex_texture(x:number, y:number, xtex:number, ytex:number)",
       [](double x, double y, double u, double v) { Vertex2(x, y, colors::kWhite, GetAlpha(), u, v); });
  Bind(in, "draw_primitive_end()", [] {
    DrawState& state = State();
    if (!state.building) throw BindError{"no primitive was begun"};
    // Nothing of the primitive goes to the engine before this call. The vertices bring the colours
    // and alpha they had when they were added, so a later draw_set_colour does not alter them.
    DrawPrimitive(state.kind, state.vertices, state.texture);
    state.building = false;
    state.vertices.clear();
  });
  Bind(in, "gpu_set_blendmode(mode:number)", [](double mode) { SetBlendMode(BlendOf(mode)); });
  Bind(in, "gpu_get_blendmode()", [] { return BlendNumber(GetBlendMode()); });

  // --- Surfaces ---
  Bind(in, "surface_create(w:number, h:number)", [](double w, double h) -> double {
    // The test is written as the negation of what is allowed so that a NaN, for which every
    // comparison is false, is refused too. It works on the doubles, so numbers far out of range
    // are stopped before ToInt turns them into sizes.
    if (!(w >= 1 && h >= 1 && w <= 8192 && h <= 8192))
      throw BindError{"a surface is 1 to 8192 pixels a side"};
    const SurfaceId surface = CreateSurface(ToInt(w), ToInt(h));
    // Only a surface that was really created is listed. The list is what gives mods the right to
    // resize or free it, and what ModEngineFreeSurfaces works through later.
    if (surface) State().surfaces.push_back(surface);
    return surface.index;
  });
  Bind(in, "surface_resize(id:number, w:number, h:number)", [](SurfaceId s, double w, double h) {
    // Ownership is checked before the size, so a surface that no mod made is refused whatever the
    // numbers are.
    if (std::find(State().surfaces.begin(), State().surfaces.end(), s) == State().surfaces.end())
      throw BindError{"the surface is the game's own"};
    if (!(w >= 1 && h >= 1 && w <= 8192 && h <= 8192))
      throw BindError{"a surface is 1 to 8192 pixels a side"};
    ResizeSurface(s, ToInt(w), ToInt(h));
  });
  Bind(in, "surface_free(id:number)", [](SurfaceId s) {
    // Only what a mod made is a mod's to free; the game's own surfaces stay.
    if (std::find(State().surfaces.begin(), State().surfaces.end(), s) == State().surfaces.end())
      throw BindError{"the surface is the game's own"};
    // Freeing the current target would leave drawing aimed at a surface that is gone, so the
    // script has to reset the target first.
    if (GetTarget() == s) throw BindError{"the surface is being drawn to"};
    FreeSurface(s);
    // The id has to leave the list together with the surface, else a later surface_free would pass
    // the ownership test for something already freed.
    std::erase(State().surfaces, s);
  });
  Bind(in, "surface_exists(id:number)", [](double s) { return SurfaceExists(SurfaceId{ToInt(s)}); });
  Bind(in, "surface_get_width(id:number)", SurfaceWidth);
  Bind(in, "surface_get_height(id:number)", SurfaceHeight);
  // The texture of a surface is the surface itself wherever a texture is taken.
  Bind(in, "surface_get_texture(id:number)", [](SurfaceId s) { return s.index; });
  Bind(in, "surface_set_target(id:number)", [](SurfaceId s) {
    // The count goes up only when the push succeeded; counting a failed one would make a later pop
    // take off a target that the mod never set.
    if (PushTarget(s)) ++State().pushedTargets;
  });
  Bind(in, "surface_reset_target()", [] {
    DrawState& state = State();
    // A reset without a matching set does nothing, so a mod cannot pop a target that was in place
    // before its own.
    if (state.pushedTargets == 0) return;
    PopTarget();
    --state.pushedTargets;
  });
  Bind(in, "surface_set_target_ext(index:number, id:number)", [](double index, SurfaceId s) {
    if (ToInt(index) != 0) throw BindError{"only target 0 is drawn to"};
    // The comma expression counts the push and yields true, so the script learns whether the
    // target was set, which surface_set_target does not tell.
    return PushTarget(s) ? (++State().pushedTargets, true) : false;
  });
  Bind(in, "surface_get_target()", [] {
    const auto target = GetTarget();
    // With no target pushed the answer is the application surface, so a script gets a surface
    // number here and not an empty mark.
    return target ? target->index : ApplicationSurface().index;
  });
  Bind(in, "draw_surface(id:number, x:number, y:number)", DrawSurface);
  Bind(in, "draw_surface_stretched(id:number, x:number, y:number, w:number, h:number)",
       [](SurfaceId s, double x, double y, double w, double h) { DrawSurfaceStretched(s, x, y, w, h); });
  Bind(in,
       "draw_surface_stretched_ext(id:number, x:number, y:number, w:number, h:number, col:number, "
       "alpha:number)",
       DrawSurfaceStretched);
  Bind(in, "draw_surface_tiled(id:number, x:number, y:number)",
       [](SurfaceId s, double x, double y) { DrawSurfaceTiled(s, x, y); });
  Bind(in,
       "draw_surface_tiled_ext(id:number, x:number, y:number, xscale:number, yscale:number, col:number, "
       "alpha:number)",
       DrawSurfaceTiled);
  Bind(in,
       "draw_surface_part(id:number, left:number, top:number, width:number, height:number, x:number, "
       "y:number)",
       [](SurfaceId s, double l, double t, double w, double h, double x, double y) {
         DrawSurfacePart(s, ToInt(l), ToInt(t), ToInt(w), ToInt(h), x, y);
       });
  Bind(in,
       "draw_surface_part_ext(id:number, left:number, top:number, width:number, height:number, x:number, "
       "y:number, xscale:number, yscale:number, col:number, alpha:number)",
       [](SurfaceId s, double l, double t, double w, double h, double x, double y, double xs, double ys,
          Color c, double alpha) {
         const Color colours[4] = {c, c, c, c};
         // The same form as draw_surface_general with rotation 0 and one colour at all four
         // corners, in step with draw_sprite_part_ext.
         DrawSurfaceGeneral(s, ToInt(l), ToInt(t), ToInt(w), ToInt(h), x, y, xs, ys, 0, colours, alpha);
       });
  Bind(
      in,
      "draw_surface_ext(id:number, x:number, y:number, xscale:number, yscale:number, rot:number, col:number, "
      "alpha:number)",
      DrawSurfaceExt);
  Bind(in,
       "draw_surface_general(id:number, left:number, top:number, width:number, height:number, x:number, "
       "y:number, xscale:number, yscale:number, rot:number, c1:number, c2:number, c3:number, c4:number, "
       "alpha:number)",
       [](SurfaceId s, double l, double t, double w, double h, double x, double y, double xs, double ys,
          double rot, Color c1, Color c2, Color c3, Color c4, double alpha) {
         const Color colours[4] = {c1, c2, c3, c4};
         DrawSurfaceGeneral(s, ToInt(l), ToInt(t), ToInt(w), ToInt(h), x, y, xs, ys, rot, colours, alpha);
       });
  Bind(in, "surface_getpixel(id:number, x:number, y:number)", [](SurfaceId s, double x, double y) {
    return static_cast<double>(SurfaceGetPixel(s, ToInt(x), ToInt(y)) & 0xFFFFFF);
  });
  // Differs from surface_getpixel only in leaving out the mask, so the top byte of the pixel is
  // kept as well.
  Bind(in, "surface_getpixel_ext(id:number, x:number, y:number)", [](SurfaceId s, double x, double y) {
    return static_cast<double>(SurfaceGetPixel(s, ToInt(x), ToInt(y)));
  });
  Bind(in, "surface_copy(destination:number, x:number, y:number, source:number)",
       [](SurfaceId to, double x, double y, SurfaceId from) {
         // The destination becomes the target while the source is drawn, so one surface in both
         // roles would be read and written at once.
         if (to == from) throw BindError{"a surface is not copied onto itself"};
         // If the destination cannot be made the target, the copy is left out before the blend
         // mode is touched, so there is nothing to restore. The push is not added to pushedTargets
         // because the PopTarget below undoes it within the same call.
         if (!PushTarget(to)) return;
         // The mode is kept so that the mod's own choice is back in force after the copy. Copy
         // itself is not among the modes that BlendOf offers to scripts.
         const BlendMode was = GetBlendMode();
         SetBlendMode(BlendMode::Copy);
         DrawSurface(from, x, y);
         SetBlendMode(was);
         PopTarget();
       });

  // --- Colours ---
  Bind(in, "merge_colour(col1:number, col2:number, amount:number)",
       [](Color a, Color b, double amount) { return MergeColor(a, b, std::clamp(amount, 0.0, 1.0)); });
  Bind(in, "make_colour_rgb(red:number, green:number, blue:number)", Color::Rgb);
  Bind(in, "make_colour_hsv(hue:number, saturation:number, value:number)", Color::Hsv);
  Bind(in, "colour_get_red(col:number)", [](Color c) { return static_cast<int>(c.r); });
  Bind(in, "colour_get_green(col:number)", [](Color c) { return static_cast<int>(c.g); });
  Bind(in, "colour_get_blue(col:number)", [](Color c) { return static_cast<int>(c.b); });
  Bind(in, "colour_get_hue(col:number)", [](Color c) { return c.Hue(); });
  Bind(in, "colour_get_saturation(col:number)", [](Color c) { return c.Saturation(); });
  Bind(in, "colour_get_value(col:number)", [](Color c) { return c.Value(); });

  // --- Window and display ---
  Bind(in, "window_get_fullscreen()", [] { return Devices() && Devices()->Fullscreen(); });
  Bind(in, "window_get_x()", [] { return Devices() ? Devices()->WindowX() : 0; });
  Bind(in, "window_get_y()", [] { return Devices() ? Devices()->WindowY() : 0; });
  // Without devices the GUI size stands in for the window, so a script that divides by the width
  // or height is not handed the plain 0 that the position functions use.
  Bind(in, "window_get_width()", [] { return Devices() ? Devices()->WindowWidth() : GuiWidth(); });
  Bind(in, "window_get_height()", [] { return Devices() ? Devices()->WindowHeight() : GuiHeight(); });
  Bind(in, "display_get_gui_width()", GuiWidth);
  Bind(in, "display_get_gui_height()", GuiHeight);

  // --- Keyboard ---
  Bind(in, "keyboard_check(key:number)",
       [](double key) { return Devices() && Devices()->KeyDown(ToInt(key)); });
  Bind(in, "keyboard_check_pressed(key:number)",
       [](double key) { return Devices() && Devices()->KeyPressed(ToInt(key)); });
  Bind(in, "keyboard_check_released(key:number)",
       [](double key) { return Devices() && Devices()->KeyReleased(ToInt(key)); });
  Bind(in, "keyboard_check_direct(key:number)",
       [](double key) { return Devices() && Devices()->KeyDirect(ToInt(key)); });
  Bind(in, "keyboard_key_press(key:number)", [](double key) {
    // The bounds are compared on the double, before ToInt, so a NaN or a huge number is dropped.
    // Keys 0 and 1 are not simulated, and anything out of range is ignored without an error.
    if (Devices() && key >= 2 && key < vk::kKeyCount) Devices()->SimulateKey(ToInt(key), true);
  });
  Bind(in, "keyboard_key_release(key:number)", [](double key) {
    // Keeps the same bounds as the press, so every key that a script can press it can also
    // release.
    if (Devices() && key >= 2 && key < vk::kKeyCount) Devices()->SimulateKey(ToInt(key), false);
  });
  // Keys are named by ord("A") of the language's own, with capital letters.

  // --- Mouse ---
  Bind(in, "mouse_check_button(numb:number)",
       [](double b) { return Devices() && Devices()->MouseDown(ToInt(b)); });
  Bind(in, "mouse_check_button_pressed(numb:number)",
       [](double b) { return Devices() && Devices()->MousePressed(ToInt(b)); });
  Bind(in, "mouse_check_button_released(numb:number)",
       [](double b) { return Devices() && Devices()->MouseReleased(ToInt(b)); });
  Bind(in, "mouse_wheel_up()", [] { return Devices() && Devices()->WheelUp(); });
  Bind(in, "mouse_wheel_down()", [] { return Devices() && Devices()->WheelDown(); });
  Bind(in, "window_mouse_get_x()", [] { return Devices() ? Devices()->MouseWindow().x : 0.0; });
  Bind(in, "window_mouse_get_y()", [] { return Devices() ? Devices()->MouseWindow().y : 0.0; });
  Bind(in, "device_mouse_x_to_gui(device:number)", [](double device) {
    // Out of range numbers are drawn to the nearest point, so device 12 reads point 9; PadSlot, by
    // contrast, refuses a bad number.
    const int point = std::clamp(ToInt(device), 0, 9);
    return Devices() ? Devices()->TouchGui(point).x : 0.0;
  });
  Bind(in, "device_mouse_y_to_gui(device:number)", [](double device) {
    const int point = std::clamp(ToInt(device), 0, 9);
    return Devices() ? Devices()->TouchGui(point).y : 0.0;
  });

  // --- Gamepad ---
  Bind(in, "gamepad_axis_value(device:number, axisIndex:number)", [](double device, double axis) {
    const int slot = PadSlot(device);
    const int a = ToInt(axis);
    // The range is half open: kFirstAxis is the first valid number and kFirstAxis + kAxisCount the
    // first one past the end. The axis is passed on as the script gave it, without taking off the
    // base, and anything out of range reads as a stick at rest.
    if (!Devices() || slot < 0 || a < pad::kFirstAxis || a >= pad::kFirstAxis + pad::kAxisCount) return 0.0;
    return Devices()->PadAxis(slot, a);
  });
  Bind(in, "gamepad_button_check_pressed(device:number, buttonIndex:number)",
       [](double device, double button) {
         const int slot = PadSlot(device);
         const int b = ToInt(button);
         // Devices is tested first, so the call below never goes through a null pointer. A bad
         // slot or button number answers false, which lets a script ask about any slot without
         // first finding out whether it is valid.
         if (!Devices() || slot < 0 || b < pad::kFirstButton || b >= pad::kFirstButton + pad::kButtonCount)
           return false;
         return Devices()->PadPressed(slot, b);
       });
}
