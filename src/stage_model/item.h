// An item definition: what the hero can take, how often, and the commands
// run when it is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage_model/command.h"
#include "stage_model/definition.h"

namespace qm {

constexpr size_t kItemInheritGroups = 13;

class cEdItem : public cEdDefinition {
public:
    uint16_t editorValue1 = 0;  // inheritance group 2; kept for the editing tool
    uint16_t editorValue2 = 0;  // inheritance group 3; kept for the editing tool
    uint16_t graphicNumber = 0;
    uint8_t graphicKind = 0;
    uint16_t graphicImage = 0;
    uint8_t z = 0;  // drawing pass 0..7
    uint8_t invisible = 0;
    uint8_t markDisplay = 0;  // 1: the mark markNumber is drawn over the item
    uint16_t markNumber = 0;
    uint8_t showOnTake = 0;  // nonzero: taking it adds its picture to the message list
    uint8_t takeMode = 0;    // 0 once, 1 at every new touch, 2 never
    uint8_t sizeLevel = 0;   // 1 normal; the hit box and picture grow with it
    uint16_t sound = 0;      // Sound database entry played when taken, 0 none

    // Item-context commands run on the character that takes it.
    std::vector<cCmd> commands;

    // A new definition is the palette's "none" entry.
    cEdItem();
    const Layout& GetLayout() const override;

    // The palette's "none" entry.
    void ResetAsNone();
    void ApplyInheritance(const PaletteSources& sources);
    // The repairs that need no palette (run after every read).
    void Normalise() override;
    // All repairs, with the references checked against the palettes.
    void Normalise(const PaletteSources& sources);
    // Drops the flows meant only for a test play started by the editing
    // tool from the flow lists of its commands, at every depth.
    void RemoveTestPlayFlows();

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
