#pragma once

#include <string>

#include "cli/findings.h"

// What check says last: what to do next.
namespace quelltide::cli::texts {

// "verdict: the game will crash while loading: first at data/gta3.dat:41, on a file that cannot be opened; ...".
std::string verdictLine(const Verdict& verdict, const Inspection& inspection);

} // namespace quelltide::cli::texts
