/*
 * Forwards each host call to a static Java method of the same name. The public methods convert
 * their arguments to JNI types and give callStatic the method's name and signature; it gets the
 * thread's environment, looks up the class and the method, makes the call and cleans up. Nothing
 * from the lookups is kept between calls.
 */
#include "jni/JniHost.h"

#include "engine/base/Log.h"
#include "jni/JavaString.h"

#include <cstdarg>

namespace {

constexpr const char* LOG_TAG = "jni";

/// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_FALSE) {
        return false;
    }
    // While an exception is pending, most JNI functions must not be called on this thread, so each
    // failure path clears it before going on.
    env->ExceptionClear();
    return true;
}

} // namespace

JniHost::JniHost(JavaVM* vm, std::string hostClass) : m_vm(vm), m_hostClass(std::move(hostClass)) {}

JNIEnv* JniHost::environment() const {
    // Without a VM every host call quietly does nothing; unlike the failures below, this is not
    // logged.
    if (m_vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    jint status = m_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // The game's main thread stays attached for the life of the process.
        if (m_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            engine::log::error(LOG_TAG, "cannot attach the thread to the Java VM");
            return nullptr;
        }
    } else if (status != JNI_OK) {
        engine::log::error(LOG_TAG, "no JNI environment (status %d)", static_cast<int>(status));
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

// The arguments after `signature` must match it in number, order and type, because the compiler
// cannot check them: "(II)V" needs exactly two jint values. Only methods that return void can be
// called this way.
void JniHost::callStatic(const char* name, const char* signature, ...) const {
    JNIEnv* env = environment();
    if (env == nullptr) {
        return;
    }
    jclass hostClass = env->FindClass(m_hostClass.c_str());
    if (hostClass == nullptr) {
        clearException(env);
        engine::log::warn(LOG_TAG, "host class %s not found; %s does nothing", m_hostClass.c_str(), name);
        return;
    }
    jmethodID method = env->GetStaticMethodID(hostClass, name, signature);
    if (method == nullptr) {
        clearException(env);
        // Released on this early way out too: a native loop that does not return to Java would
        // otherwise pile up local references.
        env->DeleteLocalRef(hostClass);
        engine::log::warn(LOG_TAG, "host method %s%s not found; nothing happens", name, signature);
        return;
    }
    va_list arguments;
    va_start(arguments, signature);
    env->CallStaticVoidMethodV(hostClass, method, arguments);
    va_end(arguments);
    // Checked straight after the call, so that the exception neither disturbs the next JNI call
    // nor travels back into Java.
    if (clearException(env)) {
        engine::log::warn(LOG_TAG, "host method %s threw an exception; ignored", name);
    }
    env->DeleteLocalRef(hostClass);
}

void JniHost::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        return;
    }
    // The string is made here, not in callStatic, which passes its arguments on untouched; this
    // method therefore owns the reference and deletes it after the call.
    jstring javaText = JavaString::fromUtf8(env, text);
    if (javaText == nullptr) {
        clearException(env);
        engine::log::warn(LOG_TAG, "cannot make the notification text; nothing shown");
        return;
    }
    // Variadic arguments are not converted to the types in the signature, hence the explicit casts
    // to jint.
    callStatic("showLocalNotification", "(Ljava/lang/String;II)V", javaText, static_cast<jint>(delaySeconds),
               static_cast<jint>(id));
    env->DeleteLocalRef(javaText);
}

void JniHost::cancelLocalNotification(int id) {
    callStatic("cancelLocalNotification", "(I)V", static_cast<jint>(id));
}

void JniHost::registration() {
    callStatic("registration", "()V");
}
void JniHost::showAdView() {
    callStatic("showAdView", "()V");
}
void JniHost::hideAdView() {
    callStatic("hideAdView", "()V");
}
void JniHost::showGameFeat() {
    callStatic("showGameFeat", "()V");
}
void JniHost::hideGameFeat() {
    callStatic("hideGameFeat", "()V");
}
void JniHost::showAidAd() {
    callStatic("showAidAd", "()V");
}
void JniHost::reviewAlert() {
    callStatic("reviewAlert", "()V");
}

void JniHost::tweetDialog(int first, int second) {
    callStatic("tweetDialog", "(II)V", static_cast<jint>(first), static_cast<jint>(second));
}

void JniHost::showShop() {
    callStatic("showShop", "()V");
}
void JniHost::showFinish() {
    callStatic("showFinish", "()V");
}
