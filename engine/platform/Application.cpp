/*
 * Gives the application interface's virtual destructor its one out-of-line definition.
 */
#include "engine/platform/Application.h"

namespace engine {

Application::~Application() = default;

} // namespace engine
