// Makes the scene object for a scene index.
#pragma once

#include <memory>

#include "shell/scene.h"

namespace qm {

std::unique_ptr<cScene> CreateScene(int index);

}  // namespace qm
