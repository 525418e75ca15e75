// Texts of DECIMAL fields.
#include <gtest/gtest.h>

#include <string>

#include "dbcainfx.h"

namespace {

TEST(IfxRowsTest, DecimalFieldKeepsZerosBeforeThePoint) {
    struct Case { const char* field; const char* text; } cases[] = {
        {"1000", "1000"}, {"1000  ", "1000"}, {"2.50", "2.5"}, {"3.000", "3"}, {"-0.10", "-0.1"},
        {"12.5  ", "12.5"}, {"    ", ""}};
    for (const auto& c : cases) {
        std::string f = c.field;
        // The zero byte ends the buffer but is not counted in the length passed: "2.50" makes five
        // bytes and goes in with length 4.
        f.push_back('\0');
        dbcaInfxDecimalTrim(f.data(), int(f.size()) - 1);
        EXPECT_STREQ(f.c_str(), c.text) << c.field;
    }
}

}  // namespace
