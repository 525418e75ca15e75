// Cart form fields, their checksum, and the rebuilding of a posted cart.
#include "vlorn_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The hidden fields of a form as a browser would post them.
Fields parsefields(const std::string &html)
{
    // Fields keep their order on the page, which the checksum tests depend on. Values are returned
    // as they stand in the HTML, still percent-encoded. A value ends at the next double quote, and
    // each NAME must be followed directly by its VALUE.
    Fields f;
    const std::string n = "NAME=\"", v = "\" VALUE=\"";
    for (size_t p = html.find(n); p != std::string::npos; p = html.find(n, p)) {
        size_t ne = html.find(v, p);
        size_t ve = html.find('"', ne + v.size());
        f.emplace_back(html.substr(p + n.size(), ne - p - n.size()), html.substr(ne + v.size(), ve - ne - v.size()));
        // The search resumes at the closing quote, so text inside a value is never taken for
        // another field.
        p = ve;
    }
    return f;
}

entry *asparams(const Fields &f)
{
    // The pairs go in undecoded and in form order, so post2merc gets just what the form carried.
    entry *l = newlist();
    for (auto &[n, v] : f) addpair(l, n.c_str(), v.c_str());
    return l;
}

using CartForm = ShopFixture;

TEST_F(CartForm, EmptyCartGivesTheChecksumAlone)
{
    shopcart cart{};
    std::string out = capture([&] { printlist(&cart, 1); });
    EXPECT_EQ(out, std::string("<INPUT TYPE=\"HIDDEN\" NAME=\"checksum\" VALUE=\"") + MDString("") + "\">\n");
    EXPECT_STREQ(MDString(""), "d41d8cd98f00b204e9800998ecf8427e");
    // MDString returns the MD5 digest as lowercase hex. A well-known digest checks it
    // independently, since the other tests use MDString itself to work out the checksum they
    // expect.
    EXPECT_STREQ(MDString("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(CartForm, OrderFormFieldsAndChecksum)
{
    dir.write("m/items/plain", "id: P1\nname: Two words. here\nprice: 9.95\ntaxable: 1\n");
    shopcart cart{};
    additem(&cart, "plain");
    resolveoptions(cart.merchants->items);
    Fields f = parsefields(capture([&] { printlist(&cart, 1); }));
    // Seven merchant fields, fourteen item fields and the checksum. Field names end in the
    // merchant number, followed for items by the item number.
    ASSERT_EQ(f.size(), 7u + 14u + 1u);
    std::vector<std::string> names;
    std::string sum;
    // The checksum is the digest of all values before it, joined in form order without names or
    // separators. The loop stops one short to leave out the checksum itself.
    for (size_t i = 0; i + 1 < f.size(); i++) {
        names.push_back(f[i].first);
        sum += f[i].second;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"m-id-1", "m-name-1", "m-state-1", "m-taxstate-1", "m-tax-1",
                                                "m-shipping-1", "m-stype-1", "i-number-1-1", "i-name-1-1",
                                                "i-id-1-1", "i-price-1-1", "i-softgood-1-1", "i-filename-1-1",
                                                "i-keygen-1-1", "i-weight-1-1", "i-qty-1-1", "i-url-1-1",
                                                "i-graphic-1-1", "i-shipping-1-1", "i-description-1-1",
                                                "i-taxable-1-1"}));
    // Index 8 is i-name-1-1. Spaces and the period are encoded in the name, yet the periods in the
    // tax and price below stay plain. The checksum covers the encoded form.
    EXPECT_EQ(f[8].second, "Two%20words%2E%20here");
    EXPECT_EQ(f[4].second, "8.875");
    EXPECT_EQ(f[10].second, "9.95");
    EXPECT_EQ(f[20].second, "1");
    EXPECT_EQ(f.back().first, "checksum");
    EXPECT_EQ(f.back().second, MDString(sum.c_str()));
}

// With a merchant secret the order form also carries the shop's totals, inside the
// checksum, and after it the keyed checksum of the same text; a reader of the order
// form collects the totals in the same order.
TEST_F(CartForm, KeyedOrderFormCarriesTotalsAndHmac)
{
    // This is a published HMAC-SHA-256 test vector, with the key as the first argument.
    EXPECT_STREQ(keyedsum("Jefe", "what do ya want for nothing?"),
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Each name and each value is written as its length, a colon, the text and a comma. The length
    // counts encoded characters, so Coffee%20mug is 12. With lengths in place, text cannot move
    // from one field to the next and leave the keyed text unchanged.
    std::string text;
    addkeyed(text, "i-name-1-1", "Coffee%20mug");
    addkeyed(text, "i-keygen-1-1", "");  // an empty field counts too
    EXPECT_EQ(text, "10:i-name-1-1,12:Coffee%20mug,12:i-keygen-1-1,0:,");
    dir.write("config/acme.config", zvtest::read_file(dir.file("config/acme.config")) + "secret: k1\n");
    // SetUp has already loaded the configuration without the secret, so the changed file is read
    // into a new list.
    merchant = newlist();
    configure("acme");
    dir.write("m/items/plain", "id: P1\nname: Plain\nprice: 9.95\n");
    shopcart cart{};
    additem(&cart, "plain");
    resolveoptions(cart.merchants->items);
    // The totals have to be worked out before printlist, which writes them into the form.
    carttotals(&cart);
    Fields f = parsefields(capture([&] { printlist(&cart, 1); }));
    ASSERT_EQ(f.size(), 7u + 3u + 14u + 2u);
    std::map<std::string, std::string> got(f.begin(), f.end());
    // The three totals stand after the seven merchant fields and before the first item.
    EXPECT_EQ(f[7].first, "m-mtax-1");
    EXPECT_EQ(f[8].first, "m-mshipping-1");
    EXPECT_EQ(f[9].first, "m-mtotal-1");
    EXPECT_EQ(got["m-mtax-1"], "0.88");  // 8.875% of 9.95
    EXPECT_EQ(got["m-mshipping-1"], "1.50");
    // 9.95 + 0.88 tax + 1.50 shipping for one unit = 12.33; shipping itself is not taxed.
    EXPECT_EQ(got["m-mtotal-1"], "12.33");
    std::string sum, keyed;
    // Both sums stop before the last two fields, so the hmac does not cover the checksum field.
    // The plain sum takes values only, while the keyed text takes names as well.
    for (size_t i = 0; i + 2 < f.size(); i++) {
        sum += f[i].second;
        for (const std::string &s : {f[i].first, f[i].second}) keyed += std::to_string(s.size()) + ":" + s + ",";
    }
    EXPECT_EQ(f[f.size() - 2].first, "checksum");
    EXPECT_EQ(f[f.size() - 2].second, MDString(sum.c_str()));
    EXPECT_EQ(f.back().first, "hmac");
    EXPECT_EQ(f.back().second, keyedsum("k1", keyed));

    shopcart back{};
    std::string out = capture([&] { post2merc(&back, asparams(f), 1); });
    EXPECT_EQ(out, "");  // no mismatch page
    ASSERT_NE(back.merchants, nullptr);
    EXPECT_STREQ(back.merchants->items->name, "Plain");
}

TEST_F(CartForm, TaxOfSevenIsSentWithTwoDecimals)
{
    // A rate of 7 is padded to 7.00, whereas the fixture's 8.875 keeps its third decimal.
    dir.write("config/acme.config", "main: " + main + "\nname: Acme\nmerchant: acm\ntax: 7\n");
    merchant = newlist();
    configure("acme");
    shopcart cart{};
    additem(&cart, "shirt");
    Fields f = parsefields(capture([&] { printlist(&cart, 3); }));
    EXPECT_EQ(f[4].second, "7.00");
}

TEST_F(CartForm, TransferFormRebuildsTheCart)
{
    shopcart cart{};
    additem(&cart, "shirt");
    additem(&cart, "card");
    // additem puts new items at the front, so the card comes first and the shirt is next. chosen
    // counts from 1, which makes 2 the shirt's second choice, Large.
    cart.merchants->items->next->options->chosen = 2;
    cart.merchants->items->qty = 3;
    Fields f = parsefields(capture([&] { printlist(&cart, 3); }));
    // printlist does not write the count, so it is added here as a separate field, after the
    // checksum has been made.
    f.emplace_back("count", "2");
    int cnames = 0;
    for (auto &p : f) cnames += p.first.rfind("c-name-", 0) == 0;
    // Both items have one option with two choices, and all four choices are sent, not just the
    // chosen ones.
    EXPECT_EQ(cnames, 4);
    shopcart back{};
    post2merc(&back, asparams(f), 0);
    EXPECT_EQ(back.count, 2);
    ASSERT_NE(back.merchants, nullptr);
    cartitem *a = back.merchants->items;
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "Gift. card");
    EXPECT_EQ(a->qty, 3);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->next->options->chosen, 2);
    EXPECT_STREQ(a->next->options->choices->next->name, "Large");
}

TEST_F(CartForm, TamperedOrUnsignedCartsAreRefused)
{
    shopcart cart{};
    additem(&cart, "shirt");
    Fields f = parsefields(capture([&] { printlist(&cart, 3); }));
    struct Case {
        const char *field, *value;
        const char *page;
    } cases[] = {
        {"i-price-1-1", "0.01", "Checksum Mismatch"},
        {"i-qty-1-1", "2", "Checksum Mismatch"},
        {"m-name-1", "Acme%20x", "Checksum Mismatch"},
        {"checksum", "", "without its checksum"},
    };
    for (const auto &c : cases) {
        // Each case changes one field in a fresh copy, so a refusal can be traced to that field
        // alone.
        Fields g = f;
        for (auto &p : g)
            if (p.first == c.field) p.second = c.value;
        // A refused cart makes post2merc end the process with status 0. Status 3 would mean that
        // it returned and so accepted the cart.
        EXPECT_EXIT(
            {
                shopcart back{};
                post2merc(&back, asparams(g), 0);
                fflush(stdout);
                exit(3);
            },
            ::testing::ExitedWithCode(0), "")
            << c.field;
    }
    Fields g = f;
    g.emplace_back("count", "99");  // count is not covered
    shopcart back{};
    post2merc(&back, asparams(g), 0);
    EXPECT_EQ(back.count, 99);
}

TEST_F(CartForm, PricesComeFromTheShopsItemFiles)
{
    // A consistent form (checksum made over the forged values) still gets the shop's prices.
    shopcart cart{};
    additem(&cart, "shirt");
    // The forged values are set before printlist runs, so the checksum matches them and post2merc
    // does not refuse the form. The checks below show that it then takes 12.5 and 2.00 from the
    // item file, as 1250 and 200 cents, and the tax rate from the configuration.
    cart.merchants->items->price = 1;
    cart.merchants->items->options->choices->next->price = -5000;
    scopy(cart.merchants->tax, "0.00", sizeof cart.merchants->tax);
    Fields f = parsefields(capture([&] { printlist(&cart, 3); }));
    shopcart back{};
    post2merc(&back, asparams(f), 0);
    EXPECT_EQ(back.merchants->items->price, 1250);
    EXPECT_EQ(back.merchants->items->options->choices->next->price, 200);
    EXPECT_STREQ(back.merchants->tax, "8.875");
}

TEST_F(CartForm, NumberingStopsAtTheFirstGapAndEmptyTaxableIsOne)
{
    // Number 2 is absent, so reading ends after merchant 1 and m-id-3 is never reached. i-id-1-1
    // holds the item's file name, shirt, not the SH1 from its id line.
    Fields f = {{"m-id-1", "acm"}, {"i-id-1-1", "shirt"}, {"i-qty-1-1", "1"}, {"m-id-3", "zzz"}};
    // checksum: 0 lets this handwritten form through without a checksum field.
    dir.write("config/acme.config", "main: " + main + "\nname: Acme\nmerchant: acm\nchecksum: 0\n");
    merchant = newlist();
    configure("acme");
    shopcart back{};
    post2merc(&back, asparams(f), 0);
    ASSERT_NE(back.merchants, nullptr);
    EXPECT_EQ(back.merchants->next, nullptr);
    EXPECT_EQ(back.merchants->items->taxable, 1);
}

TEST_F(CartForm, QuantitiesOutOfRangeAreRefused)
{
    for (const char *q : {"-1", "1000", "x"}) {
        Fields f = {{"m-id-1", "acm"}, {"i-id-1-1", "shirt"}, {"i-qty-1-1", q}};
        // Status 3 is reached only if post2merc returns, so status 0 shows that it ended the
        // process itself.
        EXPECT_EXIT(
            {
                shopcart back{};
                post2merc(&back, asparams(f), 0);
                exit(3);
            },
            ::testing::ExitedWithCode(0), "")
            << q;
    }
}

}  // namespace
