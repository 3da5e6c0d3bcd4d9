/*
 * Moves a stage source's "layout" into its "content". Each non-empty character of each row is
 * looked up in the legends in turn, and the first legend that has it wins. That legend's fields
 * for it get the cell's column and row and are appended to the legend's list. A source without a
 * layout passes unchanged.
 */
#include "quillkit/stage_layout.h"

namespace qm::quillkit {

namespace {
struct Legend {
    const char* name;  // in the layout
    const char* list;  // in the stage's content
};
constexpr Legend kLegends[] = {{"blocks", "PlacedBlocks"}, {"charas", "PlacedCharas"}, {"items", "PlacedItems"}};
}  // namespace

bool ExpandStageLayout(Json& source, std::string& error) {
    if (!source.contains("layout")) return true;
    // Copied rather than referenced, because the next line erases the member it comes from.
    const Json layout = source["layout"];
    source.erase("layout");
    Json& content = source["content"];
    const Json rows = layout.value("rows", Json::array());
    for (size_t row = 0; row < rows.size(); ++row) {
        const std::string line = rows[row].get<std::string>();
        for (size_t column = 0; column < line.size(); ++column) {
            const std::string cell(1, line[column]);
            if (cell == "." || cell == " ") continue;
            bool placed = false;
            for (const Legend& legend : kLegends) {
                if (!layout.contains(legend.name) || !layout[legend.name].contains(cell)) continue;
                // With rows ["..B"] and B in "blocks", B's fields are appended to PlacedBlocks
                // with posX 2 and posY 0.
                Json object = layout[legend.name][cell];
                object["posX"] = column;
                object["posY"] = row;
                content[legend.list].push_back(object);
                placed = true;
                break;
            }
            if (!placed) {
                error = "layout row " + std::to_string(row) + " column " + std::to_string(column) + ": '" + cell +
                        "' is in no legend";
                return false;
            }
        }
    }
    return true;
}

}  // namespace qm::quillkit
