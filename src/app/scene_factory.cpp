#include "app/scene_factory.h"

#include "scenes/placeholder_scene.h"

namespace qm {

std::unique_ptr<cScene> CreateScene(int index) {
    // Every scene keeps its place until its own screens are built.
    return std::make_unique<PlaceholderScene>(index);
}

}  // namespace qm
