// The CGI program end to end on a copy of the sample shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "zvtest.h"

namespace fs = std::filesystem;

namespace {

struct Cgi : ::testing::Test {
    zvtest::TempDir dir;
    std::string prog;

    void SetUp() override
    {
        fs::copy(VLORN_DATA_DIR, dir.file("base"), fs::copy_options::recursive);
        std::string main = dir.file("base/acme/").string();
        std::string conf = zvtest::read_file(dir.file("base/config/acme.config"));
        conf.replace(conf.find("/srv/vlorn/acme/"), 16, main);
        dir.write("base/config/acme.config", conf);
        dir.write("etc", dir.file("base").string() + "\n");
        prog = dir.file("acme").string();
        fs::create_symlink(VLORNMGR_PATH, prog);
    }

    // The CGI settings of every request; those already in env stay.
    std::map<std::string, std::string> cgienv(std::map<std::string, std::string> env)
    {
        env.emplace("VLORN_ETC", dir.file("etc").string());
        env.emplace("SERVER_NAME", "shop.test");
        env.emplace("SCRIPT_NAME", "/cgi-bin/acme");
        return env;
    }
    zvtest::RunResult get(const std::string &query, std::map<std::string, std::string> env = {})
    {
        env.emplace("QUERY_STRING", query);
        env.emplace("REQUEST_METHOD", "GET");
        env.emplace("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1");
        return zvtest::run_program({prog}, "", cgienv(env));
    }
    zvtest::RunResult post(const std::string &body, const std::string &length)
    {
        return zvtest::run_program({prog}, body, cgienv({{"REQUEST_METHOD", "POST"}, {"CONTENT_LENGTH", length}}));
    }
    static std::string idof(const std::string &page)
    {
        size_t p = page.find("&id=");
        if (p == std::string::npos) return "";
        size_t e = page.find_first_not_of("0123456789", p + 4);
        return page.substr(p + 4, e - p - 4);
    }
};

TEST_F(Cgi, NotConfiguredEndsWithStatusOne)
{
    auto r = zvtest::run_program({prog}, "", {{"VLORN_ETC", dir.file("none").string()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    fs::create_symlink(VLORNMGR_PATH, dir.file("nobody"));
    r = zvtest::run_program({dir.file("nobody").string()}, "", {{"VLORN_ETC", dir.file("etc").string()}});
    EXPECT_EQ(r.status, 1);
}

TEST_F(Cgi, TopPageWithTagsExpanded)
{
    auto r = get("");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Content-type: text/html\n\n", 0), 0u);
    EXPECT_NE(r.out.find("<A NAME=top>"), std::string::npos);
    EXPECT_NE(r.out.find("<TABLE BORDER=1>"), std::string::npos);
    EXPECT_NE(r.out.find("<A HREF=\"mailto:sales@acme.example\">"), std::string::npos);
    EXPECT_NE(r.out.find("?state=page&page=shirts%2Ehtml&lastpage=index%2Ehtml&id="), std::string::npos);
    EXPECT_NE(r.out.find("Acme Outfitters</H2>"), std::string::npos);  // header after BODY
    EXPECT_NE(r.out.find("<ADDRESS>"), std::string::npos);             // trailer
    std::string id = idof(r.out);
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(fs::exists(dir.file("base/acme/cache/" + id)));
}

TEST_F(Cgi, ItemTagsAndDispatch)
{
    auto r = get("page=shirts.html&id=5&page=index.html");
    EXPECT_NE(r.out.find("Oxford shirt</a>"), std::string::npos);
    EXPECT_NE(r.out.find("$  19.99"), std::string::npos);
    EXPECT_NE(r.out.find("state=item&item=shirt&id=5"), std::string::npos);
    EXPECT_EQ(get("state=order").out, "");
    EXPECT_EQ(get("page=x.txt").out.find("Unknown file type."), std::string::npos);  // falls back to top
    fs::copy(dir.file("base/acme/pages/index.html"), dir.file("base/acme/pages/x.txt"));
    EXPECT_NE(get("page=x.txt").out.find("Unknown file type."), std::string::npos);
}

TEST_F(Cgi, Images)
{
    auto r = get("page=/vlorn/refresh.gif");
    EXPECT_EQ(r.out.rfind("Content-type: image/gif\n\nGIF89a", 0), 0u);
    r = get("", {{"PATH_INFO", "/vlorn/check.gif"}});
    EXPECT_EQ(r.out.rfind("Content-type: image/gif\n\n", 0), 0u);
    r = get("page=../../config/x.gif");
    EXPECT_NE(r.out.find("Cannot open .gif file:  "), std::string::npos);
}

TEST_F(Cgi, RequestTextIsEscaped)
{
    fs::remove(dir.file("base/acme/pages/index.html"));
    auto r = get("page=%3Cscript%3Ex.html");
    EXPECT_EQ(r.out.find("<script>"), std::string::npos);
    EXPECT_NE(r.out.find("Unable to open"), std::string::npos);
    r = get("state=item&item=%3Cb%3E&id=7");
    EXPECT_EQ(r.out.find("<b>"), std::string::npos);
    EXPECT_NE(r.out.find("&lt;b&gt;"), std::string::npos);
    r = get("state=item&item=none&id=7&lastpage=%22%3E%3Cscript%3E");
    EXPECT_EQ(r.out.find("<script>"), std::string::npos);
}

TEST_F(Cgi, CartRoadTotalsAndQuantities)
{
    auto r = get("state=item&item=shirt&id=9");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Pragma: no-cache"), std::string::npos);
    EXPECT_NE(r.out.find("<TD>shirt\n"), std::string::npos);
    r = get("state=item&item=mug&id=9");
    // shirt 19.99 Large +2.50 Blue +1.00 = 23.49 x 2; mug 7.25 x 3
    r = get("state=cart&id=9&q1=2&o1-Size=2&o1-Colour=2&q2=3");
    EXPECT_NE(r.out.find("<TD ALIGN=RIGHT>46.98\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<B>Subtotal:</B><TD ALIGN=RIGHT>68.73"), std::string::npos);
    // progressive 1:5.00;2-5:3.00;6+:1.00 over 5 units: 5 + 4 x 3 = 17.00
    EXPECT_NE(r.out.find("<B>Shipping:</B><TD ALIGN=RIGHT>17.00"), std::string::npos);
    // 8.875% of 68.73 = 6.0997875
    EXPECT_NE(r.out.find("<B>Tax:</B><TD ALIGN=RIGHT>6.10"), std::string::npos);
    EXPECT_NE(r.out.find("<B>Total:</B><TD ALIGN=RIGHT>91.83"), std::string::npos);
    for (const char *q : {"-1", "1000", "two"}) {
        r = get(std::string("state=cart&id=9&q2=") + q);
        EXPECT_NE(r.out.find("A quantity must be a whole number from 0 to 999."), std::string::npos) << q;
        EXPECT_NE(r.out.find("NAME=\"q2\" SIZE=3 VALUE=\"3\""), std::string::npos) << q;
    }
    r = get("state=cart&id=9&Racm-1=remove");
    EXPECT_EQ(r.out.find("Oxford shirt"), std::string::npos);
    r = get("state=cart&item=clear&id=9");
    EXPECT_NE(r.out.find("Your cart is currently empty."), std::string::npos);
    EXPECT_EQ(zvtest::read_file(dir.file("base/acme/cache/9")), "0\n");
}

TEST_F(Cgi, PostBodyIsBounded)
{
    auto r = post("state=item&item=none&id=3", "25");
    EXPECT_NE(r.out.find("Your cart is currently empty."), std::string::npos);
    r = post("state=item&item=none&id=3", "99999999999");
    EXPECT_NE(r.out.find("Request too large."), std::string::npos);
    r = post("state=item&item=none&id=3", "0");
    EXPECT_NE(r.out.find("<A NAME=top>"), std::string::npos);  // no body read: the top page
}

TEST_F(Cgi, MerchantProgramRunsInTheFrame)
{
    auto r = get("page=/cgi-bin/order&lastpage=index.html&id=11");
    EXPECT_NE(r.out.find("Gift note for acme"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("state=item&item=none&id=11"), std::string::npos);
    EXPECT_NE(r.out.find("<ADDRESS>"), std::string::npos);
    r = get("page=/cgi-bin/../../x");
    EXPECT_NE(r.out.find("Unable to run"), std::string::npos);
}

}  // namespace
