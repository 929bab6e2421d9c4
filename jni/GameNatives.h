#pragma once

#include <jni.h>

/// The host activity's class whose native methods drive the game (start, frames, life cycle, input).
inline constexpr const char* kGameNativeClassPath = "org/ironhold/GameNative";

/// Binds nativeStart, nativeFrame, nativePause, nativeResume, nativeTouch, nativeKey and nativeStop.
bool registerGameNatives(JNIEnv* env, jclass nativeClass);
