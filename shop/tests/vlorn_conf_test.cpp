// Merchant configuration, shipping charges and shared images.
#include "vlorn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zvtest.h"

namespace {

struct Config : ::testing::Test {
    zvtest::TempDir dir;
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("config"));
        snprintf(basedir, sizeof basedir, "%s/", dir.path().c_str());
        merchant = newlist();
    }
    void TearDown() override { sfreeall(); }
    void load(const std::string &text)
    {
        dir.write("config/m1.config", text);
        configure2("m1", merchant);
    }
};

TEST_F(Config, KeysAndValues)
{
    // The second main line does not replace the first: the earliest value of a key wins. Spaces
    // after the colon are skipped, but a tab there, trailing spaces and a carriage return stay in
    // the value.
    load("main: /usr/shop/m1/\nname:   My Shop  \ntax:\nmain: /other/\nstate:\tNY\r\nlast: 8.25");
    EXPECT_STREQ(param(merchant, "main"), "/usr/shop/m1/");
    EXPECT_STREQ(param(merchant, "name"), "My Shop  ");
    EXPECT_STREQ(param(merchant, "tax"), "");
    EXPECT_STREQ(param(merchant, "state"), "\tNY\r");
    EXPECT_STREQ(param(merchant, "last"), "8.25");  // a last line without line end keeps its value
}

TEST_F(Config, LongValueIsCutAndTheRestReadOn)
{
    // The 98 x's fill the value, the y is dropped, and reading goes on with "ab: more" as a line
    // of its own.
    load("desc: " + std::string(98, 'x') + "yab: more\n");
    EXPECT_EQ(std::string(param(merchant, "desc")), std::string(98, 'x'));
    EXPECT_STREQ(param(merchant, "ab"), "more");  // the 99th character is cut as if it were the line end
}

TEST(ConfigMissing, Configure2NamesThePath)
{
    zvtest::TempDir dir;
    snprintf(basedir, sizeof basedir, "%s/", dir.path().c_str());
    // The statement runs in a child process, so its exit does not end the test run.
    EXPECT_EXIT(
        {
            entry *l = newlist();
            configure2("none", l);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(configure("none"), ::testing::ExitedWithCode(1), "");
}

TEST_F(Config, ShippingByTheMerchantsRule)
{
    // Amounts and charges are in cents. 8.875% of 10000 is 887.5 and rounds up to 888. With both
    // fixed and percentage set, fixed wins: 2 x 150 = 300, not 250. The flat charge of 400 is
    // taken once for three units.
    struct Case {
        const char *conf;
        int qty;
        long amount, charge;
        const char *stype;
    } cases[] = {
        {"fixed: 1.50\n", 4, 0, 600, "fixed"},
        {"percentage: 10\n", 1, 2500, 250, "percentage"},
        {"percentage: 8.875\n", 1, 10000, 888, "percentage"},
        {"fixed: 1.50\npercentage: 10\n", 2, 2500, 300, "fixed"},
        {"flat: 4.00\n", 3, 1000, 400, "flat"},
        {"progressive: 1:5.00;2-5:3.00;6+:1.00;\n", 7, 0, 1900, "progressive"},
        {"other: 1\n", 3, 1000, 0, ""},
    };
    for (const auto &c : cases) {
        // calcshipping gets no list and works from the global merchant, so a fresh list keeps the
        // rule of an earlier case out of this one.
        merchant = newlist();
        load(c.conf);
        EXPECT_EQ(calcshipping(c.qty, c.amount), c.charge) << c.conf;
        const char *stype, *rule;
        shippingsetting(merchant, &stype, &rule);
        EXPECT_STREQ(stype, c.stype) << c.conf;
    }
}

TEST(Progressive, UnitByUnit)
{
    // In the first case unit 1 costs 500, units 2 to 5 cost 4 x 300 and units 6 and 7 cost 2 x
    // 100, which makes 1900.
    struct Case {
        int qty;
        const char *rule;
        long charge;
    } cases[] = {
        {7, "1:5.00;2-5:3.00;6+:1.00;", 1900},
        {1, "1:5.00;2-5:3.00;6+:1.00;", 500},  // every call starts at the first unit
        {3, "1:4.00;3:2.00;", 400},           // unit 2 has no range: the charge ends there
        {0, "1:4.00;", 0},
        {2, "  ", 0},
        {3, " 1+: 2.50;", 750},
        {2, "1:4.00", 0},  // no closing ";": not read past the end
        {2, "1-", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(getprogs(c.qty, c.rule), c.charge) << c.qty << " " << c.rule;
        sfreeall();
    }
}

TEST(SharedImages, RegpicAndGetpic)
{
    struct Case {
        const char *page;
        int result;
    } cases[] = {{"/vlorn/continue.gif", 0}, {"images/vlorn/x.gif", 0}, {"/pages/vlorn.gif", 1},
                 {"/vlornx/y.gif", 1},       {"logo.gif", 1},          {"/vlorn", 1}};
    // The result is 0 for a shared image and 1 otherwise. Only a whole directory name counts, so
    // /vlornx/ and a bare /vlorn without a following slash give 1.
    for (const auto &c : cases) EXPECT_EQ(regpic(c.page), c.result) << c.page;
    char p[] = "/vlorn/continue.gif";
    EXPECT_STREQ(getpic(p), "continue.gif");
}

}  // namespace
