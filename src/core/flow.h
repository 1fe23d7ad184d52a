#pragma once

namespace bv {

// Several routines end the program in the system (a missing year folder, a
// logged data-file problem, a finished conversion). They return this instead,
// and the caller unwinds to the program's entry, which ends the run.
enum class Flow { Continue, EndProgram };

} // namespace bv
