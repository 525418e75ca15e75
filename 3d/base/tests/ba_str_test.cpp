// Text helpers: trimming, searching, numbers in text, value lists, options and counted strings.
#include "ba_str.h"

#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The count returned is the length after trimming. Blanks go from both ends but tabs stay: "\ta\t"
// keeps its 3 characters.
TEST(StrTrim, EndsAndBounds)
{
    const struct {
        const char* in;
        const char* out;
        int n;
    } cases[] = {{"", "", 0}, {"   ", "", 0}, {"  a b  ", "a b", 3}, {"\ta\t", "\ta\t", 3}};
    for (const auto& c : cases) {
        char t[64];
        strcpy(t, c.in);
        // Source and destination are the same buffer, so the function has to cope with overlap.
        EXPECT_EQ(str_trim(t, t), c.n) << c.in;
        EXPECT_STREQ(t, c.out);
    }
    // Here tabs count as blanks, and the inner one becomes a space: x, space, y gives 3.
    char t[64] = " \tx\ty \t";
    EXPECT_EQ(str_trim_tab(t, t), 3);
    EXPECT_STREQ(t, "x y");
    strcpy(t, "  ab c ");
    EXPECT_EQ(trim_upc(t), 4);
    EXPECT_STREQ(t, "AB C");
    // A text past the 256-byte work buffer is cut, never written beyond it.
    std::string big(1000, 'x');
    // 255 is the 256-byte buffer less its terminating null.
    EXPECT_EQ(str_trim(big.data(), big.c_str()), 255);
    strcpy(t, "ab  ");
    // The length is passed in, and the result is the length without trailing blanks: 4 becomes 2,
    // and an all-blank text gives 0.
    EXPECT_EQ(str_trim_r(t, 4), 2);
    strcpy(t, "   ");
    EXPECT_EQ(str_trim_r(t, 3), 0);
}

TEST(StrSearch, Positions)
{
    EXPECT_EQ(str_pos("", "abc", 0), -1);
    // Index 3 is the terminating null of "abc" and 4 lies beyond it; both starts must report not
    // found.
    EXPECT_EQ(str_pos("c", "abc", 3), -1);
    EXPECT_EQ(str_pos("c", "abc", 4), -1);
    // The search starts at 2 but the position is counted from the start of the text, so the second
    // b is at 3.
    EXPECT_EQ(str_pos("b", "abcb", 2), 3);
    EXPECT_EQ(positn_l("abcb", 'b'), 1);
    EXPECT_EQ(positn_r("abcb", 'b'), 3);
    EXPECT_EQ(positn_l("", 'b'), -1);
    EXPECT_EQ(str_in("a,b", "a,b"), 0);
    EXPECT_EQ(str_in("bc", "abcd"), 1);
    char c[16] = "abc";
    // Three letters in a width of 7 leave 4 blanks, two on each side.
    str_centre(c, 7);
    EXPECT_STREQ(c, "  abc  ");
}

TEST(StrNumbers, FormatAndRead)
{
    char t[256];
    // 1.0 with 49 decimals needs 51 characters and cannot fit a width of 49, hence the 1.
    EXPECT_EQ(str_ftoa(t, 1.0, 49, 49), 1);
    EXPECT_EQ(str_ftoa(t, 1.0, 50, 2), 0);
    const struct {
        double x;
        int dec;
        const char* out;
    } trims[] = {{2.5, 3, "2.5"}, {3.0, 3, "3"}, {100.0, 0, "100"}};
    for (const auto& c : trims) {
        str_ftoa_trim(t, c.x, 10, c.dec);
        EXPECT_STREQ(t, c.out);
    }
    // 1e300 has 301 digits before the point, so with two decimals it needs 304 characters.
    EXPECT_EQ(str_ftoa(t, 1e300, 10, 2), 1);
    EXPECT_EQ(strlen(t), 255u);  // cut at the buffer, not past it
    const struct {
        double x;
        const char* out;
    } aff[] = {{3.5, "  +3.50"}, {-3.5, "  -3.50"}, {1234.5, "1234.50"}};
    // The results are 7 wide. 1234.50 fills that width, which leaves no room for the plus sign.
    for (const auto& c : aff) {
        t[0] = '\0';
        EXPECT_STREQ(formataff(c.x, t), c.out);
    }
    // Truncation goes towards zero, where rounding down would give -3; values too large stop at
    // 32767.
    EXPECT_EQ(reel_to_entier(-2.7), -2);
    EXPECT_EQ(reel_to_entier(40000.0), 32767);
    const struct {
        const char* in;
        int ok;
        double v;
    } atofs[] = {{"   ", 1, 0}, {".", 1, 0}, {"007", 1, 7}, {"abc", 0, 0}, {"1.5d3", 1, 1500},
                 {"0.25", 1, 0.25}, {"0x10", 0, 0}, {"-", 0, 0}};
    for (const auto& c : atofs) {
        char b[32];
        strcpy(b, c.in);
        // Starting at -1 shows that a refused text still sets the value to 0.
        double v = -1;
        EXPECT_EQ(str_atof(b, &v), c.ok) << c.in;
        EXPECT_EQ(v, c.v) << c.in;
    }
    char e[8] = "1e5";
    // The text is put in upper case in place, so the argument must be writable.
    EXPECT_EQ(isnum(e), 1);
    EXPECT_STREQ(e, "1E5");
    for (const char* bad : {"e5", "1.2.3", "1e2e3"}) {
        char b[8];
        strcpy(b, bad);
        EXPECT_EQ(isnum(b), 0) << bad;
    }
}

TEST(StrLists, IntAndDouble)
{
    const struct {
        int n;
        const char* list;
        int in;
    } ints[] = {{4, "2..5,9", 1}, {9, "2..5,9", 1}, {6, "2..5,9", 0}, {0, "", 0},
                {5, "[ 5 ]", 1}, {5, "5.5", 0}, {0, "1,,2", 1}, {0, "5,", 1}};
    // An empty item counts as 0, so 0 is in "1,,2" and in "5,", yet an empty list holds nothing.
    for (const auto& c : ints)
        EXPECT_EQ(int_in(c.n, c.list), c.in) << c.n << " in " << c.list;
    // The match has a tolerance: a gap of 0.00005 still counts as equal.
    EXPECT_EQ(double_in(2.00005, "2"), 1);
    EXPECT_EQ(double_in(1.75, "1.5..2.5"), 1);
    // The unreadable "a" makes the answer 0 although 3 follows it.
    EXPECT_EQ(double_in(3.0, "a,3"), 0);
    std::string long_item(600, '1');
    EXPECT_EQ(int_in(1, long_item.c_str()), 0);  // an item past 255 characters is cut, not overrun
}

TEST(StrArgs, Options)
{
    char a0[] = "prog", a1[] = "-dfoo", a2[] = "-d", a3[] = "foo";
    char* v1[] = {a0, a1};
    char* v2[] = {a0, a2, a3};
    char* v3[] = {a0, a2};
    char value[64];
    EXPECT_EQ(extract_argv(2, v1, "-d", value), 1);
    EXPECT_STREQ(value, "foo");
    EXPECT_EQ(extract_argv(3, v2, "-d", value), 1);
    EXPECT_STREQ(value, "foo");
    // An option with nothing after it still counts as found, with an empty value.
    EXPECT_EQ(extract_argv(2, v3, "-d", value), 1);
    EXPECT_STREQ(value, "");
}

// Counted strings take their blocks from the tracked allocator.
class StrCounted : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0); }
    void TearDown() override { desalloue_allocC(); }
};

TEST_F(StrCounted, AllocCatRealloc)
{
    tabchar s;
    string_init(&s);
    std::string big(32767, 'a');
    // 32766 characters is the longest text accepted; one more is refused by string_cat and by
    // string_alloc.
    EXPECT_EQ(string_alloc(&s, big.c_str(), 32766), 0);
    EXPECT_EQ(s.len, 32766);
    EXPECT_EQ(string_cat(&s, "b", 1), 1);  // past the longest text
    string_desalloc(&s);
    EXPECT_EQ(string_alloc(&s, big.c_str(), 32767), 1);
    // A refused allocation leaves length -1 and a null pointer, not a half-filled string.
    EXPECT_EQ(s.len, -1);
    EXPECT_EQ(s.str, nullptr);
    string_desalloc(&s);
    // Appending to a released string allocates it, and -1 takes the whole source.
    EXPECT_EQ(string_cat(&s, "abc", -1), 0);
    EXPECT_STREQ(s.str, "abc");
    // The source is the string's own block, so its text must survive the reallocation.
    EXPECT_EQ(string_realloc(&s, s.str, -1), 0);
    EXPECT_STREQ(s.str, "abc");
    EXPECT_EQ(string_cat(&s, "defg", 2), 0);
    EXPECT_STREQ(s.str, "abcde");
    EXPECT_EQ(string_set(&s, 'z', -3), 0);
    EXPECT_STREQ(s.str, "zzz");
    string_desalloc(&s);
}

}  // namespace
