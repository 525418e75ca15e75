// MIME types: loading "mime.types", the sorted extension index, edits and saving over ".old".
#include "confmime.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "systlog.h"

MimeTypeEntry* gConfMimeType = nullptr;
int gConfMimeTypeNb = 0;

namespace {

const char* const kSrc = "confmime";

// Sorted by extension (strcmp) after every load and addition; each entry points into the
// type table, so removing a type leaves the index stale until the next load.
MimeExtEntry* gExt = nullptr;
int gExtNb = 0;

void sortIndex() {
    std::sort(gExt, gExt + gExtNb, [](const MimeExtEntry& a, const MimeExtEntry& b) {
        return strcmp(a.ext, b.ext) < 0;
    });
}

bool allocTables() {
    gConfMimeType = static_cast<MimeTypeEntry*>(calloc(CONF_MIME_TYPE_MAX, sizeof(MimeTypeEntry)));
    gExt = static_cast<MimeExtEntry*>(calloc(CONF_MIME_EXT_MAX, sizeof(MimeExtEntry)));
    return gConfMimeType && gExt;
}

// Adds every extension of the list to the index; false when the index is full.
bool indexExtensions(const char* list, const MimeTypeEntry* entry) {
    std::string copy(list);
    char* save = nullptr;
    for (char* e = strtok_r(copy.data(), ",", &save); e; e = strtok_r(nullptr, ",", &save)) {
        if (gExtNb >= CONF_MIME_EXT_MAX) return false;
        snprintf(gExt[gExtNb].ext, sizeof gExt[gExtNb].ext, "%s", e);
        gExt[gExtNb].type = entry->type;
        ++gExtNb;
    }
    return true;
}

void sysLine(const char* fn, const char* fmt, const char* arg) {
    char msg[1024];
    snprintf(msg, sizeof msg, fmt, arg);
    printSysErr(stderr, kSrc, fn, __LINE__, msg);
}

bool readWrite(const std::string& p) { return access(p.c_str(), R_OK | W_OK) == 0; }

}  // namespace

void confMimeTypeFree() {
    free(gConfMimeType);
    free(gExt);
    gConfMimeType = nullptr;
    gExt = nullptr;
    gConfMimeTypeNb = 0;
    gExtNb = 0;
}

int confMimeTypeLoad(const char* home, const char* file, GateConfig*) {
    const char* fn = "confMimeTypeLoad";
    confMimeTypeFree();
    if (!file) {
        printErr(stderr, kSrc, fn, __LINE__, "Mime types file name must be not Null");
        return -1;
    }
    std::string tried = file;
    FILE* f = fopen(file, "r");
    if (!f && home) {
        tried = std::string(home) + "/conf/" + file;
        f = fopen(tried.c_str(), "r");
    }
    if (!f) {
        sysLine(fn, "file '%s'", tried.c_str());
        return -1;
    }
    if (!allocTables()) {
        printSysErr(stderr, kSrc, fn, __LINE__, "memory allocation error");
        fclose(f);
        confMimeTypeFree();
        return -1;
    }
    bool faulty = false, stopped = false;
    int line = 0;
    char piece[256];
    while (fgets(piece, sizeof piece, f)) {
        ++line;
        char* p = piece;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '#') continue;
        for (char* q = p; *q; ++q) *q = char(tolower((unsigned char)*q));
        char type[256], exts[256], third[256];
        int n = sscanf(p, "type=%255[^ \t\n#]%*[ \t]exts=%255[^ \t\n#]%*[ \t]%255[^ \t\n#]", type, exts, third);
        if (n <= 0) continue;
        if (n != 2) {
            char msg[256];
            snprintf(msg, sizeof msg, "Error in file '%s' line %d : invalid syntax", "mime.types", line);
            printErr(stderr, kSrc, fn, __LINE__, msg);
            faulty = true;
            continue;
        }
        if (gConfMimeTypeNb >= CONF_MIME_TYPE_MAX) {
            printSysErr(stderr, kSrc, fn, __LINE__, "Too many mime types");
            stopped = true;
            break;
        }
        MimeTypeEntry& e = gConfMimeType[gConfMimeTypeNb];
        snprintf(e.type, sizeof e.type, "%.31s", type);
        snprintf(e.exts, sizeof e.exts, "%.79s", exts);
        if (!indexExtensions(exts, &e)) {
            stopped = true;
            break;
        }
        ++gConfMimeTypeNb;
    }
    fclose(f);
    if (faulty || stopped) {
        confMimeTypeFree();
        return -1;
    }
    sortIndex();
    return 0;
}

const char* confMimeTypeSearch(const char* ext) {
    if (!ext || !gExt) return nullptr;
    char key[16];
    snprintf(key, sizeof key, "%.15s", ext);
    int lo = 0, hi = gExtNb - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = strcmp(key, gExt[mid].ext);
        if (c == 0) return gExt[mid].type;
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return nullptr;
}

int confMimeAdd(const char* type, const char* exts) {
    if (!type || !exts) return -1;
    if (!gConfMimeType && !allocTables()) {
        confMimeTypeFree();
        return -1;
    }
    if (gConfMimeTypeNb >= CONF_MIME_TYPE_MAX || gExtNb >= CONF_MIME_EXT_MAX) return -2;
    std::string copy(exts);
    char* save = nullptr;
    for (char* e = strtok_r(copy.data(), ",", &save); e; e = strtok_r(nullptr, ",", &save))
        if (confMimeTypeSearch(e)) return -3;
    MimeTypeEntry& entry = gConfMimeType[gConfMimeTypeNb++];
    snprintf(entry.type, sizeof entry.type, "%.31s", type);
    snprintf(entry.exts, sizeof entry.exts, "%.79s", exts);
    bool whole = indexExtensions(exts, &entry);
    sortIndex();
    return whole ? 0 : -4;
}

int confMimeRem(int index, const char* type, const char* exts) {
    if (index < 0 || index >= gConfMimeTypeNb || !type || !*type || !exts || !*exts) return -1;
    if (strcmp(gConfMimeType[index].type, type) != 0) return -1;
    memmove(gConfMimeType + index, gConfMimeType + index + 1,
            sizeof(MimeTypeEntry) * size_t(gConfMimeTypeNb - index - 1));
    --gConfMimeTypeNb;
    return 0;
}

int confMimeTypeSave(const char* home, const char* file) {
    const char* fn = "confMimeTypeSave";
    if (!file) {
        printErr(stderr, kSrc, fn, __LINE__, "Mime types file name must be not Null");
        return -1;
    }
    std::string path;
    if (readWrite(file)) {
        path = file;
    } else if (!home) {
        sysLine(fn, "Unable to find mime types file '%s'", file);
        return -1;
    } else {
        path = std::string(home) + "/conf/" + file;
        if (!readWrite(path)) {
            sysLine(fn, "unable to find mime types file '%s'", path.c_str());
            return -1;
        }
    }
    std::string old = path + ".old";
    if (rename(path.c_str(), old.c_str()) != 0) {
        sysLine(fn, "unable to save/rename mime types file '%s'", path.c_str());
        return -1;
    }
    FILE* f = fopen(path.c_str(), "w");
    if (!f) {
        sysLine(fn, "unable to open mime types file '%s'", path.c_str());
        rename(old.c_str(), path.c_str());
        return -1;
    }
    bool bad = fprintf(f, "# MODRIKA MIME Information \"%s\" file\n\n", file) < 0;
    for (int i = 0; i < gConfMimeTypeNb && !bad; ++i)
        bad = fprintf(f, "type=%-31s exts=%s\n", gConfMimeType[i].type, gConfMimeType[i].exts) < 0;
    if (fflush(f) != 0 || ferror(f)) bad = true;
    if (fclose(f) != 0) bad = true;
    if (bad) {
        sysLine(fn, "unable to write in mime types file '%s'", path.c_str());
        rename(old.c_str(), path.c_str());
        return -1;
    }
    return 0;
}

void confMimeTypeDisp(FILE* out, const char* title, int indent) {
    if (title) fprintf(out, "%*s%s :\n", indent, "", title);
    for (int i = 0; i < gConfMimeTypeNb; ++i)
        fprintf(out, "%*stype=%-31s exts=%s\n", indent + 3, "", gConfMimeType[i].type, gConfMimeType[i].exts);
    fputs("\n", out);
    if (title) fprintf(out, "%*s%s (sorted by extension) :\n", indent, "", title);
    for (int i = 0; i < gExtNb; ++i)
        fprintf(out, "%*sext=%-15s type=%s\n", indent + 3, "", gExt[i].ext, gExt[i].type);
}
