/*
 * Turns a HostCall, a method name with a JNI signature and numeric arguments, into a static void
 * call on one Java class. The constructor resolves the class and keeps a global reference;
 * callStatic then converts the arguments, gets the JNIEnv of the calling thread, finds the method
 * by name and signature, and calls it. A step that fails logs a line and drops the call, so the
 * caller learns nothing from a return value.
 */
#include "JniHostBridge.h"

#include "engine/base/Log.h"

#include <utility>
#include <vector>

namespace {

// "The function does not exist", in the GBK bytes the host's log readers expect.
constexpr const char* kMissingFunction = "\xba\xaf\xca\xfd\xb2\xbb\xb4\xe6\xd4\xda";

/// One jvalue per argument letter of the signature; false when the signature has a letter we don't pass.
bool toJValues(const HostCall& call, std::vector<jvalue>& values)
{
    const std::string& signature = call.signature;
    // For "(JI)V" the bracket is at 3 and the letters are "JI", which needs exactly two arguments.
    // Each character counts as one argument, so object and array types are refused.
    std::size_t close = signature.find(')');
    if (signature.empty() || signature[0] != '(' || close == std::string::npos)
        return false;
    std::string letters = signature.substr(1, close - 1);
    if (letters.size() != call.args.size())
        return false;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        jvalue value{};
        switch (letters[i]) {
        case 'J': value.j = static_cast<jlong>(call.args[i]); break;
        case 'I': value.i = static_cast<jint>(call.args[i]); break;
        case 'Z': value.z = call.args[i] != 0 ? JNI_TRUE : JNI_FALSE; break;
        default: return false;
        }
        values.push_back(value);
    }
    return true;
}

void clearPendingException(JNIEnv* env)
{
    // A failed FindClass or GetStaticMethodID leaves an exception pending, and most JNI functions
    // must not be called while one is.
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

} // namespace

JniHostBridge::JniHostBridge(JavaVM* vm, std::string classPath) : _vm(vm), _classPath(std::move(classPath))
{
    JNIEnv* env = currentEnv();
    if (!env)
        return;
    jclass found = env->FindClass(_classPath.c_str());
    if (!found) {
        clearPendingException(env);
        return;
    }
    // The local reference from FindClass is valid only on this thread and until the native call
    // returns; callStatic needs one that works later and on other threads.
    _hostClass = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
}

JniHostBridge::~JniHostBridge()
{
    void* env = nullptr;
    if (_hostClass && _vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(_hostClass);
}

JNIEnv* JniHostBridge::currentEnv() const
{
    void* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each call and not stored.
    if (_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    // The engine's main thread may not be a Java thread yet; it stays attached for the process.
    JNIEnv* attached = nullptr;
    if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        return nullptr;
    return attached;
}

void JniHostBridge::logMissing(const HostCall& call) const
{
    engine::log("jni->%s/%s%s", _classPath.c_str(), call.tag.c_str(), kMissingFunction);
}

void JniHostBridge::callStatic(const HostCall& call)
{
    std::vector<jvalue> values;
    if (!toJValues(call, values)) {
        engine::log("jni: cannot pass the arguments of %s%s", call.method.c_str(), call.signature.c_str());
        return;
    }
    JNIEnv* env = currentEnv();
    if (!env) {
        engine::log("jni: no Java environment for %s", call.method.c_str());
        return;
    }
    if (!_hostClass) {
        logMissing(call);
        return;
    }
    jmethodID method = env->GetStaticMethodID(_hostClass, call.method.c_str(), call.signature.c_str());
    if (!method) {
        clearPendingException(env);
        logMissing(call);
    } else {
        // The JVM reads as many jvalues as the signature names, hence the count check in
        // toJValues. This is the void form, so the signature must end in V.
        env->CallStaticVoidMethodA(_hostClass, method, values.data());
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
    }
}
