// Entry lists, form decoding and text helpers of the shop.
#include "vlorn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zvtest.h"

namespace {

// Runs the helpers declared in vlorn.h on small literal inputs and compares the resulting text,
// counts or cents. Each test uses this one fixture, whose TearDown calls sfreeall, so a pointer
// into salloc memory must not outlive its test. The aliases further down only give the same
// fixture other suite names, grouping the tests by subject.
struct ShopMemory : ::testing::Test {
    void TearDown() override { sfreeall(); }
};

using EntryList = ShopMemory;

TEST_F(EntryList, FirstValueWinsAndEmptyNamesAreNotStored)
{
    entry *l = newlist();
    addpair(l, "state", "page");
    addpair(l, "state", "item");
    addpair(l, "", "x");
    EXPECT_STREQ(param(l, "state"), "page");
    EXPECT_STREQ(param(l, ""), "");
    EXPECT_STREQ(param(l, "absent"), "");
    int n = 0;
    // Counting starts after the head node, which holds no pair. The repeated "state" and the empty
    // name must add no node, so one remains.
    for (entry *e = l->next; e; e = e->next) n++;
    EXPECT_EQ(n, 1);
}

TEST_F(EntryList, LongValuesAreCutToTheirField)
{
    entry *l = newlist();
    addpair(l, "k", std::string(400, 'v').c_str());
    // The value field has 256 bytes, one of them for the terminator, so 255 of the 400 characters
    // stay.
    EXPECT_EQ(strlen(param(l, "k")), 255u);
}

using Words = ShopMemory;

TEST_F(Words, GetwordCutsAtTheStopCharacter)
{
    char line[] = "a=1&&b=2";
    char w[256];
    std::vector<std::string> got;
    // getword takes the word and its stop off the front of line, which must be writable: "&b=2" is
    // left, then "b=2", then "". The loop relies on that to end.
    while (*line) {
        getword(w, line, '&');
        got.push_back(w);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a=1", "", "b=2"}));
    char one[] = "x";
    getword(w, one, '=');
    EXPECT_STREQ(w, "x");
    EXPECT_STREQ(one, "");
    char eq[] = "=v";
    char *m = makeword(eq, '=');
    EXPECT_STREQ(m, "");
    EXPECT_STREQ(eq, "v");
}

TEST_F(Words, FmakewordCountsDownTheBody)
{
    struct Case {
        std::string body;
        int count;
        std::vector<std::string> words;
        int left;
    } cases[] = {
        {"a=1&b=2", 7, {"a=1", "b=2"}, 0},
        {"a=1&b", 9, {"a=1", "b"}, 4},  // shorter than announced
        {"abcdef", 3, {"abc"}, 0},       // the count bounds the read
    };
    for (const auto &c : cases) {
        FILE *f = fmemopen(const_cast<char *>(c.body.data()), c.body.size(), "r");
        int left = c.count;
        std::vector<std::string> got;
        // Both conditions matter. In the second case the file ends with 4 of the 9 announced bytes
        // still uncounted; in the third the count runs out while "def" is unread. Stop characters
        // count too: "a=1&" takes 4.
        while (left > 0 && !feof(f)) {
            got.push_back(fmakeword(f, '&', &left));
            if (got.size() > 5) break;
        }
        fclose(f);
        EXPECT_EQ(got, c.words) << c.body;
        EXPECT_EQ(left, c.left) << c.body;
    }
}

TEST_F(Words, DecodingAndEscaping)
{
    char s[] = "a+b%2Bc%20d";
    // Plus signs go first: decoding %2B earlier would yield a '+' that then turned into a space.
    plustospace(s);
    unescape_url(s);
    EXPECT_STREQ(s, "a b+c d");
    EXPECT_EQ(x2c("4a"), 'J');
    EXPECT_EQ(x2c("4A"), 'J');
    char tail[] = "ab%4";
    unescape_url(tail);  // never reads past the end
    EXPECT_STREQ(tail, "ab%4");
    char e[64] = "images/new page.gif%";
    EXPECT_STREQ(reescape_url(e), "images%2Fnew%20page%2Egif%");
    char back[64];
    strcpy(back, e);
    unescape_url(back);
    EXPECT_STREQ(back, "images/new page.gif%");
}

TEST_F(Words, HtmlEscapingOfRequestText)
{
    EXPECT_STREQ(htmlesc("<b>\"x\"&'y'"), "&lt;b&gt;&quot;x&quot;&amp;&#39;y&#39;");
    EXPECT_STREQ(pagetext("a b.html<script>"), "a%20b%2Ehtml&lt;script&gt;");
}

using Lines = ShopMemory;

TEST_F(Lines, MyfgetsDropsCarriageReturnsAndKeepsTheRest)
{
    std::string text = "abcdefghijkl\nline\r\nlast";
    FILE *f = fmemopen(text.data(), text.size(), "r");
    char buf[64];
    // The limit leaves out the terminator, so the buffer needs one byte more than max.
    EXPECT_STREQ(myfgets(buf, 10, f), "abcdefghij");
    EXPECT_STREQ(myfgets(buf, 10, f), "l");
    EXPECT_STREQ(myfgets(buf, 10, f), "line");
    EXPECT_STREQ(myfgets(buf, 10, f), "last");
    fclose(f);
}

TEST_F(Lines, ClearspacesSkipsOnlySpaces)
{
    std::string text = "   \tx";
    FILE *f = fmemopen(text.data(), text.size(), "r");
    clearspaces(f);
    EXPECT_EQ(fgetc(f), '\t');
    fclose(f);
}

using Text = ShopMemory;

TEST_F(Text, StripSplitGetname)
{
    EXPECT_STREQ(strip_spaces("  5.00 \n"), "5.00");
    EXPECT_STREQ(strip_spaces("   "), "");
    word first{};
    split(" a  b ", &first, ' ');
    std::vector<std::string> got;
    for (word *w = &first; w; w = w->next) got.push_back(w->text);
    // Leading and repeated separators make no empty words, but a trailing one leaves an empty last
    // word.
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", ""}));
    word untouched{};
    strcpy(untouched.text, "keep");
    // Empty text leaves the caller's first word as it was, so the caller must initialise it.
    split("", &untouched, ' ');
    EXPECT_STREQ(untouched.text, "keep");
    char dest[256] = "none";
    EXPECT_EQ(getname(dest, "red & green & blue", 2), 1);
    EXPECT_STREQ(dest, "green");
    // Fields count from 1; a missing one returns 0 and leaves dest alone.
    EXPECT_EQ(getname(dest, "red & green & blue", 4), 0);
    EXPECT_STREQ(dest, "green");
    EXPECT_EQ(getname(dest, "", 1), 0);
}

TEST_F(Text, FiletypeAndDotdot)
{
    struct Case {
        const char *page;
        // Case is ignored and the whole extension must match, so "x.jpgs" gives 0. The /cgi-bin/
        // prefix outranks the extension: 4, not 2.
        int type;
    } cases[] = {{"index.HTM", 1}, {"a/b.html", 1}, {"logo.Gif", 2}, {"x.jpeg", 3}, {"x.JPG", 3},
                 {"x.jpgs", 0},    {"noext", 0},    {"/cgi-bin/x.gif", 4}, {"x.txt", 0}};
    for (const auto &c : cases) EXPECT_EQ(filetype(c.page), c.type) << c.page;
    EXPECT_TRUE(hasdotdot("../x"));
    EXPECT_TRUE(hasdotdot("a/../b"));
    EXPECT_TRUE(hasdotdot("a/.."));
    // Two dots count only when they form a whole path component.
    EXPECT_FALSE(hasdotdot("a..b/c"));
}

using Money = ShopMemory;

TEST_F(Money, CentsAreExact)
{
    struct Case {
        const char *text;
        long cents;
    } cases[] = {{"12.5", 1250}, {"9.95", 995}, {"19.999", 2000}, {"0.1", 10}, {"-1.05", -105}, {"7", 700},
                 {" 3.004", 300}};
    for (const auto &c : cases) {
        long v = 0;
        EXPECT_GT(parsecents(c.text, &v), 0) << c.text;
        // Further digits are rounded: 19.999 becomes 2000 cents and 3.004 becomes 300.
        EXPECT_EQ(v, c.cents) << c.text;
    }
    long v = 42;
    EXPECT_EQ(parsecents("abc", &v), 0);
    // Unreadable text leaves the target unchanged, so a default set beforehand survives.
    EXPECT_EQ(v, 42);
    EXPECT_STREQ(fmtcents(5), "0.05");
    EXPECT_STREQ(fmtcents(-105), "-1.05");
    EXPECT_STREQ(fmtcents(123456), "1234.56");
}

TEST_F(Money, RatesKeepTheirDigits)
{
    char out[20];
    struct Case {
        const char *text, *norm;
    } cases[] = {{"7", "7.00"}, {"8.875", "8.875"}, {"8.25", "8.25"}, {"", "0.00"}, {"x", "0.00"}};
    for (const auto &c : cases) {
        normrate(c.text, out, sizeof out);
        // At least two decimals are written, further ones are kept, and empty or unreadable text
        // becomes a zero rate.
        EXPECT_STREQ(out, c.norm) << c.text;
    }
    // 8.875% of 100.00 is exactly 8.875, rounded half up to 8.88; float arithmetic gives 8.87.
    EXPECT_EQ(ratecharge(10000, "8.875"), 888);
    EXPECT_EQ(ratecharge(2500, "10"), 250);
    // 8.25% of 1999 cents is 164.9175, which rounds to 165.
    EXPECT_EQ(ratecharge(1999, "8.25"), 165);
}

}  // namespace
