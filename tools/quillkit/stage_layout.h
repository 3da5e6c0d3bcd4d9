// A stage source may draw its placed objects as rows of characters: the
// "layout" beside "content" holds the rows (row 0 at the top, column 0 at
// the left, '.' and ' ' empty) and, for each character used, the fields of
// the block, character or item placed there. Building the stage turns each
// cell into a placed object with its position, after those the content
// lists itself.
#pragma once

#include <string>

#include "data/record_json.h"

namespace qm::quillkit {

// Replaces the layout by the placed objects it draws. False, with a
// message, for a layout that names an unknown character.
bool ExpandStageLayout(Json& source, std::string& error);

}  // namespace qm::quillkit
