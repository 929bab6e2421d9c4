#pragma once

#include "WindowSurface.h"

#include <android/native_window.h>
#include <jni.h>

#include <memory>

/// A Java Surface's window, held from surfaceCreated to surfaceDestroyed.
class NativeWindowSurface final : public android_host::WindowSurface {
public:
    /// Null when the surface has no window (already released).
    static std::unique_ptr<NativeWindowSurface> create(JNIEnv* env, jobject surface);
    ~NativeWindowSurface() override;
    NativeWindowSurface(const NativeWindowSurface&) = delete;
    NativeWindowSurface& operator=(const NativeWindowSurface&) = delete;

    void setBufferSize(int width, int height) override;
    bool lock(android_host::WindowBuffer& buffer) override;
    void unlockAndPost() override;

private:
    explicit NativeWindowSurface(ANativeWindow* window) : _window(window) {}

    ANativeWindow* _window;
    bool _locked = false;
};
