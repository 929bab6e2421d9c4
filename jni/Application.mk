APP_STL := c++_static
APP_CPPFLAGS := -std=c++20 -Wall -Wextra -Wpedantic -fno-exceptions
APP_ABI := arm64-v8a armeabi-v7a x86_64
APP_PLATFORM := android-24
