// Compares two pictures pixel by pixel, to show that a change of the draw path changes nothing
// the player sees (or exactly what it changes):
//
//   frame_diff BEFORE.png AFTER.png [DIFF.png]
//
// prints one JSON line: the number of pixels that differ, the largest difference of one colour
// channel, how many pixels differ by more than 2 (what an eye might notice at all) and the box
// around the differences. DIFF.png shows the differing pixels in red over a pale copy of BEFORE.
// Exits 0 when the pictures are identical, 1 when they differ, 2 when they cannot be compared.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr loadRgba(const char* path) {
    SurfacePtr loaded(IMG_Load(path), SDL_FreeSurface);
    if (!loaded) {
        std::fprintf(stderr, "frame_diff: cannot read %s: %s\n", path, IMG_GetError());
        return {nullptr, SDL_FreeSurface};
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

const uint8_t* pixel(const SDL_Surface* surface, int x, int y) {
    return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: frame_diff BEFORE.png AFTER.png [DIFF.png]\n");
        return 2;
    }
    SurfacePtr before = loadRgba(argv[1]);
    SurfacePtr after = loadRgba(argv[2]);
    if (!before || !after) {
        return 2;
    }
    if (before->w != after->w || before->h != after->h) {
        std::printf("{\"comparable\":false,\"before\":[%d,%d],\"after\":[%d,%d]}\n", before->w, before->h,
                    after->w, after->h);
        return 2;
    }
    SurfacePtr diff(SDL_CreateRGBSurfaceWithFormat(0, before->w, before->h, 32, SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    long differing = 0;
    long noticeable = 0;
    int largest = 0;
    int box[4] = {before->w, before->h, -1, -1};
    for (int y = 0; y < before->h; ++y) {
        for (int x = 0; x < before->w; ++x) {
            const uint8_t* a = pixel(before.get(), x, y);
            const uint8_t* b = pixel(after.get(), x, y);
            int difference = 0;
            for (int channel = 0; channel < 4; ++channel) {
                difference = std::max(difference, std::abs(a[channel] - b[channel]));
            }
            auto* out = static_cast<uint8_t*>(diff->pixels) + y * diff->pitch + x * 4;
            if (difference == 0) {
                uint8_t pale = static_cast<uint8_t>(192 + (a[0] + a[1] + a[2]) / 12);
                out[0] = out[1] = out[2] = pale;
                out[3] = 255;
                continue;
            }
            ++differing;
            noticeable += difference > 2 ? 1 : 0;
            largest = std::max(largest, difference);
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
            out[0] = 255;
            out[1] = out[2] = 0;
            out[3] = 255;
        }
    }
    if (argc == 4 && IMG_SavePNG(diff.get(), argv[3]) != 0) {
        std::fprintf(stderr, "frame_diff: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 2;
    }
    std::printf("{\"comparable\":true,\"pixels\":%ld,\"differing\":%ld,\"differing_by_more_than_2\":%ld,"
                "\"largest_difference\":%d",
                static_cast<long>(before->w) * before->h, differing, noticeable, largest);
    if (differing > 0) {
        std::printf(",\"box\":[%d,%d,%d,%d]", box[0], box[1], box[2], box[3]);
    }
    std::printf("}\n");
    return differing == 0 ? 0 : 1;
}
