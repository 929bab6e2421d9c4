#pragma once

#include <istream>
#include <string>
#include <vector>

namespace soak {

/// Checks that a session trace (docs/test-driver.md) adds up, screen by screen: every line is an event
/// with its fields; enemies are numbered 1, 2, 3 ... in the order they join; every kill or escape ends
/// an enemy that joined and had not ended yet; every hurt of the base lowers its hit points by the
/// damage (down to 0), from what it had or, once a repair prop was used or a repair crate came, from
/// its full hit points; a battle ends at most once, a won one with the base above 0 and a lost one at 0
/// or with a boss on the board (it won by reaching its goal). Returns one line per fault, with the trace's line number; none when it
/// adds up.
std::vector<std::string> auditTrace(std::istream& trace);

} // namespace soak
