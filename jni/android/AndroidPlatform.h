#pragma once

#include "GameNatives.h"

/// The phone's makers: assets through AAssetManager, windows through ANativeWindow, sound through
/// OpenSL ES.
GamePlatform androidPlatform();
