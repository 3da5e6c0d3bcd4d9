// Guarded element access. A bad index is a fault of the program's own state:
// it is logged, the main window is asked to close, and a harmless element is
// handed out so that the current frame can finish before the orderly close.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <stdexcept>
#include <vector>

namespace qm {

// Raised when an empty array is indexed: there is no element to hand out.
class IndexFailure : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Log "err V[...]" / "err L[...]" and post WM_CLOSE. The array form then
// throws IndexFailure when `count` is 0.
void ReportBadArrayIndex(int index, size_t count, size_t elementSize);
void ReportBadListIndex(int index, size_t count, size_t elementSize);

template <class T>
T& GuardedAt(std::vector<T>& items, int index) {
    if (index >= 0 && static_cast<size_t>(index) < items.size()) return items[static_cast<size_t>(index)];
    ReportBadArrayIndex(index, items.size(), sizeof(T));
    return items.front();
}

template <class T>
const T& GuardedAt(const std::vector<T>& items, int index) {
    return GuardedAt(const_cast<std::vector<T>&>(items), index);
}

// A bad list index gets a value-initialised element, reset on every failure
// so that what one caller wrote into it never reaches the next. One per
// thread, so that two failing threads do not write the same object.
template <class T>
T& GuardedListAt(std::list<T>& items, int index) {
    if (index >= 0 && static_cast<size_t>(index) < items.size()) return *std::next(items.begin(), index);
    ReportBadListIndex(index, items.size(), sizeof(T));
    thread_local T spare{};
    spare = T{};
    return spare;
}

template <class T>
const T& GuardedListAt(const std::list<T>& items, int index) {
    return GuardedListAt(const_cast<std::list<T>&>(items), index);
}

}  // namespace qm
