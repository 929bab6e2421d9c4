// A representative battle frame drawn by our rasterizer and, for comparison, by SDL2's software
// renderer: the same textures, the same placements, the same blending.
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

// Four bytes per pixel in the order R, G, B, A, with rows packed tightly at width * 4 bytes.
struct StraightImage {
    int width, height;
    std::vector<std::uint8_t> rgba;  // straight alpha, for SDL
};

/// A picture with soft round alpha (or opaque), striped so sampling errors would show.
StraightImage makePicture(int w, int h, bool opaque, std::uint8_t hue)
{
    StraightImage img{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            // Distance from the centre, scaled so that the middle of an edge is at 1; the corners
            // reach about 1.41 and come out transparent.
            float r = std::sqrt(dx * dx + dy * dy) * 2;
            // The cast wraps past 255, which makes the stripes: with hue 20, red is 254 at x = 78
            // and 1 at x = 79.
            p[0] = std::uint8_t(hue + x * 3);
            p[1] = std::uint8_t(y * 5);
            p[2] = std::uint8_t(255 - hue);
            // Alpha is full inside 0.7 and falls evenly to nothing at 1, so r = 0.85 gives about
            // 127.
            p[3] = opaque ? 255 : std::uint8_t(r >= 1 ? 0 : r < 0.7f ? 255 : (1 - r) / 0.3f * 255);
        }
    return img;
}

// Our rasterizer takes premultiplied pixels and SDL straight ones; converting from the same bytes
// keeps the two workloads equal.
engine::Image toImage(const StraightImage& s)
{
    engine::Image img(s.width, s.height);
    for (int i = 0; i < s.width * s.height; ++i) {
        const std::uint8_t* p = &s.rgba[std::size_t(i) * 4];
        img.data()[i] = engine::premultiply(p[0], p[1], p[2], p[3]);
    }
    return img;
}

// The picture's centre in frame pixels and its clockwise turn; `picture` is an index into
// Workload::pictures.
struct Placement {
    int picture;
    float cx, cy, degrees;
};

struct Workload {
    std::vector<StraightImage> pictures;
    std::vector<Placement> placements;
};

Workload makeWorkload()
{
    Workload w;
    // The opaque pictures must stay the first two: BM_BattleFrameSdl2 chooses its blend mode by
    // that position.
    w.pictures = {makePicture(kWidth, kHeight, true, 20), makePicture(75, 75, true, 90),
        makePicture(75, 75, false, 140), makePicture(16, 16, false, 200), makePicture(200, 200, false, 60)};
    // The standard fixes this generator's output, so a constant seed gives the same frame on every
    // run. The scaling is done by hand below because the results of the library's distributions
    // vary between implementations.
    std::mt19937 rng(20261222);
    auto uniform = [&rng](float lo, float hi) { return lo + (hi - lo) * float(rng() % 100000) / 100000.0f; };
    // The opaque backdrop covers the whole frame and is drawn first, so neither renderer has to
    // clear the previous iteration's picture.
    w.placements.push_back({0, kWidth / 2.0f, kHeight / 2.0f, 0});
    for (int i = 0; i < 96; ++i)  // the board: 8 columns x 12 rows of cells
        w.placements.push_back({1, 20 + 75 * (i % 8) + 37.5f, 130 + 75 * (i / 8) + 37.5f, 0});
    // The braces evaluate x, y and angle from left to right, so the order of random draws is fixed
    // too.
    auto scatter = [&](int picture, int count) {
        for (int i = 0; i < count; ++i)
            w.placements.push_back({picture, uniform(0, kWidth), uniform(0, kHeight), uniform(0, 360)});
    };
    // With the backdrop and the 96 cells this makes 547 placements. List order is drawing order,
    // so the large soft pictures blend over everything before them.
    scatter(2, 150);
    scatter(3, 300);
    scatter(4, 50);
    return w;
}

const Workload& workload()
{
    // Built once, on first use and before any timed loop, so both benchmarks draw the same
    // placements.
    static const Workload w = makeWorkload();
    return w;
}

struct OurRenderer {
    std::vector<engine::Image> textures;
    // Runs parallel to `textures`; opacity is worked out once here instead of at each draw.
    std::vector<bool> opaque;

    explicit OurRenderer(const Workload& w)
    {
        for (const StraightImage& p : w.pictures) {
            textures.push_back(toImage(p));
            opaque.push_back(engine::isOpaque(textures.back()));
        }
    }
    /// Records the frame as the game's renderer does, then draws it in `bands` bands at once.
    void draw(const Workload& w, engine::Image& framebuffer, int bands)
    {
        // Without this, each iteration would add its placements to those of the last.
        list.clear();
        for (const Placement& p : w.placements) {
            const engine::Image& tex = textures[std::size_t(p.picture)];
            float rad = engine::degreesToRadians(p.degrees), c = std::cos(rad), s = std::sin(rad);
            // The transform subtracts the turned half size, which puts the picture's centre on
            // (cx, cy). Unturned, a 75-pixel cell with cx 57.5 starts at 57.5 - 37.5 = 20.
            float hw = tex.width() / 2.0f, hh = tex.height() / 2.0f;
            // Rotate about the centre (clockwise on screen, as SDL does), then place.
            engine::AffineTransform t{c, s, -s, c, p.cx - (c * hw - s * hh), p.cy - (s * hw + c * hh)};
            list.drawTexture(tex, {0, 0, tex.width(), tex.height()}, t, {}, engine::Sampling::Nearest,
                             opaque[std::size_t(p.picture)]);
        }
        list.draw(framebuffer, bands);
    }

    engine::DrawList list;
};

/// Our frame, in as many bands (threads) as the argument says.
void BM_BattleFrameOurs(benchmark::State& state)
{
    const Workload& w = workload();
    OurRenderer ours(w);
    engine::Image framebuffer(kWidth, kHeight);
    const int bands = int(state.range(0));
    for (auto _ : state) {
        ours.draw(w, framebuffer, bands);
        // Makes the compiler treat the pixels as read, so it cannot drop the drawing.
        benchmark::DoNotOptimize(framebuffer.data());
        benchmark::ClobberMemory();
    }
}

/// Share of pixels whose channels differ by more than 24 between the two pictures, to show that both
/// renderers drew the same frame (edges of rotated sprites differ by a pixel here and there).
double differingShare(const SDL_Surface* sdl, const engine::Image& ours)
{
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        // Rows are stepped by SDL's pitch, which may be wider than the pixels in a row.
        const auto* row = static_cast<const std::uint8_t*>(sdl->pixels) + std::size_t(y) * std::size_t(sdl->pitch);
        for (int x = 0; x < kWidth; ++x) {
            engine::Pixel p = ours.at(x, y);
            const std::uint8_t* q = row + x * 4;
            // The largest of the three colour differences decides and alpha is not compared: a
            // green of 50 against 80 counts, 50 against 74 does not.
            int d = std::max({std::abs(q[0] - engine::pixelR(p)), std::abs(q[1] - engine::pixelG(p)),
                              std::abs(q[2] - engine::pixelB(p))});
            differing += d > 24;
        }
    }
    return double(differing) / (kWidth * kHeight);
}

void BM_BattleFrameSdl2(benchmark::State& state)
{
    const Workload& w = workload();
    // On a little-endian machine this format stores bytes as R, G, B, A, the order StraightImage
    // and differingShare use.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<SDL_Texture*> textures;
    // A copy, because SDL wants a writable pixel pointer and the shared workload is const.
    std::vector<StraightImage> pixels = w.pictures;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        StraightImage& p = pixels[i];
        // The surface only borrows the picture's bytes. Creating the texture copies them, so the
        // surface can be freed right after.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        bool opaque = i < 2;
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    for (auto _ : state) {
        for (const Placement& p : w.placements) {
            const StraightImage& img = w.pictures[std::size_t(p.picture)];
            // SDL_Rect holds whole pixels, so the corner is rounded: a 16-pixel picture centred at
            // 100.4 starts at 92.
            SDL_Rect dst {int(std::lround(p.cx - img.width / 2.0f)), int(std::lround(p.cy - img.height / 2.0f)),
                img.width, img.height};
            if (p.degrees == 0)
                SDL_RenderCopy(renderer, textures[std::size_t(p.picture)], nullptr, &dst);
            else
                SDL_RenderCopyEx(renderer, textures[std::size_t(p.picture)], nullptr, &dst, p.degrees, nullptr,
                                 SDL_FLIP_NONE);
        }
        // SDL queues its draw calls; without the flush, part of the frame could be drawn outside
        // the iteration being timed.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
        benchmark::ClobberMemory();
    }
    // The comparison comes after the loop, so it is not timed; `target` still holds the last SDL
    // frame.
    engine::Image reference(kWidth, kHeight);
    OurRenderer(w).draw(w, reference, 1);
    state.counters["differing_pixels_percent"] = 100 * differingShare(target, reference);
    if (const char* dump = std::getenv("RENDER_BENCH_DUMP")) {
        // Both pictures, to look at side by side.
        if (!reference.saveToPNG(std::string(dump) + "-ours.png"))
            state.SkipWithError("could not write the dump");
        engine::Image theirs(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(theirs.row(y),
                static_cast<const std::uint8_t*>(target->pixels) + std::size_t(y) * target->pitch,
                std::size_t(kWidth) * 4);
        if (!theirs.saveToPNG(std::string(dump) + "-sdl2.png"))
            state.SkipWithError("could not write the dump");
    }
    // Textures go before their renderer, which would free them itself, and the surface goes last
    // because the renderer draws into it.
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Wall time, since the main thread's CPU time would miss bands drawn on another thread.
BENCHMARK(BM_BattleFrameOurs)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BattleFrameSdl2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
