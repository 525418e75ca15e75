// The template table: one parsed tree per template file, sorted by sub-directory and name.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "config.h"
#include "rvqm.h"
#include "systlog.h"

// Keeps parsed templates in a sorted array of fixed capacity and decides when a file must be
// parsed again. rvqmTemplateCheck finds the file, searches or inserts its entry, and returns the
// address of the entry's tree, with an open file when the caller has to parse and fill it. A tree
// that is replaced or removed goes to gRetired instead of being freed, since an outer template may
// be running it. rvqmTemplateAlloc has to come before any insert.
RvqmTemplate* gRvqmTemplate = nullptr;
// Entries 0 to gRvqmTemplateNb - 1 are in use and stay in compareKey order, which the binary
// search relies on.
int gRvqmTemplateNb = 0;
int gRvqmTemplateMax = 0;

namespace {

// Trees replaced or removed while a request may still be running them; freed by the next request.
std::vector<RvqmStmt*> gRetired;

// A null sub-directory sorts before every named one, so (null, "z") comes before ("a", "a"); names
// decide only between equal sub-directories.
int compareKey(const char* subA, const char* nameA, const char* subB, const char* nameB) {
    if (!subA != !subB) return subA ? 1 : -1;
    if (subA) {
        int c = strcmp(subA, subB);
        if (c) return c;
    }
    return strcmp(nameA ? nameA : "", nameB ? nameB : "");
}

void retire(RvqmStmt* tree) {
    if (tree) gRetired.push_back(tree);
}

// fmt must contain %s, or replace throws. At depth 0 the message goes only to the log; nested
// calls also show it in the page.
void report(FILE* out, int depth, const char* fmt, const std::string& arg) {
    std::string msg = fmt;
    msg.replace(msg.find("%s"), 2, arg);
    if (depth == 0) {
        char line[2100];
        snprintf(line, sizeof line, "%s:%s\n", gRvqmFileName ? gRvqmFileName : "", msg.c_str());
        printErr(stderr, "rvqmtable", "rvqmTemplateCheck", __LINE__, line);
    } else {
        rvqmInstanceError(out, "rvqmtable", "rvqmTemplateCheck", __LINE__, msg.c_str(), nullptr);
    }
}

}  // namespace

void rvqmTemplateRetiredFree() {
    for (RvqmStmt* t : gRetired) rvqmStmtFree(t);
    gRetired.clear();
}

// Returns 1 when the name is accepted, and null counts as "no name given". It refuses a leading
// separator and any component that is exactly "..": "a/../b" is refused, "a..b" passes.
int rvqmNameSafe(const char* name) {
    if (!name) return 1;
    if (name[0] == '/' || name[0] == '\\') return 0;
    const char* p = name;
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\') ++end;
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return 0;
        p = *end ? end + 1 : end;
    }
    return 1;
}

int rvqmTemplateAlloc(int16_t count) {
    int n = count > 0 ? count : 1;
    gRvqmTemplate = static_cast<RvqmTemplate*>(calloc(size_t(n), sizeof(RvqmTemplate)));
    if (!gRvqmTemplate) return -1;
    gRvqmTemplateMax = n;
    gRvqmTemplateNb = 0;
    return 0;
}

void rvqmTemplateFree() {
    rvqmTemplateRetiredFree();
    if (!gRvqmTemplate) return;
    for (int i = 0; i < gRvqmTemplateNb; ++i) {
        free(gRvqmTemplate[i].subdir);
        free(gRvqmTemplate[i].name);
        rvqmStmtFree(gRvqmTemplate[i].tree);
    }
    free(gRvqmTemplate);
    gRvqmTemplate = nullptr;
    gRvqmTemplateNb = gRvqmTemplateMax = 0;
}

void rvqmTemplateNullify() {
    for (int i = 0; i < gRvqmTemplateNb; ++i) {
        if (!gRvqmTemplate[i].used) continue;
        rvqmStmtNullify(gRvqmTemplate[i].tree);
        gRvqmTemplate[i].used = 0;
    }
}

// On a miss, returns -1 with *index set to where the key belongs. With a, c, e and key d: mid 1
// gives lo 2, mid 2 gives hi 1, so the index is 2, just before e.
int rvqmTemplateSearch(const char* subdir, const char* name, int* index) {
    int lo = 0, hi = gRvqmTemplateNb - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compareKey(subdir, name, gRvqmTemplate[mid].subdir, gRvqmTemplate[mid].name);
        if (c == 0) {
            *index = mid;
            return 0;
        }
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    *index = lo;
    return -1;
}

// index must come from a failed rvqmTemplateSearch, or the order breaks. The strings are copied
// before the table is touched, so a failed allocation leaves it unchanged.
int rvqmTemplateInsert(FILE* out, const char* subdir, const char* name, time_t mtime, int index) {
    if (!gRvqmTemplate || gRvqmTemplateNb >= gRvqmTemplateMax) {
        rvqmInstanceError(out, "rvqmtable", "rvqmTemplateInsert", __LINE__, "Template table full", nullptr);
        return -1;
    }
    RvqmTemplate t{};
    t.subdir = subdir ? strdup(subdir) : nullptr;
    t.name = strdup(name);
    if (!t.name || (subdir && !t.subdir)) {
        free(t.subdir);
        free(t.name);
        rvqmInstanceError(out, "rvqmtable", "rvqmTemplateInsert", __LINE__, "Memory allocation error", nullptr);
        return -1;
    }
    t.mtime = mtime;
    memmove(gRvqmTemplate + index + 1, gRvqmTemplate + index, sizeof(RvqmTemplate) * size_t(gRvqmTemplateNb - index));
    gRvqmTemplate[index] = t;
    ++gRvqmTemplateNb;
    return 0;
}

void rvqmTemplateRemove(int index) {
    if (index < 0 || index >= gRvqmTemplateNb) return;
    free(gRvqmTemplate[index].subdir);
    free(gRvqmTemplate[index].name);
    retire(gRvqmTemplate[index].tree);
    memmove(gRvqmTemplate + index, gRvqmTemplate + index + 1,
            sizeof(RvqmTemplate) * size_t(gRvqmTemplateNb - index - 1));
    --gRvqmTemplateNb;
}

// Returns null on failure. A non-null *file means the tree is still to be parsed, and the caller
// closes the file. The returned address holds only until the next insert or remove.
RvqmStmt** rvqmTemplateCheck(const char* name, FILE* out, int depth, const GateConfig* cfg, const char* subdir,
                             FILE** file) {
    *file = nullptr;
    // Names from a request stay inside the template directory.
    if (!rvqmNameSafe(name) || !rvqmNameSafe(subdir)) {
        report(out, depth, "Template name '%s' refused", subdir ? std::string(subdir) + "/" + name : name);
        return nullptr;
    }
    const char* tdir = cfg ? cfg->template_dir : "";
    std::string path;
    if (subdir) path = std::string(tdir) + "/" + subdir + "/" + name;
    else if (tdir[0]) path = std::string(tdir) + "/" + name;
    else path = name;
    // Only a regular file is a template: a directory or a device would fail the scanner.
    struct stat st;
    bool found = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // A template missing from the sub-directory falls back to the common one, but stays keyed
    // under the sub-directory.
    if (!found && subdir) {
        path = std::string(tdir) + "/" + name;
        found = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (!found) report(out, depth, "Cannot stat '%s' file", path);
    int index = 0;
    bool parse = false;
    if (rvqmTemplateSearch(subdir, name, &index) != 0) {
        if (!found) return nullptr;
        if (rvqmTemplateInsert(out, subdir, name, st.st_mtime, index) != 0) return nullptr;
        parse = true;
    } else {
        RvqmTemplate& t = gRvqmTemplate[index];
        // The file has gone, so its cached tree goes too.
        if (!found) {
            rvqmTemplateRemove(index);
            return nullptr;
        }
        // Only a strictly later file time replaces the tree; the old one is retired because a
        // template that includes itself may be running it.
        if (t.mtime < st.st_mtime) {
            t.mtime = st.st_mtime;
            retire(t.tree);
            t.tree = nullptr;
            parse = true;
        }
        // An earlier parse failed and left the entry without a tree: try again.
        if (!t.tree) parse = true;
    }
    if (parse) {
        *file = fopen(path.c_str(), "r");
        struct stat opened;
        // The path may have changed between stat and fopen, so the opened file itself is checked.
        if (*file && (fstat(fileno(*file), &opened) != 0 || !S_ISREG(opened.st_mode))) {
            fclose(*file);
            *file = nullptr;
        }
        if (!*file) {
            std::string msg = "Cannot open '" + path + "' file";
            rvqmInstanceError(out, "rvqmtable", "rvqmTemplateCheck", __LINE__, msg.c_str(), nullptr);
            rvqmTemplateRemove(index);
            return nullptr;
        }
    }
    // Marks the entry for rvqmTemplateNullify, which visits only used entries when the next
    // request starts.
    gRvqmTemplate[index].used = 1;
    return &gRvqmTemplate[index].tree;
}

void rvqmTemplateTrace() {
    printf("Template table (%d entries) :\n", gRvqmTemplateNb);
    time_t now = time(nullptr);
    for (int i = 0; i < gRvqmTemplateNb; ++i) {
        const RvqmTemplate& t = gRvqmTemplate[i];
        printf("  [%4d] : %-10s / %-20s, t=%9ld%s%s\n", i, t.subdir ? t.subdir : "", t.name ? t.name : "<NULL>",
               long(now - t.mtime), t.used ? ", X" : "   ", t.tree ? "" : ", <NULL>");
    }
    printf("\n");
}
