# NDK build of the game library that the host application loads (System.loadLibrary("ironhold")).
# jni/android/CMakeLists.txt builds the same files with the NDK's CMake (docs/android.md).
# The desktop build compiles and tests the JNI code of this folder against the JDK instead.
LOCAL_PATH := $(call my-dir)
ROOT := $(LOCAL_PATH)/..
# Sources of the libraries the engine takes from Debian on the desktop: the rapidxml, stb and nlohmann
# headers (stb with its implementation file), laid out in one folder.
THIRD_PARTY ?= $(ROOT)/third_party

ENGINE_MODULES := base platform scheduler actions scene events render content ui audio

include $(CLEAR_VARS)
LOCAL_MODULE := ironhold
LOCAL_SRC_FILES := \
    $(wildcard $(LOCAL_PATH)/*.cpp) \
    $(wildcard $(ROOT)/Classes/*.cpp) \
    $(filter-out %/SdlAudioBackend.cpp,$(foreach module,$(ENGINE_MODULES),$(wildcard $(ROOT)/engine/$(module)/*.cpp $(ROOT)/engine/$(module)/detail/*.cpp))) \
    $(wildcard $(THIRD_PARTY)/*.cpp)
LOCAL_C_INCLUDES := $(ROOT) $(ROOT)/Classes $(LOCAL_PATH) $(THIRD_PARTY) $(THIRD_PARTY)/stb
LOCAL_LDLIBS := -llog -landroid
include $(BUILD_SHARED_LIBRARY)
