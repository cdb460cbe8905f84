#include "engine/render/RasterReuse.h"

#include <algorithm>
#include <cstdlib>

namespace engine::render {

namespace {

// Whether a raster of `size` may be drawn at `wanted`: larger, or smaller by at most MAX_UPSCALE.
bool Reaches(RasterSize size, RasterSize wanted) {
    return static_cast<float>(size.width) * RasterReuse::MAX_UPSCALE >= static_cast<float>(wanted.width) &&
           static_cast<float>(size.height) * RasterReuse::MAX_UPSCALE >= static_cast<float>(wanted.height);
}

// Rest sizes a pixel apart on each side: the same layout, rounded another way.
bool Near(RasterSize a, RasterSize b) { return std::abs(a.width - b.width) <= 1 && std::abs(a.height - b.height) <= 1; }

}  // namespace

RasterReuse::Choice RasterReuse::Choose(const std::string& picture, const RasterRequest& request, std::uint64_t frame) {
    const RasterSize wanted = request.wanted;
    bool settled = true;
    if (request.owner) {
        Drawing& drawing = drawings[request.owner];
        if (drawing.lastFrame == 0 || drawing.lastFrame + 1 < frame || !Near(drawing.rest, request.rest) ||
            drawing.picture != picture) {
            if (drawing.picture != picture) drawing.picture = picture;
            drawing.size = wanted;  // first seen, seen again, laid out anew or another picture: as it stands
            drawing.rest = request.rest;
            drawing.since = 0;
            drawing.before = 0;
            // ... unless it appears away from its rest size and the picture's rest raster is there: the
            // first frame of a scale-in (a popup reopened) stretches that raster, as the frames after will.
            if (!(wanted == request.rest) && Key(picture, request.rest)) drawing.since = frame;
        } else if (drawing.lastFrame != frame && !(drawing.size == wanted)) {
            drawing.size = wanted;
            // A size that settled and is left again soon: the steps of a slow animation.
            const bool held = drawing.since != 0 && frame >= drawing.since + SETTLE_FRAMES;
            drawing.before = held && frame < drawing.since + SLOW_SETTLE_FRAMES ? drawing.since : 0;
            drawing.since = frame;
        }
        drawing.rest = request.rest;
        drawing.lastFrame = frame;
        const int settle = drawing.before != 0 ? SLOW_SETTLE_FRAMES : SETTLE_FRAMES;
        settled = drawing.since == 0 || frame + 1 >= drawing.since + static_cast<std::uint64_t>(settle);
        if (holdToRest && request.heading && drawing.since != 0 && !(wanted == request.rest)) settled = false;
    }
    // Nothing that fits: made at the size needed, or while moving at the rest size when that can stand in
    // for it (an overshoot past the rest size stretches it as a cached raster would be).
    const Choice fresh{!settled && Reaches(request.rest, wanted) ? request.rest : wanted, true};
    auto found = pictures.find(picture);
    if (found == pictures.end()) return fresh;
    std::vector<Raster>& rasters = found->second;
    auto use = [frame](Raster& raster) {
        raster.lastFrame = frame;
        return Choice{raster.size, false};
    };
    for (Raster& raster : rasters)
        if (raster.size == wanted) {
            Choice choice = use(raster);
            if (request.heading && request.owner && warmedFrame != frame && request.rest.Covers(wanted) &&
                !Key(picture, request.rest)) {
                warmedFrame = frame;
                choice.warm = request.rest;
            }
            return choice;
        }
    if (settled) return {wanted, true};
    Raster* cover = nullptr;
    Raster* largest = nullptr;
    for (Raster& raster : rasters) {
        if (raster.size.Covers(wanted) && (!cover || raster.size.Area() < cover->size.Area())) cover = &raster;
        if (!largest || raster.size.Area() > largest->size.Area()) largest = &raster;
    }
    if (cover) return use(*cover);
    if (largest && Reaches(largest->size, wanted)) return use(*largest);
    return fresh;
}

std::vector<std::string> RasterReuse::Made(const std::string& picture, RasterSize size, std::string key,
                                           std::uint64_t frame) {
    std::vector<Raster>& rasters = pictures[picture];
    auto same = std::find_if(rasters.begin(), rasters.end(), [size](const Raster& r) { return r.size == size; });
    if (same != rasters.end()) {
        same->lastFrame = frame;
        if (same->key == key) return {};
        std::vector<std::string> replaced{std::move(same->key)};
        same->key = std::move(key);
        return replaced;
    }
    rasters.push_back({size, std::move(key), frame});
    std::vector<std::string> dropped;
    while (rasters.size() > MAX_SIZES) {
        auto oldest = std::min_element(rasters.begin(), rasters.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastFrame < b.lastFrame; });
        if (oldest->lastFrame + 1 >= frame) break;  // all drawn this frame or the one before
        dropped.push_back(std::move(oldest->key));
        rasters.erase(oldest);
    }
    return dropped;
}

void RasterReuse::Dropped(const std::string& picture, RasterSize size) {
    auto found = pictures.find(picture);
    if (found == pictures.end()) return;
    std::erase_if(found->second, [size](const Raster& r) { return r.size == size; });
    if (found->second.empty()) pictures.erase(found);
}

const std::string* RasterReuse::Key(const std::string& picture, RasterSize size) const {
    auto found = pictures.find(picture);
    if (found == pictures.end()) return nullptr;
    for (const Raster& raster : found->second)
        if (raster.size == size) return &raster.key;
    return nullptr;
}

void RasterReuse::EndFrame(std::uint64_t frame) {
    std::erase_if(drawings, [frame](const auto& item) { return item.second.lastFrame < frame; });
}

void RasterReuse::Clear() {
    pictures.clear();
    drawings.clear();
}

}  // namespace engine::render
