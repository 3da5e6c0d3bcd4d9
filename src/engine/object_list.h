// The shots or the items of a running stage, in creation order. Ids rise
// along the list. An object taken off the stage is marked removed at once
// and skipped from then on; the list lets go of it only between sub-steps,
// so a removal while the list is walked never skips or repeats another
// object, and objects added meanwhile keep the others where they are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qm {

template <class Object>
class ObjectList {
public:
    Object& Add(std::unique_ptr<Object> object) {
        objects_.push_back(std::move(object));
        return *objects_.back();
    }
    void Clear() { objects_.clear(); }

    size_t Size() const { return objects_.size(); }
    Object& At(size_t index) { return *objects_[index]; }
    const Object& At(size_t index) const { return *objects_[index]; }

    // The object with this id that is still on the stage, or null.
    Object* Find(int32_t id) {
        auto found = std::lower_bound(objects_.begin(), objects_.end(), id,
                                      [](const std::unique_ptr<Object>& o, int32_t wanted) { return o->id < wanted; });
        if (found == objects_.end() || (*found)->id != id || (*found)->removed) return nullptr;
        return found->get();
    }

    void Remove(Object& object) { object.removed = true; }
    void DropRemoved() {
        std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->removed; });
    }

private:
    std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace qm
