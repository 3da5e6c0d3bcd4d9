// Start-up: everything between the creation of the window and the first
// frame. It prepares the folders, loads the project, reads System.ini,
// decides the back end and the display, creates it, and loads what every
// scene shares. Any failure ends the program; start-up has reported it.
#pragma once

#include <string>

#include "app/startup_loaders.h"

namespace qm {

// Window thread, once, before the game thread exists. `commandLineStage`
// (CP932) names a stage file to test-play; it wins over System.ini's.
bool StartUp(const std::string& commandLineStage, StartUpLoaders& loaders);

}  // namespace qm
