// The program's run: application title, the main form and the message loop.
#pragma once

#include <string>

#include "ui/Toolkit.h"

namespace k418 {

// Runs the program on `app` with the program file at `programPath`; returns
// the exit code, always 0.
int RunProgram(ui::Application& app, const std::u16string& programPath);

}  // namespace k418
