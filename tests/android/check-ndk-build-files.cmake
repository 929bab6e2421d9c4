# Configures the NDK build with a stand-in toolchain and checks what it would compile: the platform's
# files and the shared host code, never the desktop's SDL sound, every file without exceptions, and no
# file with the source root on its include path (only the published include trees).
cmake_policy(VERSION 3.22)
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/jni/android -B ${BINARY} -G ${GENERATOR}
          -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/stand-in-ndk.toolchain.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the NDK build does not configure:\n${output}\n${errors}")
endif()
file(READ ${BINARY}/compile_commands.json commands)
file(REMOVE_RECURSE ${BINARY})

string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(files)
set(faults)
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  string(JSON command GET "${commands}" ${index} command)
  file(RELATIVE_PATH name ${SOURCE} ${file})
  list(APPEND files ${name})
  if(NOT command MATCHES " -fno-exceptions( |$)")
    list(APPEND faults "${name} is compiled with exceptions")
  endif()
  if(command MATCHES " -I${SOURCE}/?( |$)")
    list(APPEND faults "${name} has the source root on its include path")
  endif()
endforeach()
foreach(wanted jni/main.cpp jni/GameNatives.cpp jni/GameHost.cpp jni/PlayerAudioBackend.cpp
               jni/android/AndroidPlatform.cpp jni/android/AssetPackageSource.cpp jni/android/NativeWindowSurface.cpp
               jni/android/OpenSlSoundDevice.cpp hosts/driver/FixedStepClock.cpp hosts/web/StbLibrary.cpp
               Classes/AppDelegate.cpp engine/platform/FileUtils.cpp)
  if(NOT wanted IN_LIST files)
    list(APPEND faults "${wanted} is not built")
  endif()
endforeach()
if("engine/audio/SdlAudioBackend.cpp" IN_LIST files)
  list(APPEND faults "the desktop's SDL sound is built")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${count} files, each without exceptions and with the published include trees")
