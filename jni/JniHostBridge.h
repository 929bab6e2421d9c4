#pragma once

#include "HostBridge.h"

#include <jni.h>

#include <string>

/// Sends the game's notifications to static methods of the host's bridge class in a running JVM.
class JniHostBridge final : public HostBridge {
public:
    /// `classPath` in JNI form, e.g. "org/ironhold/IAPJni". The class is looked up here, once, on the
    /// calling thread (on Android the one loading the library): a thread the bridge attaches later sees
    /// only the system's classes. Must be called on a Java thread; the JVM must outlive the bridge.
    JniHostBridge(JavaVM* vm, std::string classPath);
    ~JniHostBridge() override;

    /// Looks the method up and calls it, from any thread. A missing class or method is logged once per
    /// call and skipped; an exception thrown by the host is cleared.
    void callStatic(const HostCall& call) override;

private:
    JNIEnv* currentEnv() const;
    void logMissing(const HostCall& call) const;

    JavaVM* _vm;
    std::string _classPath;
    jclass _hostClass = nullptr; // a global reference; null when the class is missing
};
