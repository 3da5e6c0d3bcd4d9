#include "stage_model/command_kind.h"

#include <array>

namespace qm {

namespace {
// By kind, in the order of the enumeration.
constexpr std::array<uint8_t, 41> kParamCounts = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1,   // None .. Turn
    5, 0, 0, 0, 0, 0, 4, 9, 1, 18,  // Jump .. Message
    0, 16, 18, 5, 3, 2, 3, 1, 1, 8,  // Warp .. PlayEffect
    3, 3, 15, 8, 2, 1, 2, 0, 5, 2,  // PlayCharaEffect .. Loop
    2,                              // FlowChange
};
}  // namespace

size_t ParamCount(CommandKind kind) { return kParamCounts[static_cast<size_t>(kind)]; }

}  // namespace qm
