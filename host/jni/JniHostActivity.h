// The host activity on the phone: a Java object reached through JNI. The host class's static
// "getAppActivity" ("()Ljava/lang/Object;") hands back the activity, whose void, argument-less
// methods are called by name. The class reference is taken in JNI_OnLoad, because threads created
// by native code later see only the system class loader and could not find the app's classes.
// Method IDs are looked up once per name and cached; a name the class lacks is remembered as
// missing and logged once.
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

#include <jni.h>

#include "host/HostActivity.h"

namespace host {

class JniHostActivity : public HostActivity {
public:
    // The host class in JNI form ("org/ironleap/AppActivity"); the native `end` export names it too.
    static constexpr const char* kHostClass = "org/ironleap/AppActivity";

    // Called from JNI_OnLoad: keeps the VM and a global reference to the host class. Returns false
    // (and logs one line) when the class or its getAppActivity cannot be found.
    static bool attachVm(JavaVM* vm, JNIEnv* env);
    // Called from JNI_OnUnload: drops the global reference and the cached IDs.
    static void detachVm(JNIEnv* env);
    static JniHostActivity* instance();

    bool callVoidMethod(const std::string& method) override;

    // The JNIEnv of the calling thread, attaching it to the VM when needed (detached again when
    // the thread ends). Null when no VM is attached.
    static JNIEnv* currentEnv();

private:
    // Describes a pending Java exception in the log and clears it; true if there was one.
    static bool clearException(JNIEnv* env, const char* during);
    jmethodID methodId(JNIEnv* env, const std::string& method);

    std::mutex mutex_;  // the ID cache may be reached from the render and main threads alike
    std::unordered_map<std::string, jmethodID> methods_;  // nullptr: the class has no such method
};

}  // namespace host
