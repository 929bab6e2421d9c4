#pragma once

#include <string>
#include <vector>

namespace host {

/// Frames per second and the share of a frame the render takes, counted per second of wall time.
class FrameStats {
public:
    /// A display frame at 60 Hz.
    static constexpr double kFrameBudget = 1.0 / 60;

    /// One frame presented: `frameSeconds` since the one before, `renderSeconds` of it spent drawing.
    /// True when a second is complete and line() has its numbers.
    bool add(double frameSeconds, double renderSeconds);
    /// "ironhold: 59.8 fps, render 3.12 ms a frame (18.7 % of 16.7 ms)" for the last whole second.
    std::string line() const;
    /// The medians over every whole second so far, or a line saying there was none.
    std::string summary() const;

    double lastFps() const { return _fps.empty() ? 0 : _fps.back(); }
    double lastRenderMs() const { return _renderMs.empty() ? 0 : _renderMs.back(); }

private:
    double _elapsed = 0;
    double _rendering = 0;
    int _frames = 0;
    std::vector<double> _fps;
    std::vector<double> _renderMs;
};

} // namespace host
