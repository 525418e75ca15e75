// Argument decoding, word tables, template suffixes and the error page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwtest.h"
#include "parsearg.h"

namespace {

// Checks the parsing and error-page functions on fixed inputs, with no server or gateway involved.
// Argument strings go through decodeAll, which calls the parser again from wherever it stopped
// until it reports the end or an error, and gathers the results as pairs. Error pages are captured
// in memory by page and compared as whole text. The word-table and suffix tests call their
// functions directly and also check that output buffers stay untouched when there is nothing to
// store.
struct Pair {
    std::string name, value;
};

// Decodes every pair of a text; the error message when one fails.
std::vector<Pair> decodeAll(const char* text, std::string* error = nullptr) {
    std::vector<Pair> pairs;
    // Each call overwrites both buffers, so the pairs hold copies. The extra byte is for the
    // closing zero, and being static makes the function unfit for use by two threads at once.
    static char name[PARS_NAME_MAX + 1], value[PARS_VALUE_MAX + 1];
    const char* next = text;
    while (next) {
        if (parsHtmlArgParse(next, name, value, &next) != 0) {
            if (error) *error = gParsHtmlErrorMsg;
            break;
        }
        // The end is reported as success with a null next and no pair, so that last call must not
        // add an entry.
        if (next) pairs.push_back({name, value});
    }
    return pairs;
}

class GwArgs : public gwtest::Home {};

TEST_F(GwArgs, DecodesPairsOfAnArgumentString) {
    struct Case {
        const char* text;
        // In the first case "+" becomes a space and %2B a plus sign. A backslash keeps the next
        // character as it is: "a\&b" does not end the value at "&", and "\%41" stays "%41" instead
        // of becoming "A".
        std::vector<Pair> pairs;
    } cases[] = {
        {"&&a+b=1%2B2&&c=x", {{"a b", "1+2"}, {"c", "x"}}},
        {"x==y", {{"x", "y"}}},
        {"name  =v", {{"name", "v"}}},
        {"v=50%off", {{"v", "50%off"}}},
        {"v=a\\&b&w=\\%41", {{"v", "a&b"}, {"w", "%41"}}},
        {"p=%41%62 %7e", {{"p", "Ab ~"}}},
        {"e=", {{"e", ""}}},
        {"  \n\t", {}},
    };
    for (const auto& c : cases) {
        std::string err;
        auto got = decodeAll(c.text, &err);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(got.size(), c.pairs.size()) << c.text << " " << err;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.pairs[i].name) << c.text;
            EXPECT_EQ(got[i].value, c.pairs[i].value) << c.text;
        }
    }
}

TEST_F(GwArgs, NextPointsAfterEachPairAndIsNullAtTheEnd) {
    char name[65], value[20001];
    const char* text = "&&a+b=1%2B2&&c=x";
    const char* next = nullptr;
    ASSERT_EQ(parsHtmlArgParse(text, name, value, &next), 0);
    // Both "&" after the first pair are already skipped. After the last pair next is an empty
    // string, not null; only the call after that gives null.
    EXPECT_STREQ(next, "c=x");
    ASSERT_EQ(parsHtmlArgParse(next, name, value, &next), 0);
    EXPECT_STREQ(next, "");
    ASSERT_EQ(parsHtmlArgParse(next, name, value, &next), 0);
    EXPECT_EQ(next, nullptr);
    EXPECT_STREQ(name, "");
}

TEST_F(GwArgs, RejectsMalformedPairs) {
    // One text at each limit and one a character beyond it, since 64 and 20000 are still accepted.
    std::string name64(64, 'n'), name65(65, 'n'), value20000(20000, 'v'), value20001(20001, 'v');
    struct Case {
        std::string text;
        // A percent sign without two hex digits is refused in a name, as in "5%zz=1", while the
        // decoding test keeps it in the value "50%off".
        const char* error;  // null: accepted
    } cases[] = {
        {"abc", "Bad argument string format"},
        {"5%zz=1", "Bad argument string format"},
        {"a=b\\", "Bad argument string format"},
        {name64 + "=1", nullptr},
        {name65 + "=1", "Variable names length must be <= 64"},
        {"v=" + value20000, nullptr},
        {"v=" + value20001, "Variable values length must be <= 20000"},
    };
    for (const auto& c : cases) {
        std::string err;
        auto got = decodeAll(c.text.c_str(), &err);
        if (c.error) {
            EXPECT_EQ(err, c.error) << c.text.substr(0, 20);
            EXPECT_NE(log().find(c.error), std::string::npos);
        } else {
            EXPECT_EQ(err, "") << c.text.substr(0, 20);
            EXPECT_EQ(got.size(), 1u);
        }
    }
}

TEST(GwWordTable, BinarySearchFindsEveryWordAndNothingElse) {
    // The words must stay in ascending order for the binary search, and the count of 5 passed
    // below must match the table.
    const ParsWord table[] = {{"ALL", 255}, {"MODIFY", 2}, {"NO", 0}, {"PROC", 4}, {"SELECT", 1}};
    for (const auto& w : table) {
        int16_t code = -1;
        EXPECT_EQ(parsValueSearch(table, 5, w.word, &code), 0);
        EXPECT_EQ(code, w.code);
    }
    // A value no entry has, to show that a failed search leaves the output alone. "select" fails
    // because the comparison respects case.
    int16_t code = 77;
    EXPECT_EQ(parsValueSearch(table, 5, "select", &code), -1);
    EXPECT_EQ(parsValueSearch(table, 5, "ZZZ", &code), -1);
    EXPECT_EQ(code, 77);
}

TEST(GwSuffix, LowerCasedSuffixAndTheHtmlTest) {
    // The suffix starts after the last dot, so "a.b.Csv" gives "csv". Its 17 letters in the last
    // case are cut to 15, which with the closing zero fill the 16-byte buffer; "keep" marks a
    // buffer left unwritten.
    struct Case {
        const char* name;
        int result;
        const char* suffix;
    } cases[] = {
        {"Orders.HTM", 1, "htm"}, {"Report.HTML", 1, "html"}, {"list.txt", 0, "txt"},
        {"nodot", 0, "keep"},     {"a.b.Csv", 0, "csv"},       {"x.abcdefghijklmnopq", 0, "abcdefghijklmno"},
    };
    for (const auto& c : cases) {
        char suffix[16] = "keep";
        EXPECT_EQ(parsTmplSuffixGet(c.name, suffix), c.result) << c.name;
        EXPECT_STREQ(suffix, c.suffix) << c.name;
    }
    char suffix[16] = "keep";
    // A null name counts as HTML, unlike a name without a dot, which gives 0.
    EXPECT_EQ(parsTmplSuffixGet(nullptr, suffix), 1);
    EXPECT_STREQ(suffix, "keep");
}

std::string page(int header, const char* home, const char* hfmt, const char* harg, const char* tfmt, const char* targ) {
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    parsShowLowError(f, header, home, hfmt, harg, tfmt, targ);
    // The buffer and its length are valid only after the stream is flushed or closed, so the close
    // precedes the copy. The buffer then belongs to the caller and is freed here.
    fclose(f);
    std::string s(text, len);
    free(text);
    return s;
}

TEST(GwErrorPage, LayoutLinksAndEscaping) {
    std::string head = "<HTML>\n<HEAD>\n<TITLE>Ravelquery - Error</TITLE>\n</HEAD>\n<BODY BGCOLOR=\"FF8080\">\n";
    std::string tail = "<HR>Please contact your Ravelquery administrator.<HR>\n</BODY>\n</HTML>\n";
    EXPECT_EQ(page(1, "http://h/", "Gateway application '%s' error", "app", "Template '%s' cannot be read", "t.html"),
              "Content-type: text/html\n\n" + head + "<H2>Gateway application 'app' error</H2>\n" +
                  "<HR>\nTemplate 't.html' cannot be read.\n" +
                  "<HR><A HREF=\"http://h/\" TARGET=\"_top\">Go to Server Home</A>\n" + tail);
    EXPECT_EQ(page(0, "http://h/", nullptr, nullptr, "Template must be defined", nullptr),
              head + "<HR>\nTemplate must be defined.\n" +
                  "<HR><A HREF=\"http://h/\" TARGET=\"_top\">Go to Application Home</A>\n" + tail);
    // A null home gives the hint about the Back button, while an empty one, as in the next check,
    // leaves out both hint and link. A null text format drops its paragraph along with the rule
    // above it.
    EXPECT_EQ(page(0, nullptr, "H", nullptr, nullptr, nullptr),
              head + "<H2>H</H2>\n<HR>Use \"Back\" on your browser.\n" + tail);
    EXPECT_EQ(page(0, "", "H", nullptr, nullptr, nullptr), head + "<H2>H</H2>\n" + tail);
    // Text that came with the request is shown, never interpreted.
    std::string p = page(0, "\"><script>", "Gateway application '%s' error", "<b>a&b</b>", "Template '%s' cannot be read",
                         "<img src=x onerror=alert(1)>");
    // The "&" of the input is escaped once and those of the new entities are not escaped again, or
    // "&amp;lt;" would appear here.
    EXPECT_NE(p.find("&lt;b&gt;a&amp;b&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(p.find("Template '&lt;img src=x onerror=alert(1)&gt;' cannot be read"), std::string::npos);
    EXPECT_NE(p.find("HREF=\"&quot;&gt;&lt;script&gt;\""), std::string::npos);
    EXPECT_EQ(p.find("<script>"), std::string::npos);
}

}  // namespace
