// A game file that leans on the layout reader's internals: the build must refuse it.
#include "engine/ui/detail/LayoutDescription.h"
