// Catalogue pages and merchant programs with the shop's tags expanded.
#include "vlorn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace {

struct tagctx {
    entry *params;
    char *pagename;
    const char *idtext;
    FILE *head;
};

const char *env(const char *name)
{
    const char *v = getenv(name);
    return htmlesc(v ? v : "");
}

// A parameter word's name and value; a word without "=" is a flag (no value).
struct tagparam {
    std::string name;
    std::string value;
    bool hasvalue = false;
};

tagparam parseparam(const char *text)
{
    tagparam p;
    word first{};
    split(text, &first, '=');
    p.name = first.text;
    if (first.next) {
        p.hasvalue = true;
        p.value = first.next->text;
    }
    return p;
}

std::string unquote(const std::string &v, size_t room = 51)
{
    std::string r;
    for (char c : v)
        if (c != '"') r.push_back(c);
    if (r.size() > room) r.resize(room);
    return r;
}

// The value of a named parameter among the words after the tag name.
std::string tagvalue(word *words, const char *name)
{
    for (word *w = words->next; w; w = w->next) {
        tagparam p = parseparam(w->text);
        if (p.hasvalue && !strcasecmp(p.name.c_str(), name)) return unquote(p.value);
    }
    return "";
}

bool tagflag(word *words, const char *name)
{
    for (word *w = words->next; w; w = w->next) {
        tagparam p = parseparam(w->text);
        if (!strcasecmp(p.name.c_str(), name)) return true;
    }
    return false;
}

// Words other than the named ones, each after one space.
std::string extras(word *words, std::initializer_list<const char *> known)
{
    std::string r;
    for (word *w = words->next; w; w = w->next) {
        tagparam p = parseparam(w->text);
        bool skip = false;
        for (const char *k : known)
            if (!strcasecmp(p.name.c_str(), k)) skip = true;
        if (!skip && *w->text) r += std::string(" ") + w->text;
    }
    if (r.size() > 255) r.resize(255);
    return r;
}

const char *escaped(const std::string &s)
{
    return pagetext(s.c_str());
}

void linkopening(const tagctx &c, const char *itemid)
{
    printf("<a href=\"http://%s%s?lastpage=%s&state=item&item=%s&id=%s", hostname(), env("SCRIPT_NAME"),
           pagetext(c.pagename), escaped(itemid), c.idtext);
}

void readtagitem(const std::string &id, shopitem *it)
{
    char path[512];
    itempath(path, sizeof path, param(merchant, "main"), id.c_str());
    readitem(path, it, 0);
}

void body(word *words, FILE *head)
{
    printf("<BODY");
    for (word *w = words->next; w; w = w->next) printf(" %s", w->text);
    printf(">");
    copyout(head);
}

void anchor(word *words, const tagctx &c)
{
    std::string link, frag, attrs;
    bool found = false;
    for (word *w = words->next; w; w = w->next) {
        tagparam p = parseparam(w->text);
        if (found || strcasecmp(p.name.c_str(), "href") != 0 || !p.hasvalue) {
            if (*w->text) attrs += std::string(" ") + w->text;
            continue;
        }
        found = true;
        bool quoting = false, infrag = false;
        std::string v = p.value;
        for (;;) {
            for (char ch : v) {
                if (ch == '"') quoting = !quoting;
                else if (ch == '#' && !infrag) { infrag = true; frag.push_back(ch); }
                else if (infrag) { if (frag.size() < 51) frag.push_back(ch); }
                else if (link.size() < 255) link.push_back(ch);
            }
            if (!quoting || !w->next) break;
            w = w->next;
            v = w->text;
            if (infrag) { if (frag.size() < 51) frag.push_back(' '); }
            else link.push_back(' ');
        }
    }
    if (attrs.size() > 255) attrs.resize(255);
    if (!found) {
        printf("<A");
        for (word *w = words->next; w; w = w->next) printf(" %s", w->text);
        printf(">");
        return;
    }
    if (!strncasecmp(link.c_str(), "mailto:", 7) || !strncasecmp(link.c_str(), "http:", 5)) {
        printf("<A HREF=\"%s\">", htmlesc(link.c_str()));
    } else if (!strcasecmp(link.c_str(), "search")) {
        printf("<A HREF=\"http://%s%s?state=&lastpage=%s&id=%s\">", hostname(),
               htmlesc(param(merchant, "search")), pagetext(c.pagename), c.idtext);
    } else if (link.empty()) {
        const char *pg = pagetext(c.pagename);
        printf("<A HREF=\"http://%s%s?state=page&page=%s&lastpage=%s&id=%s%s\">", hostname(),
               env("SCRIPT_NAME"), pg, pg, c.idtext, htmlesc(frag.c_str()));
    } else {
        printf("<A HREF=\"http://%s%s?state=page&page=%s&lastpage=%s&id=%s%s\"%s>", hostname(),
               env("SCRIPT_NAME"), escaped(link), pagetext(c.pagename), c.idtext, htmlesc(frag.c_str()),
               attrs.c_str());
    }
}

void img(word *words)
{
    std::string src = tagvalue(words, "src");
    std::string attrs = extras(words, {"src"});
    if (!strncasecmp(src.c_str(), "http://", 7))
        printf("<IMG SRC=\"%s\"%s>", htmlesc(src.c_str()), attrs.c_str());
    else
        printf("<IMG SRC=\"http://%s%s?state=page&page=%s\"%s>", hostname(), env("SCRIPT_NAME"),
               escaped(src), attrs.c_str());
}

void item(word *words, const tagctx &c)
{
    std::string id = tagvalue(words, "id");
    shopitem it;
    readtagitem(id, &it);
    if (tagflag(words, "nolink")) {
        printf("%s", it.name);
        return;
    }
    linkopening(c, id.c_str());
    printf("\">%s</a>", it.name);
}

void price(word *words, const tagctx &c)
{
    std::string id = tagvalue(words, "id");
    shopitem it;
    readtagitem(id, &it);
    if (!tagflag(words, "link")) {
        printf("$%7s", fmtcents(it.price));
        return;
    }
    linkopening(c, id.c_str());
    printf("\">$%7s</a>", fmtcents(it.price));
}

void picture(word *words, const tagctx &c)
{
    std::string id = tagvalue(words, "id");
    std::string attrs = extras(words, {"id", "link"});
    shopitem it;
    readtagitem(id, &it);
    const char *src = escaped(it.graphic);
    if (!tagflag(words, "link")) {
        printf("<IMG SRC=\"http://%s%s?state=page&page=%s\"%s>", hostname(), env("SCRIPT_NAME"), src,
               attrs.c_str());
        return;
    }
    linkopening(c, id.c_str());
    printf("\"><IMG SRC=\"http://%s%s?state=page&page=%s\"%s></A>", hostname(), env("SCRIPT_NAME"), src,
           attrs.c_str());
}

// The ALT text of a tag's button: its ALT parameter, or what the button does.
std::string alttext(word *words, const char *fallback)
{
    std::string alt = tagvalue(words, "alt");
    return alt.empty() ? fallback : alt;
}

void cart(word *words, const tagctx &c)
{
    std::string image = tagvalue(words, "image"), alt = alttext(words, "Cart");
    printf("<a href=\"http://%s%s?lastpage=%s&state=item&item=none&id=%s", hostname(), env("SCRIPT_NAME"),
           pagetext(c.pagename), c.idtext);
    printf("\"><IMG SRC=\"http://%s%s?state=page&page=%s\"", hostname(), env("SCRIPT_NAME"), htmlesc(image.c_str()));
    printf(" ALT=\"%s\" BORDER=0></A>\n", htmlesc(alt.c_str()));
}

void form(word *words, const tagctx &c, const char *tagtext)
{
    std::string action = unquote(tagvalue(words, "action"), 99);
    printf("<%s>", tagtext);
    size_t first = action.find("cgi-bin");
    if (first != std::string::npos && action.find("cgi-bin", first + 7) != std::string::npos) {
        printf("<INPUT TYPE=\"HIDDEN\" NAME=\"id\" VALUE=\"%s\">\n", c.idtext);
        printf("<INPUT TYPE=\"HIDDEN\" NAME=\"lastpage\" VALUE=\"%s\">\n", pagetext(c.pagename));
    }
}

shopcart *visitorcart(const tagctx &c)
{
    shopcart *sc = static_cast<shopcart *>(salloc(sizeof(shopcart)));
    read_idfile(sc, c.idtext);
    return sc;
}

void checkout(word *words, const tagctx &c)
{
    std::string image = tagvalue(words, "image"), alt = alttext(words, "Order");
    shopcart *sc = visitorcart(c);
    for (cartmerchant *m = sc->merchants; m; m = m->next)
        for (cartitem *ci = m->items; ci; ci = ci->next) resolveoptions(ci);
    carttotals(sc);
    printf("<FORM ACTION=\"%s%s\" METHOD=\"POST\">\n", htmlesc(checkouturl()), env("SCRIPT_NAME"));
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"state\" VALUE=\"order\">\n");
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"count\" VALUE=\"%d\">\n", sc->count);
    printlist(sc, 1);
    printf("<INPUT TYPE=\"IMAGE\" NAME=\"order\" SRC=\"http://%s%s?state=page&page=%s\"", hostname(),
           env("SCRIPT_NAME"), htmlesc(image.c_str()));
    printf(" ALT=\"%s\" BORDER=0>\n", htmlesc(alt.c_str()));
    printf("</FORM>\n");
}

void xmall(word *words, const tagctx &c)
{
    std::string image = tagvalue(words, "image"), alt = alttext(words, "Transfer cart");
    std::string link = unquote(tagvalue(words, "link"), 255);
    printf("<FORM ACTION=\"%s\" METHOD=\"POST\">\n", htmlesc(link.c_str()));
    shopcart *sc = visitorcart(c);
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"state\" VALUE=\"\">\n");
    printf("<INPUT TYPE=\"HIDDEN\" NAME=\"count\" VALUE=\"%d\">\n", sc->count);
    printlist(sc, 3);
    printf("<INPUT TYPE=\"IMAGE\" SRC=\"http://%s%s?state=page&page=%s\" ALT=\"%s\" BORDER=0", hostname(),
           env("SCRIPT_NAME"), htmlesc(image.c_str()), htmlesc(alt.c_str()));
    printf(" NAME=\"link\">\n</FORM>\n");
}

void dotag(const std::string &text, const tagctx &c)
{
    word words{};
    split(text.c_str(), &words, ' ');
    const char *name = words.text;
    if (text.empty()) printf("<>");
    else if (!strcasecmp(name, "body")) body(&words, c.head);
    else if (!strcasecmp(name, "a")) anchor(&words, c);
    else if (!strcasecmp(name, "img")) img(&words);
    else if (!strcasecmp(name, "item")) item(&words, c);
    else if (!strcasecmp(name, "picture")) picture(&words, c);
    else if (!strcasecmp(name, "price")) price(&words, c);
    else if (!strcasecmp(name, "cart")) cart(&words, c);
    else if (!strcasecmp(name, "form")) form(&words, c, text.c_str());
    else if (!strcasecmp(name, "checkout")) checkout(&words, c);
    else if (!strcasecmp(name, "xmall")) xmall(&words, c);
    else printf("<%s>", text.c_str());
}

// A new visitor's cart comes from a posted transfer form; a cart file is made only
// when that brought something.
void startvisitor(entry *params, char *idtext, size_t room)
{
    visitorid(params, idtext, room);
    char path[512];
    cachepath(path, sizeof path, idtext, "");
    if (isregular(path)) return;
    shopcart *sc = static_cast<shopcart *>(salloc(sizeof(shopcart)));
    post2merc(sc, params, 0);
    if (!sc->merchants) return;
    int lock = lock_idfile(idtext);
    if ((lock < 0 || !isregular(path)) && write_idfile(sc, idtext) != 0)
        fprintf(stderr, "vlornmgr: cannot store the cart %s\n", idtext);
    if (lock >= 0) close(lock);
}

}  // namespace

// Copies the text, expanding each tag; a text that ends inside a tag ends the tag.
void expand(FILE *in, FILE *head, char *pagename, entry *params, const char *idtext)
{
    tagctx c{params, pagename, idtext, head};
    int ch;
    while ((ch = fgetc(in)) != EOF) {
        if (ch != '<') {
            putchar(ch);
            fflush(stdout);
            continue;
        }
        std::string text;
        while ((ch = fgetc(in)) != EOF && ch != '>')
            if (text.size() < 258) text.push_back(static_cast<char>(ch));
        dotag(text, c);
        fflush(stdout);
    }
}

void dohtml(FILE *page, FILE *head, FILE *tail, char *pagename, entry *params)
{
    char idtext[32];
    startvisitor(params, idtext, sizeof idtext);
    printf("Content-type: text/html\n\n");
    expand(page, head, pagename, params, idtext);
    copyout(tail);
    fflush(stdout);
}

void docgibin(FILE *head, FILE *tail, entry *params)
{
    char idtext[32];
    startvisitor(params, idtext, sizeof idtext);
    setenv("PARENT_NAME", param(params, "merchant"), 1);
    const char *page = param(params, "page");
    std::string prog = std::string(param(merchant, "main")) + "cgi-bin/" + (strlen(page) > 8 ? page + 8 : "");
    std::string pagename = param(params, "lastpage");
    if (pagename.size() > 51) pagename.resize(51);
    int fds[2];
    pid_t pid = -1;
    bool started = false;
    if (!hasdotdot(page) && strlen(page) <= 51 && isregular(prog.c_str()) && pipe(fds) == 0) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addclose(&fa, fds[1]);
        char *argv[] = {prog.data(), nullptr};
        started = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (!started) close(fds[0]);
    }
    if (!started) {
        printf("Content-type: text/html\n\nUnable to run %s\n", htmlesc(shownpath(prog.c_str())));
        backlink();
        fflush(stdout);
        exit(0);
    }
    FILE *out = fdopen(fds[0], "r");
    std::string pn = pagename;
    char *pnbuf = static_cast<char *>(salloc(pn.size() * 3 + 1));
    memcpy(pnbuf, pn.c_str(), pn.size());
    expand(out, head, pnbuf, params, idtext);
    fclose(out);
    copyout(tail);
    fflush(stdout);
}
