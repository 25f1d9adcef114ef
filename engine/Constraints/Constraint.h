#pragma once

#include "engine/Core/Memory.h"
#include "engine/Core/NonCopyable.h"
#include "engine/Core/Reference.h"

#include <vector>

namespace JPH {

// Base of the constraints between bodies; a physics system keeps the constraints added to it.
class Constraint : public RefTarget<Constraint>, public NonCopyable
{
public:
    JPH_OVERRIDE_NEW_DELETE

    virtual ~Constraint() = default;
};

using Constraints = std::vector<Ref<Constraint>>;

} // namespace JPH
