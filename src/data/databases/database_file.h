// A database file is the version word and one list of entries, with no
// record header of its own. Modelling it as a record whose table holds just
// that list lets the loader and the data tool treat all ten files alike.
#pragma once

#include <vector>

#include "data/record.h"

namespace qm {

template <class Entry>
class cDatabaseFile : public cRecord {
public:
    // In file order; index 0 is the editing tool's "none" entry.
    std::vector<Entry> entries;

    const Layout& GetLayout() const override {
        static const Layout layout{{RecordList<&cDatabaseFile::entries>("entries")}, true};
        return layout;
    }
};

}  // namespace qm
