// The CGI program end to end on a copy of the sample shop.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "vlorn.h"
#include "zvtest.h"

namespace fs = std::filesystem;

namespace {

// Each test copies the sample shop to a temporary directory and runs the real program on it as a
// web server would, with the request in environment variables and, for a POST, on standard input.
// Checks read the returned page and the files left in the cache directory. Requests share nothing
// but those files and the visitor id, which idof takes from one page to be sent with the next. The
// checkout tests go one step further: they read the hidden order fields from a page, change them,
// recompute the sums if wanted and post them to the merchant's order program.
struct Cgi : ::testing::Test {
    zvtest::TempDir dir;
    std::string prog;

    void SetUp() override
    {
        fs::copy(VLORN_DATA_DIR, dir.file("base"), fs::copy_options::recursive);
        std::string main = dir.file("base/acme/").string();
        std::string conf = zvtest::read_file(dir.file("base/config/acme.config"));
        // The 16 characters replaced are the length of "/srv/vlorn/acme/", so the copied
        // configuration points at the copied shop. If the sample no longer had that path, replace
        // would throw and the set-up would fail.
        conf.replace(conf.find("/srv/vlorn/acme/"), 16, main);
        dir.write("base/config/acme.config", conf);
        dir.write("etc", dir.file("base").string() + "\n");
        prog = dir.file("acme").string();
        // The program finds its merchant by the name it is called under, so the link has to be
        // named acme.
        fs::create_symlink(VLORNMGR_PATH, prog);
    }

    // The CGI settings of every request; those already in env stay.
    std::map<std::string, std::string> cgienv(std::map<std::string, std::string> env)
    {
        // emplace leaves an existing key alone, which lets a test override a setting by passing it
        // in.
        env.emplace("VLORN_ETC", dir.file("etc").string());
        env.emplace("SERVER_NAME", "shop.test");
        env.emplace("SCRIPT_NAME", "/cgi-bin/acme");
        return env;
    }
    zvtest::RunResult get(const std::string &query, std::map<std::string, std::string> env = {})
    {
        env.emplace("QUERY_STRING", query);
        env.emplace("REQUEST_METHOD", "GET");
        // In a build with AddressSanitizer, leaks and memory errors then end the program with a
        // failing status, which the status checks notice.
        env.emplace("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1");
        return zvtest::run_program({prog}, "", cgienv(env));
    }
    // The length is given apart from the body, so a test can announce more or less than it sends.
    zvtest::RunResult post(const std::string &body, const std::string &length)
    {
        return zvtest::run_program({prog}, body, cgienv({{"REQUEST_METHOD", "POST"}, {"CONTENT_LENGTH", length}}));
    }
    std::string cache(const std::string &name = "") { return dir.file("base/acme/cache/" + name).string(); }
    void addconfig(const std::string &lines)
    {
        // New lines go to the end of the configuration. The checkout test relies on this when it
        // cuts the secret off again.
        dir.write("base/config/acme.config", zvtest::read_file(dir.file("base/config/acme.config")) + lines);
    }
    std::set<std::string> cachefiles()
    {
        std::set<std::string> names;
        for (auto &e : fs::directory_iterator(cache())) names.insert(e.path().filename().string());
        return names;
    }
    // The sample merchant program as the checkout host runs it, posted an order body.
    zvtest::RunResult checkout(const std::string &body)
    {
        return zvtest::run_program({dir.file("base/acme/cgi-bin/order").string()}, body,
                                   {{"REQUEST_METHOD", "POST"},
                                    {"CONTENT_LENGTH", std::to_string(body.size())},
                                    {"VLORN_MERCHANT_CONFIG", dir.file("base/config/acme.config").string()},
                                    {"VLORN_ORDER_LOG", dir.file("orders.log").string()}});
    }
    static std::string idof(const std::string &page)
    {
        // The first id in a page is taken, digits only: "&id=41&x" gives "41". A page without one
        // gives an empty text.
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
    // The configuration is found this time, but no merchant has the name of this link.
    fs::create_symlink(VLORNMGR_PATH, dir.file("nobody"));
    r = zvtest::run_program({dir.file("nobody").string()}, "", {{"VLORN_ETC", dir.file("etc").string()}});
    EXPECT_EQ(r.status, 1);
}

TEST_F(Cgi, TopPageWithTagsExpanded)
{
    auto r = get("");
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match at the start alone, so this tests that the page begins with
    // the header.
    EXPECT_EQ(r.out.rfind("Content-type: text/html\n\n", 0), 0u);
    EXPECT_NE(r.out.find("<A NAME=top>"), std::string::npos);
    EXPECT_NE(r.out.find("<TABLE BORDER=1>"), std::string::npos);
    EXPECT_NE(r.out.find("<A HREF=\"mailto:sales@acme.example\">"), std::string::npos);
    EXPECT_NE(r.out.find("?state=page&page=shirts%2Ehtml&lastpage=index%2Ehtml&id="), std::string::npos);
    EXPECT_NE(r.out.find("Acme Outfitters</H2>"), std::string::npos);  // header after BODY
    EXPECT_NE(r.out.find("<ADDRESS>"), std::string::npos);             // trailer
    std::string id = idof(r.out);
    ASSERT_FALSE(id.empty());
    EXPECT_FALSE(fs::exists(dir.file("base/acme/cache/" + id)));  // nothing in the cart yet
}

TEST_F(Cgi, ItemTagsAndDispatch)
{
    // The page is named twice and the first value wins: the shirts page is shown, not the index.
    auto r = get("page=shirts.html&id=5&page=index.html");
    EXPECT_NE(r.out.find("Oxford shirt</a>"), std::string::npos);
    EXPECT_NE(r.out.find("$  19.99"), std::string::npos);
    EXPECT_NE(r.out.find("state=item&item=shirt&id=5"), std::string::npos);
    EXPECT_EQ(get("state=order").out, "");
    // A page that does not exist leads to the top page before its type is looked at. Once the file
    // exists, the type is refused.
    EXPECT_EQ(get("page=x.txt").out.find("Unknown file type."), std::string::npos);  // falls back to top
    fs::copy(dir.file("base/acme/pages/index.html"), dir.file("base/acme/pages/x.txt"));
    EXPECT_NE(get("page=x.txt").out.find("Unknown file type."), std::string::npos);
}

TEST_F(Cgi, Images)
{
    auto r = get("page=/vlorn/refresh.gif");
    EXPECT_EQ(r.out.rfind("Content-type: image/gif\n\nGIF89a", 0), 0u);
    // The same built-in pictures can be asked for through the path after the program name, without
    // a query.
    r = get("", {{"PATH_INFO", "/vlorn/check.gif"}});
    EXPECT_EQ(r.out.rfind("Content-type: image/gif\n\n", 0), 0u);
    r = get("page=../../config/x.gif");
    EXPECT_NE(r.out.find("Cannot open .gif file:  "), std::string::npos);
}

TEST_F(Cgi, RequestTextIsEscaped)
{
    // Without the top page there is nothing to fall back to, so the error page has to repeat the
    // name that was asked for.
    fs::remove(dir.file("base/acme/pages/index.html"));
    auto r = get("page=%3Cscript%3Ex.html");
    EXPECT_EQ(r.out.find("<script>"), std::string::npos);
    EXPECT_NE(r.out.find("Unable to open"), std::string::npos);
    r = get("state=item&item=%3Cb%3E&id=7");
    EXPECT_EQ(r.out.find("<b>"), std::string::npos);
    EXPECT_NE(r.out.find("&lt;b&gt;"), std::string::npos);
    // The value decodes to a quote, a closing bracket and a script tag, which would break out of a
    // link's attribute if it were copied unchanged.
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
    // 2 x 23.49 = 46.98 and 3 x 7.25 = 21.75, together 68.73.
    EXPECT_NE(r.out.find("<B>Subtotal:</B><TD ALIGN=RIGHT>68.73"), std::string::npos);
    // progressive 1:5.00;2-5:3.00;6+:1.00 over 5 units: 5 + 4 x 3 = 17.00
    EXPECT_NE(r.out.find("<B>Shipping:</B><TD ALIGN=RIGHT>17.00"), std::string::npos);
    // 8.875% of 68.73 = 6.0997875
    EXPECT_NE(r.out.find("<B>Tax:</B><TD ALIGN=RIGHT>6.10"), std::string::npos);
    // 68.73 + 17.00 + 6.10 = 91.83, with the tax already rounded to cents.
    EXPECT_NE(r.out.find("<B>Total:</B><TD ALIGN=RIGHT>91.83"), std::string::npos);
    for (const char *q : {"-1", "1000", "two"}) {
        r = get(std::string("state=cart&id=9&q2=") + q);
        EXPECT_NE(r.out.find("A quantity must be a whole number from 0 to 999."), std::string::npos) << q;
        // A refused quantity leaves the stored one in place, so the form still shows the 3 set
        // above.
        EXPECT_NE(r.out.find("NAME=\"q2\" SIZE=3 VALUE=\"3\""), std::string::npos) << q;
    }
    r = get("state=cart&id=9&Racm-1=remove");
    EXPECT_EQ(r.out.find("Oxford shirt"), std::string::npos);
    r = get("state=cart&item=clear&id=9");
    EXPECT_NE(r.out.find("Your cart is currently empty."), std::string::npos);
    // Clearing empties the cart file but does not delete it; what remains is a count of zero.
    EXPECT_EQ(zvtest::read_file(dir.file("base/acme/cache/9")), "0\n");
}

TEST_F(Cgi, PostBodyIsBounded)
{
    // The body is exactly 25 bytes long, so this is the well-formed request the next two are
    // measured against.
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
    // A program name that climbs out of the directory with dots is not run.
    r = get("page=/cgi-bin/../../x");
    EXPECT_NE(r.out.find("Unable to run"), std::string::npos);
}


using Fields = std::vector<std::pair<std::string, std::string>>;

std::string unhtml(std::string v)
{
    // The ampersand comes last. Were it first, the text "&amp;lt;" would turn into "&lt;" and then
    // into "<", which the shop did not write.
    static const std::pair<const char *, const char *> ents[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (auto [e, c] : ents)
        for (size_t p; (p = v.find(e)) != std::string::npos;) v.replace(p, strlen(e), c);
    return v;
}

// The hidden fields of the order form of a page, in order.
Fields orderfields(const std::string &page)
{
    Fields f;
    // The search starts at the field that marks the order form and ends at the form's closing tag,
    // so fields of other forms stay out. Without an order form the loop does not run and the list
    // is empty.
    size_t at = page.find("NAME=\"state\" VALUE=\"order\"");
    size_t end = page.find("</FORM>", at);
    const std::string open = "<INPUT TYPE=\"HIDDEN\" NAME=\"";
    while (at != std::string::npos && (at = page.find(open, at)) != std::string::npos && at < end) {
        size_t n = at + open.size(), q = page.find('"', n);
        size_t v = page.find("VALUE=\"", q) + 7, w = page.find('"', v);
        f.emplace_back(page.substr(n, q - n), unhtml(page.substr(v, w - v)));
        // The next search starts at the quote that closes the value, so a field is not found
        // twice.
        at = w;
    }
    return f;
}

std::string urlencoded(const Fields &f)
{
    std::string b;
    for (auto &[n, v] : f) {
        if (!b.empty()) b += "&";
        b += n + "=";
        for (unsigned char c : v) {
            // Letters, digits and three marks pass as they are and other bytes become a percent
            // sign with two digits: a space gives %20. Names are written unencoded.
            if (isalnum(c) || c == '-' || c == '.' || c == '_') b += static_cast<char>(c);
            else {
                char h[4];
                snprintf(h, sizeof h, "%%%02X", c);
                b += h;
            }
        }
    }
    return b;
}

std::string &field(Fields &f, const std::string &name)
{
    for (auto &[n, v] : f)
        if (n == name) return v;
    // A missing field is appended empty, so asking for a field here can add it. Use has to test
    // for one.
    f.emplace_back(name, "");
    return f.back().second;
}

bool has(const Fields &f, const std::string &name)
{
    for (auto &p : f)
        if (p.first == name) return true;
    return false;
}

// The checksum text: the cart fields' values in order.
std::string sumtext(const Fields &f)
{
    std::string t;
    // Cart fields start with m, i, o or c and a dash, such as i-qty-1-2. The names checksum and
    // hmac do not fit that pattern, so the sums do not cover themselves.
    for (auto &[n, v] : f)
        if (n.size() > 2 && n[1] == '-' && strchr("mioc", n[0])) t += v;
    return t;
}

// The keyed text: each cart field's name and value as "length:bytes,", in order.
std::string keyedtext(const Fields &f)
{
    std::string t;
    // The lengths keep the borders between fields: i-qty-1 with value 2 gives "7:i-qty-1,1:2,". In
    // the plain checksum text, values 12 and 3 look the same as 1 and 23.
    for (auto &[n, v] : f)
        if (n.size() > 2 && n[1] == '-' && strchr("mioc", n[0]))
            for (const std::string &s : {n, v}) t += std::to_string(s.size()) + ":" + s + ",";
    return t;
}

void resum(Fields &f, const char *secret)
{
    std::string t = sumtext(f);
    // The result is copied into the field before sfreeall runs below. With a null secret the keyed
    // sum is left as it was, which is how a forger without the secret would send it.
    field(f, "checksum") = MDString(t.c_str());
    if (secret) field(f, "hmac") = keyedsum(secret, keyedtext(f));
    sfreeall();
}

// Every line at 0.01 and 50 units, no shipping or tax, the total to match.
void reprice(Fields &f)
{
    for (auto &[n, v] : f) {
        if (n.rfind("i-price-", 0) == 0) v = "0.01";
        if (n.rfind("i-qty-", 0) == 0) v = "50";
        if (n == "m-mshipping-1" || n == "m-mtax-1") v = "0.00";
    }
    // Orders made without a secret have no total field, and field would add one, so its presence
    // is tested first.
    if (has(f, "m-mtotal-1")) field(f, "m-mtotal-1") = "1.00";  // two lines of 50 x 0.01
}

const char *const kSecret = "s3cret-of-acme";

// The order form of a two-line cart, as the shop wrote it.
Fields cartorder(Cgi &t)
{
    // The first request carries no id, so the shop issues one. The later requests take it from the
    // page before them and so reach the same cart, also when a secret makes the shop refuse
    // made-up ids.
    auto r = t.get("state=item&item=shirt&id=41");
    t.get("state=item&item=cap&id=" + Cgi::idof(r.out));
    r = t.get("state=cart&q1=2&id=" + Cgi::idof(r.out));
    return orderfields(r.out);
}

// Without a secret the checksum catches damage only; with one, a re-priced order is
// refused even when its checksum was recomputed, and so is a total that is not the
// lines plus the shop's shipping and tax.
TEST_F(Cgi, SampleCheckoutRefusesForgedOrders)
{
    struct Case {
        const char *name;
        bool secret;
        void (*change)(Fields &);
        bool taken;
    } cases[] = {
        {"as written", false, [](Fields &) {}, true},
        {"damaged", false, [](Fields &f) { field(f, "i-price-1-1") = "0.01"; }, false},
        {"re-priced, checksum made again", false, [](Fields &f) { reprice(f); resum(f, nullptr); }, true},
        {"keyed, as written", true, [](Fields &) {}, true},
        {"keyed, damaged", true, [](Fields &f) { field(f, "i-qty-1-2") = "9"; }, false},
        {"keyed, re-priced, checksum made again", true, [](Fields &f) { reprice(f); resum(f, nullptr); }, false},
        {"keyed, re-priced, both made with a guessed secret", true,
         [](Fields &f) { reprice(f); resum(f, "guess"); }, false},
        {"keyed, keyed checksum left out", true,
         [](Fields &f) { std::erase_if(f, [](auto &p) { return p.first == "hmac"; }); }, false},
        {"keyed, total off by a cent, both made with the secret", true,
         [](Fields &f) {
             // The total of 64.53 is read as 6453 cents and written back as 64.52. Both sums are
             // then made with the real secret, so the comparison with the lines, shipping and tax
             // is what has to refuse it.
             long c = 0;
             parsecents(field(f, "m-mtotal-1").c_str(), &c);
             field(f, "m-mtotal-1") = fmtcents(c - 1);
             resum(f, kSecret);
         },
         false},
        {"keyed, re-priced, both made with the secret", true, [](Fields &f) { reprice(f); resum(f, kSecret); },
         true},
    };
    // The plain order must be fetched before the secret is added, since the shop writes the extra
    // fields as soon as it has one.
    Fields plain = cartorder(*this);
    addconfig(std::string("secret: ") + kSecret + "\n");
    Fields keyed = cartorder(*this);
    ASSERT_TRUE(has(plain, "checksum"));
    EXPECT_FALSE(has(plain, "hmac"));
    EXPECT_FALSE(has(plain, "m-mtotal-1"));  // a checkout of old sees the fields it knows
    for (const char *n : {"hmac", "m-mtax-1", "m-mshipping-1", "m-mtotal-1"}) EXPECT_TRUE(has(keyed, n)) << n;
    // shirt 19.99 x 2 + cap 10.00; progressive 5.00 + 2 x 3.00; 8.875% of the shirts 39.98
    EXPECT_EQ(field(keyed, "m-mshipping-1"), "11.00");
    EXPECT_EQ(field(keyed, "m-mtax-1"), "3.55");
    // 39.98 + 10.00 + 11.00 + 3.55 = 64.53; the cap adds to the lines and the shipping but not to
    // the tax.
    EXPECT_EQ(field(keyed, "m-mtotal-1"), "64.53");
    EXPECT_EQ(field(keyed, "hmac"), std::string(keyedsum(kSecret, keyedtext(keyed))));
    sfreeall();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fields f = c.secret ? keyed : plain;
        c.change(f);
        if (!c.secret) {  // the checkout host's configuration without the secret
            std::string conf = zvtest::read_file(dir.file("base/config/acme.config"));
            // This cuts from the secret to the end of the file, which removes nothing else because
            // the secret was the last line added. The end of the loop body puts it back for the
            // next row.
            conf.erase(conf.find("secret: "));
            dir.write("base/config/acme.config", conf);
        }
        // The log of an earlier row would make a refused order look taken.
        fs::remove(dir.file("orders.log"));
        // order.x and order.y are what a browser sends for a click on an image button. They are
        // not cart fields, so the sums must come out right with them present.
        auto r = checkout("state=order&count=2&" + urlencoded(f) + "&order.x=3&order.y=4");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("Thank you for your order.") != std::string::npos, c.taken) << r.out;
        EXPECT_EQ(r.out.find("Order refused.") != std::string::npos, !c.taken) << r.out;
        // A refused order must leave no trace in the log, whatever the page says.
        EXPECT_EQ(fs::exists(dir.file("orders.log")), c.taken);
        if (!c.secret) addconfig(std::string("secret: ") + kSecret + "\n");
    }
    // The checkout tag of a catalogue page writes the same keyed order.
    std::string vid = idof(get("state=item&item=mug").out);
    Fields tag = orderfields(get("page=shirts.html&id=" + vid).out);
    // The tax of 7.25 is 0.643 and is rounded to 0.64, so the total is 12.89.
    EXPECT_EQ(field(tag, "m-mtotal-1"), "12.89");  // 7.25 + 5.00 + 8.875% of 7.25
    auto r = checkout("state=order&count=1&" + urlencoded(tag));
    EXPECT_NE(r.out.find("Thank you for your order."), std::string::npos) << r.out;
}

// Every road takes an id only when it is a positive number of digits that fits; with a
// merchant secret only an id the shop issued.
TEST_F(Cgi, VisitorIdsOnTheCartRoad)
{
    std::set<std::string> issued;
    for (const char *big : {"9223372036854775808", "99999999999999999999"}) {
        auto r = get(std::string("state=item&item=mug&id=") + big);
        std::string id = idof(r.out);
        ASSERT_FALSE(id.empty()) << r.out;
        EXPECT_NE(id, big);
        // A conversion that stops at the largest number would give both oversized ids this value,
        // and two visitors would share a cart.
        EXPECT_NE(id, "9223372036854775807");
        issued.insert(id);
        // The first item record, the mug, is also the last one, so the new cart holds a single
        // line.
        EXPECT_EQ(zvtest::read_file(cache(id)).find("\ni\nmug\n"), zvtest::read_file(cache(id)).rfind("\ni\n"));
    }
    EXPECT_EQ(issued.size(), 2u);  // two carts, not one shared
    // Number parsing would often accept the start of "12abc" or skip a sign or blank, so 12 and 7
    // would show a partly read id. The new id must be neither.
    for (const char *bad : {"abc", "12abc", "-5", "0", "+7", " 7"}) {
        std::string id = idof(get(std::string("state=item&item=none&id=") + bad).out);
        EXPECT_TRUE(!id.empty() && id != "0" && id != "12" && id != "7") << bad << " gave " << id;
    }
    EXPECT_EQ(idof(get("state=item&item=none&id=1").out), "1");  // no secret: any good number

    addconfig(std::string("secret: ") + kSecret + "\n");
    // The test process gets the same secret as the shop, so goodvisitor judges ids here by the
    // same check as the program.
    merchant = newlist();
    addpair(merchant, "secret", kSecret);
    for (const char *q : {"state=item&item=mug&id=1", "state=cart&id=1", "page=index.html&id=1"}) {
        std::string id = idof(get(q).out);
        EXPECT_TRUE(goodvisitor(id.c_str())) << q << " gave " << id;
        EXPECT_NE(id, "1");
    }
    // The mug was added under the id issued instead, so no cart came into being for the refused
    // one.
    EXPECT_FALSE(fs::exists(cache("1")));
    std::string id = idof(get("state=item&item=mug").out);
    ASSERT_TRUE(goodvisitor(id.c_str()));
    auto r = get("state=item&item=cap&id=" + id);
    EXPECT_EQ(idof(r.out), id);  // an issued id keeps its cart
    EXPECT_NE(r.out.find("<TD>mug\n"), std::string::npos);
    // The number after a real id is nearly sure to fail the check, and the loop steps past any
    // that passes by chance.
    long forged = atol(id.c_str()) + 1;
    while (goodvisitor(std::to_string(forged).c_str())) forged++;
    r = get("state=item&item=none&id=" + std::to_string(forged));
    EXPECT_NE(idof(r.out), std::to_string(forged));
    EXPECT_NE(r.out.find("Your cart is currently empty."), std::string::npos);
    sfreeall();
}

// Views that change no cart leave no file; a cart and its lock come with the first item.
TEST_F(Cgi, ViewsWithoutACartLeaveNoFile)
{
    // The sample's cache directory is not empty, so later listings are compared with this one.
    // Each view is asked for twice, so that a file left by a first visit or a repeated one would
    // show.
    std::set<std::string> before = cachefiles();
    for (const char *q : {"", "page=shirts.html", "page=/cgi-bin/order", "state=item&item=none", "state=cart",
                          "state=cart&item=clear", "state=cart&q1=3&Racm-1=remove", "page=nosuch.html",
                          "state=item&item=none&id=12345", "page=mugs.html&id=12345"})
        for (int i = 0; i < 2; i++) ASSERT_EQ(get(q).status, 0) << q;
    EXPECT_EQ(cachefiles(), before);
    std::string id = idof(get("state=item&item=mug").out);
    std::set<std::string> after = before;
    after.insert({id, id + ".lock"});
    EXPECT_EQ(cachefiles(), after);
    for (const std::string &n : {id, id + ".lock"}) {
        struct stat st;
        ASSERT_EQ(stat(cache(n).c_str(), &st), 0);
        // The mask drops the file type bits. Owner read and write is what remains, so other users
        // of the machine cannot read a cart.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << n;
    }
}

// With "expiredays" a request removes the carts nobody changed for that long, with
// their locks and left-over temporary files, at most once an hour; a cart in use stays.
TEST_F(Cgi, OldCartsExpireWhenTheMerchantSaysSo)
{
    // Files are given an age by setting their time back. 72 hours is past the limit of two days
    // used below and 24 hours is within it.
    auto old = [&](const std::string &name, int hours) {
        dir.write("base/acme/cache/" + name, "0\n");
        fs::last_write_time(cache(name), fs::file_time_type::clock::now() - std::chrono::hours(hours));
    };
    old("111", 72);
    old("111.lock", 72);
    // This cart is recent while its lock is old; the cart decides, so both stay. The lock 333 has
    // no cart and goes.
    old("222", 24);
    old("222.lock", 72);
    old("333.lock", 72);
    old("444.new99", 72);
    old("555", 72);
    std::set<std::string> all = cachefiles();
    get("");
    EXPECT_EQ(cachefiles(), all);  // off by default

    addconfig("expiredays: 2\n");
    int held = open(cache("555.lock").c_str(), O_RDWR | O_CREAT, 0600);
    // The sweep runs in another process and cannot take this lock, so it must treat cart 555 as in
    // use despite its age.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    get("");
    std::set<std::string> left = cachefiles();
    for (const char *gone : {"111", "111.lock", "333.lock", "444.new99"}) EXPECT_EQ(left.count(gone), 0u) << gone;
    // The file .expired appears with the sweep, and its time tells later requests when the last
    // one was.
    for (const char *stays : {"222", "222.lock", "555", "555.lock", ".keep", ".expired"})
        EXPECT_EQ(left.count(stays), 1u) << stays;
    close(held);

    old("666", 72);
    get("");
    EXPECT_TRUE(fs::exists(cache("666")));  // swept within the hour
    // Moving the mark back two hours puts the last sweep outside the hour, so the next request
    // sweeps again. Cart 555 now goes as well, because its lock was released above.
    fs::last_write_time(cache(".expired"), fs::file_time_type::clock::now() - std::chrono::hours(2));
    get("");
    EXPECT_FALSE(fs::exists(cache("666")));
    EXPECT_FALSE(fs::exists(cache("555")));
}

// Error pages name files from the merchant's directory and lead back where the visitor
// came from.
TEST_F(Cgi, ErrorPagesHideTheShopsDirectoriesAndLeadBack)
{
    std::string back = "<A HREF=\"http://shop.test/cgi-bin/acme?state=page";
    // The way back carries the last page and the id when the request gave usable ones. The id "x"
    // is not a number and is dropped, and a request with neither gets the bare link.
    struct Case {
        const char *query;
        const char *text;
        std::string link;
    } cases[] = {
        {"state=item&item=nosuch&id=5&lastpage=shirts.html", "Cannot open item: items/temp/nosuch\n",
         back + "&page=shirts%2Ehtml&id=5\">Back to the shop</A>"},
        {"page=nosuch.gif&id=5", "Cannot open .gif file:  pages/nosuch.gif", back + "&id=5\">"},
        {"page=/vlorn/nosuch.gif", "Cannot open .gif file:  graphics/nosuch.gif", back + "\">"},
        {"page=/cgi-bin/nosuch&lastpage=mugs.html&id=x", "Unable to run cgi-bin//nosuch\n",
         back + "&page=mugs%2Ehtml\">"},
        {"state=item&item=..&id=5", "Cannot open item: items/..\n", back + "&id=5\">"},
    };
    for (const auto &c : cases) {
        auto r = get(c.query);
        EXPECT_NE(r.out.find(c.text), std::string::npos) << c.query << "\n" << r.out;
        EXPECT_NE(r.out.find(c.link), std::string::npos) << c.query << "\n" << r.out;
        // The shop lies below the temporary directory, so its path in a page would mean that a
        // full file name got out.
        EXPECT_EQ(r.out.find(dir.path().string()), std::string::npos) << r.out;
    }
    // The page header is shared by catalogue and cart views, so removing it makes both fail in the
    // same way.
    fs::remove(dir.file("base/acme/head.html"));
    for (const char *q : {"page=shirts.html&lastpage=index.html", "state=cart&lastpage=index.html"}) {
        auto r = get(q);
        EXPECT_NE(r.out.find("Unable to open head.html\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(back + "&page=index%2Ehtml\">"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(dir.path().string()), std::string::npos) << r.out;
    }
    auto r = post("state=cart&id=3", "99999999999");
    EXPECT_NE(r.out.find("Request too large.\n\n<P>" + back), std::string::npos) << r.out;
}

TEST_F(Cgi, CartButtonsCarryTheirNames)
{
    auto r = get("state=item&item=mug&id=8");
    for (const char *b : {"NAME=\"refresh\" SRC=\"/cgi-bin/acme/vlorn/refresh.gif\" ALT=\"Refresh\"",
                          "SRC=\"/cgi-bin/acme/vlorn/clear.gif\" ALT=\"Clear\"",
                          "SRC=\"/cgi-bin/acme?state=page&page=images/continue.gif\" ALT=\"Continue shopping\"",
                          "NAME=\"order\" SRC=\"/cgi-bin/acme/vlorn/check.gif\" ALT=\"Order\""})
        EXPECT_NE(r.out.find(b), std::string::npos) << b << "\n" << r.out;
    // The shop's own picture is used while it exists. Without it the button turns to the built-in
    // one and keeps its text.
    fs::remove(dir.file("base/acme/pages/images/continue.gif"));
    r = get("state=item&item=none&id=8");
    EXPECT_NE(r.out.find("SRC=\"/cgi-bin/acme/vlorn/continue.gif\" ALT=\"Continue shopping\""), std::string::npos);
}

// The cart link, the order button and the transfer button of a catalogue page each say what
// they do, and the transfer has its own picture.
TEST_F(Cgi, CatalogueButtonsCarryTheirNames)
{
    std::string vid = idof(get("state=item&item=mug").out);
    auto r = get("page=shirts.html&id=" + vid);
    for (const char *b : {"?state=page&page=images/cart.gif\" ALT=\"Cart\" BORDER=0></A>",
                          "?state=page&page=images/order.gif\" ALT=\"Order\" BORDER=0>",
                          "?state=page&page=images/transfer.gif\" ALT=\"Transfer cart\" BORDER=0 NAME=\"link\">"})
        EXPECT_NE(r.out.find(b), std::string::npos) << b << "\n" << r.out;
    EXPECT_EQ(r.out.find("images/cart.gif\" ALT=\"Transfer"), std::string::npos) << r.out;
    // A page may name a button itself.
    dir.write("base/acme/pages/own.html", "<CART IMAGE=images/cart.gif ALT=Basket>\n");
    r = get("page=own.html&id=" + vid);
    EXPECT_NE(r.out.find("ALT=\"Basket\" BORDER=0></A>"), std::string::npos) << r.out;
}

}  // namespace
