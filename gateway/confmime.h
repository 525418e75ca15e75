// The process-wide MIME type table read from "mime.types", with its extension index.
#pragma once

#include <cstdio>

struct GateConfig;

constexpr int CONF_MIME_TYPE_MAX = 512;
constexpr int CONF_MIME_EXT_MAX = 1024;

struct MimeTypeEntry {
    char type[32];
    char exts[80];
};

struct MimeExtEntry {
    char ext[16];
    const char* type;  // the type text of its entry
};

extern MimeTypeEntry* gConfMimeType;
extern int gConfMimeTypeNb;

int confMimeTypeLoad(const char* home, const char* file, GateConfig* cfg);
int confMimeTypeSave(const char* home, const char* file);
void confMimeTypeFree();
const char* confMimeTypeSearch(const char* ext);
int confMimeAdd(const char* type, const char* exts);
int confMimeRem(int index, const char* type, const char* exts);
void confMimeTypeDisp(FILE* out, const char* title, int indent);
