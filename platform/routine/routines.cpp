/*
 * Resolves the global runner through the current Runtime's scheduler at each call.
 */
#include "platform/routine/routines.h"

namespace eng {

RoutineRunner& Routines::Global() { return RoutineScheduler::Current().global(); }

}  // namespace eng
