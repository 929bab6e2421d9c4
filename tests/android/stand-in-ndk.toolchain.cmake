# Stands in for the NDK's toolchain file where there is no NDK: it says "Android" to the build's own
# CMake files and leaves the compiler the build machine's, so their configure can be checked here.
set(ANDROID TRUE)
set(ANDROID_ABI arm64-v8a)
