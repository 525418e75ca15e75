// Item files, option resolution, cart lines and the visitor id file.
#include "vlorn_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Items = ShopFixture;

// Item files are written into a shop directory and parsed by readitem; additem, delitem and
// resolveoptions then work on carts, which write_idfile and read_idfile store and load. Cart lines
// are linked newest first, so a walk over them meets the highest number first. The visitor id
// tests replace the global merchant list to switch the secret, and set it back to null at the end.
// The last two tests fork, because the lock on a cart has to hold between processes.
shopitem readfrom(ShopFixture &f, const std::string &name, const std::string &text, int remove = 0)
{
    f.dir.write("m/items/" + name, text);
    char path[100];
    snprintf(path, sizeof path, "%s/items/%s", f.main.c_str(), name.c_str());
    shopitem it;
    readitem(path, &it, remove);
    return it;
}

TEST_F(Items, RecordsCommentsAndStrayLines)
{
    shopitem it = readfrom(*this, "a", "name: Blue shirt\nprice: 12.5\n");
    EXPECT_STREQ(it.name, "Blue shirt");
    // Prices are held in whole cents, so 12.5 is read as 1250.
    EXPECT_EQ(it.price, 1250);
    EXPECT_EQ(it.taxable, 1);
    // A key runs up to the next colon. The first comment has one and ends with its line; the
    // second has none, so it takes "id" along, and reading goes on at weight.
    it = readfrom(*this, "b", "# note: skipped\nname: A\n# no colon here\nid: lost\nweight: 2\n");
    EXPECT_STREQ(it.name, "A");
    EXPECT_STREQ(it.id, "");  // the comment swallowed the next key
    EXPECT_FLOAT_EQ(it.weight, 2.0f);
    it = readfrom(*this, "c", "name: A\n\nid: X\nprice: abc\nurl: u\n");
    EXPECT_STREQ(it.id, "");  // an empty line before the key makes it match nothing
    EXPECT_EQ(it.price, 0);
    // The name is cut to 255 characters, but the rest of its line must still be consumed, or the
    // taxable line after it would not be recognised.
    it = readfrom(*this, "d", "name:" + std::string(300, 'n') + "\r\ntaxable: 0\n");
    EXPECT_EQ(strlen(it.name), 255u);
    EXPECT_EQ(it.taxable, 0);
}

TEST_F(Items, OptionBlocks)
{
    shopitem it = readfrom(*this, "o",
                           "price: 1\noption: Size\nprice: 9\nchoice: Small\nprice: 0\nchoice: Large\nprice: 2.00\n"
                           "option: Lost\nchoice: X\nendoption:\nname: after\n");
    ASSERT_NE(it.options, nullptr);
    EXPECT_STREQ(it.options->name, "Size");
    EXPECT_EQ(it.options->next, nullptr);  // the second option: line ended the block and is lost
    ASSERT_NE(it.options->choices, nullptr);
    // Choices keep the order of the file, unlike the lines of a cart.
    EXPECT_STREQ(it.options->choices->name, "Small");
    EXPECT_EQ(it.options->choices->next->price, 200);
    // The prices inside the option block belong to the option or its choices, so the item keeps
    // its own 1, read as 100 cents.
    EXPECT_EQ(it.price, 100);
}

TEST_F(Items, TemporaryItemIsRemovedOnlyWhenAsked)
{
    dir.write("m/items/temp/t1", "name: Temp\nprice: 3\n");
    char path[100];
    // The path leaves out "temp": readitem looks in items/temp when items itself has no such file.
    snprintf(path, sizeof path, "%s/items/t1", main.c_str());
    shopitem it;
    readitem(path, &it, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("m/items/temp/t1")));
    snprintf(path, sizeof path, "%s/items/t1", main.c_str());
    readitem(path, &it, 1);
    EXPECT_STREQ(it.name, "Temp");
    EXPECT_FALSE(std::filesystem::exists(dir.file("m/items/temp/t1")));
    snprintf(path, sizeof path, "%s/items/none", main.c_str());
    // A missing item ends the process with status 0, so the call is made in the child process of a
    // death test.
    EXPECT_EXIT(readitem(path, &it, 0), ::testing::ExitedWithCode(0), "");
}

using Carts = ShopFixture;

TEST_F(Carts, AddingPutsTheNewestFirst)
{
    shopcart cart{};
    additem(&cart, "shirt");
    additem(&cart, "shirt");
    additem(&cart, "card");
    ASSERT_NE(cart.merchants, nullptr);
    cartmerchant *m = cart.merchants;
    EXPECT_STREQ(m->id, "acm");
    EXPECT_STREQ(m->tax, "8.875");
    EXPECT_STREQ(m->stype, "fixed");
    EXPECT_STREQ(m->shipping, "1.50");
    std::vector<int> numbers;
    for (cartitem *ci = m->items; ci; ci = ci->next) numbers.push_back(ci->number);
    // Adding the same item twice makes two lines of quantity 1 and not one line of 2, so each
    // shirt can have its own options.
    EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(m->items->qty, 1);
    // The chosen option counts from 1, so a new line starts with the first choice.
    EXPECT_EQ(m->items->options->chosen, 1);
    EXPECT_EXIT(additem(&cart, "../../config/acme.config"), ::testing::ExitedWithCode(0), "");
}

TEST_F(Carts, DelitemByFieldName)
{
    shopcart cart{};
    for (int i = 0; i < 3; i++) additem(&cart, "shirt");
    // The field name is R, the merchant id, a dash and the line number. The two calls after this
    // one name an unknown merchant and an unknown line, and leave the cart as it is.
    delitem(&cart, "Racm-2");
    delitem(&cart, "Rzz9-1");
    delitem(&cart, "Racm-9");
    std::vector<int> numbers;
    for (cartitem *ci = cart.merchants->items; ci; ci = ci->next) numbers.push_back(ci->number);
    EXPECT_EQ(numbers, (std::vector<int>{3, 1}));
    delitem(&cart, "Racm-3");
    delitem(&cart, "Racm-1");
    EXPECT_EQ(cart.merchants->items, nullptr);
    EXPECT_EQ(write_idfile(&cart, "77"), 0);
    // The first line still says 3 although no item is left: the count does not go down when lines
    // are removed. The merchant's record is kept too.
    EXPECT_EQ(zvtest::read_file(dir.file("m/cache/77")), "3\nm\nacm\nAcme\nNY\n1\n8.875\nfixed\n1.50\n");
    shopcart back{};
    read_idfile(&back, "77");
    ASSERT_NE(back.merchants, nullptr);
    EXPECT_EQ(back.merchants->items, nullptr);
    EXPECT_EQ(back.count, 3);
}

TEST_F(Carts, WrittenAndReadBackTheSame)
{
    shopcart cart{};
    additem(&cart, "shirt");
    additem(&cart, "card");
    cart.merchants->items->qty = 4;
    cart.merchants->items->options->chosen = 2;
    // The item file says 12.50, so reading back 1999 shows that the price comes from the cart
    // file.
    cart.merchants->items->next->price = 1999;
    ASSERT_EQ(write_idfile(&cart, "42"), 0);
    shopcart back{};
    read_idfile(&back, "42");
    EXPECT_EQ(back.count, 2);
    ASSERT_NE(back.merchants, nullptr);
    cartitem *a = back.merchants->items;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->next, nullptr);
    EXPECT_STREQ(a->id, "card");
    EXPECT_EQ(a->qty, 4);
    EXPECT_EQ(a->options->chosen, 2);
    EXPECT_STREQ(a->options->choices->next->keygen, "k1");
    EXPECT_STREQ(a->next->name, "Blue shirt");
    EXPECT_EQ(a->next->price, 1999);
    ASSERT_NE(a->next->options, nullptr);
    EXPECT_STREQ(a->next->options->choices->next->id, "SH1-L");
    EXPECT_EQ(a->next->options->choices->next->price, 200);
    EXPECT_STREQ(back.merchants->tax, "8.875");
    // no stray file beside the cart
    int files = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.file("m/cache"))) files += e.path().filename() == "42" ? 0 : 1;
    EXPECT_EQ(files, 0);
}

TEST_F(Carts, DamagedFilesGiveWhatWasRead)
{
    // Reading stops at the first line it cannot place and keeps what came before. In the third row
    // the empty shipping type and rate are accepted and "zz" ends the reading; in the fourth the
    // merchant counts although its record breaks off.
    struct Case {
        const char *text;
        int count, merchants;
    } cases[] = {
        {"5\nx\n", 5, 0},
        {"", 0, 0},
        {"2\nm\nacm\nAcme\nNY\n1\n7.00\n\n\nzz\n", 2, 1},
        {"2\nm\nacm\nAcme", 2, 1},
    };
    for (const auto &c : cases) {
        dir.write("m/cache/9", c.text);
        shopcart cart{};
        read_idfile(&cart, "9");
        EXPECT_EQ(cart.count, c.count) << c.text;
        int n = 0;
        for (cartmerchant *m = cart.merchants; m; m = m->next) n++;
        EXPECT_EQ(n, c.merchants) << c.text;
    }
    shopcart none{};
    read_idfile(&none, "12345");
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.merchants, nullptr);
}

TEST_F(Carts, OptionsResolveToTheChosenChoice)
{
    shopcart cart{};
    additem(&cart, "shirt");
    additem(&cart, "card");
    cartitem *card = cart.merchants->items;
    cartitem *shirt = card->next;
    resolveoptions(shirt);
    EXPECT_STREQ(shirt->effid, "shirt");
    EXPECT_EQ(shirt->total, 1250);
    shirt->options->chosen = 2;
    resolveoptions(shirt);
    EXPECT_STREQ(shirt->effid, "SH1-L");
    // The chosen size adds its own price to the item's: 1250 + 200 = 1450. It also puts its own id
    // in place of the item's.
    EXPECT_EQ(shirt->total, 1450);
    ASSERT_NE(shirt->chosen, nullptr);
    EXPECT_STREQ(shirt->chosen->choice, "Large");
    card->options->chosen = 2;
    resolveoptions(card);
    EXPECT_STREQ(card->effsoftgood, "yes");
    EXPECT_STREQ(card->efffilename, "c.pdf");
    EXPECT_STREQ(card->effkeygen, "k1");
    // There is no seventh choice, so resolving falls back to the item's own values. The "yes" left
    // by the previous call must be cleared as well.
    card->options->chosen = 7;
    resolveoptions(card);
    EXPECT_STREQ(card->effsoftgood, "no");
    EXPECT_EQ(card->chosen, nullptr);
}

TEST(VisitorIds, RandomAndPositive)
{
    char a[32], b[32];
    newvisitor(a, sizeof a);
    newvisitor(b, sizeof b);
    EXPECT_STRNE(a, b);
    EXPECT_GT(atol(a), 0);
    EXPECT_GT(strlen(a), 12u);
    // 9223372036854775807 is the largest signed 64-bit number, and one more no longer fits. The
    // 20-digit row is refused although its value is 1. A refused id is replaced by a new one,
    // which is why the result is positive in every row.
    struct Case {
        const char *given;
        bool kept;
    } cases[] = {
        {"123", true}, {"9223372036854775807", true}, {"123abc", false}, {"../x", false}, {"", false},
        {"0", false}, {"-3", false}, {"9223372036854775808", false}, {"00000000000000000001", false},
    };
    for (const auto &c : cases) {
        entry *l = newlist();
        addpair(l, "id", c.given);
        char id[32];
        visitorid(l, id, sizeof id);
        EXPECT_EQ(strcmp(id, c.given) == 0, c.kept) << c.given;
        EXPECT_GT(atol(id), 0) << c.given;
    }
    sfreeall();
}

// With a merchant secret an issued id carries its check: it is kept, the numbers around
// it and every id issued under another secret are not.
TEST(VisitorIds, CheckedWithTheMerchantSecret)
{
    merchant = newlist();
    addpair(merchant, "secret", "one");
    char id[32];
    int kept = 0, neighbours = 0;
    for (int i = 0; i < 200; i++) {
        newvisitor(id, sizeof id);
        ASSERT_GT(atol(id), 0);
        kept += goodvisitor(id);
        // Flipping the lowest bit gives a direct neighbour, such as 10 for 11 and 11 for 10.
        neighbours += goodvisitor(std::to_string(atol(id) ^ 1).c_str());
    }
    EXPECT_EQ(kept, 200);
    // A neighbour may match the check by chance, so one hit in 200 is tolerated.
    EXPECT_LE(neighbours, 1);
    EXPECT_FALSE(goodvisitor("1"));
    merchant = newlist();
    addpair(merchant, "secret", "two");
    // The variable still holds the last id issued under the first secret.
    EXPECT_FALSE(goodvisitor(id));
    merchant = newlist();
    EXPECT_TRUE(goodvisitor(id));  // no secret: any good number
    sfreeall();
    merchant = nullptr;
}

TEST_F(Carts, LockSerialisesOneVisitor)
{
    int fd = lock_idfile("55");
    ASSERT_GE(fd, 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The child must open the file anew. A flock lock belongs to the open file, so the
        // descriptor inherited through fork would share the parent's lock and not be refused.
        int again = open((main + "cache/55.lock").c_str(), O_RDWR);
        // Status 0 means the lock was refused, as it should be. _exit keeps the child from running
        // the test program's own shutdown.
        _exit(flock(again, LOCK_EX | LOCK_NB) == 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(fd);
}

// A visitor waiting for a lock that is removed with its cart takes the lock now under the
// name, so two requests never both hold the visitor's cart.
TEST_F(Carts, LockRemovedWhileWaitedForIsTakenAgain)
{
    std::string path = main + "cache/66.lock";
    int first = lock_idfile("66");
    ASSERT_GE(first, 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(first);  // our copy would keep the first lock held
        int fd = lock_idfile("66");
        char c = fd >= 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        sleep(30);  // holds the lock until killed
        _exit(0);
    }
    usleep(100 * 1000);  // most often the child now waits on the first lock file
    // The name goes before the lock is released, so a waiter that wakes up holds a file that is no
    // longer in the directory and has to notice it.
    unlink(path.c_str());
    close(first);
    char c = 0;
    // This blocks until the child has reported, so the checks below run while it holds its lock.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    int now = open(path.c_str(), O_RDWR);
    ASSERT_GE(now, 0) << "the waiter made a new lock file";
    EXPECT_NE(flock(now, LOCK_EX | LOCK_NB), 0) << "and holds it";
    close(now);
    // The child sleeps for 30 seconds with the lock, so it is killed before it is waited for.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
