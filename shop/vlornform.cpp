// The cart as hidden form fields with their checksum, and the rebuilding of a posted cart.
#include "vlorn.h"

#include "digest.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <string>

int addstring(char **text, const char *value, int size)
{
    size_t n = strlen(value);
    if (n == 0) return size + 1;
    size_t newsize = static_cast<size_t>(size) + n + 1;
    size_t used = *text ? strlen(*text) : 0;
    *text = static_cast<char *>(srealloc(*text, newsize));
    memcpy(*text + used, value, n + 1);
    return static_cast<int>(newsize);
}

char *MDString(const char *text)
{
    static char output[33];
    unsigned char digest[MD5_DIGEST_LEN];
    R_DigestMD5(digest, reinterpret_cast<const unsigned char *>(text), strlen(text));
    for (int i = 0; i < MD5_DIGEST_LEN; i++) snprintf(output + 2 * i, 3, "%02x", digest[i]);
    return output;
}

void addkeyed(std::string &text, const char *name, const char *value)
{
    for (const char *s : {name, value}) {
        size_t n = strlen(s);
        text += std::to_string(n);
        text += ':';
        text.append(s, n);
        text += ',';
    }
}

void keyeddigest(const char *secret, const void *text, size_t len, unsigned char digest[32])
{
    R_KeyedDigestSHA256(digest, reinterpret_cast<const unsigned char *>(secret), strlen(secret),
                        static_cast<const unsigned char *>(text), len);
}

char *keyedsum(const char *secret, const std::string &text)
{
    unsigned char d[HMAC_SHA256_DIGEST_LEN];
    keyeddigest(secret, text.data(), text.size(), d);
    char *out = static_cast<char *>(salloc(2 * sizeof d + 1));
    for (size_t i = 0; i < sizeof d; i++) snprintf(out + 2 * i, 3, "%02x", d[i]);
    return out;
}

namespace {

// Writes fields and keeps the checksum text of their values and the keyed text of
// their names and values.
struct fieldwriter {
    char *sum = nullptr;
    int size = 1;
    std::string keyed;

    fieldwriter() { sum = static_cast<char *>(salloc(1)); }

    void put(const std::string &name, const char *value)
    {
        printf("<INPUT TYPE=\"HIDDEN\" NAME=\"%s\" VALUE=\"%s\">\n", name.c_str(), htmlesc(value));
        size = addstring(&sum, value, size);
        addkeyed(keyed, name.c_str(), value);
    }
    void esc(const std::string &name, const char *value)
    {
        std::string buf(strlen(value) * 3 + 1, '\0');
        memcpy(buf.data(), value, strlen(value) + 1);
        put(name, reescape_url(buf.data()));
    }
    void num(const std::string &name, int v) { put(name, std::to_string(v).c_str()); }
    void money(const std::string &name, long cents) { put(name, fmtcents(cents)); }
    void dec(const std::string &name, float v)
    {
        char b[64];
        snprintf(b, sizeof b, "%.2f", v);
        put(name, b);
    }
};

std::string fname(const char *prefix, std::initializer_list<int> nums)
{
    std::string s = prefix;
    for (int n : nums) s += "-" + std::to_string(n);
    return s;
}

}  // namespace

void printlist(shopcart *cart, int mode)
{
    fieldwriter w;
    bool order = mode == 1;
    // With a merchant secret an order also carries the shop's totals (the caller has
    // set them) and a keyed checksum that only the secret's holders can make.
    const char *secret = param(merchant, "secret");
    bool keyed = *secret != 0;
    int k = 0;
    for (cartmerchant *m = cart->merchants; m; m = m->next) {
        k++;
        w.put(fname("m-id", {k}), m->id);
        w.esc(fname("m-name", {k}), m->name);
        w.put(fname("m-state", {k}), m->state);
        w.num(fname("m-taxstate", {k}), m->taxstate);
        w.put(fname("m-tax", {k}), m->tax);
        w.put(fname("m-shipping", {k}), m->shipping);
        w.put(fname("m-stype", {k}), m->stype);
        if (order && keyed) {
            w.money(fname("m-mtax", {k}), m->mtax);
            w.money(fname("m-mshipping", {k}), m->mshipping);
            w.money(fname("m-mtotal", {k}), m->mtotal);
        }
        int j = 0;
        for (cartitem *ci = m->items; ci; ci = ci->next) {
            j++;
            w.num(fname("i-number", {k, j}), ci->number);
            w.esc(fname("i-name", {k, j}), ci->name);
            w.put(fname("i-id", {k, j}), order ? ci->effid : ci->id);
            w.money(fname("i-price", {k, j}), order ? ci->total : ci->price);
            w.put(fname("i-softgood", {k, j}), order ? ci->effsoftgood : ci->softgood);
            w.put(fname("i-filename", {k, j}), order ? ci->efffilename : ci->filename);
            w.put(fname("i-keygen", {k, j}), order ? ci->effkeygen : ci->keygen);
            w.dec(fname("i-weight", {k, j}), ci->weight);
            w.num(fname("i-qty", {k, j}), ci->qty);
            w.put(fname("i-url", {k, j}), ci->url);
            w.put(fname("i-graphic", {k, j}), ci->graphic);
            w.put(fname("i-shipping", {k, j}), ci->shipping);
            w.esc(fname("i-description", {k, j}), ci->description);
            w.num(fname("i-taxable", {k, j}), ci->taxable);
            int l = 0;
            if (order) {
                for (chosenoption *co = ci->chosen; co; co = co->next) {
                    l++;
                    w.esc(fname("o-name", {k, j, l}), co->option);
                    w.esc(fname("o-choice", {k, j, l}), co->choice);
                }
                continue;
            }
            for (cartoption *o = ci->options; o; o = o->next) {
                l++;
                w.esc(fname("o-name", {k, j, l}), o->name);
                w.num(fname("o-chosen", {k, j, l}), o->chosen);
                int n = 0;
                for (choice *c = o->choices; c; c = c->next) {
                    n++;
                    w.esc(fname("c-name", {k, j, l, n}), c->name);
                    w.put(fname("c-id", {k, j, l, n}), c->id);
                    w.money(fname("c-price", {k, j, l, n}), c->price);
                    w.put(fname("c-softgood", {k, j, l, n}), c->softgood);
                    w.put(fname("c-filename", {k, j, l, n}), c->filename);
                    w.put(fname("c-keygen", {k, j, l, n}), c->keygen);
                }
            }
        }
    }
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"checksum\" VALUE=\"%s\">\n", MDString(w.sum));
    if (order && keyed) printf("<INPUT TYPE=\"HIDDEN\" NAME=\"hmac\" VALUE=\"%s\">\n", keyedsum(secret, w.keyed));
}

namespace {

// Reads posted fields and collects their values for the checksum.
struct fieldreader {
    entry *params;
    char *sum = nullptr;
    int size = 1;

    const char *get(const std::string &name, bool collect = true)
    {
        const char *v = param(params, name.c_str());
        if (collect) size = addstring(&sum, v, size);
        return v;
    }
    void text(const std::string &name, char *field, size_t room) { scopy(field, get(name), room); }
    void plain(const std::string &name, char *field, size_t room)
    {
        text(name, field, room);
        unescape_url(field);
    }
    int integer(const std::string &name) { return atoi(get(name)); }
    long cents(const std::string &name)
    {
        long v = 0;
        parsecents(get(name), &v);
        return v;
    }
};

void readitems(fieldreader &r, cartmerchant *m, int k, int layout)
{
    cartitem **tail = &m->items;
    for (int j = 1; *param(r.params, fname("i-id", {k, j}).c_str()); j++) {
        cartitem *ci = static_cast<cartitem *>(salloc(sizeof(cartitem)));
        ci->number = r.integer(fname("i-number", {k, j}));
        r.plain(fname("i-name", {k, j}), ci->name, sizeof ci->name);
        r.text(fname("i-id", {k, j}), ci->id, sizeof ci->id);
        ci->price = r.cents(fname("i-price", {k, j}));
        r.text(fname("i-softgood", {k, j}), ci->softgood, sizeof ci->softgood);
        r.text(fname("i-filename", {k, j}), ci->filename, sizeof ci->filename);
        r.text(fname("i-keygen", {k, j}), ci->keygen, sizeof ci->keygen);
        ci->weight = strtof(r.get(fname("i-weight", {k, j})), nullptr);
        const char *q = r.get(fname("i-qty", {k, j}));
        char *end;
        long qty = strtol(q, &end, 10);
        if (end == q || *end || qty < 0 || qty > maxqty) errorpage("Refused quantity: %s\n", q);
        ci->qty = static_cast<int>(qty);
        r.text(fname("i-url", {k, j}), ci->url, sizeof ci->url);
        r.text(fname("i-graphic", {k, j}), ci->graphic, sizeof ci->graphic);
        r.text(fname("i-shipping", {k, j}), ci->shipping, sizeof ci->shipping);
        r.plain(fname("i-description", {k, j}), ci->description, sizeof ci->description);
        const char *tx = param(r.params, fname("i-taxable", {k, j}).c_str());
        ci->taxable = *tx ? r.integer(fname("i-taxable", {k, j})) : 1;
        chosenoption **ct = &ci->chosen;
        cartoption **ot = &ci->options;
        for (int l = 1; *param(r.params, fname("o-name", {k, j, l}).c_str()); l++) {
            if (layout == 1) {
                chosenoption *co = static_cast<chosenoption *>(salloc(sizeof(chosenoption)));
                r.plain(fname("o-name", {k, j, l}), co->option, sizeof co->option);
                r.plain(fname("o-choice", {k, j, l}), co->choice, sizeof co->choice);
                *ct = co;
                ct = &co->next;
                continue;
            }
            cartoption *o = static_cast<cartoption *>(salloc(sizeof(cartoption)));
            r.plain(fname("o-name", {k, j, l}), o->name, sizeof o->name);
            o->chosen = r.integer(fname("o-chosen", {k, j, l}));
            choice **cht = &o->choices;
            for (int n = 1; *param(r.params, fname("c-name", {k, j, l, n}).c_str()); n++) {
                choice *c = static_cast<choice *>(salloc(sizeof(choice)));
                r.plain(fname("c-name", {k, j, l, n}), c->name, sizeof c->name);
                r.text(fname("c-id", {k, j, l, n}), c->id, sizeof c->id);
                c->price = r.cents(fname("c-price", {k, j, l, n}));
                r.text(fname("c-softgood", {k, j, l, n}), c->softgood, sizeof c->softgood);
                r.text(fname("c-filename", {k, j, l, n}), c->filename, sizeof c->filename);
                r.text(fname("c-keygen", {k, j, l, n}), c->keygen, sizeof c->keygen);
                *cht = c;
                cht = &c->next;
            }
            *ot = o;
            ot = &o->next;
        }
        *tail = ci;
        tail = &ci->next;
    }
}

// The configuration of the installation's merchant with this id, or none.
entry *merchantconfig(const char *id)
{
    if (strcmp(param(merchant, "merchant"), id) == 0) return merchant;
    std::string dir = std::string(basedir) + "config/";
    DIR *d = opendir(dir.c_str());
    if (!d) return nullptr;
    entry *found = nullptr;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() <= 7 || n.compare(n.size() - 7, 7, ".config") != 0) continue;
        entry *conf = newlist();
        configure2(n.substr(0, n.size() - 7).c_str(), conf);
        if (strcmp(param(conf, "merchant"), id) == 0) {
            found = conf;
            break;
        }
    }
    closedir(d);
    return found;
}

// Replaces everything that carries money by what the shop's own files say.
void reprice(shopcart *cart)
{
    for (cartmerchant *m = cart->merchants; m; m = m->next) {
        entry *conf = merchantconfig(m->id);
        if (!conf) errorpage("Unknown merchant: %s\n", m->id);
        merchantsettings(m, conf);
        m->mshipping = m->mtax = m->msofttax = m->mtotal = m->msofttotal = 0;
        for (cartitem *ci = m->items; ci; ci = ci->next) {
            char path[512];
            itempath(path, sizeof path, param(conf, "main"), ci->id);
            shopitem it;
            readitem(path, &it, 0);
            cartoption *posted = ci->options;
            ci->options = nullptr;
            char fileid[20];
            scopy(fileid, ci->id, sizeof fileid);
            copyitem(ci, it);
            scopy(ci->id, fileid, sizeof ci->id);
            copyoptions(ci, it);
            for (cartoption *o = ci->options; o; o = o->next)
                for (cartoption *p = posted; p; p = p->next)
                    if (strcmp(p->name, o->name) == 0) {
                        o->chosen = p->chosen;
                        break;
                    }
        }
    }
}

void mismatch(const char *digest, const char *posted, entry *params, const char *sum)
{
    const char *contact = htmlesc(contactaddr());
    printf("Content-type:  text/html\n\n");
    printf("<TITLE>Error:  Checksum Mismatch</TITLE>\n<H1>Checksum Mismatch</H1>\n");
    printf("An error has occurred.  Please use your <B>Back</B> button and try again.  If this problem "
           "continues, please email Fernlock at at <A HREF=\"mailto:%s\">%s</A> and let us know.<BR><BR>",
           contact, contact);
    printf("Checksum: %s != %s\n<BR>", digest, htmlesc(posted));
    printf("client: %s\n<BR>", htmlesc(param(params, "md5string")));
    printf("server: %s\n<BR>", htmlesc(sum));
    backlink();
    fflush(stdout);
    exit(0);
}

}  // namespace

void post2merc(shopcart *cart, entry *params, int layout)
{
    fieldreader r{params};
    r.sum = static_cast<char *>(salloc(1));
    cart->count = atoi(param(params, "count"));
    cartmerchant **tail = &cart->merchants;
    for (int k = 1; *param(params, fname("m-id", {k}).c_str()); k++) {
        cartmerchant *m = static_cast<cartmerchant *>(salloc(sizeof(cartmerchant)));
        r.text(fname("m-id", {k}), m->id, sizeof m->id);
        r.plain(fname("m-name", {k}), m->name, sizeof m->name);
        r.text(fname("m-state", {k}), m->state, sizeof m->state);
        m->taxstate = r.integer(fname("m-taxstate", {k}));
        normrate(r.get(fname("m-tax", {k})), m->tax, sizeof m->tax);
        r.text(fname("m-shipping", {k}), m->shipping, sizeof m->shipping);
        r.text(fname("m-stype", {k}), m->stype, sizeof m->stype);
        m->mtax = r.cents(fname("m-mtax", {k}));
        m->msofttax = r.cents(fname("m-msofttax", {k}));
        m->mshipping = r.cents(fname("m-mshipping", {k}));
        m->mtotal = r.cents(fname("m-mtotal", {k}));
        m->msofttotal = r.cents(fname("m-msofttotal", {k}));
        readitems(r, m, k, layout);
        *tail = m;
        tail = &m->next;
    }
    const char *digest = MDString(r.sum);
    const char *posted = param(params, "checksum");
    bool testing = strcmp(param(merchant, "checksum"), "0") != 0;
    if (testing && cart->merchants && !*posted) errorpage("Refused: the cart came without its checksum.%s\n", "");
    if (testing && *posted && strcmp(digest, posted) != 0) mismatch(digest, posted, params, r.sum);
    reprice(cart);
}
