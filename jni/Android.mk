# NDK build of the game library that the host application loads (System.loadLibrary("ironhold")).
LOCAL_PATH := $(call my-dir)
ROOT := $(LOCAL_PATH)/..

include $(CLEAR_VARS)
LOCAL_MODULE := ironhold
LOCAL_SRC_FILES := \
    $(wildcard $(LOCAL_PATH)/*.cpp) \
    $(wildcard $(ROOT)/Classes/*.cpp) \
    $(wildcard $(ROOT)/engine/base/*.cpp) \
    $(wildcard $(ROOT)/engine/platform/*.cpp) \
    $(wildcard $(ROOT)/engine/scheduler/*.cpp) \
    $(wildcard $(ROOT)/engine/actions/*.cpp) \
    $(wildcard $(ROOT)/engine/scene/*.cpp) \
    $(wildcard $(ROOT)/engine/events/*.cpp) \
    $(wildcard $(ROOT)/engine/render/*.cpp) \
    $(wildcard $(ROOT)/engine/content/*.cpp) \
    $(wildcard $(ROOT)/engine/ui/*.cpp) \
    $(wildcard $(ROOT)/engine/audio/*.cpp)
LOCAL_C_INCLUDES := $(ROOT) $(ROOT)/Classes $(LOCAL_PATH)
LOCAL_LDLIBS := -llog -landroid
include $(BUILD_SHARED_LIBRARY)
