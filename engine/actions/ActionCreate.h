#pragma once

// The old home of finishCreate, kept while branches written against it land; new code includes
// engine/base/Create.h.
#include "engine/base/Create.h"

namespace engine::detail {
using engine::finishCreate;
}
