/*
 * Sums frame and render times until they make a second, then stores that second's frame rate and
 * mean render time and starts again from zero. The line for one second reads the last stored pair;
 * the summary takes medians over the whole history.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

// Works on a copy, so sorting leaves the history in order. The list must not be empty, or middle -
// 1 would wrap.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string describe(const char* what, double fps, double renderMs)
{
    char text[160];
    // Milliseconds over ten times the budget in seconds is already a percentage: 3.12 / 0.1667
    // gives 18.7.
    std::snprintf(text, sizeof text, "ironhold: %s%.1f fps, render %.2f ms a frame (%.1f %% of %.1f ms)", what, fps,
                  renderMs, renderMs / (FrameStats::kFrameBudget * 10), FrameStats::kFrameBudget * 1000);
    return text;
}

} // namespace

bool FrameStats::add(double frameSeconds, double renderSeconds)
{
    _elapsed += frameSeconds;
    _rendering += renderSeconds;
    ++_frames;
    // Frame times summed in floating point may fall a hair short of the second they make.
    if (_elapsed < 1 - 1e-9)
        return false;
    _fps.push_back(_frames / _elapsed);
    _renderMs.push_back(_rendering / _frames * 1000);
    _elapsed = 0;
    _rendering = 0;
    _frames = 0;
    return true;
}

std::string FrameStats::line() const { return describe("", lastFps(), lastRenderMs()); }

std::string FrameStats::summary() const
{
    if (_fps.empty())
        return "ironhold: the window ran less than a second; no frame rate to tell";
    return describe(("median over " + std::to_string(_fps.size()) + " s: ").c_str(), median(_fps), median(_renderMs));
}

} // namespace host
