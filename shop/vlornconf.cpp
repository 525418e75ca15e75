// Merchant configuration files, shipping charges and the shop's shared images.
#include "vlorn.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Reads "key: value" lines into the list; the first value of a key stays.
static void readconfig(FILE *f, entry *list)
{
    for (;;) {
        int c;
        while ((c = fgetc(f)) != EOF && isspace(c)) {}
        if (c == EOF) break;
        std::string key;
        while (c != EOF && !isspace(c)) {
            if (key.size() < 255) key.push_back(static_cast<char>(c));
            c = fgetc(f);
        }
        if (c != EOF) ungetc(c, f);
        key.pop_back();  // normally the colon
        clearspaces(f);
        // The value: at most 99 characters with the line end, whose last is cut.
        std::string value;
        while (value.size() < 99) {
            c = fgetc(f);
            if (c == EOF) break;
            value.push_back(static_cast<char>(c));
            if (c == '\n') break;
        }
        if (!value.empty() && (value.back() == '\n' || value.size() == 99)) value.pop_back();
        addpair(list, key.c_str(), value.c_str());
        if (c == EOF) break;
    }
}

static void configpath(const char *name, char *path, size_t room)
{
    snprintf(path, room, "%sconfig/%s.config", basedir, name);
}

void configure(const char *name)
{
    char path[512];
    configpath(name, path, sizeof path);
    if (!isregular(path) || strlen(path) > 99) exit(1);
    FILE *f = fopen(path, "r");
    if (!f) exit(1);
    readconfig(f, merchant);
    fclose(f);
}

void configure2(const char *name, entry *list)
{
    char path[512];
    configpath(name, path, sizeof path);
    FILE *f = isregular(path) ? fopen(path, "r") : nullptr;
    if (!f) {
        printf("fullpath: %s\n", path);
        exit(1);
    }
    readconfig(f, list);
    fclose(f);
}

void shippingsetting(entry *conf, const char **stype, const char **rule)
{
    static const char *const keys[] = {"fixed", "percentage", "flat", "progressive"};
    for (const char *k : keys) {
        const char *v = param(conf, k);
        if (*v) {
            *stype = k;
            *rule = v;
            return;
        }
    }
    *stype = "";
    *rule = "";
}

// In cents. A flat setting charges its value once per merchant.
long shippingfor(entry *conf, int qty, long amount)
{
    long v = 0;
    const char *fixed = param(conf, "fixed");
    if (*fixed) {
        parsecents(fixed, &v);
        return v * qty;
    }
    const char *pct = param(conf, "percentage");
    if (*pct) return ratecharge(amount, pct);
    const char *prog = param(conf, "progressive");
    if (*prog) return getprogs(qty, prog);
    const char *flat = param(conf, "flat");
    if (*flat && qty > 0) {
        parsecents(flat, &v);
        return v;
    }
    return 0;
}

long calcshipping(int qty, long amount)
{
    return shippingfor(merchant, qty, amount);
}

struct range {
    long first = 0, last = 0, cost = 0;
    bool open = false;
};

// Reads one "first[-last][+]:cost;" range at p; false at the end or on a malformed range.
static bool readrange(const char *&p, range &r)
{
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) return false;
    r = range{};
    auto number = [&p](long &v) {
        v = 0;
        while (isdigit(static_cast<unsigned char>(*p))) v = v * 10 + (*p++ - '0');
    };
    number(r.first);
    if (*p == '-') {
        p++;
        number(r.last);
    }
    if (*p == '+') {
        r.open = true;
        p++;
    }
    if (*p != ':') return false;
    p++;
    while (*p == ' ' || *p == '\t') p++;
    const char *semi = strchr(p, ';');
    if (!semi) return false;
    std::string cost(p, semi);
    parsecents(cost.c_str(), &r.cost);
    p = semi + 1;
    return true;
}

// Charges unit by unit; the unit numbering starts at 1 for every call.
long getprogs(int qty, const char *rule)
{
    char *r = strip_spaces(rule);
    if (!*r || qty <= 0) return 0;
    long total = 0;
    long unit = 1;
    int charged = 0;
    while (charged < qty) {
        const char *p = r;
        range rg;
        bool found = false;
        while (readrange(p, rg)) {
            if (unit == rg.first || (unit > rg.first && unit <= rg.last) || (rg.open && unit >= rg.first)) {
                found = true;
                break;
            }
        }
        if (!found) break;
        total += rg.cost;
        charged++;
        unit++;
    }
    return total;
}

int regpic(const char *page)
{
    const char *s = strchr(page, '/');
    if (!s) return 1;
    const char *comp = s + 1;
    const char *e = strchr(comp, '/');
    if (!e) return 1;
    return (e - comp == 5 && strncmp(comp, "vlorn", 5) == 0) ? 0 : 1;
}

char *getpic(char *page)
{
    const char *s = strrchr(page, '/');
    if (s) memmove(page, s + 1, strlen(s + 1) + 1);
    return page;
}
