// The entry the Java side calls when it loads the game's native library
// (System.loadLibrary). Linked into that shared library only: a program that
// makes its own VM calls host::onJniLoad itself.
#include <jni.h>

#include "host/jni/jni_activity.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  return host::onJniLoad(vm);
}
