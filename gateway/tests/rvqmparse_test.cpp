// Scanning and parsing of templates: syntax errors with their counts and messages, the
// scanner's contexts, and the trace listing of parsed trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwtest.h"
#include "rvqm.h"

namespace {

// The tests see the parser from the outside only: through the page of render(), or through the
// listing traceOf() takes from the parsed tree.
class GwParse : public gwtest::Engine {
protected:
    // The trace listing of a template's tree; empty when it did not parse.
    std::string traceOf(const std::string& text) {
        // The page is dropped here. What counts is that the text is then in the template table as
        // t.html, which the loop looks for. An entry with a null tree is passed over.
        render(text);
        for (int i = 0; i < gRvqmTemplateNb; ++i)
            if (std::string(gRvqmTemplate[i].name) == "t.html" && gRvqmTemplate[i].tree) {
                // open_memstream() sets the buffer address and length, and both are sure to be
                // current only after a flush or fclose(). So the stream is closed before they are
                // read, and the buffer is the caller's to free.
                char* s = nullptr;
                size_t n = 0;
                FILE* f = open_memstream(&s, &n);
                rvqmStmtTraceTo(f, gRvqmTemplate[i].tree, 0);
                fclose(f);
                std::string r(s, n);
                free(s);
                return r;
            }
        return "";
    }
};

// The number in the page's summary and the list of messages are checked apart from each other, so
// a message that is shown but not counted makes its case fail.
struct ErrorCase {
    std::string tmpl;
    int count;
    std::vector<std::string> messages;  // "line:message" as the page shows them
};

TEST_F(GwParse, SyntaxErrorsAreReportedAndCounted) {
    // Both sides of the name limit: 32 characters parse, 33 give one message.
    std::string name32(32, 'v'), name33(33, 'v');
    std::string deep;
    // 2000 opening tags without a closing one go deeper than the parser's stack. The overflow
    // message must then stand alone, with no parse error for the tags left open.
    for (int i = 0; i < 2000; ++i) deep += "<QX-IF (1)>";
    const ErrorCase cases[] = {
        {"", 0, {}},
        {"<QX-SWITCH (1)><QX-CASE 1, DEFAULT>x</QX-CASE></QX-SWITCH>", 1, {"1:parse error"}},
        {"<QX-SWITCH (1)><QX-CASE [1 .. 'a']>x</QX-CASE></QX-SWITCH>", 1, {"1:Datatype conflict in range"}},
        {"<QX-INLINE \"f\" NUM>", 1, {"1:NUM allowed with NO TAG only"}},
        {"<QX-INLINE \"f\" NUM MIN=1 MAX=2>", 3,
         {"1:NUM allowed with NO TAG only", "1:MIN allowed with NO TAG only", "1:MAX allowed with NO TAG only"}},
        {"<QX-INLINE \"f\" NO TAG MIN=5 MAX=2>", 1, {"1:MIN must be &lt;= MAX"}},
        {"<QX-INLINE \"f\" PATH=\"a\" PATH=\"b\">", 1, {"1:Duplicate PATH parameter"}},
        {"<QX-SELECT></QX-SELECT>", 1, {"1:QX-SQL-STMT is mandatory in QX-SELECT"}},
        {"<QX-MODIFY></QX-MODIFY>", 1, {"1:QX-SQL-STMT is mandatory in QX-MODIFY"}},
        {"<QX-DDL>\n</QX-DDL>", 1, {"2:QX-SQL-STMT is mandatory in QX-DDL"}},
        {"<QX-SELECT><QX-SQL-STMT>x</QX-SQL-STMT><QX-SQL-STMT>y</QX-SQL-STMT></QX-SELECT>", 1,
         {"1:Duplicate QX-SQL-STMT tag"}},
        {"<QX-SELECT><QX-SQL-STMT></QX-SQL-STMT><QX-SQL-STMT>y</QX-SQL-STMT></QX-SELECT>", 0, {}},
        {"<QX-SELECT><QX-SQL-STMT>x</QX-SQL-STMT><QX-INTO $(a)><QX-INTO $(b)></QX-SELECT>", 1,
         {"1:Duplicate QX-INTO tag"}},
        {"<QX-SELECT><QX-SQL-STMT>x</QX-SQL-STMT><QX-ROW-MAX (1)><QX-ROW-MAX (2)></QX-SELECT>", 1,
         {"1:Duplicate QX-ROW-MAX tag"}},
        {"<QX-COMMAND><QX-PROC-CALL \"a\" ()><QX-PROC-CALL \"b\" ()></QX-COMMAND>", 1,
         {"1:Duplicate QX-PROC-CALL tag"}},
        {"<QX-CALL></QX-CALL>", 2,
         {"1:QX-APPLICATION is mandatory in QX-CALL", "1:QX-TEMPLATE is mandatory in QX-CALL"}},
        {"<QX-COMMAND></QX-COMMAND>", 1, {"1:QX-PROC-CALL is mandatory in QX-COMMAND"}},
        {"<QX-PROC></QX-PROC>", 1, {"1:QX-PROC-CALL is mandatory in QX-PROC"}},
        {"<QX-EXPR (fopen(\"f\", \"rw\"))>", 1, {"1:fopen() mode must be &quot;r&quot;, &quot;w&quot; or &quot;a&quot;"}},
        {"<QX-EXPR (mkdir(\"d\", 512))>", 1, {"1:File mode must be in [0-511] range"}},
        {"<QX-EXPR (access(\"f\", 8))>", 1, {"1:File permission must be in [0-7] range"}},
        {"$(" + name32 + ")", 0, {}},
        {"$(" + name33 + ")", 1, {"1:Variable name too long (max = 32)"}},
        {"<QX-IFX (1)>x</QX-IF>", 1, {"1:parse error"}},
        {"<QX-EXPR (Round(1))>", 1, {"1:parse error"}},
        {"<QX-EXPR ('\\x41')>", 1, {"1:parse error"}},
        {"<QX-EXPR (1.)>", 1, {"1:parse error"}},
        {"<QX-EXPR (1\r)>", 1, {"1:parse error"}},
        {"<QX-ELSE>", 1, {"1:parse error"}},
        {"a\n<QX-IF (1)>\nunclosed", 1, {"3:parse error"}},
        {"<QX-EXPR (\"abc", 1, {"1:parse error"}},
        {"text /* unclosed comment", 0, {}},
        {"<QX-EXPR (;;)>", 1, {"1:parse error"}},
        {"<QX-EXPR (1 +)>\n\n\n\n<QX-EXPR (2 2)>", 2, {"1:parse error", "5:parse error"}},
        // The parse error right after a reported one is neither reported nor counted; checks of
        // mkdir modes are made after earlier errors too.
        {"<QX-EXPR (mkdir(\"d\", 512))><QX-EXPR (;)>\n<QX-EXPR (mkdir(\"e\", 600))>", 2,
         {"1:File mode must be in [0-511] range", "2:File mode must be in [0-511] range"}},
        {deep, 1, {"1:parser stack overflow"}},
    };
    for (const auto& c : cases) {
        std::string page = render(c.tmpl);
        // The deep template has 2000 times 11 characters, so a failure shows just the first 60.
        std::string head = c.tmpl.substr(0, 60);
        std::string count = " " + std::to_string(c.count) + " syntax error(s)";
        if (c.count == 0) {
            EXPECT_EQ(page.find("syntax error(s)"), std::string::npos) << head << "\n" << page;
        } else {
            EXPECT_NE(page.find("t.html:" + count + ".<BR>"), std::string::npos) << head << "\n" << page;
        }
        size_t from = 0;
        for (const auto& m : c.messages) {
            // Each search starts behind the previous hit, so the messages must come in the listed
            // order. A missing one leaves the start where it was, and those after it are still
            // looked for.
            size_t at = page.find("t.html:" + m + ".<BR>", from);
            EXPECT_NE(at, std::string::npos) << head << " wants " << m << "\n" << page;
            if (at != std::string::npos) from = at + 1;
        }
        size_t blocks = 0;
        for (size_t p = 0; (p = page.find("-----<BR>\n", p)) != std::string::npos; ++p) ++blocks;
        if (c.count) {
            // Each message has one separator line and the summary has one more, so three messages
            // want 4. A message the case does not list would pass the searches above but fails
            // here.
            EXPECT_EQ(blocks, c.messages.size() + 1) << head << "\n" << page;
        }
    }
    EXPECT_NE(log().find("t.html:1:parse error."), std::string::npos);
}

// What the scanner does not recognise stays in the tree as text and raises no error: $(a.b) is a
// variable, but $(a.b.c) and $(9x) are text. A leading zero does not mean octal, so 012 gives 12,
// while 0x1F gives 31.
TEST_F(GwParse, ScannerContextsDecideWhatIsATag) {
    struct Case {
        const char* tmpl;
        const char* trace;
    } cases[] = {
        {"<qx-select><QX-SQL-STMT>x</QX-SQL-STMT></qx-select>", "SELECT {\n  sql-stmt {\n    TEXT = {x}\n  }\n"},
        {"< QX-Select ><QX-SQL-STMT>x</QX-SQL-STMT></QX-SELECT>", "SELECT {\n"},
        {"<QX-SELECT x>", "TEXT = {<QX-SELECT x>}\n"},
        {"</QX-ELSE>", "TEXT = {</QX-ELSE>}\n"},
        {"$(a.b)|$(a.b.c)|$(9x)|$(a.)", "$(a.b)\nTEXT = {|$(a.b.c)|$(9x)|$(a.)}\n"},
        {"$arg(x)$Req(y)", "arg$(x)\nreq$(y)\n"},
        {"a< / body>b", "TEXT = {a}\n</BODY> = {< / body}\nTEXT = {>b}\n"},
        {"a\tb\nc\fd", "TEXT = {a\\tb\\nc\\fd}\n"},
        {"x\r\ny", "TEXT = {x\r\\ny}\n"},
        {"<QX-EXPR ('0x41')><QX-EXPR (012)><QX-EXPR (0x1F)><QX-EXPR (.5)><QX-EXPR (''')>",
         "EXPR = 'A'\nEXPR = 12\nEXPR = 31\nEXPR = 0.5\nEXPR = '''\n"},
        {"<QX-EXPR (\"a\\\nb\\tc\\\"d\")>", "EXPR = \"ab\tc\"d\"\n"},
        {"<QX-EXPR ($(x) <> 1)>", "EXPR = ($(x) != 1)\n"},
        {"<QX-EXPR (timerstop($(t)))><QX-EXPR (fgets($(l), 10, $(fd)))>",
         "EXPR = timerstop($(t))\nEXPR = fgets($(l), 10, $(fd))\n"},
    };
    // Only as many characters as the case lists are compared, so a case may stop after the opening
    // brace. A template that fails to parse gives an empty listing and cannot match.
    for (const auto& c : cases) EXPECT_EQ(traceOf(c.tmpl).substr(0, strlen(c.trace)), c.trace) << c.tmpl;
}

// Full parentheses make the grouping visible: 1 + 2 * 3 becomes (1 + (2 * 3)), and a chain of two
// conditionals groups to the left. Some values appear in another form: the range 10 .. 1 as 1..10,
// and mkdir mode 493 in hexadecimal as 1ed. Of the loose text in a SELECT, junk before the first
// tag is dropped, but tail joins the text after the statement.
TEST_F(GwParse, TraceListsTreesCloseToTheTemplate) {
    struct Case {
        const char* tmpl;
        const char* trace;
    } cases[] = {
        {"<QX-EXPR ($(a) = 1 + 2 * 3)>", "EXPR = ($(a) = (1 + (2 * 3)))\n"},
        {"<QX-EXPR (-$(a)++)>", "EXPR = -($(a)++)\n"},
        {"<QX-EXPR (1 ? 2 : 3 ? 4 : 5)>", "EXPR = ((((1) ? 2 : 3)) ? 4 : 5)\n"},
        {"<QX-EXPR ((CHAR *) $(x) && !$(y))>", "EXPR = ((char *)($(x)) && !($(y)))\n"},
        {"<QX-EXPR (mkdir(\"d\", 493))><QX-EXPR (access(\"f\", R_OK|W_OK))><QX-EXPR (access(\"g\", X_OK))>",
         "EXPR = mkdir(\"d\", 1ed)\nEXPR = access(\"f\", 6)\nEXPR = access(\"g\", 1)\n"},
        {"<QX-EXPR (fopen(\"f\", \"R\"))><QX-EXPR (mkdir(\"d\", 0x1ff))>", "EXPR = fopen(\"f\", \"r\")\nEXPR = mkdir(\"d\", 1ff)\n"},
        {"<QX-IF (1)>a<QX-ELSE></QX-IF>", "IF (1) {\n  TEXT = {a}\n}\n"},
        {"<QX-IF (1)>a<QX-ELSE>b</QX-IF>", "IF (1) {\n  TEXT = {a}\n}\nELSE {\n  TEXT = {b}\n}\n"},
        {"<QX-SWITCH ($(v))><QX-CASE [10 .. 1], *>x</QX-CASE><QX-CASE [* .. *]>y</QX-CASE>"
         "<QX-CASE [1 .. 2.5], VOID, \"s\">z</QX-CASE><QX-CASE DEFAULT></QX-CASE></QX-SWITCH>",
         "SWITCH ($(v)) {\nCASE ([1..10] ,*) :\n  TEXT = {x}\nCASE (*) :\n  TEXT = {y}\n"
         "CASE ([1.0..2.5] ,VOID ,\"s\") :\n  TEXT = {z}\nCASE (DEFAULT) :\n}\n"},
        {"<QX-WHILE ($(i) < 3)>$(i)</QX-WHILE>", "WHILE (($(i) < 3)) {\n  $(i)\n}\n"},
        {"<QX-INCLUDE FILE = \"a.html\" NO OUTPUT><QX-INLINE $(f) PATH = \"/p\" NO TAG NUM MIN = 2 MAX = 4>",
         "INCLUDE = { FILE = \"a.html\"  NO OUTPUT }\nINLINE = { FILE = $(f)  PATH = \"/p\"  NO TAG  NUM }\n"},
        {"<QX-PROC><QX-PROC-CALL $(r) INT \"p\" ($(a) OUT CHAR, 5 IN OUT LONG RAW)><QX-USE-TRANS T></QX-PROC>",
         "PROC {\n  proc-name = p [ 3](\n    <return>    int         $(r)\n    OUT         char        $(a)\n"
         "    IN OUT      long raw    5\n  )\n  begin-trans = FALSE\n  use-trans = TRUE\n}\n"},
        {"<QX-SELECT>junk<QX-SQL-STMT>s $(x)</QX-SQL-STMT><QX-INTO $(a), $(b)><QX-FETCH-SIZE (10)>"
         "<QX-NEXT>more</QX-NEXT>tail</QX-SELECT>after",
         "SELECT {\n  sql-stmt {\n    TEXT = {s }\n    $(x)\n  }\n  into[ 2] {\n    $(a), $(b)\n  }\n"
         "  fetch-size = 10\n  next {\n    TEXT = {more}\n  }\n  begin-trans = FALSE\n  use-trans = FALSE\n}\n"
         "TEXT = {tailafter}\n"},
        {"<QX-CALL><QX-APPLICATION (\"b\")><QX-CONTEXT $(c)><QX-TEMPLATE (\"t\")></QX-CALL><QX-COMMIT><QX-ROLLBACK>",
         "CALL {\n  application = \"b\"\n  context {\n    $(c)\n  }\n  template = \"t\"\n}\nCOMMIT\nROLLBACK\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(traceOf(c.tmpl), c.trace) << c.tmpl;
}

TEST_F(GwParse, TransactionFlagsStartFromTheConfiguration) {
    // These lines set the flags a statement starts with: begin for SELECT and PROC, use for
    // MODIFY. A tag in the template then changes just its own flag.
    configure("begin_trans SELECT,PROC\nuse_trans MODIFY\n");
    std::string t = traceOf("<QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT></QX-SELECT>"
                            "<QX-MODIFY><QX-SQL-STMT>m</QX-SQL-STMT><QX-BEGIN-TRANS TRUE></QX-MODIFY>");
    // The searched text runs on into the start of MODIFY, which ties both flags to the SELECT
    // before it.
    EXPECT_NE(t.find("  begin-trans = TRUE\n  use-trans = FALSE\n}\nMODIFY"), std::string::npos) << t;
    // use-trans comes from the configuration and begin-trans from the tag, so the tag has not
    // reset the other flag.
    EXPECT_NE(t.find("MODIFY {\n  sql-stmt {\n    TEXT = {m}\n  }\n  begin-trans = TRUE\n  use-trans = TRUE\n"),
              std::string::npos)
        << t;
}

TEST_F(GwParse, PageTextLongerThanTheBufferIsKept) {
    std::string text(100000, 'p');
    text[50000] = '\n';
    // 100000 characters before the tag and as many after it must come back unchanged, 200001 in
    // all with the 1 of the expression. Text cut or doubled at a buffer boundary would show here.
    EXPECT_EQ(render(text + "<QX-EXPR (1)>" + text), text + "1" + text);
}

}  // namespace
