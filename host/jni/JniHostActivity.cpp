/*
 * Forwards host calls by name to a Java activity through JNI. attachVm() must run first, as it
 * fills the VM, class and method ID that the other methods read. callVoidMethod() then gets the
 * thread's JNIEnv, finds the method's ID, asks the class for the activity and calls it. Java
 * exceptions are cleared on the way, because most JNI calls are not allowed while one is pending.
 */
#include "host/jni/JniHostActivity.h"

#include <pthread.h>

#include "engine/base/Log.h"

namespace host {

namespace {
JavaVM* gVm = nullptr;
jclass gHostClass = nullptr;          // global reference, taken on the loading thread
jmethodID gGetAppActivity = nullptr;  // static ()Ljava/lang/Object;
pthread_key_t gDetachKey;
pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;

// Threads we attached are detached when they end, or the VM would wait for them at exit.
void detachThread(void*) {
    if (gVm) gVm->DetachCurrentThread();
}
// A pthread key destructor runs at thread exit only where the key holds a non-null value, so it
// reaches only threads marked by currentEnv().
void makeKey() { pthread_key_create(&gDetachKey, detachThread); }
}  // namespace

JniHostActivity* JniHostActivity::instance() {
    static JniHostActivity activity;
    return &activity;
}

bool JniHostActivity::attachVm(JavaVM* vm, JNIEnv* env) {
    gVm = vm;
    jclass local = env->FindClass(kHostClass);
    if (!local) {
        clearException(env, "FindClass");
        engine::log("host: class %s not found; host calls will do nothing", kHostClass);
        return false;
    }
    gHostClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    gGetAppActivity = env->GetStaticMethodID(gHostClass, "getAppActivity", "()Ljava/lang/Object;");
    // On this path the class reference stays held, but callVoidMethod() also tests this ID and so
    // calls nothing.
    if (!gGetAppActivity) {
        clearException(env, "GetStaticMethodID");
        engine::log("host: %s has no static getAppActivity()Ljava/lang/Object;", kHostClass);
        return false;
    }
    return true;
}

void JniHostActivity::detachVm(JNIEnv* env) {
    JniHostActivity* self = instance();
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->methods_.clear();
    }
    if (gHostClass && env) env->DeleteGlobalRef(gHostClass);
    gHostClass = nullptr;
    gGetAppActivity = nullptr;
    gVm = nullptr;
}

JNIEnv* JniHostActivity::currentEnv() {
    if (!gVm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that is already attached gets no key value, so its end does not trigger a detach
    // from here.
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) return nullptr;
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    pthread_once(&gKeyOnce, makeKey);
    pthread_setspecific(gDetachKey, env);
    return env;
}

bool JniHostActivity::clearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    engine::log("host: Java exception during %s", during);
    env->ExceptionDescribe();  // prints the Java stack trace to the log
    env->ExceptionClear();
    return true;
}

jmethodID JniHostActivity::methodId(JNIEnv* env, const std::string& method) {
    // Held across the lookup too, so two threads asking for a new name do not both search and log
    // it.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods_.find(method);
    if (it != methods_.end()) return it->second;
    jmethodID id = env->GetMethodID(gHostClass, method.c_str(), "()V");
    if (!id) {
        env->ExceptionClear();  // NoSuchMethodError: expected for a method the host lacks
        engine::log("host: %s has no method %s()V; nothing called", kHostClass, method.c_str());
    }
    methods_.emplace(method, id);
    return id;
}

bool JniHostActivity::callVoidMethod(const std::string& method) {
    JNIEnv* env = currentEnv();
    if (!env || !gHostClass || !gGetAppActivity) return false;
    jmethodID id = methodId(env, method);
    if (!id) return false;
    jobject activity = env->CallStaticObjectMethod(gHostClass, gGetAppActivity);
    if (clearException(env, "getAppActivity") || !activity) {
        if (activity) env->DeleteLocalRef(activity);
        return false;
    }
    env->CallVoidMethod(activity, id);
    // The result is ignored: a Java method that throws still counts as called, and true is
    // returned.
    clearException(env, method.c_str());
    // A natively attached thread has no return to Java that would free local references, so they
    // would pile up until it detaches.
    env->DeleteLocalRef(activity);
    return true;
}

}  // namespace host
