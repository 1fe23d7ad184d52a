#pragma once

namespace bv::test {

// The forms of a data file the program may not write: read-only (made so
// through DataFileRefusesWrites, since the tests may run as root), and a link
// leading out of the data folder. says: what the box tells of it.
struct UnwritableForm {
    const char* what;
    const char* says;
    bool link;
};
inline constexpr UnwritableForm UnwritableForms[] = {
    {"read-only", "Permission denied", false},
    {"a link leading out of the data folder", "link leading out of the data folder", true},
};

} // namespace bv::test
