#include "core/conversions.h"

namespace bv {

Flow ConvertVersion8Files(AppContext& ctx) {
    (void)ctx;
    return Flow::Continue;
}

} // namespace bv
