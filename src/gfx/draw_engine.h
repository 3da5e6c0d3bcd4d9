// What the drawing operations share inside the layer: drawing one resolved
// copy or batched fill, and reading image files.
#pragma once

#include <optional>
#include <string>

#include "gfx/batch.h"
#include "gfx/display.h"

namespace qm {

// Draws a copy whose target and source are already resolved (shares, the
// virtual back buffer). False when nothing was drawn.
bool DrawCopy(Display& display, const BatchedCopy& copy);
// Draws a batched fill: an untextured quad blended over its target.
void DrawBatchedFill(const BatchedFill& fill);

// Reads an image through the display's loader; nothing when it cannot.
std::optional<SourceImage> LoadSourceImage(const Display& display, const std::string& fileName);

}  // namespace qm
