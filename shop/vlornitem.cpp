// Item files, option resolution and the cart road with its cart page.
#include "vlorn.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

// Rest of the line, carriage returns dropped, cut to the field's room.
static void textvalue(FILE *f, char *field, size_t room)
{
    std::string v;
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n')
        if (c != '\r') v.push_back(static_cast<char>(c));
    scopy(field, v.c_str(), room);
}

static void skipline(FILE *f)
{
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n') {}
}

// As "%f\n": on no number nothing is consumed and the value stays.
static void numvalue(FILE *f, long *cents, float *fl, int *in)
{
    long pos = ftell(f);
    char buf[64];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    buf[n] = 0;
    char *nl = strchr(buf, '\n');
    if (nl) *nl = 0;
    long v = 0;
    int used = parsecents(buf, &v);
    if (!used) {
        fseek(f, pos, SEEK_SET);
        return;
    }
    if (cents) *cents = v;
    if (fl) *fl = strtof(buf, nullptr);
    if (in) *in = atoi(buf);
    fseek(f, pos + used, SEEK_SET);
    int c;
    while ((c = fgetc(f)) != EOF && isspace(c)) {}
    if (c != EOF) ungetc(c, f);
}

// A key runs up to and including the next ":"; false at the end of the file.
static bool readkey(FILE *f, std::string &key)
{
    key.clear();
    int c;
    while ((c = fgetc(f)) != EOF) {
        key.push_back(static_cast<char>(c));
        if (c == ':') return true;
    }
    return false;
}

static bool optionkey(FILE *f, const std::string &key, itemoption *o, choice **cur)
{
    if (key == "choice:") {
        choice *c = static_cast<choice *>(salloc(sizeof(choice)));
        clearspaces(f);
        textvalue(f, c->name, sizeof c->name);
        choice **t = &o->choices;
        while (*t) t = &(*t)->next;
        *t = c;
        *cur = c;
        return true;
    }
    if (key == "endoption:") {
        skipline(f);
        return false;
    }
    choice *c = *cur;
    clearspaces(f);
    if (key == "id:") { if (c) textvalue(f, c->id, sizeof c->id); else skipline(f); }
    else if (key == "price:") { long dummy = 0; numvalue(f, c ? &c->price : &dummy, nullptr, nullptr); }
    else if (key == "softgood:") { if (c) textvalue(f, c->softgood, sizeof c->softgood); else skipline(f); }
    else if (key == "filename:") { if (c) textvalue(f, c->filename, sizeof c->filename); else skipline(f); }
    else if (key == "keygen:") { if (c) textvalue(f, c->keygen, sizeof c->keygen); else skipline(f); }
    else {
        skipline(f);
        return false;
    }
    return true;
}

static void itemkey(FILE *f, const std::string &key, shopitem *it, itemoption **inblock)
{
    clearspaces(f);
    if (key == "id:") textvalue(f, it->id, sizeof it->id);
    else if (key == "name:") textvalue(f, it->name, sizeof it->name);
    else if (key == "graphic:") textvalue(f, it->graphic, sizeof it->graphic);
    else if (key == "shipping:") textvalue(f, it->shipping, sizeof it->shipping);
    else if (key == "description:") textvalue(f, it->description, sizeof it->description);
    else if (key == "price:") numvalue(f, &it->price, nullptr, nullptr);
    else if (key == "taxable:") numvalue(f, nullptr, nullptr, &it->taxable);
    else if (key == "weight:") numvalue(f, nullptr, &it->weight, nullptr);
    else if (key == "url:") textvalue(f, it->url, sizeof it->url);
    else if (key == "softgood:") textvalue(f, it->softgood, sizeof it->softgood);
    else if (key == "filename:") textvalue(f, it->filename, sizeof it->filename);
    else if (key == "keygen:") textvalue(f, it->keygen, sizeof it->keygen);
    else if (key == "option:") {
        itemoption *o = static_cast<itemoption *>(salloc(sizeof(itemoption)));
        textvalue(f, o->name, sizeof o->name);
        itemoption **t = &it->options;
        while (*t) t = &(*t)->next;
        *t = o;
        *inblock = o;
    } else skipline(f);
}

// The file of item `id` under the main directory `main`.
void itempath(char *path, size_t room, const char *main, const char *id)
{
    snprintf(path, room, "%s/items/%s", main, id);
    if (hasdotdot(id) || strlen(path) > 99) errorpage("Cannot open item: %s\n", shownpath(path));
}

void readitem(char *path, shopitem *it, int remove)
{
    bool temporary = false;
    if (!isregular(path)) {
        std::string p(path);
        size_t slash = p.rfind('/');
        std::string changed = p.substr(0, slash + 1) + "temp/" + p.substr(slash + 1);
        scopy(path, changed.c_str(), 100);
        if (!isregular(path)) errorpage("Cannot open item: %s\n", shownpath(path));
        temporary = true;
    }
    FILE *f = fopen(path, "r");
    if (!f) errorpage("Cannot open item: %s\n", shownpath(path));
    memset(it, 0, sizeof *it);
    it->taxable = 1;
    itemoption *block = nullptr;
    choice *cur = nullptr;
    std::string key;
    while (readkey(f, key)) {
        if (key[0] == '#') {
            skipline(f);
            continue;
        }
        if (block) {
            if (optionkey(f, key, block, &cur)) continue;
            block = nullptr;
            cur = nullptr;
            continue;
        }
        itemkey(f, key, it, &block);
    }
    fclose(f);
    if (temporary && remove == 1) unlink(path);
}

void resolveoptions(cartitem *ci)
{
    ci->chosen = nullptr;
    scopy(ci->effid, ci->id, sizeof ci->effid);
    scopy(ci->effsoftgood, ci->softgood, sizeof ci->effsoftgood);
    scopy(ci->efffilename, ci->filename, sizeof ci->efffilename);
    scopy(ci->effkeygen, ci->keygen, sizeof ci->effkeygen);
    long sum = 0;
    chosenoption **tail = &ci->chosen;
    for (cartoption *o = ci->options; o; o = o->next) {
        int pos = 1;
        for (choice *c = o->choices; c; c = c->next, pos++) {
            if (pos != o->chosen) continue;
            if (*c->id) scopy(ci->effid, c->id, sizeof ci->effid);
            sum += c->price;
            if (*c->softgood) {
                scopy(ci->effsoftgood, c->softgood, sizeof ci->effsoftgood);
                scopy(ci->efffilename, c->filename, sizeof ci->efffilename);
                scopy(ci->effkeygen, c->keygen, sizeof ci->effkeygen);
            }
            chosenoption *co = static_cast<chosenoption *>(salloc(sizeof(chosenoption)));
            scopy(co->option, o->name, sizeof co->option);
            scopy(co->choice, c->name, sizeof co->choice);
            *tail = co;
            tail = &co->next;
        }
    }
    ci->total = ci->price + sum;
}

// Set when this request holds the visitor's lock: its cart is stored even when empty.
static bool keepcart;

// A cart file and its lock are made only when the cart first gets an item.
void doitem(entry *params)
{
    FILE *head = openframe("head", 1);
    FILE *tail = openframe("tail", 1);
    char idtext[32];
    visitorid(params, idtext, sizeof idtext);
    const char *itemid = param(params, "item");
    bool adding = *itemid && strcmp(itemid, "none") != 0 && strcmp(itemid, "clear") != 0;
    char path[512];
    cachepath(path, sizeof path, idtext, "");
    if (adding || isregular(path)) {
        if (lock_idfile(idtext) < 0) errorpage("Unable to keep the cart of %s.\n", idtext);
        keepcart = true;
    }
    shopcart *cart = static_cast<shopcart *>(salloc(sizeof(shopcart)));
    if (keepcart && strcmp(itemid, "clear") != 0) {  // without the lock there was no cart
        read_idfile(cart, idtext);
        if (adding) additem(cart, itemid);
    }
    editcart(params, head, tail, cart, idtext);
}

static const char *imagesrc(const char *name, const char *script)
{
    char path[512];
    snprintf(path, sizeof path, "%spages/images/%s", param(merchant, "main"), name);
    std::string s = isregular(path) ? std::string(script) + "?state=page&page=images/" + name
                                    : std::string(script) + "/vlorn/" + name;
    return sdup(s.data(), s.size());
}

static void continuelink(const char *server, const char *script, const char *last, const char *idtext)
{
    if (param(merchant, "searchonly")[0] == '1')
        printf("<A HREF=\"http://%s%s?id=%s", server, param(merchant, "search"), idtext);
    else
        printf("<A HREF=\"http://%s%s?state=page&page=%s&id=%s", server, script, last, idtext);
    char path[512];
    snprintf(path, sizeof path, "%spages/images/continue.gif", param(merchant, "main"));
    if (isregular(path))
        printf("\"><IMG SRC=\"%s?state=page&page=images/continue.gif\" ALT=\"Continue shopping\" BORDER=0></A><BR>\n",
               script);
    else
        printf("\"><IMG SRC=\"%s/vlorn/continue.gif\" ALT=\"Continue shopping\" BORDER=0></A><BR>\n", script);
}

// A quantity field: a whole number from 0 to maxqty, or refused.
static bool readqty(const char *v, int *qty)
{
    char *s = strip_spaces(v);
    if (!*s) return false;
    for (const char *p = s; *p; p++)
        if (!isdigit(static_cast<unsigned char>(*p))) return false;
    if (strlen(s) > 4) return false;
    int q = atoi(s);
    if (q > maxqty) return false;
    *qty = q;
    return true;
}

// Each merchant's shipping, tax and total from its resolved lines: the cart page's
// figures and, with a merchant secret, the order's.
void carttotals(shopcart *cart)
{
    for (cartmerchant *m = cart->merchants; m; m = m->next) {
        long amount = 0, taxable = 0;
        int units = 0;
        for (cartitem *ci = m->items; ci; ci = ci->next) {
            long a = ci->total * ci->qty;
            amount += a;
            if (ci->taxable) taxable += a;
            units += ci->qty;
        }
        entry *conf = newlist();
        if (*m->stype) addpair(conf, m->stype, m->shipping);
        m->mshipping = shippingfor(conf, units, amount);
        m->mtax = ratecharge(taxable, m->tax);
        m->mtotal = amount + m->mshipping + m->mtax;
    }
}

static void cartrow(entry *params, cartmerchant *m, cartitem *ci, bool &refused)
{
    char name[64];
    printf("<TR>\n<TD ALIGN=CENTER><INPUT TYPE=\"CHECKBOX\" NAME=\"R%s-%d\" VALUE=\"remove\">\n", htmlesc(m->id),
           ci->number);
    snprintf(name, sizeof name, "q%d", ci->number);
    const char *q = param(params, name);
    if (*q && !readqty(q, &ci->qty)) refused = true;
    for (cartoption *o = ci->options; o; o = o->next) {
        std::string field = "o" + std::to_string(ci->number) + "-" + o->name;
        const char *v = param(params, field.c_str());
        if (*v) o->chosen = atoi(v);
    }
    resolveoptions(ci);
    std::string cells;
    char buf[512];
    snprintf(buf, sizeof buf, "<TD><INPUT TYPE=\"TEXT\" NAME=\"q%d\" SIZE=3 VALUE=\"%d\">\n", ci->number, ci->qty);
    cells += buf;
    cells += std::string("<TD>") + htmlesc(ci->name) + "\n<TD>";
    if (!ci->options) cells += "<BR>";
    for (cartoption *o = ci->options; o; o = o->next) {
        cells += "<SELECT NAME=\"o" + std::to_string(ci->number) + "-" + htmlesc(o->name) + "\">\n";
        int pos = 1;
        for (choice *c = o->choices; c; c = c->next, pos++) {
            snprintf(buf, sizeof buf, "<OPTION VALUE=\"%d\"%s>%s\n", pos, pos == o->chosen ? " SELECTED" : "",
                     htmlesc(c->name));
            cells += buf;
        }
        cells += "</SELECT>\n";
    }
    printf("<TD>%s\n%s", htmlesc(ci->effid), cells.c_str());
    long amount = ci->total * ci->qty;
    printf("<TD ALIGN=RIGHT>%s\n<TD ALIGN=RIGHT>%s\n", fmtcents(ci->total), fmtcents(amount));
}

static void totalsrow(const char *label, long cents)
{
    printf("<TR><TD COLSPAN=5><BR><TD><B>%s</B><TD ALIGN=RIGHT>%s\n", label, fmtcents(cents));
}

static void showcart(entry *params, shopcart *cart, const char *server, const char *script, const char *last,
                     const char *idtext)
{
    printf("<FORM ACTION=\"http://%s%s\" METHOD=\"GET\">\n", server, script);
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"state\" VALUE=\"cart\">\n");
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"id\" VALUE=\"%s\">\n", idtext);
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"lastpage\" VALUE=\"%s\">\n", last);
    printf("<TABLE BORDER>\n");
    bool refused = false;
    for (cartmerchant *m = cart->merchants; m; m = m->next) {
        printf("<TR><TH ALIGN=CENTER COLSPAN=7>%s\n", htmlesc(m->name));
        printf("<TR><TH>Remove<TH>Code<TH>Qty<TH>Description<TH>Options<TH>Price@<TH>Amount\n");
        for (cartitem **p = &m->items; *p;) {
            cartitem *ci = *p;
            char field[64];
            snprintf(field, sizeof field, "R%s-%d", m->id, ci->number);
            if (strcmp(param(params, field), "remove") == 0) {
                delitem(cart, field);
                if (*p == ci) *p = ci->next;
                continue;  // *p now holds the next line
            }
            cartrow(params, m, ci, refused);
            p = &ci->next;
        }
    }
    carttotals(cart);
    long subtotal = 0, shipping = 0, tax = 0;
    for (cartmerchant *m = cart->merchants; m; m = m->next) {
        subtotal += m->mtotal - m->mshipping - m->mtax;
        shipping += m->mshipping;
        tax += m->mtax;
    }
    printf("<TR><TR><TD COLSPAN=5><BR><TD><B>Subtotal:</B><TD ALIGN=RIGHT>%s\n", fmtcents(subtotal));
    totalsrow("Shipping:", shipping);
    totalsrow("Tax:", tax);
    totalsrow("Total:", subtotal + shipping + tax);
    printf("</TABLE>\n");
    if (refused) printf("<P><B>A quantity must be a whole number from 0 to %d.</B>\n", maxqty);
    printf("Please be sure to <EM>Save Changes</EM> if you make changes.\n<HR>");
    bool vertical = strcmp(param(merchant, "buttons"), "vertical") == 0;
    printf("<TABLE BORDER=0>\n<TR><TD VALIGN=\"TOP\">");
    printf("<INPUT TYPE=\"IMAGE\" NAME=\"refresh\" SRC=\"%s\" ALT=\"Refresh\" BORDER=0></FORM>\n",
           imagesrc("refresh.gif", script));
    if (vertical) printf("<TR>");
    printf("<TD VALIGN=\"TOP\"><A HREF=\"http://%s%s?state=cart&item=clear&lastpage=%s&id=%s\">", server, script,
           last, idtext);
    printf("<IMG SRC=\"%s\" ALT=\"Clear\" BORDER=0></A><BR>\n", imagesrc("clear.gif", script));
    if (vertical) printf("<TR>");
    printf("<TD VALIGN=\"TOP\">");
    continuelink(server, script, last, idtext);
    const char *base = strrchr(script, '/');
    base = base ? base + 1 : script;
    printf("<FORM ACTION=\"%s/cgi-bin/%s\" METHOD=\"POST\">\n", htmlesc(checkouturl()), base);
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"state\" VALUE=\"order\">\n");
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"count\" VALUE=\"%d\">\n", cart->count);
    printlist(cart, 1);
    if (vertical) printf("<TR>");
    printf("<TD VALIGN=\"TOP\"><INPUT TYPE=\"IMAGE\" NAME=\"order\" SRC=\"%s\" ALT=\"Order\" BORDER=0><BR>\n",
           imagesrc("check.gif", script));
}

void editcart(entry *params, FILE *head, FILE *tail, shopcart *cart, char *idtext)
{
    if (!*idtext) newvisitor(idtext, 32);
    const char *server = hostname();
    const char *script = htmlesc(getenv("SCRIPT_NAME") ? getenv("SCRIPT_NAME") : "");
    const char *last = pagetext(param(params, "lastpage"));
    printf("Content-type: text/html\nPragma: no-cache\n\n");
    copyout(head);
    printf("<TITLE>%s</TITLE>", htmlesc(param(merchant, "name")));
    bool cleared = strcmp(param(params, "item"), "clear") == 0;
    if (cleared || !cart->merchants) {
        printf("<H1>Your cart is currently empty.</H1>\n<HR>\n");
        continuelink(server, script, last, idtext);
    } else {
        showcart(params, cart, server, script, last, idtext);
    }
    printf("</FORM>\n</TABLE>\n");
    copyout(tail);
    fflush(stdout);
    if ((keepcart || cart->merchants) && write_idfile(cart, idtext) != 0)
        fprintf(stderr, "vlornmgr: cannot store the cart %s\n", idtext);
}
