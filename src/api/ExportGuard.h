#pragma once

#include "quilex_native.h"

#include <exception>
#include <type_traits>

namespace JPH {
class Shape;
}

namespace Quilex::Api {

/// Largest distance from the origin, in metres along each axis, of a position that the
/// exports accept. Doubles still hold every whole metre below 2^53 (about 9e15), and the
/// broad phase's volume products of such bounds stay far from overflow.
inline constexpr double cMaxPositionCoordinate = 1e15;

/// Largest distance from its own origin, in metres along each axis, that a body's shape may
/// reach: a body at the position limit, turned any way, then has bounds below 3e15 m, still
/// under 2^53.
inline constexpr float cMaxShapeExtent = 1e15f;

/// Rotations shorter than this are refused: their direction cannot be normalised reliably.
inline constexpr double cMinRotationLength = 1e-6;

/// The one guard of every C export. Run executes the export's work and turns any exception
/// into an Error message naming the export and the export's neutral result (the
/// value-initialised result: null, false, 0, the zero vector, or nothing done). The checks
/// log an Error message naming the export and the refused value, and return false.
class ExportGuard
{
public:
    /// exportName heads every message; it must outlive the guard (a string literal does).
    explicit ExportGuard(const char* exportName) : exportName(exportName) {}

    /// Runs work and returns its result, or the neutral result after logging an exception.
    template <class Work>
    auto Run(Work&& work) const noexcept -> std::invoke_result_t<Work&>
    {
        using Result = std::invoke_result_t<Work&>;
        try
        {
            return work();
        }
        catch (const std::exception& exception)
        {
            LogException(exception.what());
        }
        catch (...)
        {
            LogException("unknown exception");
        }
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }

    /// A handle or output pointer that the export needs; name says which argument it is.
    bool Present(const void* pointer, const char* name) const;
    /// A shape handle that is present and holds a shape.
    bool HoldsShape(const ShapeWrapper* shape) const;
    /// Both handles present; a null world is reported before a null body.
    bool WorldAndBody(const PhysicalWorld* world, const PhysicsBody* body) const;

    /// Finite and within cMaxPositionCoordinate on every axis.
    bool Position(JVec3 position, const char* name = "position") const;
    /// Finite and at least cMinRotationLength long.
    bool Rotation(JQuat rotation, const char* name = "rotation") const;
    /// Every component finite: not a number and infinities are refused.
    bool Finite(JVecF3 vector, const char* name) const;
    /// Not a number and infinities are refused.
    bool Finite(float value, const char* name) const;
    /// A rate that divides: not a number, positive infinity and positive denormals are refused;
    /// zero and negative values pass, for the operation to refuse with its own message.
    bool Rate(float rate, const char* name) const;
    /// A shape whose bounds are finite and within cMaxShapeExtent; an empty shape passes, for
    /// the operation to refuse with its own message.
    bool BodyShape(const JPH::Shape* shape) const;

private:
    void LogException(const char* what) const noexcept;
    /// Logs "<export> refused <what>" at Error, with printf-style arguments; returns false.
    bool Refuse(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    const char* exportName;
};

} // namespace Quilex::Api
