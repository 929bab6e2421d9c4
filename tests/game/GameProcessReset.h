#pragma once

#include "engine/base/ProcessState.h"

/// Lets go of every process-wide game and engine object, so a test starts as a fresh process would.
inline void resetGameProcess() { engine::resetProcess(); }
