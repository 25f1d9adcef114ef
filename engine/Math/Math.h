#pragma once

// All math types of the engine layer in one include.
#include "engine/Math/AABox.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Float3.h"
#include "engine/Math/Mat44.h"
#include "engine/Math/MathTypes.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Trigonometry.h"
#include "engine/Math/Vec3.h"
#include "engine/Math/Vec4.h"
