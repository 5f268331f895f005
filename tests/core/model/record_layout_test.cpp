#include "model/record_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

// The check every layout passes when it compiles: a layout it let through would write one field
// over another or past the record.
TEST(RecordLayout, FieldsMustFollowEachOtherInsideTheRecord) {
    struct TCase {
        const char* Name;
        std::vector<TFieldInfo> Fields;
        std::size_t Begin; // a frame's payload starts after its header
        bool Fits;
    };
    auto field = [](std::size_t offset, std::size_t size) {
        return TFieldInfo{"f", offset, size, TIndexKind::None, false};
    };
    const TCase cases[] = {
        {"no fields", {}, 0, true},
        {"back to back up to the end", {field(0, 2), field(2, 4), field(6, 4)}, 0, true},
        {"a gap between", {field(0, 1), field(5, 1)}, 0, true},
        {"overlapping", {field(0, 4), field(3, 1)}, 0, false},
        {"out of order", {field(4, 1), field(0, 1)}, 0, false},
        {"past the end", {field(0, 2), field(8, 3)}, 0, false},
        {"inside the header", {field(1, 1), field(2, 1)}, 2, false},
        {"right after the header", {field(2, 1)}, 2, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FieldsFit(c.Fields, c.Begin, 10), c.Fits);
    }
}

} // namespace
} // namespace kelvo
