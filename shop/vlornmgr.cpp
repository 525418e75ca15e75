// vlornmgr: the shop's CGI program; one run serves one request.
#include "vlorn.h"

#include <cstdlib>
#include <cstring>
#include <string>

enum { maxquery = 8192 };

static void readbasedir()
{
    const char *etc = etcfile();
    FILE *f = isregular(etc) ? fopen(etc, "r") : nullptr;
    if (!f) exit(1);
    char line[50];
    myfgets(line, 48, f);
    fclose(f);
    size_t n = strlen(line);
    scopy(basedir, line, sizeof basedir - 1);
    if (n == 0 || line[n - 1] != '/') strcat(basedir, "/");
}

static void addword(entry *params, char *w)
{
    plustospace(w);
    unescape_url(w);
    char *name = makeword(w, '=');
    addpair(params, name, w);
}

static void readparams(entry *params)
{
    const char *method = getenv("REQUEST_METHOD");
    if (method && strcmp(method, "POST") == 0) {
        const char *cls = getenv("CONTENT_LENGTH");
        long cl = cls ? atol(cls) : 0;
        if (cl > maxbody) errorpage("Request too large.%s\n", "");
        int left = static_cast<int>(cl > 0 ? cl : 0);
        while (left > 0 && !feof(stdin)) addword(params, fmakeword(stdin, '&', &left));
        return;
    }
    const char *qs = getenv("QUERY_STRING");
    if (!qs) return;
    if (strlen(qs) > maxquery) errorpage("Request too long.%s\n", "");
    char *line = static_cast<char *>(salloc(strlen(qs) + 1));
    strcpy(line, qs);
    while (*line) {
        char *w = makeword(line, '&');
        addword(params, w);
    }
}

int main(int argc, char **argv)
{
    (void)argc;
    readbasedir();
    merchant = newlist();
    // The program is installed under each merchant's name.
    const char *slash = strrchr(argv[0], '/');
    const char *name = slash ? slash + 1 : argv[0];
    configure(name);
    entry *params = newlist();
    request = params;
    expirecarts();
    addpair(params, "merchant", name);
    readparams(params);
    const char *pathinfo = getenv("PATH_INFO");
    if (pathinfo) addpair(params, "page", pathinfo);
    const char *state = param(params, "state");
    if (!*state || !strcmp(state, "page")) dopage(params);
    else if (!strcmp(state, "item") || !strcmp(state, "cart")) doitem(params);
    fflush(stdout);
    return 0;
}
