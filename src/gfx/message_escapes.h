// The variable escapes of message texts: "#C3" shows common variable 3,
// "#S12_4Z." stage variable 12 as four digits with leading zeros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// Where the escapes read their values. The number is as written, 1 to
// 1000; the store keeps its own bounds (a stage has variables 0 to 999, so
// stage variable 1000 is an index failure of the store).
class MessageVariables {
public:
    virtual ~MessageVariables() = default;
    virtual int32_t Common(int number) const = 0;
    virtual int32_t Stage(int number) const = 0;
};

// Replaces the escapes of a CP932 message text by the values they name.
// "#" starts an escape, read while it goes on with digits (the variable
// number), "C" or "S" (common or stage), "_" (then digits give a minimum
// width), "P" (a "+" before values of 0 and above) or "Z" (keep the
// leading zeros), in either case. A "." that ends an escape goes with it.
// An escape without a kind or with a number outside 1 to 1000 stays as
// written.
std::string ExpandMessageText(std::string_view text, const MessageVariables& variables);

}  // namespace qm
