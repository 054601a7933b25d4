#pragma once

#include <jni.h>

#include <string_view>

namespace host {

/// The JNI environment of the calling thread, attaching the thread to `vm`
/// if it is not attached yet; null (with a line on stderr) when that fails.
/// A thread attached here is detached when it ends; a thread attached by
/// someone else (the phone's own threads, the thread that made the VM) is
/// left as it is.
JNIEnv* jniEnvForThisThread(JavaVM* vm);

/// Clears a pending Java exception, if any, so that the next JNI call is
/// legal; returns whether there was one. `what` names the step, for the log
/// line written when there was one (empty: no line).
bool clearJavaException(JNIEnv* env, std::string_view what);

}  // namespace host
