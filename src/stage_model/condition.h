// Conditions: the tests of a flow, of an object's appearance and of a
// command's own condition list. What each kind observes and how it
// compares is the flow engine's business; this is how they are stored and
// brought up to date.
#pragma once

#include <cstdint>
#include <vector>

#include "data/record.h"

namespace qm {

class cEdCond : public cRecord {
public:
    // 0 none, 1 common variable, 2 stage variable, 3 character variable,
    // 4..6 status conditions 1..3, 7 distance
    uint8_t kind = 0;
    int32_t value = 0;  // the constant compared against
    int32_t randomMin = 0;
    int32_t randomMax = 0;
    uint8_t subject = 0;  // 0 self, 1-4 target 1-4, 5 system
    uint8_t statusIndex = 0;
    uint8_t observedKind = 0;  // 0 a status, 1 a variable
    uint8_t varScope = 0;      // 0 common, 1 stage
    uint16_t varNumber = 0;
    // The right-hand value: 0 value, 1 random in randomMin..randomMax,
    // 2 a status, 3 a variable.
    uint8_t valueSource = 0;
    uint8_t sourceSubject = 0;
    uint8_t sourceStatus = 0;
    uint8_t sourceVarScope = 0;
    // The source's variable number; distance conditions: dots added to
    // value x 16.
    uint16_t sourceVarNumber = 0;
    uint8_t comparison = 0;  // 0..7
    uint8_t percent = 0;     // nonzero: value is a percentage of the status's maximum
    uint8_t distanceMode = 0;

    cEdCond() = default;
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

// A command's own conditions.
class cCondList : public cRecord {
public:
    uint8_t combination = 0;  // 0 all must hold, 1 any
    uint8_t reserved = 0;
    std::vector<cEdCond> conditions;

    cCondList() = default;
    const Layout& GetLayout() const override;
};

}  // namespace qm
