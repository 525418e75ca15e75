// Templates instantiated into pages: text, variables, expressions, conditions, switches,
// loops, includes, inline files, and the error blocks of failing statements.
#include <gtest/gtest.h>

#include <cctype>

#include <string>

#include "gwtest.h"
#include "parsearg.h"
#include "rvqm.h"

namespace {

class GwPages : public gwtest::Engine {};

struct PageCase {
    const char* tmpl;
    const char* page;
};

TEST_F(GwPages, TemplatesGiveTheirPages) {
    const PageCase cases[] = {
        {"", ""},
        {"plain <b>text</b>", "plain <b>text</b>"},
        {"a /* b */ c", "a  c"},
        {"<!-- $(who) -->", "<!-- bob -->"},
        {"$(who) $ARG(who) $REQ(who) $(nobody).", "bob bob bob ."},
        {"$ARG(q)", "a%20b%26c%3Dd%2Be%25f"},
        {"x$inline(mark)y", "xy"},
        {"<QX-EXPR (1 + 2 * 3)>", "7"},
        {"<QX-EXPR ($(i) = 5)><QX-EXPR ($(i)++)><QX-EXPR ($(i))>", "6"},
        {"<QX-EXPR ($(a) = $(b) = 3)>$(a)$(b)", "33"},
        {"<QX-EXPR (1 ? 2 : 3 ? 4 : 5)>", "4"},
        {"<QX-EXPR ($(a) = 2)><QX-EXPR (-$(a)++)>,$(a)", "-2,3"},
        {"<QX-IF ($(n) > 1)>yes<QX-ELSE>no</QX-IF>", "yes"},
        {"<QX-IF ($(n) > 5)>yes<QX-ELSE>no</QX-IF>", "no"},
        {"<QX-IF (0)>yes</QX-IF>after", "after"},
        {"<qx-if (1)>low</ qx-if >", "low"},
        {"<QX-SWITCH ($(n))><QX-CASE 1>one</QX-CASE><QX-CASE [1 .. 5]>range</QX-CASE><QX-CASE DEFAULT>def</QX-CASE></QX-SWITCH>",
         "range"},
        {"<QX-SWITCH (3)><QX-CASE 3>a</QX-CASE><QX-CASE *>b</QX-CASE><QX-CASE DEFAULT>c</QX-CASE></QX-SWITCH>", "ab"},
        {"<QX-SWITCH (9)><QX-CASE 3>a</QX-CASE></QX-SWITCH><QX-SWITCH (9)><QX-CASE DEFAULT>d</QX-CASE></QX-SWITCH>", "d"},
        {"<QX-SWITCH ($(who))><QX-CASE [\"a\" .. \"c\"]>ac</QX-CASE><QX-CASE \"bob\">bob</QX-CASE></QX-SWITCH>", "acbob"},
        {"<QX-SWITCH ($(nobody))><QX-CASE VOID>void</QX-CASE><QX-CASE 0>zero</QX-CASE></QX-SWITCH>", "void"},
        {"<QX-SWITCH (2.5)><QX-CASE [1 .. 2.5]>r</QX-CASE><QX-CASE [* .. 2]>low</QX-CASE></QX-SWITCH>", "r"},
        {"<QX-SWITCH ('b')><QX-CASE ['a' .. 'c']>c</QX-CASE><QX-CASE [10 .. 1]>n</QX-CASE></QX-SWITCH>", "c"},
        {"<QX-WHILE ($(k) < 4)>$(k)<QX-EXPR ($(k)++)></QX-WHILE>", "123"},
        {"junk<QX-SWITCH (1)> gone <QX-CASE 1>one</QX-CASE> tail </QX-SWITCH>!", "junkone tail !"},
        {"<QX-CONTENT-TYPE (\"text/plain\")>x", "x"},
        {"a<QX-COMMIT>b<QX-ROLLBACK>c", "abc"},
        {"<QX-EXPR (substr(\"abcdef\", 2, 3))>,<QX-EXPR (substr(\"abcdef\", -2))>,<QX-EXPR (substr(\"abc\", 5))>.",
         "bcd,ef,."},
        {"<QX-EXPR (lpad(7, 3, '0'))>,<QX-EXPR (rpad(\"abcd\", 2))>,<QX-EXPR (rpad(\"ab\", 4, '*'))>", "007,abcd,ab**"},
        {"<QX-EXPR (strpos(\"hello\", \"l\"))><QX-EXPR (strpos(\"a\", \"\"))>", "30"},
        {"<QX-EXPR (trim(\"  x y \"))>|<QX-EXPR (ltrim(\"xxaxx\", \"x\"))>|<QX-EXPR (rtrim(\"xxaxx\", \"x\"))>",
         "x y|axx|xxa"},
        {"<QX-EXPR (toupper(\"abc\"))><QX-EXPR (tolower('Q'))><QX-EXPR (strlen(\"four\"))>", "ABCq4"},
        {"<QX-EXPR (round(2.5))>,<QX-EXPR (round(-2.5))>,<QX-EXPR (round(3.14159, 2))>,<QX-EXPR (round(1250, -2))>",
         "3,-3,3.14,1300"},
        {"<QX-EXPR (7 / 2)>,<QX-EXPR (7.0 / 2)>,<QX-EXPR (7.5 % 2)>,<QX-EXPR (1 + 2.5)>", "3,3.5,1,3.5"},
        {"<QX-EXPR (\"ab\" + 'c')>,<QX-EXPR ($(x) + 1)>,<QX-EXPR ($(x) - 1)>", "abc,1,-1"},
        {"<QX-EXPR (\"10\" == 10)><QX-EXPR ($(ten) == 10)><QX-EXPR ($(ten) == \"010\")>", "110"},
        {"<QX-EXPR ($(s) += 'x')><QX-EXPR ($(s) += \"yz\")>$(s)", "xyz"},
        {"<QX-EXPR ($(r) = 7.5)><QX-EXPR ($(r) /= 2)>$(r),<QX-EXPR ($(r) %= 2)>$(r)", "3.75,1"},
        {"<QX-EXPR ($(c) = 1 ? $(pp)++ : $(qq)++)>$(pp),$(qq)", "1,"},
        {"<QX-EXPR ((INT) \"42abc\")>,<QX-EXPR ((CHAR *) 3.0)>,<QX-EXPR ((CHAR) 66)>,<QX-EXPR ((FLOAT) 2)>", "42,3.0,B,2.0"},
        {"<QX-EXPR (!0)><QX-EXPR (!\"x\")><QX-EXPR (getenv(\"GATEWAY_NO_SUCH_VAR\") || 0)>", "100"},
        {"<QX-EXPR (authlevel)>", "0"},
        {"<QX-EXPR (2147483647 + 1)>", "-2147483648"},
        {"<QX-EXPR (-2147483647 - 1)>/<QX-EXPR ((0 - 2147483647 - 1) / -1)>", "-2147483648/-2147483648"},
    };
    for (const auto& c : cases) {
        ctxtTempVarsDel(ctx_);
        setVar("who", "bob");
        setVar("n", "3");
        setVar("k", "1");
        setVar("ten", "10");
        setVar("q", "a b&c=d+e%f");
        EXPECT_EQ(render(c.tmpl), c.page) << c.tmpl;
    }
}

// $ARG(v) keeps only the unreserved bytes of RFC 3986; the request decoder gives back every
// byte of the value, and nothing in the text can close a quoted attribute.
TEST_F(GwPages, ArgEscapesEveryReservedByteAndRoundTrips) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    setVar("v", all.c_str());
    std::string page = render("$ARG(v)");
    for (unsigned char c : page) {
        bool unreserved = isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        EXPECT_TRUE(unreserved || c == '%') << "byte " << int(c) << " left as it is";
    }
    std::string pair = "v=" + page, name(PARS_NAME_MAX + 1, '\0'), value(PARS_VALUE_MAX + 1, '\0');
    const char* next = nullptr;
    ASSERT_EQ(parsHtmlArgParse(pair.c_str(), name.data(), value.data(), &next), 0);
    EXPECT_EQ(std::string(value.c_str()), all);

    const struct {
        const char* value;
        const char* page;
    } cases[] = {
        {"x\" onmouseover=\"alert(1)", "<A HREF=\"?q=x%22%20onmouseover%3D%22alert%281%29\">"},
        {"it's <b>#1</b>", "<A HREF=\"?q=it%27s%20%3Cb%3E%231%3C%2Fb%3E\">"},
        {"caf\xC3\xA9~a-b_c.d", "<A HREF=\"?q=caf%C3%A9~a-b_c.d\">"},
    };
    for (const auto& c : cases) {
        setVar("v", c.value);
        EXPECT_EQ(render("<A HREF=\"?q=$ARG(v)\">"), c.page) << c.value;
    }
    std::string big(3000, '<');
    setVar("v", big.c_str());
    EXPECT_EQ(render("$ARG(v)").size(), big.size() * 3) << "a long value is escaped whole";
}

TEST_F(GwPages, FooterComesOnceBeforeTheFirstBodyEnd) {
    EXPECT_EQ(render("<BODY>x< / body>y</body>"),
              "<BODY>x<HR><SMALL>Page generated by Ravelquery</SMALL>\n< / body>y>");
    configure("page_footer \"<P>foot</P>\"\n");
    EXPECT_EQ(render("a</BODY>b</BODY>"), "a<P>foot</P></BODY>b>");
}

TEST_F(GwPages, ContentTypeSetsTheMimeType) {
    render("<QX-CONTENT-TYPE (\"text/csv; a very long parameter list\")>");
    EXPECT_STREQ(gRvqmMimeType, "text/csv; a very long parameter");
    render("plain");
    EXPECT_STREQ(gRvqmMimeType, "");
}

TEST_F(GwPages, WhileStopsAtTheIterationLimit) {
    configure("max_iteration 20\n");
    EXPECT_EQ(render("<QX-WHILE (1)>.</QX-WHILE>"), std::string(20, '.'));
}

TEST_F(GwPages, FailingExpressionsWriteAnEscapedErrorBlockAndThePageGoesOn) {
    std::string page = render("a\n\n<QX-EXPR ($(n) / 0)>b<QX-EXPR (\"<i>\" - 1)>c", "div.html");
    EXPECT_EQ(page,
              "a\n\n<BR>-----------------------------------<BR>\ndiv.html:3:Division by 0 : [($(n) / 0)].<BR>\n"
              "b<BR>-----------------------------------<BR>\n"
              "div.html:3:- applies only on &#39;int&#39; and &#39;real&#39; types : [(&quot;&lt;i&gt;&quot; - 1)].<BR>\nc");
    EXPECT_NE(log().find("div.html:Division by 0"), std::string::npos);
    setVar("n", "4");
    EXPECT_EQ(render("<QX-EXPR ($(n) /= 0)>$(n)"), std::string("<BR>-----------------------------------<BR>\nt.html:1:Division by 0 : [($(n) /= 0)].<BR>\n4"));
    EXPECT_NE(render("<QX-EXPR ($(who) = \"st\")><QX-EXPR ($(who)++)>").find("++ not applicable on value of type &#39;string&#39;"),
              std::string::npos);
}

TEST_F(GwPages, IncludeNestsSixteenDeepAndHonoursNoOutput) {
    for (int i = 0; i < 20; ++i)
        tmpl("inc" + std::to_string(i) + ".html", std::to_string(i) + "<QX-INCLUDE \"inc" + std::to_string(i + 1) + ".html\">");
    EXPECT_EQ(render("<QX-INCLUDE FILE = \"inc0.html\">"), "012345678910111213141516"[0] ? "0123456789101112131415" : "");
    tmpl("quiet.html", "hidden<QX-EXPR ($(set) = 7)>");
    EXPECT_EQ(render("[<QX-INCLUDE \"quiet.html\" NO OUTPUT>]$(set)"), "[]7");
    std::string missing = render("<QX-INCLUDE \"missing.html\">after");
    EXPECT_NE(missing.find("Cannot stat"), std::string::npos);
    EXPECT_EQ(missing.substr(missing.size() - 5), "after");
}

TEST_F(GwPages, InlineFilesAsHtmlOrNumberedText) {
    tmpl("frag.txt", "a<b>c\n$INLINE(start)second\nthird\n");
    EXPECT_EQ(render("<QX-INLINE \"frag.txt\">"), "a<b>c\n$INLINE(start)second\nthird\n");
    EXPECT_EQ(render("<QX-INLINE \"frag.txt\" NO TAG>"), "a&ltb&gtc\nsecond\nthird");
    EXPECT_EQ(var("start"), "2  ");
    EXPECT_EQ(render("<QX-INLINE \"frag.txt\" NO TAG NUM>"), "    1  a&ltb&gtc\n    2  second\n    3  third");
    EXPECT_EQ(render("<QX-INLINE \"frag.txt\" NO TAG MIN=2 MAX=3>"), "second\nthird");
    tmpl("long.txt", "$INLINE(" + std::string(33, 'n') + ")x\n");
    EXPECT_EQ(render("<QX-INLINE \"long.txt\" NO TAG>"), "$INLINE(" + std::string(33, 'n') + ")x");
    std::string missing = render("[<QX-INLINE \"nothere.txt\">]");
    EXPECT_NE(missing.find("Cannot open &#39;nothere.txt&#39; file"), std::string::npos) << missing;
    EXPECT_EQ(missing.find(home()), std::string::npos) << missing;  // the template folder is not shown
    EXPECT_EQ(missing.back(), ']');
}

TEST_F(GwPages, NamesFromARequestStayInsideTheTemplateDirectory) {
    dir_.write("secret.txt", "top secret");
    setVar("f", "../secret.txt");
    std::string page = render("<QX-INLINE $(f)><QX-INCLUDE $(f)>");
    EXPECT_EQ(page.find("top secret"), std::string::npos) << page;
    setVar("f", "/etc/passwd");
    EXPECT_EQ(render("<QX-INCLUDE $(f)>").find("root:"), std::string::npos);
    setVar("p_cnf_dir", "..");
    EXPECT_EQ(renderFile("secret.txt"), "<not found>");
}

TEST_F(GwPages, FgetsNeverReadsPastItsBufferWhateverTheSize) {
    dir_.write("tmpl/lines.txt", std::string(70000, 'L') + "\nshort\n");
    std::string page = render(
        "<QX-EXPR ($(fd) = fopen(\"lines.txt\", \"r\"))>"
        "<QX-EXPR (strlen(fgets($(l), 2147483647, $(fd))))>,"
        "<QX-EXPR (fgets($(l), 3, $(fd)))>,<QX-EXPR (fclose($(fd)))>");
    EXPECT_EQ(page, "65535,LL,0");
}

TEST_F(GwPages, FileFunctionsWorkRelativeToTheTemplateDirectory) {
    std::string page = render(
        "<QX-EXPR ($(fd) = fopen(\"out.txt\", \"w\"))><QX-EXPR (fputs(\"hello\", $(fd)))>"
        "<QX-EXPR (fclose($(fd)))><QX-EXPR (access(\"out.txt\", R_OK|W_OK))>"
        "<QX-EXPR (mkdir(\"d\", 0x1ff))><QX-EXPR (rmdir(\"d\"))><QX-EXPR (unlink(\"out.txt\"))>"
        "<QX-EXPR (access(\"out.txt\", F_OK))>");
    EXPECT_EQ(page, "500000-1");
    EXPECT_NE(render("<QX-EXPR (fclose(99))>").find("Cannot remove file from current context"), std::string::npos);
    EXPECT_NE(render("<QX-EXPR (fclose(0))>").find("&lt;VOID&gt; file descriptor"), std::string::npos);
}

TEST_F(GwPages, RequestStatementsReachTheirExecutors) {
    setVar("v", "it's");
    std::string page = render("<QX-SELECT><QX-SQL-STMT>select * from t where a = '$(v)'</QX-SQL-STMT></QX-SELECT>"
                              "<QX-COMMAND><QX-PROC-CALL \"proc_system_cmd\" (\"exit 1\" CHAR)></QX-COMMAND>"
                              "<QX-CALL><QX-APPLICATION (\"other\")><QX-TEMPLATE (\"x.html\")></QX-CALL>");
    EXPECT_NE(page.find("Cannot exec. the SELECT REQUEST &#39;select * from t where a = &#39;it&#39;&#39;s&#39;&#39;"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Cannot exec. &#39;proc_system_cmd&#39; COMMAND"), std::string::npos);
    EXPECT_NE(page.find("Gateway application &#39;other&#39; not launched"), std::string::npos);
}

}  // namespace
