// What the player has loaded before it reads any other record file: the
// databases and the common palette, which definitions and stages are
// checked and resolved against.
#pragma once

namespace qm::quillkit {

// Loads both from the project in the current directory. A file that fails
// leaves its part empty; the check reports such files on its own.
void LoadProjectContext();

}  // namespace qm::quillkit
