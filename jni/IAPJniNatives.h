#pragma once

#include <jni.h>

#include <string>

/// Binds the native methods of the host's bridge class (`setGameVersion`) to our code.
bool registerIAPJniNatives(JNIEnv* env, jclass bridgeClass);

/// A Java string as UTF-8 (proper UTF-8, not the JVM's modified form); "" for null.
std::string javaStringToUtf8(JNIEnv* env, jstring text);
