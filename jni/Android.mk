# ndk-build of the game library the host application loads (System.loadLibrary("ironhold")), the same
# files and include trees as jni/android/CMakeLists.txt, which current Android tooling drives
# (docs/android.md). The desktop build compiles and tests the JNI code of this folder against the JDK.
LOCAL_PATH := $(call my-dir)
ROOT := $(LOCAL_PATH)/..
# Where rapidxml.hpp, nlohmann/json.hpp and stb/stb_image.h are, when not in the system's include folders.
THIRD_PARTY ?=

# ndk-build has no configure step: the include trees are laid out while it reads this file.
INCLUDE_TREE := $(NDK_APP_OUT)/include-tree
$(shell $(LOCAL_PATH)/stage-include-tree.sh $(ROOT) $(INCLUDE_TREE) $(THIRD_PARTY))

ENGINE_MODULES := base platform scheduler actions scene events render content ui audio
HOST_SOURCES := $(ROOT)/hosts/driver/FixedStepClock.cpp $(ROOT)/hosts/web/StbLibrary.cpp

include $(CLEAR_VARS)
LOCAL_MODULE := ironhold_engine
LOCAL_SRC_FILES := \
    $(filter-out %/SdlAudioBackend.cpp,$(foreach module,$(ENGINE_MODULES),$(wildcard $(ROOT)/engine/$(module)/*.cpp $(ROOT)/engine/$(module)/detail/*.cpp)))
LOCAL_C_INCLUDES := $(INCLUDE_TREE)/public $(INCLUDE_TREE)/private
LOCAL_CPPFLAGS := -isystem $(INCLUDE_TREE)/third_party
include $(BUILD_STATIC_LIBRARY)

include $(CLEAR_VARS)
LOCAL_MODULE := ironhold
LOCAL_SRC_FILES := \
    $(wildcard $(LOCAL_PATH)/*.cpp) \
    $(wildcard $(LOCAL_PATH)/android/*.cpp) \
    $(wildcard $(ROOT)/Classes/*.cpp) \
    $(HOST_SOURCES)
LOCAL_C_INCLUDES := $(INCLUDE_TREE)/public $(ROOT)/Classes $(LOCAL_PATH) $(ROOT)/hosts/driver
LOCAL_CPPFLAGS := -isystem $(INCLUDE_TREE)/third_party
LOCAL_STATIC_LIBRARIES := ironhold_engine
LOCAL_LDLIBS := -llog -landroid -lOpenSLES
include $(BUILD_SHARED_LIBRARY)
