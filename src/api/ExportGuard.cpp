/*
 * Checks the arguments of the C exports and turns refusals and exceptions into Error log messages.
 * A check either returns true or ends in Refuse, which logs the reason and returns false, so
 * callers can chain checks with && and stop at the first failure. Refuse and LogException format
 * into a stack buffer, and LogFormatted clamps the length before the logger reads it. The guard's
 * only state is the export name, so checks do not depend on earlier ones, except that a pointer
 * must be checked before it is dereferenced.
 */
#include "api/ExportGuard.h"

#include "core/Logger.h"
#include "engine/Shapes/Shape.h"
#include "shapes/ShapeWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace Quilex::Api {
namespace {
// Includes the terminating null, so a message holds at most 511 characters.
constexpr size_t cMessageRoom = 512;

void LogFormatted(const char* buffer, int formatted)
{
    // snprintf returns the length the full text would have had: 600 is cut to 511 here. Negative
    // results, which mean a formatting error, must be caught before the cast, or they would turn
    // into a huge size and log 511 unwritten bytes.
    const size_t length = formatted < 0 ? 0 : std::min(static_cast<size_t>(formatted), cMessageRoom - 1);
    Logger::Get().Log(std::string_view(buffer, length), LogLevel::Error);
}

bool IsFinite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

bool IsFinite(JPH::Vec3 vector) { return IsFinite(vector.GetX(), vector.GetY(), vector.GetZ()); }

bool IsWithin(JPH::Vec3 vector, float limit)
{
    return std::abs(vector.GetX()) <= limit && std::abs(vector.GetY()) <= limit && std::abs(vector.GetZ()) <= limit;
}
} // namespace

bool ExportGuard::Present(const void* pointer, const char* name) const
{
    return pointer != nullptr || Refuse("a null %s", name);
}

bool ExportGuard::HoldsShape(const ShapeWrapper* shape) const
{
    return Present(shape, "shape") && (shape->GetShape() != nullptr || Refuse("a shape handle that holds no shape"));
}

bool ExportGuard::WorldAndBody(const PhysicalWorld* world, const PhysicsBody* body) const
{
    return Present(world, "world") && Present(body, "body");
}

bool ExportGuard::Position(JVec3 position, const char* name) const
{
    const double x = position.x, y = position.y, z = position.z;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return Refuse("%s (%g, %g, %g): not finite", name, x, y, z);
    // The finite test above has to come first: comparisons with NaN are false, so a NaN could slip
    // through both the maximum and the limit.
    const double farthest = std::max({std::abs(x), std::abs(y), std::abs(z)});
    if (farthest > cMaxPositionCoordinate)
        return Refuse("%s (%g, %g, %g): beyond %g m from the origin", name, x, y, z, cMaxPositionCoordinate);
    return true;
}

bool ExportGuard::Rotation(JQuat rotation, const char* name) const
{
    const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(w))
        return Refuse("%s (%g, %g, %g, %g): not finite", name, x, y, z, w);
    // Compares squares to avoid a square root: the limit 1e-6 becomes 1e-12, so (0, 0, 0, 1e-7)
    // gives 1e-14 and is refused. There is no upper limit on the length.
    if (x * x + y * y + z * z + w * w < cMinRotationLength * cMinRotationLength)
        return Refuse("%s (%g, %g, %g, %g): shorter than %g", name, x, y, z, w, cMinRotationLength);
    return true;
}

bool ExportGuard::Finite(JVecF3 vector, const char* name) const
{
    return IsFinite(vector.x, vector.y, vector.z) ||
        Refuse("%s (%g, %g, %g): not finite", name, double(vector.x), double(vector.y), double(vector.z));
}

bool ExportGuard::Finite(float value, const char* name) const
{
    return std::isfinite(value) || Refuse("%s %g: not finite", name, double(value));
}

bool ExportGuard::Rate(float rate, const char* name) const
{
    // isnormal is false for zero too, so the rate > 0 test keeps zero out of this refusal. 60
    // passes, 1e-40 is a denormal float and is refused, and 0 and -5 pass.
    if (std::isnan(rate) || (rate > 0.0f && !std::isnormal(rate)))
        return Refuse("%s %g: not a finite normal number", name, double(rate));
    return true;
}

bool ExportGuard::BodyShape(const JPH::Shape* shape) const
{
    if (shape == nullptr)
        return true;
    const JPH::AABox bounds = shape->GetLocalBounds();
    if (!IsFinite(bounds.mMin) || !IsFinite(bounds.mMax))
        return Refuse("a shape whose bounds are not finite");
    if (!IsWithin(bounds.mMin, cMaxShapeExtent) || !IsWithin(bounds.mMax, cMaxShapeExtent))
        return Refuse("a shape that reaches beyond %g m from its origin", double(cMaxShapeExtent));
    return true;
}

void ExportGuard::LogException(const char* what) const noexcept
{
    // A stack buffer means that formatting needs no heap memory, which helps when the exception
    // being reported is a failed allocation.
    char buffer[cMessageRoom];
    LogFormatted(buffer, std::snprintf(buffer, sizeof(buffer), "%s failed: %s", exportName, what));
}

bool ExportGuard::Refuse(const char* format, ...) const
{
    char buffer[cMessageRoom];
    const int prefix = std::snprintf(buffer, sizeof(buffer), "%s refused ", exportName);
    // The caller's text starts right after the prefix: "GiveImpulse refused " is 20 characters,
    // leaving 492 bytes. The clamps keep the start inside the buffer if the prefix failed or was
    // cut.
    const size_t start = std::min(static_cast<size_t>(std::max(prefix, 0)), sizeof(buffer) - 1);

    va_list arguments;
    va_start(arguments, format);
    const int formatted = std::vsnprintf(buffer + start, sizeof(buffer) - start, format, arguments);
    va_end(arguments);

    // The sum may exceed the buffer, which LogFormatted allows for. If the second formatting
    // fails, the prefix alone is logged.
    LogFormatted(buffer, static_cast<int>(start) + std::max(formatted, 0));
    return false;
}

} // namespace Quilex::Api
