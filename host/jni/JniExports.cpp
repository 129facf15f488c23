// The library's JNI entry points: the loader hook that binds the host class, and the native
// `end` of the host activity, called by the Java side when the app ends.
#include <jni.h>

#include "engine/base/Log.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"
#include "host/jni/JniHostActivity.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Without the host class the game still runs; its host calls simply do nothing.
    host::JniHostActivity::attachVm(vm, env);
    host::HostActivity::setAppActivity(host::JniHostActivity::instance());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    host::HostActivity::setAppActivity(nullptr);
    host::JniHostActivity::detachVm(env);
}

// org.ironleap.AppActivity.end(): the app is going away.
JNIEXPORT void JNICALL Java_org_ironleap_AppActivity_end(JNIEnv*, jobject) {
    engine::log("over end");
    host::Analytics::getInstance()->end();
}

}  // extern "C"
