// The template table: lookup under sub-directories, reparsing on change, removal and limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gatetpl.h"
#include "gwtest.h"
#include "rvqm.h"

namespace {

class GwTable : public gwtest::Engine {
protected:
    // The pointer goes into the table itself. A new entry can take an earlier index, so the tests
    // search again after each request instead of keeping the entry.
    RvqmTemplate* find(const char* sub, const char* name) {
        int index = 0;
        return rvqmTemplateSearch(sub, name, &index) == 0 ? &gRvqmTemplate[index] : nullptr;
    }
    void touch(const std::string& name, int seconds) {
        auto p = dir_.path() / "tmpl" / name;
        std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(seconds));
    }
};

TEST_F(GwTable, ParsesOnceAndAgainOnlyWhenTheFileChanges) {
    tmpl("a.html", "one");
    EXPECT_EQ(renderFile("a.html"), "one");
    // The address of the tree stands for the parse: the same pointer after the second request
    // means that the file was not parsed again.
    RvqmStmt* first = find(nullptr, "a.html")->tree;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderFile("a.html"), "one");
    EXPECT_EQ(find(nullptr, "a.html")->tree, first);
    tmpl("a.html", "two");
    // Both texts are three characters long, and the second write may fall within the same time
    // stamp as the first. Moving the time 5 seconds on makes the change certain to be visible.
    touch("a.html", 5);
    EXPECT_EQ(renderFile("a.html"), "two");
    std::filesystem::remove(dir_.path() / "tmpl/a.html");
    EXPECT_EQ(renderFile("a.html"), "<not found>");
    EXPECT_EQ(find(nullptr, "a.html"), nullptr);
    EXPECT_NE(log().find("Cannot stat '" + home() + "/tmpl/a.html' file"), std::string::npos);
}

TEST_F(GwTable, TemplatesWithErrorsAreParsedAgainOnEveryRequest) {
    tmpl("bad.html", "<QX-EXPR (1 +)>");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(renderFile("bad.html").find("bad.html: 1 syntax error(s)"), std::string::npos);
        ASSERT_NE(find(nullptr, "bad.html"), nullptr);
        // The entry stays in the table but without a tree, and the second round must show the
        // messages again.
        EXPECT_EQ(find(nullptr, "bad.html")->tree, nullptr);
    }
    // An included template's errors appear in the including page with its own name and line.
    tmpl("outer.html", "A<QX-INCLUDE \"inner.html\">B");
    tmpl("inner.html", "\n\n<QX-IF (>");
    std::string page = renderFile("outer.html");
    EXPECT_NE(page.find("inner.html:3:parse error.<BR>"), std::string::npos) << page;
    // The outer page goes on after the failed include: its own text stands before and after the
    // messages.
    EXPECT_EQ(page.substr(0, 1), "A");
    EXPECT_EQ(page.substr(page.size() - 1), "B");
}

TEST_F(GwTable, SubDirectoryFallsBackToTheTemplateDirectory) {
    std::filesystem::create_directories(dir_.path() / "tmpl/sub");
    tmpl("sub/s.html", "in sub");
    tmpl("top.html", "at top");
    setVar("p_cnf_dir", "sub");
    EXPECT_EQ(renderFile("s.html"), "in sub");
    EXPECT_EQ(renderFile("top.html"), "at top");
    // The file found by falling back is entered under the sub-directory that was asked for, so the
    // same file can have a second entry without one.
    EXPECT_NE(find("sub", "top.html"), nullptr);
    EXPECT_EQ(find(nullptr, "top.html"), nullptr);
    // Entries without sub-directory sort before the others.
    setVar("p_cnf_dir", "");
    ctxtTempVarsDel(ctx_);
    EXPECT_EQ(renderFile("top.html"), "at top");
    EXPECT_EQ(gRvqmTemplate[0].subdir, nullptr);
}

TEST_F(GwTable, FullTableRefusesNewTemplatesWhileTheOthersWork) {
    rvqmTemplateFree();
    ASSERT_EQ(rvqmTemplateAlloc(2), 0);
    // Each file holds its own name as text, so the page tells which template was used.
    for (const char* n : {"a.html", "b.html", "c.html"}) tmpl(n, n);
    EXPECT_EQ(renderFile("a.html"), "a.html");
    EXPECT_EQ(renderFile("b.html"), "b.html");
    EXPECT_NE(renderFile("c.html").find("Template table full"), std::string::npos);
    EXPECT_EQ(renderFile("a.html"), "a.html");
}

TEST_F(GwTable, ParseOnlyFillsTheTableWithoutAPage) {
    tmpl("p.html", "text $(x)");
    char* s = nullptr;
    size_t n = 0;
    FILE* out = open_memstream(&s, &n);
    EXPECT_EQ(rvqmTmplInstance("p.html", out, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, ctx_, &cfg_, nullptr,
                               nullptr, 0),
              0);
    fclose(out);
    // fclose() above has brought n up to date, so 0 really means that nothing was written.
    EXPECT_EQ(n, 0u);
    free(s);
    ASSERT_NE(find(nullptr, "p.html"), nullptr);
    EXPECT_NE(find(nullptr, "p.html")->tree, nullptr);
}

TEST_F(GwTable, CachedVariablesAreClearedBetweenRequests) {
    tmpl("v.html", "$(x)<QX-EXPR ($(x))><QX-IF ($(x))>!</QX-IF>");
    setVar("x", "1");
    EXPECT_EQ(renderFile("v.html"), "11!");
    RvqmStmt* tree = find(nullptr, "v.html")->tree;
    EXPECT_NE(tree->payload.var, nullptr);
    // All three places that cached the variable must be cleared: the plain variable, the
    // expression and the condition of the IF. One left over would still point into the context of
    // the previous request.
    rvqmTemplateNullify();
    EXPECT_EQ(tree->payload.var, nullptr);
    EXPECT_EQ(tree->next->payload.expr->var, nullptr);
    EXPECT_EQ(tree->next->next->payload.ifs->cond->var, nullptr);
    // The next request uses another context's variables.
    UserContext* other = nullptr;
    ASSERT_EQ(ctxtAdd(-1, &cfg_, 1, 300, "", "", "", nullptr, nullptr, 0, &other), 0);
    ContextVariable* slot = nullptr;
    ctxtVarSet(other, &slot, "x", "0", CTXT_VAR_REQUEST);
    // render() works on ctx_, so the swap makes the next request another user's. The second swap
    // gives the fixture its own context back before it is torn down.
    std::swap(ctx_, other);
    EXPECT_EQ(renderFile("v.html"), "00");
    std::swap(ctx_, other);
}

TEST_F(GwTable, RequestNamesOutsideTheTemplateDirectoryAreRefused) {
    for (const char* n : {"../x.html", "/etc/passwd", "\\x.html", "a/../../x.html", "a\\..\\x.html"})
        EXPECT_EQ(rvqmNameSafe(n), 0) << n;
    // Two dots are refused only as a whole step of the path, so a..b.html and ..a/b pass.
    for (const char* n : {"a.html", "sub/a.html", "a..b.html", "..a/b", "sub/.hidden"}) EXPECT_EQ(rvqmNameSafe(n), 1) << n;
    // The file does exist, so the answer below comes from the refused name and not from a missing
    // file.
    dir_.write("outside.html", "outside");
    EXPECT_EQ(renderFile("../outside.html"), "<not found>");
    EXPECT_NE(log().find("Template name '../outside.html' refused"), std::string::npos);
}

}  // namespace
