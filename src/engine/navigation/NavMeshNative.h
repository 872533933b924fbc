// Inside the navigation module only: the library objects behind a NavMesh (forward declared, so
// this header pulls in no library header).
#pragma once

#include "engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavMesh::Native {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;  // for the game's queries; the crowd keeps its own
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native();
};

}  // namespace engine
