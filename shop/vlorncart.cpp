// The visitor's cart: adding and removing lines, and the visitor id file.
#include "vlorn.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

// Ids are random positive numbers: nobody can guess another visitor's cart. With a
// merchant secret the low idcheckbits of an id are a keyed check of the bits above
// them, so an id the shop did not issue is known as such.
enum { idcheckbits = 22 };

static unsigned long randombits(int bits)
{
    unsigned long v = 0;
    while (v == 0) {
        unsigned char b[8];
        if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
            fputs("Content-type: text/html\n\nNo random source.\n", stdout);
            exit(0);
        }
        for (unsigned char c : b) v = (v << 8) | c;
        v &= (1UL << bits) - 1;
    }
    return v;
}

static unsigned long idcheck(unsigned long high, const char *secret)
{
    char msg[48];
    int n = snprintf(msg, sizeof msg, "visitor id %lu", high);
    unsigned char d[32];
    keyeddigest(secret, msg, static_cast<size_t>(n), d);
    unsigned long c = (static_cast<unsigned long>(d[0]) << 16) | (d[1] << 8) | d[2];
    return c & ((1UL << idcheckbits) - 1);
}

void newvisitor(char *idtext, size_t room)
{
    const char *secret = param(merchant, "secret");
    unsigned long v;
    if (*secret) {
        unsigned long high = randombits(62 - idcheckbits);
        v = (high << idcheckbits) | idcheck(high, secret);
    } else {
        v = randombits(62);
    }
    snprintf(idtext, room, "%ld", static_cast<long>(v));
}

// An id is all digits, a positive long, and with a merchant secret carries its check.
int goodvisitor(const char *text)
{
    size_t n = strlen(text);
    if (n == 0 || n > 19 || strspn(text, "0123456789") != n) return 0;
    errno = 0;
    long id = strtol(text, nullptr, 10);
    if (errno == ERANGE || id <= 0) return 0;
    const char *secret = param(merchant, "secret");
    if (!*secret) return 1;
    unsigned long v = static_cast<unsigned long>(id);
    return idcheck(v >> idcheckbits, secret) == (v & ((1UL << idcheckbits) - 1));
}

// The id text of the request, on every road: "id" when it is a good id, else a new one.
void visitorid(entry *params, char *idtext, size_t room)
{
    const char *v = param(params, "id");
    if (goodvisitor(v)) {
        snprintf(idtext, room, "%ld", strtol(v, nullptr, 10));
        return;
    }
    newvisitor(idtext, room);
}

// The visitor's cart file, or its lock with suffix ".lock".
void cachepath(char *path, size_t room, const char *idtext, const char *suffix)
{
    snprintf(path, room, "%scache/%s%s", param(merchant, "main"), idtext, suffix);
}

// Serialises the requests of one visitor; the lock goes with the process. A lock file
// removed with its cart while we waited is given up for the one now under the name.
int lock_idfile(const char *idtext)
{
    char path[512];
    cachepath(path, sizeof path, idtext, ".lock");
    for (;;) {
        int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        while (flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd);
                return -1;
            }
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            return fd;
        close(fd);
    }
}

// Removes the cart `name` (and its lock) of the cache `dir` when it is older than
// `limit`, under its lock; a cart in use is left alone.
static void expirecart(const std::string &dir, const std::string &name, time_t limit)
{
    std::string cart = dir + name, lock = cart + ".lock";
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat st;
        bool gone = stat(cart.c_str(), &st) != 0;
        if (gone || st.st_mtime < limit) {
            if (!gone) unlink(cart.c_str());
            unlink(lock.c_str());
        }
    }
    close(fd);
}

// With the merchant's "expiredays" set, removes the carts nobody changed for that many
// days, their locks and left-over temporary files; at most once an hour per cache.
void expirecarts()
{
    long days = atol(param(merchant, "expiredays"));
    if (days <= 0) return;
    if (days > 100000) days = 100000;
    std::string dir = std::string(param(merchant, "main")) + "cache/";
    std::string stamp = dir + ".expired";
    // The fine clock: a stamp just written may carry a fine time that the coarse one
    // (time()) has not reached yet, and would pass for one in the future.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t now = ts.tv_sec;
    struct stat st;
    if (stat(stamp.c_str(), &st) == 0 && st.st_mtime > now - 3600 && st.st_mtime <= now) return;
    int sfd = open(stamp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (sfd < 0) return;
    futimens(sfd, nullptr);
    close(sfd);
    time_t limit = now - days * 86400;
    DIR *d = opendir(dir.c_str());
    if (!d) return;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        size_t digits = strspn(name.c_str(), "0123456789");
        if (digits == 0) continue;
        std::string rest = name.substr(digits);
        std::string path = dir + name;
        if (stat(path.c_str(), &st) != 0 || st.st_mtime >= limit) continue;
        if (rest.empty() || rest == ".lock") expirecart(dir, name.substr(0, digits), limit);
        else if (rest.compare(0, 4, ".new") == 0) unlink(path.c_str());
    }
    closedir(d);
}

static cartmerchant *findmerchant(shopcart *cart, const char *id)
{
    for (cartmerchant *m = cart->merchants; m; m = m->next)
        if (strcmp(m->id, id) == 0) return m;
    return nullptr;
}

// Name, state, tax rate and shipping rule from the merchant's configuration.
void merchantsettings(cartmerchant *m, entry *conf)
{
    scopy(m->name, param(conf, "name"), sizeof m->name);
    scopy(m->state, param(conf, "state"), sizeof m->state);
    normrate(param(conf, "tax"), m->tax, sizeof m->tax);
    const char *stype, *rule;
    shippingsetting(conf, &stype, &rule);
    scopy(m->stype, stype, sizeof m->stype);
    scopy(m->shipping, rule, sizeof m->shipping);
}

static void fillmerchant(cartmerchant *m, entry *conf)
{
    scopy(m->id, param(conf, "merchant"), sizeof m->id);
    m->taxstate = 1;
    merchantsettings(m, conf);
}

void copyitem(cartitem *ci, const shopitem &it)
{
    scopy(ci->id, it.id, sizeof ci->id);
    scopy(ci->name, it.name, sizeof ci->name);
    ci->price = it.price;
    ci->weight = it.weight;
    scopy(ci->url, it.url, sizeof ci->url);
    scopy(ci->softgood, it.softgood, sizeof ci->softgood);
    scopy(ci->filename, it.filename, sizeof ci->filename);
    scopy(ci->keygen, it.keygen, sizeof ci->keygen);
    scopy(ci->graphic, it.graphic, sizeof ci->graphic);
    scopy(ci->shipping, it.shipping, sizeof ci->shipping);
    scopy(ci->description, it.description, sizeof ci->description);
    ci->taxable = it.taxable;
}

// Options without a choice cannot be stored and are left out.
void copyoptions(cartitem *ci, const shopitem &it)
{
    cartoption **tail = &ci->options;
    for (itemoption *o = it.options; o; o = o->next) {
        if (!o->choices) continue;
        cartoption *co = static_cast<cartoption *>(salloc(sizeof(cartoption)));
        scopy(co->name, o->name, sizeof co->name);
        co->chosen = 1;
        choice **ct = &co->choices;
        for (choice *c = o->choices; c; c = c->next) {
            choice *nc = static_cast<choice *>(salloc(sizeof(choice)));
            *nc = *c;
            nc->next = nullptr;
            *ct = nc;
            ct = &nc->next;
        }
        *tail = co;
        tail = &co->next;
    }
}

void additem(shopcart *cart, const char *itemid)
{
    cart->count++;
    cartmerchant *m = findmerchant(cart, param(merchant, "merchant"));
    if (!m) {
        m = static_cast<cartmerchant *>(salloc(sizeof(cartmerchant)));
        fillmerchant(m, merchant);
        m->next = cart->merchants;
        cart->merchants = m;
    }
    char path[512];
    itempath(path, sizeof path, param(merchant, "main"), itemid);
    shopitem it;
    readitem(path, &it, 1);
    cartitem *ci = static_cast<cartitem *>(salloc(sizeof(cartitem)));
    ci->number = cart->count;
    copyitem(ci, it);
    scopy(ci->id, itemid, sizeof ci->id);  // the cart names an item by its file
    ci->qty = 1;
    copyoptions(ci, it);
    ci->next = m->items;
    m->items = ci;
}

void delitem(shopcart *cart, const char *field)
{
    if (field[0] != 'R' || strlen(field) < 5 || field[4] != '-') return;
    char id[4];
    memcpy(id, field + 1, 3);
    id[3] = 0;
    char num[6];
    scopy(num, field + 5, sizeof num);
    int number = atoi(num);
    cartmerchant *m = findmerchant(cart, id);
    if (!m) return;
    for (cartitem **p = &m->items; *p; p = &(*p)->next) {
        if ((*p)->number == number) {
            *p = (*p)->next;
            return;
        }
    }
}

// Reads lines; false at the end of the file with nothing read.
struct linereader {
    FILE *f;
    bool next(char *buf, int room)
    {
        int c = fgetc(f);
        if (c == EOF) {
            buf[0] = 0;
            return false;
        }
        ungetc(c, f);
        myfgets(buf, room - 1, f);
        return true;
    }
    bool text(char *field, int room) { return next(field, room); }
    int integer()
    {
        char b[257];
        next(b, sizeof b);
        return atoi(b);
    }
    long cents()
    {
        char b[257];
        next(b, sizeof b);
        long v = 0;
        parsecents(b, &v);
        return v;
    }
};

static bool readchoices(linereader &r, cartoption *o, char *line, int room)
{
    // line holds "c"; the choices follow until a marker.
    choice **tail = &o->choices;
    if (!r.next(line, room)) return false;
    for (;;) {
        choice *c = static_cast<choice *>(salloc(sizeof(choice)));
        scopy(c->name, line, sizeof c->name);
        r.text(c->id, sizeof c->id);
        c->price = r.cents();
        r.text(c->softgood, sizeof c->softgood);
        r.text(c->filename, sizeof c->filename);
        r.text(c->keygen, sizeof c->keygen);
        *tail = c;
        tail = &c->next;
        if (!r.next(line, room)) return false;
        if (!strcmp(line, "m") || !strcmp(line, "i") || !strcmp(line, "o")) return true;
    }
}

void read_idfile(shopcart *cart, const char *idtext)
{
    if (!*idtext) return;
    char path[512];
    cachepath(path, sizeof path, idtext, "");
    if (!isregular(path)) return;
    FILE *f = fopen(path, "r");
    if (!f) return;
    linereader r{f};
    char line[512];
    cart->count = r.integer();
    r.next(line, sizeof line);
    cartmerchant **mt = &cart->merchants;
    while (!strcmp(line, "m")) {
        cartmerchant *m = static_cast<cartmerchant *>(salloc(sizeof(cartmerchant)));
        r.text(m->id, sizeof m->id);
        r.text(m->name, sizeof m->name);
        r.text(m->state, sizeof m->state);
        m->taxstate = r.integer();
        char rate[257];
        r.next(rate, sizeof rate);
        normrate(rate, m->tax, sizeof m->tax);
        r.text(m->stype, sizeof m->stype);
        r.text(m->shipping, sizeof m->shipping);
        *mt = m;
        mt = &m->next;
        if (!r.next(line, sizeof line)) break;
        cartitem **it = &m->items;
        while (!strcmp(line, "i")) {
            cartitem *ci = static_cast<cartitem *>(salloc(sizeof(cartitem)));
            r.text(ci->id, sizeof ci->id);
            ci->number = r.integer();
            r.text(ci->name, sizeof ci->name);
            ci->price = r.cents();
            char w[257];
            r.next(w, sizeof w);
            ci->weight = strtof(w, nullptr);
            ci->qty = r.integer();
            r.text(ci->url, sizeof ci->url);
            r.text(ci->softgood, sizeof ci->softgood);
            r.text(ci->filename, sizeof ci->filename);
            r.text(ci->keygen, sizeof ci->keygen);
            r.text(ci->graphic, sizeof ci->graphic);
            r.text(ci->shipping, sizeof ci->shipping);
            r.text(ci->description, sizeof ci->description);
            ci->taxable = r.integer();
            *it = ci;
            it = &ci->next;
            if (!r.next(line, sizeof line)) break;
            cartoption **ot = &ci->options;
            while (!strcmp(line, "o")) {
                cartoption *o = static_cast<cartoption *>(salloc(sizeof(cartoption)));
                r.text(o->name, sizeof o->name);
                o->chosen = r.integer();
                *ot = o;
                ot = &o->next;
                if (!r.next(line, sizeof line) || strcmp(line, "c") != 0) {
                    line[0] = 0;
                    break;
                }
                if (!readchoices(r, o, line, sizeof line)) {
                    line[0] = 0;
                    break;
                }
            }
        }
    }
    fclose(f);
}

static bool writecart(FILE *f, shopcart *cart)
{
    fprintf(f, "%d\n", cart->count);
    bool oflag = true, cflag = true;
    for (cartmerchant *m = cart->merchants; m; m = m->next) {
        fprintf(f, "m\n%s\n%s\n%s\n%d\n%s\n%s\n%s\n", m->id, m->name, m->state, m->taxstate, m->tax,
                m->stype, m->shipping);
        for (cartitem *ci = m->items; ci; ci = ci->next) {
            fprintf(f, "i\n%s\n%d\n%s\n%s\n%.2f\n%d\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%d\n", ci->id, ci->number,
                    ci->name, fmtcents(ci->price), ci->weight, ci->qty, ci->url, ci->softgood, ci->filename,
                    ci->keygen, ci->graphic, ci->shipping, ci->description, ci->taxable);
            for (cartoption *o = ci->options; o; o = o->next) {
                if (oflag) {
                    fputs("o\n", f);
                    oflag = false;
                    cflag = true;
                }
                fprintf(f, "%s\n%d\n", o->name, o->chosen);
                for (choice *c = o->choices; c; c = c->next) {
                    if (cflag) {
                        fputs("c\n", f);
                        cflag = false;
                        oflag = true;
                    }
                    fprintf(f, "%s\n%s\n%s\n%s\n%s\n%s\n", c->name, c->id, fmtcents(c->price), c->softgood,
                            c->filename, c->keygen);
                }
            }
        }
    }
    return fflush(f) == 0 && !ferror(f) && fsync(fileno(f)) == 0;
}

// Written beside the old file and renamed over it, so a reader sees one whole cart.
int write_idfile(shopcart *cart, const char *idtext)
{
    char path[512], tmp[560];
    cachepath(path, sizeof path, idtext, "");
    snprintf(tmp, sizeof tmp, "%s.new%ld", path, static_cast<long>(getpid()));
    int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!f) {
        if (fd >= 0) close(fd);
        unlink(tmp);
        return -1;
    }
    bool ok = writecart(f, cart);
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp, path) != 0) {
        unlink(tmp);
        return -1;
    }
    return 0;
}
