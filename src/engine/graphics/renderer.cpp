#include "engine/graphics/renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/letterbox.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/render_queue.h"
#include "engine/graphics/sprite.h"

namespace {

enum class Mode { Off, Null, Window, Headless };

// x' = a x + b y + c, y' = d x + e y + f, from target coordinates to normalised device coordinates.
struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
};

struct Texture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

// Which texels of an atlas page are wholly opaque, a bit each, for telling what a tile hides.
struct OpaqueTexels {
  int width = 0;
  int height = 0;
  std::vector<std::uint64_t> bits;

  explicit OpaqueTexels(const Image& image) : width(image.width), height(image.height) {
    bits.assign((static_cast<std::size_t>(width) * height + 63) / 64, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
      if (image.rgba[i * 4 + 3] == 255) bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
  }
  bool Opaque(int left, int top, int right, int bottom) const {
    if (left < 0 || top < 0 || right > width || bottom > height || left >= right || top >= bottom)
      return false;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (!(bits[i / 64] >> (i % 64) & 1)) return false;
      }
    }
    return true;
  }
};

struct Surface {
  int width = 0;
  int height = 0;
  Texture texture;
  GLuint framebuffer = 0;
  // Which cells of kCellSize pixels have been drawn on since the surface was last cleared whole, a
  // row of cells after another; a fresh surface is one cleared to transparent.
  std::vector<bool> drawn;
};

struct Program {
  std::string name;
  GLuint id = 0;
  GLint projection = -1;
  std::unordered_map<std::string, GLint> uniforms;
};

// Where drawing goes and how target coordinates map onto its pixels.
struct Target {
  GLuint framebuffer = 0;
  int width = 0;
  int height = 0;
  Box viewport;  // in framebuffer pixels, row 0 at the top of the picture
  Affine projection;
  gfx::Area visible;
  std::optional<Box> clip;
  std::optional<SurfaceId> surface;
};

// What a batch shares besides the target: the texture, the colour that the flat shader draws it in
// (surfaces drawn flat, or flat under a shader of the caller's), the blend and the sampling.
struct Batch {
  gfx::TextureRef texture;
  std::optional<Color> flat;
  BlendMode blend = BlendMode::Normal;
  bool smooth = false;
  std::vector<gfx::RawVertex> vertices;
  // The most vertices it held at a flush since its storage was last looked at (see TrimBatches).
  std::size_t peak = 0;
  // Whether its vertices are of pies or of sprites in a flat colour, which only the full sprite shader
  // draws; the rest go through the plain one, which does less for every pixel. Keeping the two apart
  // lets the many plain draws take the cheaper shader whatever is drawn among them.
  bool cut = false;
  // Whether any of its vertices has a tint other than white at full alpha; the batches that have none
  // go through the untinted shader, which does the least for every pixel.
  bool tinted = false;
  // Whether all its vertices are of sprites in a flat colour (no pie, nothing plain joined it), which
  // the silhouette shader draws for less than the full one.
  bool allFlat = true;
  // Whether any of its vertices is of a pie; a cut batch with none, plain sprites drawn among
  // silhouettes, goes through the mixed shader, which leaves out the pies' work.
  bool pies = false;
};

constexpr int kCellSize = 32;
// The cells in which the batches note what they draw over: smaller than a sprite, so that things side
// by side (the slots of a bar and their counts) are not taken for things drawn over one another.
constexpr int kBatchCellSize = 16;
static_assert(kCellSize % kBatchCellSize == 0);

struct State {
  Mode mode = Mode::Off;
  std::string assetFolder;

  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::function<std::pair<int, int>()> drawableSize;
  std::function<void()> swap;

  // The composed frame, the size of the window or of the headless picture.
  Surface frame;
  SurfaceId applicationSurface;
  // Zero until the game picks a size: then the surface follows the window.
  int applicationWidth = 0;
  int applicationHeight = 0;
  int guiWidth = 0;
  int guiHeight = 0;
  bool guiSizeSet = false;

  struct View {
    double x = 0, y = 0, width = 0, height = 0, angle = 0;
  } view;

  std::vector<std::optional<Surface>> surfaces;
  std::vector<Texture> atlasPages;
  // The opaque texels of each page loaded, and which sprite frames have been found opaque, by sprite
  // and frame; both go when a page is loaded anew.
  std::vector<std::optional<OpaqueTexels>> atlasOpaque;
  std::unordered_map<std::uint64_t, bool> opaqueFrames;
  // Which rectangles of texels, by page and corners, are opaque in every texel; these go with the pages.
  std::unordered_map<std::uint64_t, bool> opaqueRegions;
  // The file each atlas texture was read from, so that a sprite bank loaded later replaces it.
  std::vector<std::string> atlasPaths;
  // Pictures given for atlas pages in place of their files, each with the path the page had then: once
  // the page number names another page (a bank loaded later, pages added anew), it no longer applies.
  struct GivenPage {
    std::string path;
    Image image;
  };
  std::unordered_map<int, GivenPage> pageImages;
  std::vector<Texture> glyphPages;
  // The atlas page whose free rows hold glyphs of the main font.
  std::optional<int> glyphHost;
  Texture white;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  // A batch's vertices with the repeated ones (the corners two triangles share) left out, and the
  // triangles' corners as indices into them; kept from batch to batch like the batches' own storage.
  std::vector<gfx::RawVertex> sharedVertices;
  std::vector<GLuint> indices;
  GLuint samplers[2] = {0, 0};

  std::vector<Program> programs;
  ShaderId defaultShader;
  ShaderId plainShader;
  ShaderId untintedShader;
  ShaderId silhouetteShader;
  ShaderId mixedShader;
  ShaderId flatShader;
  std::optional<ShaderId> userShader;

  Target target;
  std::vector<Target> targetStack;

  Color color = colors::kWhite;
  double alpha = 1;
  BlendMode blend = BlendMode::Normal;
  bool mask[4] = {true, true, true, true};
  std::optional<Color> flat;
  bool smooth = false;

  // The draws since the target, clip, channel mask or shader last changed, in batches of one texture,
  // blend and sampling. A draw joins the latest batch of its kind that nothing drawn after it touches
  // on the target, so that the batches drawn in turn give the very pixels of the draws in turn. The
  // batches stay allocated from run to run; the first `batchCount` hold this run's draws.
  std::vector<Batch> batches;
  int batchCount = 0;
  // The texture of the last draw, whose white texel the next shape or pie goes on.
  gfx::TextureRef lastTexture;
  // The target cut into cells of kBatchCellSize framebuffer pixels, each holding the serial of the last
  // batch that drew on it; serials below `serialBase`, the serial of batches[0], are of runs drawn.
  std::vector<std::uint64_t> cells;
  int cellColumns = 0;
  int cellRows = 0;
  std::uint64_t serialBase = 1;
  // The vertex buffer is written on from `bufferUsed` until full, then given fresh storage of the same
  // size, so that the driver neither waits for earlier draws nor reallocates every draw.
  std::size_t bufferCapacity = 0;
  std::size_t bufferUsed = 0;
  // The largest batch uploaded, and the frames begun, since the storage was last looked at.
  std::size_t bufferPeak = 0;
  int framesSinceTrim = 0;
  std::uint64_t framesBegun = 0;
  int drawCalls = 0;
  // Whether this frame's application surface has gone into the window yet.
  bool composed = false;
  // A headless picture that nobody looks at is left out (SetPictureDrawing); reading its pixels puts
  // it back for good.
  bool pictureLeftOut = false;
  bool picturePixelsRead = false;
  // Surfaces drawn afresh each frame they are used, which a left-out picture leaves out too.
  std::unordered_set<int> scratchSurfaces;
};

State& state() {
  static State instance;
  return instance;
}

bool UsesGl() { return state().mode == Mode::Window || state().mode == Mode::Headless; }

// What was found opaque on the atlas pages no longer holds once a page is loaded anew.
void ForgetOpaqueTexels() {
  state().opaqueFrames.clear();
  state().opaqueRegions.clear();
  gfx::ForgetTileBlocks();
}

bool AllChannelsWritten() {
  const bool* mask = state().mask;
  return mask[0] && mask[1] && mask[2] && mask[3];
}

bool PictureLeftOut() {
  const State& s = state();
  return s.mode == Mode::Headless && s.pictureLeftOut && !s.picturePixelsRead;
}

// Whether drawing into the current target goes nowhere: the application surface and the composed
// frame of a picture that is left out. The game's own surfaces are always drawn, since what they keep
// is seen later.
bool TargetLeftOut() {
  const State& s = state();
  return PictureLeftOut() && (!s.target.surface || *s.target.surface == s.applicationSurface ||
                              s.scratchSurfaces.contains(s.target.surface->index));
}

// The picture's pixels are about to be read: from now on every frame is drawn in full.
void PicturePixelsRead(std::optional<SurfaceId> surface) {
  State& s = state();
  if (PictureLeftOut() &&
      (!surface || *surface == s.applicationSurface || s.scratchSurfaces.contains(surface->index)))
    s.picturePixelsRead = true;
}

// --- Files and images ---------------------------------------------------------------------------

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return {};
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string DefaultAssetFolder() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "assets";
  const std::filesystem::path program = std::filesystem::path(std::string(buffer, length)).parent_path();
  // The build puts programs in build/bin; the shaders stay in the checkout's assets.
  for (const auto& candidate : {program / "../assets", program / "../../assets"}) {
    if (std::filesystem::exists(candidate / "shaders")) return candidate.lexically_normal().string();
  }
  return "assets";
}

std::optional<Image> ImageFromSurface(SDL_Surface* loaded) {
  if (!loaded) return std::nullopt;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) return std::nullopt;
  Image image{converted->w, converted->h, std::vector<std::uint8_t>(converted->w * converted->h * 4)};
  for (int row = 0; row < converted->h; ++row) {
    const auto* source = static_cast<const std::uint8_t*>(converted->pixels) + row * converted->pitch;
    std::copy_n(source, converted->w * 4, image.rgba.data() + row * converted->w * 4);
  }
  SDL_FreeSurface(converted);
  return image;
}

// --- GL objects ---------------------------------------------------------------------------------

Texture MakeTexture(int width, int height, const std::uint8_t* rgba) {
  Texture texture{0, width, height};
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

void FreeTexture(Texture& texture) {
  if (texture.id) glDeleteTextures(1, &texture.id);
  texture = {};
}

// The glyphs are lost with the page that holds them: all are drawn again, on sheets made anew.
void ResetGlyphs() {
  State& s = state();
  for (Texture& page : s.glyphPages) FreeTexture(page);
  s.glyphPages.clear();
  s.glyphHost.reset();
  gfx::ForgetGlyphs();
}

Surface MakeSurface(int width, int height) {
  Surface surface{width, height};
  if (!UsesGl()) return surface;
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * height * 4, 0);
  surface.texture = MakeTexture(width, height, clear.data());
  glGenFramebuffers(1, &surface.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.texture.id, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("a drawing surface of {}x{} could not be made", width, height);
  }
  return surface;
}

void FreeSurfaceObjects(Surface& surface) {
  if (surface.framebuffer) glDeleteFramebuffers(1, &surface.framebuffer);
  surface.framebuffer = 0;
  FreeTexture(surface.texture);
}

// Whether a shader stage compiled or a program linked; the driver's reason goes to the log otherwise.
template <class GetStatus, class GetLog>
bool Built(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, std::string_view failure,
           const std::string& name) {
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return true;
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  LogError("shader {} does not {}: {}", name, failure, log);
  return false;
}

GLuint CompileStage(GLenum stage, const std::string& source, const std::string& name) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  if (!Built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "compile", name)) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds NAME.vert and NAME.frag from the asset folder; a program id of 0 when that fails.
void BuildProgram(Program& program) {
  const std::filesystem::path folder = std::filesystem::path(state().assetFolder) / "shaders";
  const std::string vertexSource = ReadText(folder / (program.name + ".vert"));
  const std::string fragmentSource = ReadText(folder / (program.name + ".frag"));
  if (vertexSource.empty() || fragmentSource.empty()) {
    LogError("shader {} is missing from {}", program.name, folder.string());
    return;
  }
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, program.name + ".vert");
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, program.name + ".frag");
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vertex);
  glAttachShader(id, fragment);
  // Every shader of the game takes the same three inputs.
  glBindAttribLocation(id, 0, "position");
  glBindAttribLocation(id, 1, "texcoord");
  glBindAttribLocation(id, 2, "color");
  glBindAttribLocation(id, 3, "arc");
  glBindAttribLocation(id, 4, "place");
  glLinkProgram(id);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  if (!Built(id, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "link", program.name)) {
    glDeleteProgram(id);
    return;
  }
  program.id = id;
  program.projection = glGetUniformLocation(id, "projection");
  glUseProgram(id);
  glUniform1i(glGetUniformLocation(id, "tex"), 0);
}

Program* ProgramOf(ShaderId shader) {
  auto& programs = state().programs;
  return shader.index >= 0 && shader.index < static_cast<int>(programs.size()) ? &programs[shader.index]
                                                                               : nullptr;
}

// The picture given for a page while the page is still the one it was given for; a stale one is let go.
const Image* GivenPageImage(int page) {
  auto& given = state().pageImages;
  const auto found = given.find(page);
  if (found == given.end()) return nullptr;
  if (found->second.path != AtlasPagePath(page)) {
    given.erase(found);
    return nullptr;
  }
  return &found->second.image;
}

Texture& AtlasTexture(int page) {
  auto& pages = state().atlasPages;
  if (page >= static_cast<int>(pages.size())) {
    pages.resize(page + 1);
    state().atlasPaths.resize(page + 1);
  }
  Texture& texture = pages[page];
  if (texture.id || !UsesGl()) return texture;
  std::optional<Image> image;
  const std::string path = AtlasPagePath(page);
  state().atlasPaths[page] = path;
  if (const Image* given = GivenPageImage(page)) {
    image = *given;
  } else {
    image = LoadImageFile(path);
  }
  if (!image) image = Image{1, 1, {0, 0, 0, 0}};
  texture = MakeTexture(image->width, image->height, image->rgba.data());
  auto& opaque = state().atlasOpaque;
  if (page >= static_cast<int>(opaque.size())) opaque.resize(page + 1);
  opaque[page].emplace(*image);
  ForgetOpaqueTexels();
  return texture;
}

const Texture* TextureOf(gfx::TextureRef ref) {
  State& s = state();
  switch (ref.kind) {
    case gfx::TextureKind::White: return &s.white;
    case gfx::TextureKind::Atlas: return ref.index >= 0 ? &AtlasTexture(ref.index) : nullptr;
    case gfx::TextureKind::Surface:
      if (ref.index < 0 || ref.index >= static_cast<int>(s.surfaces.size()) || !s.surfaces[ref.index]) {
        return nullptr;
      }
      return &s.surfaces[ref.index]->texture;
    case gfx::TextureKind::Glyphs:
      return ref.index >= 0 && ref.index < static_cast<int>(s.glyphPages.size()) ? &s.glyphPages[ref.index]
                                                                                 : nullptr;
  }
  return nullptr;
}

// --- Targets ------------------------------------------------------------------------------------

// Maps the rectangle (x, y, width, height) of target coordinates, turned by `angle` about its centre,
// onto the whole viewport. Row 0 of every framebuffer is the top of its picture, so that surfaces read
// back and sample the right way up; only the window's own framebuffer is flipped, by the final copy.
Affine ViewProjection(double x, double y, double width, double height, double angle) {
  const double cx = x + width / 2;
  const double cy = y + height / 2;
  const double cosine = std::cos(Radians(angle));
  const double sine = std::sin(Radians(angle));
  const double sx = width != 0 ? 2 / width : 0;
  const double sy = height != 0 ? 2 / height : 0;
  // Turning the camera counterclockwise turns the picture clockwise.
  Affine m;
  m.a = cosine * sx;
  m.b = sine * sx;
  m.d = -sine * sy;
  m.e = cosine * sy;
  m.c = -(m.a * cx + m.b * cy);
  m.f = -(m.d * cx + m.e * cy);
  return m;
}

gfx::Area ViewArea(double x, double y, double width, double height, double angle) {
  if (angle == 0) return {x, y, x + width, y + height};
  const double cx = x + width / 2;
  const double cy = y + height / 2;
  const double cosine = std::abs(std::cos(Radians(angle)));
  const double sine = std::abs(std::sin(Radians(angle)));
  const double halfWidth = (width * cosine + height * sine) / 2;
  const double halfHeight = (width * sine + height * cosine) / 2;
  return {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
}

void SetTargetView(Target& target, double x, double y, double width, double height, double angle) {
  target.projection = ViewProjection(x, y, width, height, angle);
  target.visible = ViewArea(x, y, width, height, angle);
}

Target SurfaceTarget(SurfaceId id, const Surface& surface) {
  Target target;
  target.framebuffer = surface.framebuffer;
  target.width = surface.width;
  target.height = surface.height;
  target.viewport = {0, 0, surface.width - 1, surface.height - 1};
  target.surface = id;
  SetTargetView(target, 0, 0, surface.width, surface.height, 0);
  return target;
}

// The clip box in framebuffer pixels, inside the viewport.
Box Scissor(const Target& target) {
  Box box = target.viewport;
  if (!target.clip) return box;
  const Box& clip = *target.clip;
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const Vec2 corner :
       {Vec2{double(clip.left), double(clip.top)}, Vec2{clip.right + 1.0, double(clip.top)},
        Vec2{double(clip.left), clip.bottom + 1.0}, Vec2{clip.right + 1.0, clip.bottom + 1.0}}) {
    const Vec2 ndc = target.projection.Apply(corner);
    const double px = target.viewport.left + (ndc.x + 1) / 2 * target.viewport.Width();
    const double py = target.viewport.top + (ndc.y + 1) / 2 * target.viewport.Height();
    left = std::min(left, px), right = std::max(right, px);
    top = std::min(top, py), bottom = std::max(bottom, py);
  }
  const Box pixels{Round(left), Round(top), Round(right) - 1, Round(bottom) - 1};
  return {std::max(box.left, pixels.left), std::max(box.top, pixels.top), std::min(box.right, pixels.right),
          std::min(box.bottom, pixels.bottom)};
}

// Whether the batch's colours are already weighted by their alpha. Drawing over a transparent surface
// with the normal blend leaves its pixels so (colour times alpha), so a surface drawn back is blended as
// such; otherwise text baked into a clear surface would come back with dark edges.
bool Premultiplied(const Batch& batch) {
  return batch.texture.kind == gfx::TextureKind::Surface && !state().userShader && !batch.flat;
}

void ApplyBlend(BlendMode mode, bool premultiplied) {
  glEnable(GL_BLEND);
  const GLenum source = premultiplied ? GL_ONE : GL_SRC_ALPHA;
  switch (mode) {
    case BlendMode::Normal:
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(source, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Add:
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(source, GL_ONE, GL_ONE, GL_ONE);
      break;
    case BlendMode::Subtract:
      glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
      glBlendFuncSeparate(source, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Max: glBlendEquation(GL_MAX); break;
    case BlendMode::Multiply:
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Copy: glDisable(GL_BLEND); break;
  }
}

// The batches and the vertex buffer keep their storage from frame to frame, so that the usual frame
// allocates nothing. A frame that draws far more than the others (the first frames of a loaded island,
// before the culling passes have put away what is out of sight, draw everything on it) would leave
// them that large for the rest of the game; every few seconds, storage more than twice what the frames
// since needed goes back.
constexpr int kTrimFrames = 300;
constexpr std::size_t kKeptVertices = std::size_t{1} << 16;

// Puts the vertices into the vertex buffer and returns the index of the first.
GLint Upload(std::span<const gfx::RawVertex> vertices) {
  State& s = state();
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  s.bufferPeak = std::max(s.bufferPeak, vertices.size());
  if (s.bufferUsed + vertices.size() > s.bufferCapacity) {
    s.bufferCapacity = std::max({s.bufferCapacity, vertices.size(), kKeptVertices});
    glBufferData(GL_ARRAY_BUFFER, s.bufferCapacity * sizeof(gfx::RawVertex), nullptr, GL_STREAM_DRAW);
    s.bufferUsed = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, s.bufferUsed * sizeof(gfx::RawVertex),
                  vertices.size() * sizeof(gfx::RawVertex), vertices.data());
  const auto first = static_cast<GLint>(s.bufferUsed);
  s.bufferUsed += vertices.size();
  return first;
}

// A vertex as the words it is stored in. Only a vertex the same bit for bit may stand in for another:
// one that merely compares equal (0 and -0) could still change the pixels.
using VertexWords = std::array<std::uint32_t, sizeof(gfx::RawVertex) / 4>;
static_assert(sizeof(gfx::RawVertex) == sizeof(VertexWords));
VertexWords WordsOf(const gfx::RawVertex& vertex) { return std::bit_cast<VertexWords>(vertex); }

// A hash of a vertex's bits, for finding it again among those just uploaded.
std::uint32_t VertexHash(const gfx::RawVertex& vertex) {
  std::uint32_t hash = 2166136261u;
  for (const std::uint32_t word : WordsOf(vertex)) hash = (hash ^ word) * 16777619u;
  return hash ^ hash >> 15;
}

// Uploads the triangles' vertices, each vertex met again shortly after (the corners that the two
// triangles of a quad share, the rings of a glow) only once, and binds the indices that draw them in
// their order. The driver then transforms and clips every corner once; the triangles, and so the
// pixels, are the same. Returns the number of indices.
GLsizei UploadShared(std::span<const gfx::RawVertex> vertices) {
  State& s = state();
  constexpr std::size_t kRecent = 1024;
  std::array<std::int32_t, kRecent> recent;
  recent.fill(-1);
  s.sharedVertices.clear();
  s.indices.clear();
  for (const gfx::RawVertex& vertex : vertices) {
    std::int32_t& slot = recent[VertexHash(vertex) % kRecent];
    if (slot < 0 || WordsOf(s.sharedVertices[static_cast<std::size_t>(slot)]) != WordsOf(vertex)) {
      slot = static_cast<std::int32_t>(s.sharedVertices.size());
      s.sharedVertices.push_back(vertex);
    }
    s.indices.push_back(static_cast<GLuint>(slot));
  }
  const auto first = static_cast<GLuint>(Upload(s.sharedVertices));
  for (GLuint& index : s.indices) index += first;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(GLuint)),
               s.indices.data(), GL_STREAM_DRAW);
  return static_cast<GLsizei>(s.indices.size());
}

void DrawBatch(const Batch& batch) {
  State& s = state();
  const Texture* texture = TextureOf(batch.texture);
  const auto built = [](ShaderId shader) { return ProgramOf(shader)->id != 0; };
  ShaderId sprites = s.defaultShader;
  if (batch.cut) {
    if (batch.allFlat && built(s.silhouetteShader)) {
      sprites = s.silhouetteShader;
    } else if (!batch.pies && built(s.mixedShader)) {
      sprites = s.mixedShader;
    }
  } else if (!batch.tinted && built(s.untintedShader)) {
    sprites = s.untintedShader;
  } else if (built(s.plainShader)) {
    sprites = s.plainShader;
  }
  const ShaderId shaderId = s.userShader.value_or(batch.flat ? s.flatShader : sprites);
  Program* program = ProgramOf(shaderId);
  if (!texture || !program || !program->id) return;
  ApplyBlend(batch.blend, Premultiplied(batch));
  glUseProgram(program->id);
  const Affine& m = s.target.projection;
  const GLfloat matrix[16] = {GLfloat(m.a), GLfloat(m.d), 0, 0, GLfloat(m.b), GLfloat(m.e), 0, 0, 0, 0, 1, 0,
                              GLfloat(m.c), GLfloat(m.f), 0, 1};
  glUniformMatrix4fv(program->projection, 1, GL_FALSE, matrix);
  if (batch.flat && !s.userShader) {
    glUniform3f(glGetUniformLocation(program->id, "flatColor"), batch.flat->r / 255.f, batch.flat->g / 255.f,
                batch.flat->b / 255.f);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture->id);
  glBindSampler(0, s.samplers[batch.smooth ? 1 : 0]);
  const GLsizei count = UploadShared(batch.vertices);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  ++s.drawCalls;
}

void Flush() {
  State& s = state();
  if (s.batchCount == 0) return;
  const int count = std::exchange(s.batchCount, 0);
  s.serialBase += count;
  if (!UsesGl() || TargetLeftOut()) {
    for (int i = 0; i < count; ++i) s.batches[i].vertices.clear();
    return;
  }
  const Target& target = s.target;
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(target.viewport.left, target.viewport.top, target.viewport.Width(), target.viewport.Height());
  const Box scissor = Scissor(target);
  glEnable(GL_SCISSOR_TEST);
  glScissor(scissor.left, scissor.top, std::max(0, scissor.Width()), std::max(0, scissor.Height()));
  glColorMask(s.mask[0], s.mask[1], s.mask[2], s.mask[3]);
  glBindVertexArray(s.vertexArray);
  for (int i = 0; i < count; ++i) {
    Batch& batch = s.batches[i];
    batch.peak = std::max(batch.peak, batch.vertices.size());
    if (!batch.vertices.empty()) DrawBatch(batch);
    batch.vertices.clear();
  }
}

void TrimBatches() {
  State& s = state();
  if (++s.framesSinceTrim < kTrimFrames) return;
  s.framesSinceTrim = 0;
  for (Batch& batch : s.batches) {
    const std::size_t wanted = std::max(batch.peak, kKeptVertices);
    if (batch.vertices.empty() && batch.vertices.capacity() > 2 * wanted) {
      std::vector<gfx::RawVertex> smaller;
      smaller.reserve(batch.peak);
      batch.vertices.swap(smaller);
    }
    batch.peak = 0;
  }
  // The buffer takes fresh storage of the smaller size at the next upload.
  const std::size_t wanted = std::max(s.bufferPeak, kKeptVertices);
  if (s.indices.capacity() > 2 * wanted) {
    std::vector<GLuint>().swap(s.indices);
    std::vector<gfx::RawVertex>().swap(s.sharedVertices);
  }
  if (s.bufferCapacity > 2 * wanted) s.bufferCapacity = s.bufferUsed = wanted;
  s.bufferPeak = 0;
}

// Any change of state that the batch does not carry per vertex ends the batch first.
template <class Change>
void Changing(Change&& change) {
  Flush();
  change();
}

void ClearFramebuffer(GLuint framebuffer, Box viewport, float r, float g, float b, float a) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.left, viewport.top, viewport.Width(), viewport.Height());
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool StartGl() {
  State& s = state();
  if (s.assetFolder.empty()) s.assetFolder = DefaultAssetFolder();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  s.white = MakeTexture(1, 1, white);
  glGenVertexArrays(1, &s.vertexArray);
  glGenBuffers(1, &s.vertexBuffer);
  glGenBuffers(1, &s.indexBuffer);
  glBindVertexArray(s.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(gfx::RawVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(gfx::RawVertex),
                        reinterpret_cast<void*>(offsetof(gfx::RawVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(gfx::RawVertex),
                        reinterpret_cast<void*>(offsetof(gfx::RawVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(gfx::RawVertex),
                        reinterpret_cast<void*>(offsetof(gfx::RawVertex, arcStart)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(gfx::RawVertex),
                        reinterpret_cast<void*>(offsetof(gfx::RawVertex, placeX)));
  glGenSamplers(2, s.samplers);
  for (int smooth = 0; smooth < 2; ++smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(s.samplers[smooth], GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(s.samplers[smooth], GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(s.samplers[smooth], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.samplers[smooth], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Shaders named before the context existed are built now.
  for (Program& program : s.programs) BuildProgram(program);
  s.defaultShader = FindShader("default");
  s.plainShader = FindShader("plain");
  s.untintedShader = FindShader("untinted");
  s.silhouetteShader = FindShader("silhouette");
  s.mixedShader = FindShader("mixed");
  s.flatShader = FindShader("flat");
  if (!ProgramOf(s.defaultShader)->id) {
    LogError("the renderer has no sprite shader; nothing will be drawn");
    return false;
  }
  // Surfaces made while no context existed get their pixels now.
  for (auto& surface : s.surfaces) {
    if (surface) surface = MakeSurface(surface->width, surface->height);
  }
  return true;
}

void Start(Mode mode) {
  StopRenderer();
  State& s = state();
  s.mode = mode;
  s.target = {};
  s.targetStack.clear();
  s.pictureLeftOut = s.picturePixelsRead = false;
}

void ResizeFrame(int width, int height) {
  State& s = state();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (s.frame.width == width && s.frame.height == height) return;
  FreeSurfaceObjects(s.frame);
  s.frame = MakeSurface(width, height);
}

Surface* SurfaceOf(SurfaceId id) {
  auto& surfaces = state().surfaces;
  return id.index >= 0 && id.index < static_cast<int>(surfaces.size()) && surfaces[id.index]
             ? &*surfaces[id.index]
             : nullptr;
}

std::pair<int, int> ApplicationSize() {
  const State& s = state();
  if (s.applicationWidth > 0) return {s.applicationWidth, s.applicationHeight};
  return {std::max(s.frame.width, 1), std::max(s.frame.height, 1)};
}

std::pair<int, int> GuiSize() {
  const State& s = state();
  return s.guiSizeSet ? std::pair{s.guiWidth, s.guiHeight} : ApplicationSize();
}

void EnsureApplicationSurface() {
  State& s = state();
  const auto [width, height] = ApplicationSize();
  if (!SurfaceExists(s.applicationSurface)) {
    s.applicationSurface = CreateSurface(width, height);
  } else if (SurfaceWidth(s.applicationSurface) != width || SurfaceHeight(s.applicationSurface) != height) {
    ResizeSurface(s.applicationSurface, width, height);
  }
}

Box LetterboxBox(int width, int height, int windowWidth, int windowHeight) {
  // The same fit that the pointer is read back through, so that a click lands on what was drawn.
  const Letterbox fit = FitGui(windowWidth, windowHeight, width, height);
  return {Round(fit.offsetX), Round(fit.offsetY), Round(fit.offsetX + width * fit.scale) - 1,
          Round(fit.offsetY + height * fit.scale) - 1};
}

}  // namespace

// --- Images -------------------------------------------------------------------------------------

std::uint32_t Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool SaveImagePng(const Image& image, std::string_view path) {
  const std::string file(path);
  if (image.width <= 0 || image.height <= 0) {
    LogWarning("{} was not written: the picture is empty", file);
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    LogWarning("{} was not written: {}", file, SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) LogWarning("{} was not written: {}", file, SDL_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

std::optional<Image> LoadImageFile(std::string_view path) {
  const std::string file(path);
  std::optional<Image> image = ImageFromSurface(IMG_Load(file.c_str()));
  if (!image) LogWarning("{} could not be read: {}", file, SDL_GetError());
  return image;
}

// --- Modes --------------------------------------------------------------------------------------

bool StartWindowRenderer(std::function<std::pair<int, int>()> drawableSize, std::function<void()> swap) {
  Start(Mode::Window);
  State& s = state();
  s.drawableSize = std::move(drawableSize);
  s.swap = std::move(swap);
  if (!StartGl()) return false;
  const auto [width, height] = s.drawableSize();
  ResizeFrame(width, height);
  return true;
}

bool StartHeadlessRenderer(int width, int height) {
  Start(Mode::Headless);
  State& s = state();
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) {
    s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  EGLint major = 0, minor = 0;
  if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, &major, &minor)) {
    s.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, &major, &minor)) {
      LogError("no headless GL display could be opened (EGL error {:x})", eglGetError());
      s.mode = Mode::Off;
      return false;
    }
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(s.display, configAttributes, &config, 1, &count);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  s.context = eglCreateContext(s.display, count ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
  if (s.context == EGL_NO_CONTEXT || !eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
    LogError("no headless OpenGL ES 3.0 context could be made (EGL error {:x})", eglGetError());
    StopRenderer();
    return false;
  }
  if (!StartGl()) {
    StopRenderer();
    return false;
  }
  ResizeFrame(width, height);
  return true;
}

void StartNullRenderer(int width, int height) {
  Start(Mode::Null);
  ResizeFrame(width, height);
}

bool RendererDrawsPixels() { return UsesGl(); }

void StopRenderer() {
  State& s = state();
  gfx::ReleaseTileBlocks();
  if (UsesGl()) {
    for (Batch& batch : s.batches) batch.vertices.clear();
    s.batchCount = 0;
    s.bufferCapacity = s.bufferUsed = 0;
    for (auto& surface : s.surfaces) {
      if (surface) FreeSurfaceObjects(*surface);
    }
    FreeSurfaceObjects(s.frame);
    for (Texture& page : s.atlasPages) FreeTexture(page);
    for (Texture& page : s.glyphPages) FreeTexture(page);
    FreeTexture(s.white);
    for (Program& program : s.programs) {
      if (program.id) glDeleteProgram(program.id);
      program.id = 0;
      program.uniforms.clear();
    }
    glDeleteBuffers(1, &s.vertexBuffer);
    glDeleteBuffers(1, &s.indexBuffer);
    glDeleteVertexArrays(1, &s.vertexArray);
    glDeleteSamplers(2, s.samplers);
    s.vertexBuffer = s.indexBuffer = s.vertexArray = s.samplers[0] = s.samplers[1] = 0;
  }
  if (s.display != EGL_NO_DISPLAY) {
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s.context != EGL_NO_CONTEXT) eglDestroyContext(s.display, s.context);
    eglTerminate(s.display);
    eglReleaseThread();
  }
  s.display = EGL_NO_DISPLAY;
  s.context = EGL_NO_CONTEXT;
  s.atlasPages.clear();
  s.atlasPaths.clear();
  s.atlasOpaque.clear();
  ForgetOpaqueTexels();
  s.glyphPages.clear();
  s.glyphHost.reset();
  gfx::ForgetGlyphs();
  s.mode = Mode::Off;
  s.frame = {};
  s.lastTexture = {};
}

void SetAssetFolder(std::string folder) { state().assetFolder = std::move(folder); }

void SetApplicationSurfaceSize(int width, int height) {
  state().applicationWidth = std::max(width, 1);
  state().applicationHeight = std::max(height, 1);
}

// --- Frames -------------------------------------------------------------------------------------

void BeginFrame() {
  State& s = state();
  Flush();
  TrimBatches();
  ++s.framesBegun;
  s.composed = false;
  for (std::size_t page = 0; page < s.atlasPages.size(); ++page) {
    if (s.atlasPages[page].id && s.atlasPaths[page] != AtlasPagePath(static_cast<int>(page))) {
      FreeTexture(s.atlasPages[page]);
      ForgetOpaqueTexels();
      if (s.glyphHost == static_cast<int>(page)) ResetGlyphs();
    }
  }
  if (s.mode == Mode::Window) {
    const auto [width, height] = s.drawableSize();
    ResizeFrame(width, height);
  }
  EnsureApplicationSurface();
  s.drawCalls = 0;
  s.targetStack.clear();
  s.target = SurfaceTarget(s.applicationSurface, *SurfaceOf(s.applicationSurface));
  if (s.view.width > 0 && s.view.height > 0) {
    SetTargetView(s.target, s.view.x, s.view.y, s.view.width, s.view.height, s.view.angle);
  }
}

void BeginGui() {
  State& s = state();
  Flush();
  s.composed = true;
  s.targetStack.clear();
  const int frameWidth = std::max(s.frame.width, 1);
  const int frameHeight = std::max(s.frame.height, 1);

  // The application surface into the window, keeping its aspect.
  Target window;
  window.framebuffer = s.frame.framebuffer;
  window.width = frameWidth;
  window.height = frameHeight;
  const auto [applicationWidth, applicationHeight] = ApplicationSize();
  window.viewport = LetterboxBox(applicationWidth, applicationHeight, frameWidth, frameHeight);
  SetTargetView(window, 0, 0, applicationWidth, applicationHeight, 0);
  s.target = window;
  // At its own size, with every channel written, the picture is copied as it is rather than drawn;
  // filling the whole frame it leaves no bars to clear.
  const Surface* picture = SurfaceOf(s.applicationSurface);
  const bool copied = UsesGl() && picture && picture->width == window.viewport.Width() &&
                      picture->height == window.viewport.Height() && AllChannelsWritten();
  const bool barless = window.viewport.Width() == frameWidth && window.viewport.Height() == frameHeight;
  if (UsesGl() && !PictureLeftOut() && !(copied && barless))
    ClearFramebuffer(s.frame.framebuffer, {0, 0, frameWidth - 1, frameHeight - 1}, 0, 0, 0, 1);
  if (copied) {
    if (!PictureLeftOut()) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame.framebuffer);
      glDisable(GL_SCISSOR_TEST);
      const Box& to = window.viewport;
      glBlitFramebuffer(0, 0, picture->width, picture->height, to.left, to.top, to.left + picture->width,
                        to.top + picture->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      ++s.drawCalls;
    }
  } else {
    const BlendMode blend = s.blend;
    const bool smooth = s.smooth;
    const std::optional<ShaderId> shader = s.userShader;
    const std::optional<Color> flat = s.flat;
    s.blend = BlendMode::Copy;
    s.smooth = false;
    s.userShader.reset();
    s.flat.reset();
    DrawSurfaceStretched(s.applicationSurface, 0, 0, applicationWidth, applicationHeight);
    Flush();
    s.blend = blend;
    s.smooth = smooth;
    s.userShader = shader;
    s.flat = flat;
  }

  const auto [guiWidth, guiHeight] = GuiSize();
  window.viewport = LetterboxBox(guiWidth, guiHeight, frameWidth, frameHeight);
  SetTargetView(window, 0, 0, guiWidth, guiHeight, 0);
  s.target = window;
}

void EndFrame() {
  State& s = state();
  // A frame without GUI drawing still shows its world.
  if (!s.composed) BeginGui();
  Flush();
  if (s.mode != Mode::Window) return;
  // Our framebuffers hold the picture top row first; the window's counts from the bottom.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(true, true, true, true);
  glBlitFramebuffer(0, 0, s.frame.width, s.frame.height, 0, s.frame.height, s.frame.width, 0,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (s.swap) s.swap();
}

namespace {

Image ReadFramebuffer(GLuint framebuffer, int width, int height) {
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

}  // namespace

void SetPictureDrawing(bool on) { state().pictureLeftOut = !on; }

Image ReadFrame() {
  State& s = state();
  Flush();
  if (!UsesGl() || !s.frame.framebuffer) return {};
  Image image = ReadFramebuffer(s.frame.framebuffer, s.frame.width, s.frame.height);
  // What a window shows has no transparency, whatever the application surface held.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

int DrawCallCount() { return state().drawCalls; }

RendererHoldings HeldByRenderer() {
  const State& s = state();
  RendererHoldings held;
  double bytes = 0;
  const auto count = [&](const Texture& texture, int& into) {
    if (!texture.id) return;
    ++into;
    bytes += 4.0 * texture.width * texture.height;
  };
  for (const auto& surface : s.surfaces) {
    if (surface) count(surface->texture, held.surfaces);
  }
  for (const Texture& page : s.atlasPages) count(page, held.atlasPages);
  for (const Texture& page : s.glyphPages) count(page, held.glyphPages);
  for (const Program& program : s.programs) held.programs += program.id != 0;
  held.megabytes = bytes / (1024 * 1024);
  double vertices = static_cast<double>(s.bufferCapacity);
  for (const Batch& batch : s.batches) vertices += static_cast<double>(batch.vertices.capacity());
  vertices += static_cast<double>(s.sharedVertices.capacity());
  held.vertexMegabytes =
      (vertices * sizeof(gfx::RawVertex) + static_cast<double>(s.indices.capacity()) * sizeof(GLuint)) /
      (1024 * 1024);
  return held;
}

bool SaveFramePng(std::string_view path) {
  if (!UsesGl()) {
    LogWarning("{} was not written: nothing is drawn without a renderer", std::string(path));
    return false;
  }
  return SaveImagePng(ReadFrame(), path);
}

void SetAtlasPageImage(int page, Image image) {
  State& s = state();
  Flush();
  if (page < static_cast<int>(s.atlasPages.size())) FreeTexture(s.atlasPages[page]);
  ForgetOpaqueTexels();
  if (s.glyphHost == page) ResetGlyphs();
  s.pageImages[page] = {AtlasPagePath(page), std::move(image)};
}

// --- The queue ----------------------------------------------------------------------------------

namespace gfx {

bool Active() { return UsesGl(); }

}  // namespace gfx

namespace {

// The atlas page whose white texel shapes are drawn on: the page being drawn when it has one, so that a
// shape among sprites ends no batch, else the first page. None while a shader of the caller's is set,
// which may read the texture coordinates of a shape as they were given.
std::optional<std::pair<gfx::TextureRef, std::pair<int, int>>> WhiteTexel() {
  const State& s = state();
  if (s.userShader) return std::nullopt;
  if (s.lastTexture.kind == gfx::TextureKind::Atlas) {
    if (const auto white = AtlasPageWhite(s.lastTexture.index)) return std::pair{s.lastTexture, *white};
  }
  if (const auto white = AtlasPageWhite(0))
    return std::pair{gfx::TextureRef{gfx::TextureKind::Atlas, 0}, *white};
  return std::nullopt;
}

// The cells of the target that the triangles may touch: left, top, right and bottom, inclusive; none
// when they lie outside it.
std::optional<Box> CellsCovered(std::span<const gfx::RawVertex> triangles) {
  State& s = state();
  const Target& target = s.target;
  // The grid follows the target, whose size is fixed while batches are held.
  const int columns = std::max(1, (target.width + kBatchCellSize - 1) / kBatchCellSize);
  const int rows = std::max(1, (target.height + kBatchCellSize - 1) / kBatchCellSize);
  if (s.batchCount == 0 || columns != s.cellColumns || rows != s.cellRows) {
    if (static_cast<std::size_t>(columns) * rows > s.cells.size())
      s.cells.assign(std::size_t(columns) * rows, 0);
    s.cellColumns = columns;
    s.cellRows = rows;
  }
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  const double halfWidth = target.viewport.Width() / 2.0, halfHeight = target.viewport.Height() / 2.0;
  for (const gfx::RawVertex& vertex : triangles) {
    const Vec2 ndc = target.projection.Apply({vertex.x, vertex.y});
    const double px = target.viewport.left + (ndc.x + 1) * halfWidth;
    const double py = target.viewport.top + (ndc.y + 1) * halfHeight;
    left = std::min(left, px), right = std::max(right, px);
    top = std::min(top, py), bottom = std::max(bottom, py);
  }
  if (!(left <= right && top <= bottom)) return std::nullopt;
  // A pixel belongs to a triangle by its centre, so a pixel's margin is room enough. Far-off corners are
  // brought to the grid's edge before they become cell numbers.
  const auto cell = [](double pixel, int cells) {
    return static_cast<int>(std::floor(std::clamp(pixel / kBatchCellSize, -1.0, double(cells))));
  };
  const Box box{std::max(cell(left - 1, columns), 0), std::max(cell(top - 1, rows), 0),
                std::min(cell(right + 1, columns), columns - 1), std::min(cell(bottom + 1, rows), rows - 1)};
  if (box.left > box.right || box.top > box.bottom) return std::nullopt;
  return box;
}

// The cells of the surface being drawn on, a flag each, sized to it.
std::vector<bool>* DrawnCells(int& columns) {
  State& s = state();
  // The application surface is drawn all over every frame; it is not kept track of.
  Surface* surface =
      s.target.surface && *s.target.surface != s.applicationSurface ? SurfaceOf(*s.target.surface) : nullptr;
  if (!surface) return nullptr;
  columns = (surface->width + kCellSize - 1) / kCellSize;
  const std::size_t cells = std::size_t(columns) * ((surface->height + kCellSize - 1) / kCellSize);
  if (surface->drawn.size() != cells) surface->drawn.assign(cells, false);
  return &surface->drawn;
}

// Notes that a draw or a clear of part of the surface being drawn on reaches these cells of it.
void MarkDrawn(const Box& cells) {
  int columns = 0;
  std::vector<bool>* drawn = DrawnCells(columns);
  if (!drawn) return;
  const int rows = static_cast<int>(drawn->size()) / std::max(columns, 1);
  for (int row = std::max(cells.top, 0); row <= std::min(cells.bottom, rows - 1); ++row) {
    for (int column = std::max(cells.left, 0); column <= std::min(cells.right, columns - 1); ++column) {
      (*drawn)[std::size_t(row) * columns + column] = true;
    }
  }
}

// How well a batch suits a draw of the given kind, which may go without blending when `opaque`; below 0
// when it cannot take the draw. A draw for the plain shader may join a batch for the full one, and an
// opaque one a blended batch, as both give the same pixels; the batches that cost less are chosen first.
int Suits(const Batch& batch, const Batch& kind, bool opaque) {
  if (batch.texture != kind.texture || batch.flat != kind.flat || batch.smooth != kind.smooth) return -1;
  const bool unblended = opaque && batch.blend == BlendMode::Copy;
  if (batch.blend != kind.blend && !unblended) return -1;
  if (batch.cut != kind.cut && !batch.cut) return -1;
  return (unblended ? 2 : 0) + (batch.cut == kind.cut ? 1 : 0);
}

// The batch that a draw of the given kind over the cells joins: of those that no later batch draws over,
// the one that suits it best, the latest of them on a tie; else a new one. A new batch of the world goes
// unblended for an opaque draw of a few cells at least (the sea), or one the caller calls `large` (the
// ground's pictures, whose draws are large even where only a corner is in view): small ones, an icon
// among blended things, would cost more in draw calls than they save.
Batch& BatchFor(const Batch& kind, std::optional<Box> covered, bool opaque, bool large) {
  State& s = state();
  const int columns = s.cellColumns;
  std::uint64_t latest = 0;
  if (covered) {
    for (int row = covered->top; row <= covered->bottom; ++row) {
      for (int column = covered->left; column <= covered->right; ++column) {
        latest = std::max(latest, s.cells[std::size_t(row) * columns + column]);
      }
    }
  }
  const int earliest = latest >= s.serialBase ? static_cast<int>(latest - s.serialBase) : 0;
  int chosen = -1;
  int best = -1;
  for (int i = s.batchCount - 1; i >= earliest && best < 3; --i) {
    const int suits = Suits(s.batches[i], kind, opaque);
    if (suits > best) chosen = i, best = suits;
  }
  if (chosen < 0) {
    chosen = s.batchCount++;
    if (chosen == static_cast<int>(s.batches.size())) s.batches.emplace_back();
    Batch& fresh = s.batches[chosen];
    fresh.texture = kind.texture;
    fresh.flat = kind.flat;
    constexpr int kPerCell = kCellSize / kBatchCellSize;
    // The GUI's pictures cover few pixels, and its opaque boxes among blended icons and text would
    // only split its draw calls.
    const bool wide =
        !s.composed && (large || (covered && covered->right / kPerCell > covered->left / kPerCell &&
                                  covered->bottom / kPerCell > covered->top / kPerCell));
    fresh.blend = opaque && wide ? BlendMode::Copy : kind.blend;
    fresh.smooth = kind.smooth;
    fresh.cut = kind.cut;
    fresh.tinted = false;
    fresh.allFlat = true;
    fresh.pies = false;
  }
  if (covered) {
    const std::uint64_t serial = s.serialBase + chosen;
    for (int row = covered->top; row <= covered->bottom; ++row) {
      for (int column = covered->left; column <= covered->right; ++column) {
        std::uint64_t& cell = s.cells[std::size_t(row) * columns + column];
        cell = std::max(cell, serial);
      }
    }
  }
  return s.batches[chosen];
}

// Whether every pixel of the triangles samples the middle of a texel, where smooth sampling gives the
// texel itself: the picture laid on the target texel for pixel, unturned, at whole pixels, or one
// texel's middle given at every corner (shapes on the white texel). Such draws are sampled plainly,
// which costs the rasteriser a quarter of the texel reads.
bool OnTexelMiddles(std::span<const gfx::RawVertex> triangles) {
  const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-4; };
  const gfx::RawVertex& first = triangles.front();
  if (whole(first.u - 0.5) && whole(first.v - 0.5) &&
      std::all_of(triangles.begin(), triangles.end(),
                  [&](const gfx::RawVertex& vertex) { return vertex.u == first.u && vertex.v == first.v; }))
    return true;
  const Target& target = state().target;
  const double halfWidth = target.viewport.Width() / 2.0, halfHeight = target.viewport.Height() / 2.0;
  const auto offset = [&](const gfx::RawVertex& vertex) {
    const Vec2 ndc = target.projection.Apply({vertex.x, vertex.y});
    return Vec2{target.viewport.left + (ndc.x + 1) * halfWidth - vertex.u,
                target.viewport.top + (ndc.y + 1) * halfHeight - vertex.v};
  };
  const Vec2 shift = offset(first);
  if (!whole(shift.x) || !whole(shift.y)) return false;
  return std::all_of(triangles.begin() + 1, triangles.end(), [&](const gfx::RawVertex& vertex) {
    const Vec2 other = offset(vertex);
    return std::abs(other.x - shift.x) < 1e-4 && std::abs(other.y - shift.y) < 1e-4;
  });
}

// Whether every texel that nearest sampling may read for the triangles, whose texture coordinates
// are in texels of the atlas page, is opaque. Unturned and unmirrored, with the view unturned, the
// pixels on the right and bottom edges are not the triangles' own, so the texels up to those edges are
// all that is read; otherwise the texels on those edges are looked at too.
bool ReadsOpaqueTexels(int page, std::span<const gfx::RawVertex> triangles) {
  State& s = state();
  if (page < 0 || page >= static_cast<int>(s.atlasOpaque.size()) || !s.atlasOpaque[page]) return false;
  const gfx::RawVertex& first = triangles.front();
  float minU = first.u, maxU = first.u, minV = first.v, maxV = first.v;
  const Affine& m = s.target.projection;
  bool upright = m.b == 0 && m.d == 0 && m.a > 0 && m.e > 0;
  for (const gfx::RawVertex& vertex : triangles) {
    minU = std::min(minU, vertex.u), maxU = std::max(maxU, vertex.u);
    minV = std::min(minV, vertex.v), maxV = std::max(maxV, vertex.v);
    const float dx = vertex.x - first.x, dy = vertex.y - first.y;
    const float du = vertex.u - first.u, dv = vertex.v - first.v;
    upright = upright && (dx == 0) == (du == 0) && (dy == 0) == (dv == 0) && dx * du >= 0 && dy * dv >= 0;
  }
  // Coordinates off the page, or past what the key below holds, are not looked into.
  constexpr float kLimit = 1 << 14;
  if (!(minU >= 0 && minV >= 0 && maxU < kLimit - 1 && maxV < kLimit - 1) || page >= 256) return false;
  const int left = static_cast<int>(std::floor(minU)), top = static_cast<int>(std::floor(minV));
  const int right = upright ? static_cast<int>(std::ceil(maxU)) : static_cast<int>(std::floor(maxU)) + 1;
  const int bottom = upright ? static_cast<int>(std::ceil(maxV)) : static_cast<int>(std::floor(maxV)) + 1;
  const std::uint64_t key = std::uint64_t(page) << 56 | std::uint64_t(left) << 42 | std::uint64_t(top) << 28 |
                            std::uint64_t(right) << 14 | std::uint64_t(bottom);
  if (const auto known = s.opaqueRegions.find(key); known != s.opaqueRegions.end()) return known->second;
  const bool opaque = s.atlasOpaque[page]->Opaque(left, top, right, bottom);
  s.opaqueRegions.emplace(key, opaque);
  return opaque;
}

// Adds triangles whose texture coordinates are final to the batch they belong to. `opaqueTexels` says
// that every texel they read is opaque, which the caller knows for a texture not of the atlas.
void Append(gfx::TextureRef texture, std::span<const gfx::RawVertex> triangles,
            std::optional<Vec2> texelScale, bool opaqueTexels = false) {
  State& s = state();
  // The sprite shader draws a flat colour given in place of the tint, marked by a sweep below 0; a
  // surface, whose colours are weighed by their alpha, keeps the flat shader.
  const bool flatInline = s.flat && !s.userShader && texture.kind != gfx::TextureKind::Surface;
  Batch kind;
  kind.texture = texture;
  kind.flat = flatInline ? std::nullopt : s.flat;
  kind.blend = s.blend;
  kind.smooth = s.smooth && !(texelScale && OnTexelMiddles(triangles));
  kind.cut = flatInline || std::any_of(triangles.begin(), triangles.end(),
                                       [](const gfx::RawVertex& vertex) { return vertex.arcSweep != 0; });
  const bool premultiply = Premultiplied(kind);
  // Triangles wholly off the target colour no pixel: they go no further, so that a frame that draws the
  // whole island (before culling has put away what is out of sight) uploads and rasterises only what
  // is in view.
  const std::optional<Box> covered = CellsCovered(triangles);
  s.lastTexture = texture;
  if (!covered) return;
  constexpr int kPerCell = kCellSize / kBatchCellSize;
  MarkDrawn({covered->left / kPerCell, covered->top / kPerCell, covered->right / kPerCell,
             covered->bottom / kPerCell});
  // Opaque texels at full alpha mixed in by their alpha are the texels themselves: drawn without
  // blending, they give the same pixels, and the rasteriser need not read what lies under them.
  const bool opaque =
      kind.blend == BlendMode::Normal && !s.userShader && !s.flat && !kind.smooth && !kind.cut &&
      std::all_of(triangles.begin(), triangles.end(),
                  [](const gfx::RawVertex& vertex) { return vertex.rgba >> 24 == 0xff; }) &&
      (opaqueTexels ||
       (texture.kind == gfx::TextureKind::Atlas && ReadsOpaqueTexels(texture.index, triangles)));
  Batch& batch = BatchFor(kind, covered, opaque, opaqueTexels);
  for (gfx::RawVertex vertex : triangles) {
    if (flatInline) {
      vertex.rgba = s.flat->r | s.flat->g << 8 | s.flat->b << 16 | (vertex.rgba & 0xff000000u);
      vertex.arcSweep = -1;
    }
    if (texelScale) {
      vertex.u *= static_cast<float>(texelScale->x);
      vertex.v *= static_cast<float>(texelScale->y);
    }
    if (premultiply) {
      const std::uint32_t alpha = vertex.rgba >> 24;
      auto weigh = [&](int shift) { return (((vertex.rgba >> shift) & 0xff) * alpha + 127) / 255 << shift; };
      vertex.rgba = weigh(0) | weigh(8) | weigh(16) | alpha << 24;
    }
    batch.tinted = batch.tinted || vertex.rgba != 0xffffffffu;
    batch.allFlat = batch.allFlat && vertex.arcSweep < 0;
    batch.pies = batch.pies || vertex.arcSweep > 0;
    batch.vertices.push_back(vertex);
  }
}

}  // namespace

namespace gfx {

void SubmitOpaque(SurfaceId surface, std::span<const RawVertex> triangles) {
  const Surface* known = UsesGl() && !triangles.empty() ? SurfaceOf(surface) : nullptr;
  if (!known || known->width <= 0) return;
  Append({TextureKind::Surface, surface.index}, triangles, Vec2{1.f / known->width, 1.f / known->height},
         true);
}

bool DrawsPlainly() {
  const State& s = state();
  const Affine& m = s.target.projection;
  return UsesGl() && !TargetLeftOut() && s.blend == BlendMode::Normal && !s.userShader && !s.flat &&
         !s.smooth && AllChannelsWritten() && m.b == 0 && m.d == 0 && m.a > 0 && m.e > 0;
}

std::uint64_t FramesBegun() { return state().framesBegun; }

void Submit(TextureRef texture, std::span<const RawVertex> triangles) {
  if (!UsesGl() || triangles.empty()) return;
  // A surface of the game's that copies the picture needs the picture.
  if (texture.kind == TextureKind::Surface && !TargetLeftOut()) PicturePixelsRead(SurfaceId{texture.index});
  std::vector<RawVertex> onWhite;
  if (texture.kind == TextureKind::White) {
    if (const auto white = WhiteTexel()) {
      texture = white->first;
      onWhite.assign(triangles.begin(), triangles.end());
      for (RawVertex& vertex : onWhite) {
        vertex.u = white->second.first + 0.5f;
        vertex.v = white->second.second + 0.5f;
      }
      triangles = onWhite;
    }
  }
  const Texture* known = TextureOf(texture);
  if (!known || known->width <= 0) return;
  Append(texture, triangles, Vec2{1.f / known->width, 1.f / known->height});
}

void SubmitQuad(TextureRef texture, const Vec2 (&corners)[4], double u0, double v0, double u1, double v1,
                const std::uint32_t (&colors)[4]) {
  if (!UsesGl()) return;
  const RawVertex v[4] = {
      {float(corners[0].x), float(corners[0].y), float(u0), float(v0), colors[0]},
      {float(corners[1].x), float(corners[1].y), float(u1), float(v0), colors[1]},
      {float(corners[2].x), float(corners[2].y), float(u1), float(v1), colors[2]},
      {float(corners[3].x), float(corners[3].y), float(u0), float(v1), colors[3]},
  };
  const RawVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
  Submit(texture, triangles);
}

void SubmitTurnedRect(TextureRef texture, double left, double top, double right, double bottom, double x,
                      double y, double xscale, double yscale, double angle, double u0, double v0, double u1,
                      double v1, const std::uint32_t (&colors)[4]) {
  const double cosine = angle == 0 ? 1 : std::cos(Radians(angle));
  const double sine = angle == 0 ? 0 : std::sin(Radians(angle));
  auto place = [&](double px, double py) {
    px *= xscale, py *= yscale;
    return Vec2{x + px * cosine + py * sine, y - px * sine + py * cosine};
  };
  const Vec2 corners[4] = {place(left, top), place(right, top), place(right, bottom), place(left, bottom)};
  SubmitQuad(texture, corners, u0, v0, u1, v1, colors);
}

std::uint32_t PackColor(Color color, double alpha) {
  const auto a = static_cast<std::uint32_t>(Round(Clamp(alpha, 0, 1) * 255));
  return color.r | color.g << 8 | color.b << 16 | a << 24;
}

Area VisibleArea() { return state().target.visible; }

double PixelsPerUnit() {
  if (!UsesGl()) return 1;
  const Target& target = state().target;
  const double units = target.visible.bottom - target.visible.top;
  const int pixels = target.viewport.Height();
  return units > 0 && pixels > 0 ? pixels / units : 1;
}

std::pair<int, int> TextureSize(TextureRef texture) {
  if (!UsesGl()) return {0, 0};
  const Texture* known = TextureOf(texture);
  return known ? std::pair{known->width, known->height} : std::pair{0, 0};
}

GlyphSheet NewGlyphSheet(int size) {
  State& s = state();
  // Below the world's sprites, a row apart from them, when there is room for a few lines of text.
  constexpr int kWorldPage = 0, kLeastRows = 64;
  if (UsesGl() && !s.glyphHost && AtlasPageCount() > kWorldPage && !GivenPageImage(kWorldPage)) {
    const Texture& page = AtlasTexture(kWorldPage);
    const int top = AtlasPageFreeRows(kWorldPage) + 1;
    if (page.id && top + kLeastRows <= page.height) {
      s.glyphHost = kWorldPage;
      return {{TextureKind::Atlas, kWorldPage}, 0, top, page.width, page.height};
    }
  }
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size) * size * 4, 0);
  s.glyphPages.push_back(UsesGl() ? MakeTexture(size, size, clear.data()) : Texture{0, size, size});
  return {{TextureKind::Glyphs, static_cast<int>(s.glyphPages.size()) - 1}, 0, 0, size, size};
}

void WriteGlyphs(TextureRef texture, int x, int y, int width, int height, const std::uint8_t* rgba) {
  if (!UsesGl()) return;
  const Texture* known = TextureOf(texture);
  if (!known || !known->id) return;
  // A glyph goes where no draw has sampled since the sheet was made, so the draws waiting in the
  // batches may go after it.
  glBindTexture(GL_TEXTURE_2D, known->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace gfx

// --- Draw state ---------------------------------------------------------------------------------

void SetColor(Color color) { state().color = color; }
Color GetColor() { return state().color; }
void SetAlpha(double alpha) { state().alpha = Clamp(alpha, 0, 1); }
double GetAlpha() { return state().alpha; }

// The blend and the sampling go with each batch, so changing them ends none.
void SetBlendMode(BlendMode mode) { state().blend = mode; }
BlendMode GetBlendMode() { return state().blend; }

void SetColorWriteMask(bool red, bool green, bool blue, bool alpha) {
  Changing([&] {
    bool* mask = state().mask;
    mask[0] = red, mask[1] = green, mask[2] = blue, mask[3] = alpha;
  });
}

void SetFlatColor(std::optional<Color> color) {
  // Sprites in a flat colour carry it in their vertices, so this ends no batch by itself.
  state().flat = color;
}

void SetClip(std::optional<Box> box) {
  Changing([&] { state().target.clip = box; });
}

void SetTextureFilter(bool smooth) { state().smooth = smooth; }

bool SpriteFrameOpaque(SpriteId sprite, double frame) {
  State& s = state();
  if (!UsesGl()) return false;
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f) return false;
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(sprite.index)) << 32 |
                            static_cast<std::uint32_t>(f - info.frames.data());
  if (const auto known = s.opaqueFrames.find(key); known != s.opaqueFrames.end()) return known->second;
  // A frame trimmed of transparent margins is not opaque over its whole rectangle.
  bool opaque = f->offsetX == 0 && f->offsetY == 0 && f->width == info.width && f->height == info.height;
  if (opaque) {
    AtlasTexture(f->page);
    const auto& pages = s.atlasOpaque;
    opaque = f->page < static_cast<int>(pages.size()) && pages[f->page] &&
             pages[f->page]->Opaque(f->x, f->y, f->x + f->width, f->y + f->height);
  }
  s.opaqueFrames.emplace(key, opaque);
  return opaque;
}

// --- Surfaces -----------------------------------------------------------------------------------

SurfaceId CreateSurface(int width, int height) {
  State& s = state();
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  s.surfaces.push_back(MakeSurface(width, height));
  return {static_cast<int>(s.surfaces.size()) - 1};
}

void ResizeSurface(SurfaceId id, int width, int height) {
  Surface* surface = SurfaceOf(id);
  if (!surface) return;
  Flush();
  FreeSurfaceObjects(*surface);
  *surface = MakeSurface(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192));
}

SurfaceId ApplicationSurface() {
  EnsureApplicationSurface();
  return state().applicationSurface;
}

bool SurfaceExists(SurfaceId surface) { return SurfaceOf(surface) != nullptr; }

void FreeSurface(SurfaceId id) {
  State& s = state();
  Surface* surface = SurfaceOf(id);
  // The application surface belongs to the renderer, and a surface being drawn to stays.
  if (!surface || id == s.applicationSurface) return;
  if (s.target.surface == id) return;
  for (const Target& target : s.targetStack) {
    if (target.surface == id) return;
  }
  Flush();
  FreeSurfaceObjects(*surface);
  s.surfaces[id.index].reset();
  s.scratchSurfaces.erase(id.index);
}

void SetSurfaceScratch(SurfaceId id) {
  if (SurfaceOf(id)) state().scratchSurfaces.insert(id.index);
}

int SurfaceWidth(SurfaceId surface) { return SurfaceOf(surface) ? SurfaceOf(surface)->width : 0; }
int SurfaceHeight(SurfaceId surface) { return SurfaceOf(surface) ? SurfaceOf(surface)->height : 0; }

bool PushTarget(SurfaceId id) {
  State& s = state();
  Surface* surface = SurfaceOf(id);
  if (!surface) return false;
  Flush();
  s.targetStack.push_back(s.target);
  s.target = SurfaceTarget(id, *surface);
  return true;
}

void PopTarget() {
  State& s = state();
  if (s.targetStack.empty()) return;
  Flush();
  s.target = s.targetStack.back();
  s.targetStack.pop_back();
}

std::optional<SurfaceId> GetTarget() {
  const std::optional<SurfaceId>& surface = state().target.surface;
  return surface == state().applicationSurface ? std::nullopt : surface;
}

std::uint32_t DrawGetPixel(int x, int y) {
  State& s = state();
  if (!UsesGl()) return 0;
  PicturePixelsRead(s.target.surface);
  Flush();
  // From target coordinates through the view to a pixel of the framebuffer.
  const Target& target = s.target;
  const Vec2 ndc = target.projection.Apply({x + 0.5, y + 0.5});
  const int px = Floor(target.viewport.left + (ndc.x + 1) / 2 * target.viewport.Width());
  const int py = Floor(target.viewport.top + (ndc.y + 1) / 2 * target.viewport.Height());
  if (px < 0 || py < 0 || px >= target.width || py >= target.height) return 0;
  std::uint8_t p[4] = {};
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void ClearTarget(Color color, double alpha) {
  State& s = state();
  Flush();
  // A clear of the whole surface through every channel leaves nothing drawn on it.
  const Box area = Scissor(s.target);
  int columns = 0;
  if (std::vector<bool>* drawn = DrawnCells(columns)) {
    if (area == s.target.viewport && AllChannelsWritten()) {
      drawn->assign(drawn->size(), false);
    } else if (!area.Empty()) {
      MarkDrawn(
          {area.left / kCellSize, area.top / kCellSize, area.right / kCellSize, area.bottom / kCellSize});
    }
  }
  if (!UsesGl() || TargetLeftOut()) return;
  glColorMask(s.mask[0], s.mask[1], s.mask[2], s.mask[3]);
  ClearFramebuffer(s.target.framebuffer, area, color.r / 255.f, color.g / 255.f, color.b / 255.f,
                   static_cast<float>(Clamp(alpha, 0, 1)));
}

void DrawSurface(SurfaceId surface, double x, double y) {
  DrawSurfaceExt(surface, x, y, 1, 1, 0, colors::kWhite, GetAlpha());
}

void DrawSurfaceExt(SurfaceId id, double x, double y, double xscale, double yscale, double angle, Color blend,
                    double alpha) {
  const Surface* surface = SurfaceOf(id);
  if (!surface) return;
  const std::uint32_t color = gfx::PackColor(blend, alpha);
  gfx::SubmitTurnedRect({gfx::TextureKind::Surface, id.index}, 0, 0, surface->width, surface->height, x, y,
                        xscale, yscale, angle, 0, 0, surface->width, surface->height,
                        {color, color, color, color});
}

void DrawSurfaceGeneral(SurfaceId id, int left, int top, int width, int height, double x, double y,
                        double xscale, double yscale, double angle, const Color (&colors)[4], double alpha) {
  const Surface* surface = SurfaceOf(id);
  if (!surface) return;
  const int right = std::min(left + width, surface->width), bottom = std::min(top + height, surface->height);
  const int clippedLeft = std::max(left, 0), clippedTop = std::max(top, 0);
  if (right <= clippedLeft || bottom <= clippedTop) return;
  std::uint32_t tints[4];
  for (int i = 0; i < 4; ++i) tints[i] = gfx::PackColor(colors[i], alpha);
  gfx::SubmitTurnedRect({gfx::TextureKind::Surface, id.index}, clippedLeft - left, clippedTop - top,
                        right - left, bottom - top, x, y, xscale, yscale, angle, clippedLeft, clippedTop,
                        right, bottom, tints);
}

void DrawSurfaceTiled(SurfaceId id, double x, double y, double xscale, double yscale, Color blend,
                      double alpha) {
  const Surface* surface = SurfaceOf(id);
  if (!surface || !UsesGl()) return;
  const double width = surface->width * std::abs(xscale), height = surface->height * std::abs(yscale);
  if (width < 1 || height < 1) return;
  const gfx::Area visible = gfx::VisibleArea();
  const double startX = x - std::ceil((x - visible.left) / width) * width;
  const double startY = y - std::ceil((y - visible.top) / height) * height;
  const std::uint32_t color = gfx::PackColor(blend, alpha);
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): each copy's corner steps a whole copy on
  for (double ty = startY; ty < visible.bottom; ty += height) {
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): each copy's corner steps a whole copy on
    for (double tx = startX; tx < visible.right; tx += width) {
      const Vec2 corners[4] = {{tx, ty}, {tx + width, ty}, {tx + width, ty + height}, {tx, ty + height}};
      // A mirrored scale mirrors every copy in place.
      const double u0 = xscale < 0 ? surface->width : 0, v0 = yscale < 0 ? surface->height : 0;
      gfx::SubmitQuad({gfx::TextureKind::Surface, id.index}, corners, u0, v0, surface->width - u0,
                      surface->height - v0, {color, color, color, color});
    }
  }
}

void DrawSurfacePart(SurfaceId id, int left, int top, int width, int height, double x, double y) {
  const Surface* surface = SurfaceOf(id);
  if (!surface) return;
  left = std::max(left, 0), top = std::max(top, 0);
  width = std::min(width, surface->width - left), height = std::min(height, surface->height - top);
  if (width <= 0 || height <= 0) return;
  const Vec2 corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  const std::uint32_t color = gfx::PackColor(colors::kWhite, GetAlpha());
  gfx::SubmitQuad({gfx::TextureKind::Surface, id.index}, corners, left, top, left + width, top + height,
                  {color, color, color, color});
}

void DrawSurfaceStretched(SurfaceId id, double x, double y, double width, double height, Color blend,
                          double alpha) {
  const Surface* surface = SurfaceOf(id);
  if (!surface) return;
  const Vec2 corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  const std::uint32_t color = gfx::PackColor(blend, alpha);
  gfx::SubmitQuad({gfx::TextureKind::Surface, id.index}, corners, 0, 0, surface->width, surface->height,
                  {color, color, color, color});
}

std::vector<Box> SurfaceDrawnParts(SurfaceId id) {
  const Surface* surface = SurfaceOf(id);
  std::vector<Box> parts;
  if (!surface) return parts;
  if (id == state().applicationSurface) return {{0, 0, surface->width - 1, surface->height - 1}};
  const int columns = (surface->width + kCellSize - 1) / kCellSize;
  const int rows = (surface->height + kCellSize - 1) / kCellSize;
  if (surface->drawn.size() != std::size_t(columns) * rows) return parts;
  // Runs of drawn cells along each row; a run just like one that ends in the row above lengthens it.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns;) {
      if (!surface->drawn[std::size_t(row) * columns + column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns && surface->drawn[std::size_t(row) * columns + column]) ++column;
      const Box run{first * kCellSize, row * kCellSize, std::min(column * kCellSize, surface->width) - 1,
                    std::min((row + 1) * kCellSize, surface->height) - 1};
      const auto above = std::find_if(parts.begin(), parts.end(), [&](const Box& box) {
        return box.left == run.left && box.right == run.right && box.bottom + 1 == run.top;
      });
      if (above != parts.end()) {
        above->bottom = run.bottom;
      } else {
        parts.push_back(run);
      }
    }
  }
  return parts;
}

std::uint32_t SurfaceGetPixel(SurfaceId id, int x, int y) {
  const Surface* surface = SurfaceOf(id);
  if (!surface || !UsesGl() || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return 0;
  PicturePixelsRead(id);
  Flush();
  std::uint8_t p[4] = {};
  glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool SaveSurfacePng(SurfaceId id, std::string_view path) {
  const Surface* surface = SurfaceOf(id);
  if (!surface) {
    LogWarning("{} was not written: the surface does not exist", std::string(path));
    return false;
  }
  PicturePixelsRead(id);
  Flush();
  if (!UsesGl()) {
    // Nothing was drawn, so the honest picture is a transparent one of the right size.
    return SaveImagePng({surface->width, surface->height,
                         std::vector<std::uint8_t>(std::size_t(surface->width) * surface->height * 4, 0)},
                        path);
  }
  return SaveImagePng(ReadFramebuffer(surface->framebuffer, surface->width, surface->height), path);
}

// --- Shaders ------------------------------------------------------------------------------------

ShaderId FindShader(std::string_view name) {
  State& s = state();
  for (int i = 0; i < static_cast<int>(s.programs.size()); ++i) {
    if (s.programs[i].name == name) return {i};
  }
  s.programs.push_back({std::string(name)});
  if (UsesGl()) BuildProgram(s.programs.back());
  return {static_cast<int>(s.programs.size()) - 1};
}

void SetShader(ShaderId shader) {
  if (!ProgramOf(shader)) return;
  Changing([&] { state().userShader = shader; });
}

void ResetShader() {
  Changing([] { state().userShader.reset(); });
}

namespace {

GLint UniformOf(std::string_view name) {
  State& s = state();
  Program* program = s.userShader ? ProgramOf(*s.userShader) : nullptr;
  if (!UsesGl() || !program || !program->id) return -1;
  const std::string key(name);
  auto found = program->uniforms.find(key);
  if (found == program->uniforms.end()) {
    found = program->uniforms.emplace(key, glGetUniformLocation(program->id, key.c_str())).first;
  }
  if (found->second >= 0) {
    Flush();
    glUseProgram(program->id);
  }
  return found->second;
}

}  // namespace

void SetUniform(std::string_view name, std::span<const float> values) {
  const GLint location = UniformOf(name);
  if (location < 0) return;
  switch (values.size()) {
    case 1: glUniform1f(location, values[0]); break;
    case 2: glUniform2f(location, values[0], values[1]); break;
    case 3: glUniform3f(location, values[0], values[1], values[2]); break;
    case 4: glUniform4f(location, values[0], values[1], values[2], values[3]); break;
    default: break;
  }
}

namespace {

// A pie is cut by the sprite shader and looks the same under a shader or a flat colour of the caller's.
void AppendPie(gfx::TextureRef texture, std::span<const gfx::RawVertex> triangles,
               std::optional<Vec2> texelScale) {
  State& s = state();
  const std::optional<ShaderId> shader = s.userShader;
  const std::optional<Color> flat = s.flat;
  if (shader) Flush();
  s.userShader.reset();
  s.flat.reset();
  Append(texture, triangles, texelScale);
  if (shader) Flush();
  s.userShader = shader;
  s.flat = flat;
}

}  // namespace

namespace gfx {

// The sprite shader cuts the pie out of its quad, so a pie joins the batch of the page being drawn.
void SubmitPie(const Vec2 (&corners)[4], std::uint32_t color, double startAngle, double sweep) {
  State& s = state();
  if (!UsesGl()) return;
  // The texture is not sampled: the shader reads the texture coordinates as the place in the circle.
  TextureRef texture = s.lastTexture;
  // The last batch's page may be gone since: glyph pages are made anew when their host changes.
  if ((texture.kind != TextureKind::Atlas && texture.kind != TextureKind::Glyphs) || !TextureOf(texture)) {
    const auto white = WhiteTexel();
    texture = white ? white->first : TextureRef{TextureKind::White};
  }
  if (!TextureOf(texture)) return;
  const auto start = static_cast<float>(Radians(startAngle));
  const auto arc = static_cast<float>(Radians(sweep));
  RawVertex v[4];
  const float place[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i] = {float(corners[i].x), float(corners[i].y), place[i][0], place[i][1], color, start, arc};
  }
  const RawVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
  AppendPie(texture, triangles, std::nullopt);
}

void SubmitPictureSector(int page, const Vec2 (&corners)[4], Vec2 centre, double u0, double v0, double u1,
                         double v1, std::uint32_t color, double startAngle, double sweep) {
  if (!UsesGl() || sweep <= 0) return;
  const TextureRef texture{TextureKind::Atlas, page};
  const Texture* known = TextureOf(texture);
  if (!known || known->width <= 0) return;
  const Vec2 texelScale{1.f / known->width, 1.f / known->height};
  const double left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
  const double top = std::min(corners[0].y, corners[3].y), bottom = std::max(corners[0].y, corners[3].y);
  const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                       corners[0].x == corners[3].x && corners[1].x == corners[2].x;
  const bool inside = centre.x > left && centre.x < right && centre.y > top && centre.y < bottom;
  if (!upright || !inside) {
    // Two turns on tell the shader to sample the picture; its angles stay the same.
    const auto start = static_cast<float>(Radians(startAngle + 720));
    const auto arc = static_cast<float>(Radians(std::min(sweep, 360.0)));
    const double uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    RawVertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = {float(corners[i].x),
              float(corners[i].y),
              float(uv[i][0]),
              float(uv[i][1]),
              color,
              start,
              arc,
              float(corners[i].x - centre.x),
              float(corners[i].y - centre.y)};
    }
    const RawVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    AppendPie(texture, triangles, texelScale);
    return;
  }
  // An upright rectangle about a centre inside it is cut by triangles instead: a fan from the centre
  // to where the sector's edges leave the rectangle and the corners between them. Its pixels are
  // those the shader keeps, and as plain triangles it is drawn by the plain shader with the sprites
  // around it, where a pie's shader would take them all into its own dearer work.
  const auto at = [&](Vec2 point) {
    return RawVertex{float(point.x), float(point.y),
                     float(u0 + (point.x - corners[0].x) / (corners[1].x - corners[0].x) * (u1 - u0)),
                     float(v0 + (point.y - corners[0].y) / (corners[3].y - corners[0].y) * (v1 - v0)), color};
  };
  // Angles turn counterclockwise on the screen, whose y runs down.
  const auto leaving = [&](double angle) {
    const double dx = std::cos(angle), dy = -std::sin(angle);
    double reach = std::numeric_limits<double>::infinity();
    if (dx > 1e-12) reach = std::min(reach, (right - centre.x) / dx);
    if (dx < -1e-12) reach = std::min(reach, (left - centre.x) / dx);
    if (dy > 1e-12) reach = std::min(reach, (bottom - centre.y) / dy);
    if (dy < -1e-12) reach = std::min(reach, (top - centre.y) / dy);
    return Vec2{centre.x + dx * reach, centre.y + dy * reach};
  };
  const double start = Radians(startAngle), arc = Radians(std::min(sweep, 360.0));
  std::vector<std::pair<double, Vec2>> rim{{0, leaving(start)}, {arc, leaving(start + arc)}};
  for (const Vec2& corner : corners) {
    const double turn = std::atan2(centre.y - corner.y, corner.x - centre.x) - start;
    const double along = std::fmod(std::fmod(turn, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
    if (along > 0 && along < arc) rim.emplace_back(along, corner);
  }
  std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RawVertex> triangles;
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    for (const Vec2& point : {centre, rim[i].second, rim[i + 1].second}) triangles.push_back(at(point));
  }
  AppendPie(texture, triangles, texelScale);
}

}  // namespace gfx

// --- Views --------------------------------------------------------------------------------------

void SetView(double x, double y, double width, double height, double angle) {
  State& s = state();
  Flush();
  s.view = {x, y, width, height, angle};
  if (s.targetStack.empty() && s.target.surface == s.applicationSurface && width > 0 && height > 0) {
    SetTargetView(s.target, x, y, width, height, angle);
  }
}

void SetGuiSize(int width, int height) {
  State& s = state();
  s.guiWidth = std::max(width, 1);
  s.guiHeight = std::max(height, 1);
  s.guiSizeSet = true;
}

int GuiWidth() { return GuiSize().first; }
int GuiHeight() { return GuiSize().second; }

bool DrawsPixels() { return UsesGl(); }
