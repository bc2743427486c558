// Texts that hostsim prints: entity counts and diagnostics.
#pragma once

#include <string>

#include "hostsim/Drawing.h"

namespace hostsim {

// "4 lines, 1 circle" for the entities of one role; "no entities" when none.
std::string CountEntities(const Drawing& drawing, Role role);

// "source:line: message: the line"
std::string FormatDiagnostic(const Diagnostic& diagnostic);

}  // namespace hostsim
