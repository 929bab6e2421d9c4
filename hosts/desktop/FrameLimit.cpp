#include "FrameLimit.h"

#include <algorithm>
#include <cmath>

namespace host {

FrameSize frameFor(int width, int height, int mostSide)
{
    if (width <= 0 || height <= 0)
        return {std::max(width, 0), std::max(height, 0)};
    const auto w = static_cast<double>(width);
    const auto h = static_cast<double>(height);
    double scale = std::min(1.0, std::sqrt(static_cast<double>(kMostFramePixels) / (w * h)));
    if (mostSide > 0)
        scale = std::min({scale, mostSide / w, mostSide / h});
    if (scale >= 1)
        return {width, height};
    // Rounded down, so that neither limit is passed; never below a pixel.
    return {std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale))};
}

} // namespace host
