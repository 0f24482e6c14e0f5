/*
 * Times two ways of drawing the same scatter of sprites into a 1280 by 720 picture. SetUpScene
 * starts the renderer and fills the shared scene; both benchmarks call it first, and RawQuads also
 * needs the GL context it leaves current. EngineSprites goes through the engine's drawing calls,
 * while RawQuads prepares its own program, texture, framebuffer and vertices before timing starts.
 * Each timed pass clears, draws and reads back one pixel.
 */
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"

// What batching costs: 2,000 sprites of 48 pixels through draw.h against the same quads handed to GL
// as one prepared draw call. Both wait for the picture to be finished, so EngineSprites over RawQuads
// compares whole frames. llvmpipe draws on several threads, so wall times
// swing with the load on the machine; the CPU times are the steadier comparison.

namespace {

constexpr int kSprites = 2000;
constexpr int kSize = 48;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Scene {
  bool ready = false;
  SpriteId sprite;
  std::vector<float> x, y;
};

// A 64 by 64 page with the 48 pixel sprite in its top left corner. Only a disc of radius 22 around
// (24, 24) is opaque, so the sprite's corners exercise blending. The colour ramps stay within a
// byte, since 47 * 5 is 235.
Image SpritePage() {
  Image page{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0)};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = &page.rgba[(y * 64 + x) * 4];
      const bool inside = (x - 24) * (x - 24) + (y - 24) * (y - 24) < 22 * 22;
      p[0] = static_cast<std::uint8_t>(x * 5), p[1] = static_cast<std::uint8_t>(y * 5), p[2] = 160;
      p[3] = inside ? 255 : 0;
    }
  }
  return page;
}

// The scene is static, so once the renderer has started, later calls return the same sprite and
// positions at once.
Scene& SetUpScene() {
  static Scene scene;
  if (scene.ready) return scene;
  scene.ready = StartHeadlessRenderer(kWidth, kHeight);
  SetAtlasPageImage(0, SpritePage());
  SpriteInfo info{.name = "benchBall", .width = kSize, .height = kSize, .originX = 24, .originY = 24};
  info.frames.push_back({0, 0, 0, kSize, kSize});
  scene.sprite = AddSprite(info);
  // A fixed scatter, the same for both sides.
  std::uint32_t seed = 12345;
  for (int i = 0; i < kSprites; ++i) {
    // The generator relies on unsigned arithmetic wrapping at 32 bits. Positions are whole pixels
    // inside the target, but sprites near an edge hang partly over it.
    seed = seed * 1664525 + 1013904223;
    scene.x.push_back(static_cast<float>(seed % kWidth));
    seed = seed * 1664525 + 1013904223;
    scene.y.push_back(static_cast<float>(seed % kHeight));
  }
  return scene;
}

void EngineSprites(benchmark::State& state) {
  Scene& scene = SetUpScene();
  if (!scene.ready) return state.SkipWithError("no headless GL context");
  for (auto _ : state) {
    BeginFrame();
    ClearTarget(colors::kBlack, 1);
    for (int i = 0; i < kSprites; ++i) {
      DrawSpriteExt(scene.sprite, 0, scene.x[i], scene.y[i], 1, 1, 0, colors::kWhite, 1);
    }
    // Reading back inside the loop charges each pass for its own drawing; otherwise GL could queue
    // the work and return early.
    benchmark::DoNotOptimize(SurfaceGetPixel(ApplicationSurface(), 0, 0));
  }
  state.counters["draw calls"] = DrawCallCount();
}
BENCHMARK(EngineSprites)->Unit(benchmark::kMillisecond);

// Resolving /proc/self/exe ties the path to the program's real location rather than the working
// directory, and ties this benchmark to Linux.
std::string ReadShader(const char* name) {
  // The checkout's shaders, beside the build folder that holds this program.
  const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "../../assets/shaders";
  std::ifstream file(folder / name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// GL copies the text, so `source` need not outlive the call. The null length array makes GL read
// up to the terminating zero that c_str provides.
GLuint Compile(GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

void RawQuads(benchmark::State& state) {
  Scene& scene = SetUpScene();
  if (!scene.ready) return state.SkipWithError("no headless GL context");
  // Twenty bytes without padding: position at 0, texture coordinates at 8, colour at 16. The
  // attribute offsets below must change along with this layout.
  struct Vertex {
    float x, y, u, v;
    std::uint32_t rgba;
  };
  std::vector<Vertex> vertices;
  // The sprite covers 48 of the page's 64 pixels, so its texture coordinates end at 0.75.
  const float t = kSize / 64.f;
  for (int i = 0; i < kSprites; ++i) {
    // The origin is the sprite's middle: one placed at x = 100 spans 76 to 124.
    const float l = scene.x[i] - 24, r = l + kSize, top = scene.y[i] - 24, b = top + kSize;
    const Vertex quad[4] = {{l, top, 0, 0, ~0u}, {r, top, t, 0, ~0u}, {r, b, t, t, ~0u}, {l, b, 0, t, ~0u}};
    // Two triangles per quad, sharing the diagonal from corner 0 to corner 2; 2,000 sprites make
    // 12,000 vertices.
    vertices.insert(vertices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, ReadShader("default.vert")));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, ReadShader("default.frag")));
  // Attribute locations take effect only at linking, so these calls must come before
  // glLinkProgram.
  glBindAttribLocation(program, 0, "position");
  glBindAttribLocation(program, 1, "texcoord");
  glBindAttribLocation(program, 2, "color");
  glLinkProgram(program);
  const Image page = SpritePage();
  GLuint texture = 0, target = 0, framebuffer = 0, array = 0, buffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.rgba.data());
  // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // count as incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  glGenVertexArrays(1, &array);
  glGenBuffers(1, &buffer);
  glBindVertexArray(array);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound at that moment in the bound vertex array, so both
  // binds must come first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes from 0..255 to 0..1, so ~0u arrives as opaque white.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  // Stored column by column. It maps x = 0 to -1, 640 to 0 and 1280 to 1, and likewise y over the
  // height.
  const GLfloat projection[16] = {2.f / kWidth, 0, 0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  for (auto _ : state) {
    // State is set afresh in every pass, so its cost is timed and nothing EngineSprites left in
    // the shared context matters.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    // Scissoring would limit the clear as well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target, cleared to alpha 1, stays opaque: a + 1 * (1 -
    // a) is 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A bound sampler object would override the nearest filtering set on the texture.
    glBindSampler(0, 0);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The upload belongs to the timed work: 12,000 vertices of 20 bytes, 240,000 bytes a pass.
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
  }
  // The benchmark library may call this function several times while it settles on an iteration
  // count, so each call frees what it made.
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &array);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &target);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
}
BENCHMARK(RawQuads)->Unit(benchmark::kMillisecond);

}  // namespace
