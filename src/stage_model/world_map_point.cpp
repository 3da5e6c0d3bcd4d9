/*
 * Describes how chips, point variants and points are read from and written to record files, and
 * the comparison used by variant conditions. A point owns its variants as a nested record list, so
 * reading a point reads each of its variants with the variant layout. Fields given a number in the
 * layout are absent from older files, which then keep the new record's value.
 */
#include "stage_model/world_map_point.h"

#include "data/stage_file.h"

namespace qm {

const Layout& cEdWorldChip::GetLayout() const {
    using C = cEdWorldChip;
    static const Layout layout{{
        Fixed<&C::EditorValue>("EditorValue"),
        Fixed<&C::Blocked>("Blocked"),
        Fixed<&C::PictureNumber>("PictureNumber"),
        Text<&C::ChipName>("ChipName"),
        Text<&C::EditorText>("EditorText"),
    }};
    return layout;
}

// Example: value -6, operand 3 with kCompareMultipleOf tests 6 % 3 == 0 and holds; operand 0 holds
// for any value, and kCompareNotMultipleOf then never holds.
bool ComparisonHolds(int32_t code, int32_t value, int32_t operand) {
    // Widened so that abs(INT32_MIN) and a divisor of INT32_MIN stay defined.
    const int64_t v = value;
    const int64_t d = operand;
    const auto isMultiple = [&] { return d == 0 || (v < 0 ? -v : v) % d == 0; };
    // Every comparison is made on the widened values, so no case can overflow. A code outside 0 to
    // 7 reaches the default and is false.
    switch (code) {
    case kCompareEqual: return v == d;
    case kCompareNotEqual: return v != d;
    case kCompareAtLeast: return v >= d;
    case kCompareAtMost: return v <= d;
    case kCompareAbove: return v > d;
    case kCompareBelow: return v < d;
    case kCompareMultipleOf: return isMultiple();
    case kCompareNotMultipleOf: return !isMultiple();
    default: return false;
    }
}

const Layout& cEdWorldVariant::GetLayout() const {
    using C = cEdWorldVariant;
    // Files before a field's version leave it at a new variant's value,
    // which is what those files meant (no score condition, no entry value).
    static const Layout layout{{
        Fixed<&C::Kind>("Kind"),
        Fixed<&C::IconRow>("IconRow"),
        Fixed<&C::ClearFlag>("ClearFlag"),
        Fixed<&C::Passable>("Passable"),
        Fixed<&C::Reenterable>("Reenterable"),
        Fixed<&C::ClearAction>("ClearAction"),
        Fixed<&C::RequiredFlag>("RequiredFlag"),
        Fixed<&C::TestVariable>("TestVariable"),
        Fixed<&C::TestValue>("TestValue"),
        Fixed<&C::TestComparison>("TestComparison"),
        Fixed<&C::MinTotalScore>("MinTotalScore", 209),
        Fixed<&C::SetVariableOnEntry>("SetVariableOnEntry", 758),
        Fixed<&C::EntryVariable>("EntryVariable", 758),
        Fixed<&C::EntryValue>("EntryValue", 758),
        Text<&C::StageTitle>("StageTitle"),
        Text<&C::StageFile>("StageFile"),
    }};
    return layout;
}

std::optional<std::string> cEdWorldVariant::NewestStageFile() const {
    // The lookup uses PathSource::DataFile, while loading the world map itself resolves its file
    // with PathSource::Program.
    return ResolveStageFile(StageFile, PathSource::DataFile);
}

// The constructor gives a new point one variant, but the Refill rule empties the list before
// reading, so a point read from a file has exactly the variants the file lists, possibly none.
cEdWorldPoint::cEdWorldPoint() : Variants(1) {}

const Layout& cEdWorldPoint::GetLayout() const {
    using C = cEdWorldPoint;
    static const Layout layout{{
        Fixed<&C::X>("X"),
        Fixed<&C::Y>("Y"),
        Text<&C::PointName>("PointName"),
        // Emptied before it is filled: a count of 0 leaves no variants.
        RecordList<&C::Variants>("Variants", 0, kForever, ListRule::Refill),
    }};
    return layout;
}

}  // namespace qm
