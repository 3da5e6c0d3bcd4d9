/*
 * Checks CountsAsActive against a table of window states. A minimised or hidden window is never
 * active; otherwise, once focus has been reported, holding focus decides, and before that, being
 * shown is enough.
 */
#include "platform/sdl/sdl_activity.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(WindowActivity, FocusRulesOnceReportedElseVisibility) {
    struct Case {
        const char* name;
        WindowActivity activity;
        bool active;
    };
    const Case cases[] = {
        {"fresh window on a bare X server", {false, false, true, false}, true},
        {"focused", {true, true, true, false}, true},
        {"focus went to another program", {false, true, true, false}, false},
        {"minimised, never focused", {false, false, true, true}, false},
        {"minimised with focus", {true, true, true, true}, false},
        {"hidden", {false, false, false, false}, false},
    };
    // The case name is printed on failure so a broken row can be identified.
    for (const Case& c : cases) EXPECT_EQ(CountsAsActive(c.activity), c.active) << c.name;
}

}  // namespace
}  // namespace qm
