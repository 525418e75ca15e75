// Records, globals and operations of the shop program vlornmgr.
#pragma once

#include <cstdio>
#include <string>

// One named text value. Lists start with a head node whose name is empty;
// the first value stored under a name stays.
struct entry {
    char name[256];
    char value[256];
    entry *next;
};

// One piece of a text cut by split; the caller supplies the first.
struct word {
    char text[256];
    word *next;
};

// Money is held in whole cents everywhere.
struct choice {
    choice *next;
    char name[50];
    char id[20];
    long price;
    char softgood[10];
    char filename[50];
    char keygen[50];
};

struct itemoption {
    itemoption *next;
    char name[50];
    choice *choices;
};

struct shopitem {
    char id[20];
    char name[256];
    long price;
    float weight;
    itemoption *options;
    char url[50];
    char softgood[10];
    char filename[50];
    char keygen[50];
    char graphic[50];
    char shipping[10];
    char description[512];
    int taxable;
};

struct cartoption {
    cartoption *next;
    char name[50];
    int chosen;  // from 1
    choice *choices;
};

struct chosenoption {
    chosenoption *next;
    char option[50];
    char choice[50];
};

struct cartitem {
    int number;
    char id[20];
    char effid[20];
    char name[256];
    long price;
    long total;
    float weight;
    int qty;
    cartoption *options;
    chosenoption *chosen;
    char url[50];
    char softgood[10];
    char effsoftgood[10];
    char filename[50];
    char efffilename[50];
    char keygen[50];
    char effkeygen[50];
    char graphic[50];
    char shipping[10];
    char description[512];
    int taxable;
    cartitem *next;
};

struct cartmerchant {
    char name[100];
    char id[10];
    char state[20];
    int taxstate;
    char tax[20];  // the rate as written in the configuration, e.g. 8.875
    char shipping[256];
    char stype[20];
    long mshipping, mtax, msofttax, mtotal, msofttotal;
    cartitem *items;
    cartmerchant *next;
};

struct shopcart {
    int count;
    cartmerchant *merchants;
};

enum { maxqty = 999 };          // the cart form's quantity field holds three digits
enum { maxbody = 1024 * 1024 };  // largest form body read

// Globals of one request.
extern char basedir[256];
extern entry *merchant;
extern entry *request;  // the request's parameters, once read

// Memory: zeroed blocks that live until the process ends.
void *salloc(size_t n);
void *srealloc(void *p, size_t n);
void sfreeall();  // for tests
entry *newlist();
char *sdup(const char *s, size_t n);  // the first n bytes, terminated

// Settings (environment, with defaults).
const char *etcfile();      // VLORN_ETC, "/etc/vlorn"
const char *checkouturl();  // VLORN_CHECKOUT, "https://localhost"
const char *contactaddr();  // VLORN_CONTACT

// Form decoding and string helpers.
void addentry(entry *list, entry e);
void addpair(entry *list, const char *name, const char *value);
const char *param(entry *list, const char *name);
void getword(char *word, char *line, char stop);
char *makeword(char *line, char stop);
char *fmakeword(FILE *f, char stop, int *cl);
void plustospace(char *str);
void unescape_url(char *url);
char x2c(const char *what);
char *reescape_url(char *url);
void clearspaces(FILE *f);
char *myfgets(char *buf, int max, FILE *f);
char *strip_spaces(const char *s);
int getname(char *dest, const char *text, int field);
void split(const char *text, word *first, char sep);
int filetype(const char *page);
void scopy(char *dst, const char *src, size_t room);
char *htmlesc(const char *s);
char *pagetext(const char *page);
int hasdotdot(const char *path);
int isregular(const char *path);
const char *hostname();
const char *shownpath(const char *path);  // a file as error pages name it

// Money.
int parsecents(const char *s, long *cents);
const char *fmtcents(long cents);
int normrate(const char *text, char *out, size_t room);
long ratecharge(long cents, const char *rate);

// Configuration and shipping.
void configure(const char *name);
void configure2(const char *name, entry *list);
void shippingsetting(entry *conf, const char **stype, const char **rule);
long calcshipping(int qty, long amount);
long shippingfor(entry *conf, int qty, long amount);
long getprogs(int qty, const char *rule);
int regpic(const char *page);
char *getpic(char *page);

// Pages and images.
void dopage(entry *params);
void dogifjpg(FILE *f, const char *type);
FILE *openframe(const char *key, int status);  // a missing frame ends the run with status
void copyout(FILE *f);                        // the whole file to standard output
[[noreturn]] void errorpage(const char *fmt, const char *text);  // with a link back
void backlink();

// Items and the cart page.
void itempath(char *path, size_t room, const char *main, const char *id);  // refused ids end the run
void readitem(char *path, shopitem *it, int remove);
void doitem(entry *params);
void editcart(entry *params, FILE *head, FILE *tail, shopcart *cart, char *idtext);
void resolveoptions(cartitem *ci);
void copyitem(cartitem *ci, const shopitem &it);
void copyoptions(cartitem *ci, const shopitem &it);

// Cart store.
void additem(shopcart *cart, const char *itemid);
void delitem(shopcart *cart, const char *field);
void read_idfile(shopcart *cart, const char *idtext);
int write_idfile(shopcart *cart, const char *idtext);
int lock_idfile(const char *idtext);
void cachepath(char *path, size_t room, const char *idtext, const char *suffix);
void merchantsettings(cartmerchant *m, entry *conf);
void newvisitor(char *idtext, size_t room);
int goodvisitor(const char *text);
void visitorid(entry *params, char *idtext, size_t room);
void expirecarts();

// Cart form fields and order post.
void printlist(shopcart *cart, int mode);
int addstring(char **text, const char *value, int size);
char *MDString(const char *text);
void keyeddigest(const char *secret, const void *text, size_t len, unsigned char digest[32]);
// The keyed text binds each field to its name and its place: name and value, each as
// its length in decimal, ':', its bytes and ','.
void addkeyed(std::string &text, const char *name, const char *value);
char *keyedsum(const char *secret, const std::string &text);  // 64 hexadecimal digits
void carttotals(shopcart *cart);
void post2merc(shopcart *cart, entry *params, int layout);

// Pages and tags.
void dohtml(FILE *page, FILE *head, FILE *tail, char *pagename, entry *params);
void docgibin(FILE *head, FILE *tail, entry *params);
void expand(FILE *in, FILE *head, char *pagename, entry *params, const char *idtext);
