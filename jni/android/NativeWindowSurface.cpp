/*
 * Gives the game an ANativeWindow taken from a Java Surface. create() acquires a reference that
 * the destructor releases, and between them each successful lock() is paired with one
 * unlockAndPost(), which the _locked flag tracks.
 */
#include "NativeWindowSurface.h"

#include "engine/base/Log.h"

#include <android/native_window_jni.h>

namespace {

android_host::WindowFormat formatOf(int32_t format)
{
    switch (format) {
    case WINDOW_FORMAT_RGBA_8888: return android_host::WindowFormat::Rgba8888;
    case WINDOW_FORMAT_RGBX_8888: return android_host::WindowFormat::Rgbx8888;
    case WINDOW_FORMAT_RGB_565: return android_host::WindowFormat::Rgb565;
    // copyFrameToBuffer refuses Other, so a buffer in an unknown layout is left unwritten.
    default: return android_host::WindowFormat::Other;
    }
}

} // namespace

std::unique_ptr<NativeWindowSurface> NativeWindowSurface::create(JNIEnv* env, jobject surface)
{
    ANativeWindow* window = ANativeWindow_fromSurface(env, surface);
    if (!window)
        return nullptr;
    return std::unique_ptr<NativeWindowSurface>(new NativeWindowSurface(window));
}

NativeWindowSurface::~NativeWindowSurface()
{
    // A window still locked is unlocked first, while the reference is held.
    if (_locked)
        ANativeWindow_unlockAndPost(_window);
    ANativeWindow_release(_window);
}

void NativeWindowSurface::setBufferSize(int width, int height)
{
    // The frame's bytes are R, G, B, A: the window takes them as they are, and scales them to its size.
    if (ANativeWindow_setBuffersGeometry(_window, width, height, WINDOW_FORMAT_RGBA_8888) != 0)
        engine::log("NativeWindowSurface: the window refused buffers of %dx%d", width, height);
}

bool NativeWindowSurface::lock(android_host::WindowBuffer& buffer)
{
    ANativeWindow_Buffer locked{};
    // Without a dirty region the whole buffer counts as redrawn, so the drawing code must write
    // all of it.
    if (ANativeWindow_lock(_window, &locked, nullptr) != 0)
        return false;
    // Set only after success, so unlockAndPost() after a failed lock does nothing.
    _locked = true;
    buffer = {locked.bits, locked.width, locked.height, locked.stride, formatOf(locked.format)};
    return true;
}

void NativeWindowSurface::unlockAndPost()
{
    if (!_locked)
        return;
    _locked = false;
    ANativeWindow_unlockAndPost(_window);
}
