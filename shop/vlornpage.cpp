// Serving a page by its file type: catalogue pages, images and merchant programs.
#include "vlorn.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A link to the page the visitor came from ("lastpage"), or to the top page.
void backlink()
{
    const char *script = getenv("SCRIPT_NAME");
    std::string href = std::string("http://") + hostname() + htmlesc(script ? script : "") + "?state=page";
    const char *last = param(request, "lastpage");
    if (*last) href += std::string("&page=") + pagetext(last);
    const char *id = param(request, "id");
    if (goodvisitor(id)) href += std::string("&id=") + id;
    printf("\n<P><A HREF=\"%s\">Back to the shop</A>\n", href.c_str());
}

void errorpage(const char *fmt, const char *text)
{
    printf("Content-type: text/html\n\n");
    printf(fmt, htmlesc(text));
    backlink();
    fflush(stdout);
    exit(0);
}

// The head or tail file the merchant's setting names.
FILE *openframe(const char *key, int status)
{
    char path[512];
    snprintf(path, sizeof path, "%s%s", param(merchant, "main"), param(merchant, key));
    FILE *f = isregular(path) ? fopen(path, "r") : nullptr;
    if (!f) {
        printf("Content-type: text/html\n\nUnable to open %s\n", htmlesc(shownpath(path)));
        backlink();
        fflush(stdout);
        exit(status);
    }
    return f;
}

void copyout(FILE *f)
{
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) fwrite(buf, 1, n, stdout);
}

void dogifjpg(FILE *f, const char *type)
{
    printf("Content-type: %s\n\n", type);
    fflush(stdout);
    char buf[10];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) fwrite(buf, 1, n, stdout);
    fflush(stdout);
}

static void doimage(const char *page, int type)
{
    char path[512];
    if (regpic(page) == 0) {
        char name[256];
        scopy(name, page, sizeof name);
        snprintf(path, sizeof path, "%sgraphics/%s", basedir, getpic(name));
    } else {
        snprintf(path, sizeof path, "%spages/%s", param(merchant, "main"), page);
    }
    const char *msg = type == 2 ? "Cannot open .gif file:  %s" : "Cannot open .jpg file:  %s";
    FILE *f = !hasdotdot(page) && strlen(path) <= 99 && isregular(path) ? fopen(path, "rb") : nullptr;
    if (!f) errorpage(msg, shownpath(path));
    dogifjpg(f, type == 2 ? "image/gif" : "image/jpeg");
    fclose(f);
}

void dopage(entry *params)
{
    char page[100];
    scopy(page, param(params, "page"), sizeof page);
    int type = filetype(page);
    if (type == 2 || type == 3) {
        doimage(page, type);
        return;
    }
    if (type == 4) {
        FILE *head = openframe("head", 0);
        FILE *tail = openframe("tail", 0);
        docgibin(head, tail, params);
        return;
    }
    const char *main = param(merchant, "main");
    std::string file = std::string(main) + "pages/" + page;
    if (hasdotdot(page) || file.size() > 99 || !isregular(file.c_str())) {
        scopy(page, param(merchant, "top"), sizeof page);
        file = std::string(main) + "pages/" + page;
        if (hasdotdot(page) || file.size() > 99 || !isregular(file.c_str()))
            errorpage("Unable to open %s\n", shownpath(file.c_str()));
    }
    if (type == 0 && filetype(page) != 1) errorpage("Unknown file type.%s", "");
    FILE *head = openframe("head", 0);
    FILE *tail = openframe("tail", 0);
    FILE *f = fopen(file.c_str(), "r");
    if (!f) errorpage("Unable to open %s\n", shownpath(file.c_str()));
    char *name = static_cast<char *>(salloc(sizeof page * 3 + 1));
    strcpy(name, page);
    dohtml(f, head, tail, name, params);
}

