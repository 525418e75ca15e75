// Argument decoding, word tables, template suffixes and the standard HTML error page.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int PARS_NAME_MAX = 64;
constexpr int PARS_VALUE_MAX = 20000;

// The family-wide buffer in which modules compose their current error message.
extern char gParsHtmlErrorMsg[2049];

// An entry of a word table, sorted by word in byte order.
struct ParsWord {
    const char* word;
    int16_t code;
};

// Decodes the first name=value pair of text; next is null when no pair was left.
int parsHtmlArgParse(const char* text, char* name, char* value, const char** next);
int parsValueSearch(const ParsWord* table, int count, const char* word, int16_t* code);
// Stores the lower-cased suffix (16-byte buffer); 1 when it is "htm" or "html".
int parsTmplSuffixGet(const char* name, char* suffix);
// The standard error page; the arguments are HTML-escaped, the formats are program texts.
void parsShowLowError(FILE* stream, int with_header, const char* home_url, const char* heading_format,
                      const char* heading_arg, const char* text_format, const char* text_arg);

// Writes text with &, <, >, " and ' replaced by their entities.
void parsHtmlEscape(FILE* stream, const char* text);
