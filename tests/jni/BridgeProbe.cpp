// Native side of the JVM bridge tests: the calls the game makes to its host, reachable from the
// Java test drivers.
#include <string>
#include <thread>

#include <jni.h>

#include "engine/resource/FileUtils.h"
#include "host/HostActivity.h"

namespace {
std::string toString(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

void configure(JNIEnv* env, jstring dir) { engine::FileUtils::getInstance()->setWritablePath(toString(env, dir)); }
jboolean call(JNIEnv* env, jstring method) { return host::HostActivity::call(toString(env, method)); }
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_BridgeTest_configure(JNIEnv* env, jclass, jstring dir) { configure(env, dir); }
JNIEXPORT void JNICALL Java_NoHostTest_configure(JNIEnv* env, jclass, jstring dir) { configure(env, dir); }
JNIEXPORT jboolean JNICALL Java_BridgeTest_call(JNIEnv* env, jclass, jstring m) { return call(env, m); }
JNIEXPORT jboolean JNICALL Java_NoHostTest_call(JNIEnv* env, jclass, jstring m) { return call(env, m); }

// The host calls of one session of play, in the order the game makes them: the title screen, a
// level's set-up, the pause dialog, the result dialog, a shared screenshot, and the back key.
JNIEXPORT void JNICALL Java_BridgeTest_makeGameCalls(JNIEnv*, jclass) {
    for (const char* m : {"gamestart", "colseBannerAd", "gamepause", "gamegift", "share", "exit"})
        host::HostActivity::call(m);
}

JNIEXPORT jboolean JNICALL Java_BridgeTest_callFromNativeThread(JNIEnv* env, jclass, jstring m) {
    std::string method = toString(env, m);
    bool ok = false;
    std::thread t([&] { ok = host::HostActivity::call(method); });
    t.join();
    return ok;
}

}  // extern "C"
