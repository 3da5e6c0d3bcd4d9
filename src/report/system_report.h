// The description of the machine and the display that opens the report log,
// so that a report sent in by a user says what it ran on.
#pragma once

namespace qm {

// Appends the OS, CPU, memory, disk, display and system font lines.
void WriteSystemReport();

// Appends the display mode and colour depth. `withFormats` asks for the
// back end's surface format table, which only a Direct3D display has.
void WriteDisplayReport(bool withFormats, bool windowed, int bitsPerPixel);

}  // namespace qm
