// The math2 unit's own helpers, shared by its implementation files.
#pragma once

namespace orv::detail {

// ProcStat += 1 (wrapping) and MathFeedBackProc(ProcStat) when assigned.
void AdvanceMath2Progress();

}  // namespace orv::detail
