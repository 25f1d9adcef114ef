#pragma once

namespace JPH {

// Whether a ray hits the back faces of triangles (meshes).
enum class EBackFaceMode
{
    IgnoreBackFaces,
    CollideWithBackFaces,
};

struct RayCastSettings
{
    EBackFaceMode mBackFaceMode = EBackFaceMode::IgnoreBackFaces;
    // A ray that starts inside a convex shape hits it at fraction 0.
    bool mTreatConvexAsSolid = true;
};

} // namespace JPH
