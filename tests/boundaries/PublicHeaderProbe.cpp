// A game file that uses the layout reader the way the game may.
#include "engine/ui/LayoutReader.h"

bool probeLayoutReaderIsReachable() { return engine::ui::LayoutReader::widgetFromFile("probe.json") != nullptr; }
