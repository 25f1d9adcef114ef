#pragma once

namespace JPH {

/// Whether a ray hits the back faces of triangles (meshes).
enum class EBackFaceMode
{
    /// Triangles facing away from the ray are not hit.
    IgnoreBackFaces,
    /// Triangles are hit from either side.
    CollideWithBackFaces,
};

/// Options of a ray query that reports every hit.
struct RayCastSettings
{
    /// Whether mesh back faces are hit.
    EBackFaceMode mBackFaceMode = EBackFaceMode::IgnoreBackFaces;
    /// A ray that starts inside a convex shape hits it at fraction 0.
    bool mTreatConvexAsSolid = true;
};

} // namespace JPH
