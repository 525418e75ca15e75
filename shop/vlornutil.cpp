// Shop utilities: entry lists, form decoding, text helpers, money and settings.
#include "vlorn.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

char basedir[256];
entry *merchant;
entry *request;

// Every block stays listed here, so it is reachable until the process ends.
static std::vector<void *> &blocks()
{
    static std::vector<void *> *b = new std::vector<void *>;
    return *b;
}

[[noreturn]] static void outofmemory()
{
    fputs("Content-type: text/html\n\nOut of memory.\n", stdout);
    exit(0);
}

void *salloc(size_t n)
{
    void *p = calloc(1, n ? n : 1);
    if (!p) outofmemory();
    blocks().push_back(p);
    return p;
}

void *srealloc(void *p, size_t n)
{
    if (!p) return salloc(n);
    auto &b = blocks();
    for (size_t i = b.size(); i-- > 0;) {
        if (b[i] == p) {
            void *q = realloc(p, n ? n : 1);
            if (!q) outofmemory();
            b[i] = q;
            return q;
        }
    }
    return nullptr;
}

void sfreeall()
{
    for (void *p : blocks()) free(p);
    blocks().clear();
}

entry *newlist()
{
    return static_cast<entry *>(salloc(sizeof(entry)));
}

char *sdup(const char *s, size_t n)
{
    char *r = static_cast<char *>(salloc(n + 1));
    memcpy(r, s, n);
    return r;
}

const char *etcfile()
{
    const char *e = getenv("VLORN_ETC");
    return e && *e ? e : "/etc/vlorn";
}

const char *checkouturl()
{
    const char *e = getenv("VLORN_CHECKOUT");
    return e && *e ? e : "https://localhost";
}

const char *contactaddr()
{
    const char *e = getenv("VLORN_CONTACT");
    return e && *e ? e : "webmaster@localhost";
}

void scopy(char *dst, const char *src, size_t room)
{
    size_t n = strnlen(src, room - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

void addentry(entry *list, entry e)
{
    e.name[sizeof e.name - 1] = 0;
    e.value[sizeof e.value - 1] = 0;
    entry *p = list;
    for (;;) {
        if (strcmp(p->name, e.name) == 0) return;
        if (!p->next) break;
        p = p->next;
    }
    entry *n = static_cast<entry *>(salloc(sizeof(entry)));
    memcpy(n->name, e.name, sizeof n->name);
    memcpy(n->value, e.value, sizeof n->value);
    p->next = n;
}

void addpair(entry *list, const char *name, const char *value)
{
    entry e{};
    scopy(e.name, name, sizeof e.name);
    scopy(e.value, value, sizeof e.value);
    addentry(list, e);
}

const char *param(entry *list, const char *name)
{
    static const char empty[1] = "";
    for (entry *p = list ? list->next : nullptr; p; p = p->next)
        if (strcmp(p->name, name) == 0) return p->value;
    return empty;
}

static size_t cutword(char *line, char stop)
{
    size_t n = 0;
    while (line[n] && line[n] != stop) n++;
    return n;
}

static void shorten(char *line, size_t n)
{
    size_t from = line[n] ? n + 1 : n;
    memmove(line, line + from, strlen(line + from) + 1);
}

// The callers' buffers hold 256 bytes: a longer word is cut there.
void getword(char *word, char *line, char stop)
{
    size_t n = cutword(line, stop);
    size_t k = n < 255 ? n : 255;
    memcpy(word, line, k);
    word[k] = 0;
    shorten(line, n);
}

char *makeword(char *line, char stop)
{
    size_t n = cutword(line, stop);
    char *w = static_cast<char *>(salloc(strlen(line) + 1));
    memcpy(w, line, n);
    w[n] = 0;
    shorten(line, n);
    return w;
}

char *fmakeword(FILE *f, char stop, int *cl)
{
    std::string w;
    while (*cl > 0) {
        int c = fgetc(f);
        if (c == EOF) break;
        (*cl)--;
        if (c == stop) break;
        w.push_back(static_cast<char>(c));
    }
    return sdup(w.data(), w.size());
}

void plustospace(char *str)
{
    for (; *str; str++)
        if (*str == '+') *str = ' ';
}

char x2c(const char *what)
{
    auto val = [](unsigned char c) { return c >= 'A' ? ((c & 0xdf) - 'A' + 10) : (c - '0'); };
    return static_cast<char>((val(what[0]) * 16 + val(what[1])) & 0xff);
}

// A "%" without two characters after it is kept as it stands.
void unescape_url(char *url)
{
    size_t x = 0, y = 0;
    for (; url[y]; x++, y++) {
        if (url[y] == '%' && url[y + 1] && url[y + 2]) {
            url[x] = x2c(&url[y + 1]);
            y += 2;
        } else {
            url[x] = url[y];
        }
    }
    url[x] = 0;
}

// The buffer must hold three times the text plus one.
char *reescape_url(char *url)
{
    std::string out;
    for (const char *p = url; *p; p++) {
        switch (*p) {
        case ' ': out += "%20"; break;
        case '"': out += "%22"; break;
        case '.': out += "%2E"; break;
        case '/': out += "%2F"; break;
        default: out.push_back(*p);
        }
    }
    memcpy(url, out.c_str(), out.size() + 1);
    return url;
}

void clearspaces(FILE *f)
{
    int c;
    while ((c = fgetc(f)) == ' ') {}
    if (c != EOF) ungetc(c, f);
}

char *myfgets(char *buf, int max, FILE *f)
{
    int n = 0;
    for (;;) {
        int c = fgetc(f);
        if (c == EOF || c == '\n') break;
        if (c == '\r') continue;
        if (n == max) break;  // the character read last is lost
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = 0;
    return buf;
}

char *strip_spaces(const char *s)
{
    while (*s && isspace(static_cast<unsigned char>(*s))) s++;
    size_t n = strlen(s);
    while (n > 0 && isspace(static_cast<unsigned char>(s[n - 1]))) n--;
    return sdup(s, n);
}

// Fields are separated by " &" and one more character, as in "red & green".
int getname(char *dest, const char *text, int field)
{
    if (!*text) return 0;
    const char *p = text;
    for (int i = 1; i < field; i++) {
        const char *s = strstr(p, " &");
        if (!s || !s[2]) return 0;
        p = s + 3;
    }
    const char *e = strstr(p, " &");
    size_t n = e ? static_cast<size_t>(e - p) : strlen(p);
    if (n > 255) n = 255;
    memcpy(dest, p, n);
    dest[n] = 0;
    return 1;
}

void split(const char *text, word *first, char sep)
{
    if (!*text) return;
    const char *p = text;
    word *w = first;
    bool firstpiece = true;
    while (*p) {
        if (!firstpiece) {
            word *n = static_cast<word *>(salloc(sizeof(word)));
            w->next = n;
            w = n;
        }
        firstpiece = false;
        w->next = nullptr;
        while (*p == sep) p++;
        size_t n = 0;
        while (p[n] && p[n] != sep) n++;
        size_t k = n < 255 ? n : 255;
        memcpy(w->text, p, k);
        w->text[k] = 0;
        p += n;
    }
}

int filetype(const char *page)
{
    if (strncmp(page, "/cgi-bin/", 9) == 0) return 4;
    const char *dot = strrchr(page, '.');
    if (!dot) return 0;
    const char *ext = dot + 1;
    if (!strcasecmp(ext, "htm") || !strcasecmp(ext, "html")) return 1;
    if (!strcasecmp(ext, "gif")) return 2;
    if (!strcasecmp(ext, "jpg") || !strcasecmp(ext, "jpeg")) return 3;
    return 0;
}

char *htmlesc(const char *s)
{
    std::string out;
    for (; *s; s++) {
        switch (*s) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(*s);
        }
    }
    return sdup(out.data(), out.size());
}

// A page name as it goes into a link: URL-escaped, then safe inside HTML.
char *pagetext(const char *page)
{
    char *buf = static_cast<char *>(salloc(strlen(page) * 3 + 1));
    strcpy(buf, page);
    return htmlesc(reescape_url(buf));
}

int hasdotdot(const char *path)
{
    const char *p = path;
    while ((p = strstr(p, "..")) != nullptr) {
        bool startok = p == path || p[-1] == '/';
        bool endok = p[2] == 0 || p[2] == '/';
        if (startok && endok) return 1;
        p += 2;
    }
    return 0;
}

int isregular(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Decimal text to cents, rounded half away from zero at the third decimal.
// Leading blanks are skipped; returns the count of characters used, 0 when no number.
int parsecents(const char *s, long *cents)
{
    const char *p = s;
    while (*p == ' ' || *p == '\t') p++;
    bool neg = false;
    if (*p == '-' || *p == '+') neg = *p++ == '-';
    long whole = 0;
    int digits = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        if (whole < 100000000000L) whole = whole * 10 + (*p - '0');
        p++;
        digits++;
    }
    long frac = 0;
    int fd = 0;
    bool roundup = false;
    if (*p == '.') {
        p++;
        while (isdigit(static_cast<unsigned char>(*p))) {
            if (fd < 2) frac = frac * 10 + (*p - '0');
            else if (fd == 2) roundup = *p >= '5';
            fd++;
            digits++;
            p++;
        }
    }
    if (!digits) return 0;
    if (fd == 1) frac *= 10;
    long v = whole * 100 + frac + (roundup ? 1 : 0);
    *cents = neg ? -v : v;
    return static_cast<int>(p - s);
}

const char *fmtcents(long cents)
{
    char buf[40];
    unsigned long a = cents < 0 ? 0UL - static_cast<unsigned long>(cents) : static_cast<unsigned long>(cents);
    snprintf(buf, sizeof buf, "%s%lu.%02lu", cents < 0 ? "-" : "", a / 100, a % 100);
    return sdup(buf, strlen(buf));
}

// A rate as decimal text with at least two decimals ("7" gives "7.00", "8.875" stays).
// Returns 0 when the text is no decimal number (out is then "0.00").
int normrate(const char *text, char *out, size_t room)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    std::string whole, frac;
    while (isdigit(static_cast<unsigned char>(*p))) whole.push_back(*p++);
    if (*p == '.') {
        p++;
        while (isdigit(static_cast<unsigned char>(*p))) frac.push_back(*p++);
    }
    bool ok = !(whole.empty() && frac.empty()) && whole.size() <= 6 && frac.size() <= 6;
    if (!ok) { whole = "0"; frac.clear(); }
    if (whole.empty()) whole = "0";
    while (frac.size() < 2) frac.push_back('0');
    std::string r = whole + "." + frac;
    scopy(out, r.c_str(), room);
    return ok;
}

// cents times rate percent, rounded half up to a cent, exactly.
long ratecharge(long cents, const char *rate)
{
    char norm[32];
    normrate(rate, norm, sizeof norm);
    const char *dot = strchr(norm, '.');
    long num = 0, scale = 1;
    for (const char *p = norm; *p; p++) {
        if (p == dot) continue;
        num = num * 10 + (*p - '0');
        if (p > dot) scale *= 10;
    }
    __int128 prod = static_cast<__int128>(cents) * num;
    __int128 div = static_cast<__int128>(scale) * 100;
    bool neg = prod < 0;
    if (neg) prod = -prod;
    __int128 q = (prod + div / 2) / div;
    return static_cast<long>(neg ? -q : q);
}

// A path under the merchant's directory, or the base directory, relative to it; any
// other as its last component. Error pages never show where the shop lives.
const char *shownpath(const char *path)
{
    const char *main = param(merchant, "main");
    size_t n = strlen(main), b = strlen(basedir);
    if (n && strncmp(path, main, n) == 0) path += n;
    else if (b && strncmp(path, basedir, b) == 0) path += b;
    else if (const char *s = strrchr(path, '/')) path = s + 1;
    while (*path == '/') path++;
    return path;
}

// The host of the shop's own links: SERVER_NAME, with SERVER_PORT when it is not 80.
const char *hostname()
{
    const char *name = getenv("SERVER_NAME");
    const char *port = getenv("SERVER_PORT");
    std::string h = name ? name : "";
    if (port && *port && strcmp(port, "80") != 0 && h.find(':') == std::string::npos) h += std::string(":") + port;
    return htmlesc(h.c_str());
}
