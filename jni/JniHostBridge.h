#pragma once

#include "HostBridge.h"

#include <jni.h>

#include <string>

/// Sends the game's notifications to static methods of the host's bridge class in a running JVM.
class JniHostBridge final : public HostBridge {
public:
    /// `classPath` in JNI form, e.g. "org/ironhold/IAPJni". The JVM must outlive the bridge.
    JniHostBridge(JavaVM* vm, std::string classPath);

    /// Looks the method up, calls it and releases the class reference. A missing class or method is
    /// logged once per call and skipped; an exception thrown by the host is cleared.
    void callStatic(const HostCall& call) override;

private:
    JNIEnv* currentEnv() const;
    void logMissing(const HostCall& call) const;

    JavaVM* _vm;
    std::string _classPath;
};
