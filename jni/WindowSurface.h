#pragma once

#include "engine/render/Image.h"

namespace android_host {

/// The pixel layouts a window's buffer comes in.
enum class WindowFormat { Rgba8888, Rgbx8888, Rgb565, Other };

/// A locked window buffer: `stride` pixels from one row to the next, row 0 at the top.
struct WindowBuffer {
    void* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    WindowFormat format = WindowFormat::Other;
};

/// The window the game draws into, behind the platform's calls (ANativeWindow on a phone, a fake one in
/// tests). Used from the game's thread only.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;

    /// Asks for buffers of this many pixels; the system scales them to the window.
    virtual void setBufferSize(int width, int height) = 0;
    /// The next buffer to draw into; false when there is none now.
    virtual bool lock(WindowBuffer& buffer) = 0;
    /// Shows what was drawn since lock().
    virtual void unlockAndPost() = 0;
};

/// The buffer size for a window of `width` x `height` pixels: the window's own, or scaled down with its
/// shape kept so that neither side is longer than `longSide`. Never below 1 x 1.
struct BufferSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const BufferSize&) const = default;
};
BufferSize bufferSizeFor(int width, int height, int longSide);

/// Copies an opaque frame into a window buffer, converting its pixels; whatever of the buffer the frame
/// does not cover turns black. False, with nothing written, for a format it cannot write.
bool copyFrameToBuffer(const engine::Image& frame, const WindowBuffer& buffer);

} // namespace android_host
