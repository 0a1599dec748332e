/*
 * Checks the requested pictures before the run and saves each one from the first drawn frame that
 * reaches its time. make() refuses bad pairs up front; after that due() and capture() go by the
 * same time test. A picture is tried once: missed() lists those never tried, while failed_ counts
 * those that could not be read or written.
 */
#include "app/screenshots.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_backend.h"
#include "stb_image_write.h"

namespace rb::app {

std::optional<Screenshots> Screenshots::make(const std::vector<std::string>& paths, const std::vector<double>& ats,
                                             std::string& error) {
    if (paths.size() != ats.size()) {
        error = fmt::format("--screenshot and --at go in pairs ({} pictures, {} times)", paths.size(), ats.size());
        return std::nullopt;
    }
    Screenshots s;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A time no frame reaches would only be found missing once the run is over.
        if (!std::isfinite(ats[i])) {
            error = fmt::format("--at {}: expected a time in seconds", ats[i]);
            return std::nullopt;
        }
        // Needs the finite check before it: NaN compares false with 0 and would pass.
        if (ats[i] < 0) {
            error = fmt::format("--at {}: the time must not be negative", ats[i]);
            return std::nullopt;
        }
        std::error_code ec;
        const std::filesystem::path p(paths[i]);
        // "a.png" has no parent path, so the current folder is checked instead.
        const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
        // A path such as "shots/" has an empty file name. With `ec` a failed lookup gives false
        // instead of throwing.
        if (p.filename().empty() || std::filesystem::is_directory(p, ec)) {
            error = paths[i] + ": --screenshot needs a file name";
            return std::nullopt;
        }
        if (!std::filesystem::is_directory(dir, ec)) {
            error = paths[i] + ": the folder for the picture does not exist";
            return std::nullopt;
        }
        s.shots_.push_back({paths[i], ats[i]});
    }
    return s;
}

void Screenshots::capture(RenderBackend& backend, double frameTime) {
    PixelImage img;
    bool read = false;
    for (Shot& s : shots_) {
        // The small allowance absorbs rounding: ten frames of 0.1 s add up to just under 1.0 and
        // still reach a picture set for 1.0.
        if (s.taken || frameTime + 1e-9 < s.at) continue;
        // Marked before the attempt, so a failure is counted once and not repeated every frame.
        s.taken = true;
        // Pictures due on the same frame share one read-back; after a failed one the next picture
        // tries again.
        if (!read && !backend.readPixels(img)) {
            Log::error("Screenshot " + s.path + ": the frame could not be read back");
            ++failed_;
            continue;
        }
        read = true;
        if (!stbi_write_png(s.path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
            Log::error("Screenshot " + s.path + ": the file could not be written");
            ++failed_;
            continue;
        }
        Log::info(fmt::format("Screenshot {} ({}x{}) at {:.2f} s", s.path, img.width, img.height, frameTime));
    }
}

bool Screenshots::due(double frameTime) const {
    for (const Shot& s : shots_)
        if (!s.taken && frameTime + 1e-9 >= s.at) return true;
    return false;
}

std::vector<std::string> Screenshots::missed() const {
    std::vector<std::string> out;
    for (const Shot& s : shots_)
        if (!s.taken) out.push_back(s.path);
    return out;
}

}  // namespace rb::app
