// The native side of the host class "com/vaskirel/plomdar/ZerbGame": the library's load hook,
// the start hook that creates the application object, and the three callbacks. All run on the
// game's main thread.

#include "engine/base/Log.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeCallbacks.h"
#include "game/app/NativeLauncher.h"
#include "jni/JavaString.h"
#include "jni/JniHost.h"

#include <jni.h>

namespace {

JavaVM* javaVm = nullptr;

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    javaVm = vm;
    // The saved state in SQLite and the requests through libcurl: both build for the phone as
    // they do for the desktop.
    engine::installDesktopServices();
    return JNI_VERSION_1_6;
}

/// The start hook: the host application calls it once it has loaded the library.
JNIEXPORT void JNICALL Java_com_vaskirel_plomdar_ZerbGame_nativeStart(JNIEnv*, jclass) {
    engine::log::debug("main", "native start: creating the application");
    // Created once, alive for the whole process, as the host and the application object must be;
    // a second start (the activity made anew) finds them in place.
    static JniHost host(javaVm);
    static AppDelegate application;
    NativeLauncher::setHost(&host);
}

JNIEXPORT void JNICALL Java_com_vaskirel_plomdar_ZerbGame_firstRegistration(JNIEnv* env, jclass,
                                                                            jstring name) {
    NativeCallbacks::firstRegistration(JavaString::toUtf8(env, name));
}

JNIEXPORT void JNICALL Java_com_vaskirel_plomdar_ZerbGame_setReviewComp(JNIEnv*, jclass) {
    NativeCallbacks::setReviewComp();
}

JNIEXPORT void JNICALL Java_com_vaskirel_plomdar_ZerbGame_addRewardResult(JNIEnv*, jclass, jint amount) {
    NativeCallbacks::addRewardResult(static_cast<int>(amount));
}

} // extern "C"
