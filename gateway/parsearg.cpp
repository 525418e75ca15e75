// Decoding of URL-encoded argument pairs, sorted word tables and the gateway's error page.
#include "parsearg.h"

#include <cctype>
#include <cstring>

#include "systlog.h"

// Turns URL-encoded argument text into names and values, looks words up in sorted tables, and
// writes error pages. A caller walks an argument string by passing each returned next pointer back
// to parsHtmlArgParse until it comes back null. Parse failures leave their message in this shared
// buffer, log it and return -1, and the next failure overwrites it. Text placed in an error page
// goes through parsHtmlEscape, while the formats around it are written as they are.
char gParsHtmlErrorMsg[2049] = "";

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// At the end of a string p[0] is the terminator, which is no hex digit, so p[1] is not read beyond
// it.
bool isHexPair(const char* p) { return hexValue(p[0]) >= 0 && hexValue(p[1]) >= 0; }

// Returns -1 so that the parser can fail in one statement. The logged line number is the one
// below, whichever check failed.
int parseError(const char* msg) {
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "%s", msg);
    printErr(stderr, "parsearg", "parsHtmlArgParse", __LINE__, gParsHtmlErrorMsg);
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Writes a program format that holds at most one "%s", with the argument escaped.
void writeFormatted(FILE* stream, const char* format, const char* arg) {
    // Each two-character sequence is skipped by the extra ++p plus the loop's own. A null arg
    // prints nothing, and a "%" before any other character is written as it stands.
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (arg) parsHtmlEscape(stream, arg);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            fputc('%', stream);
            ++p;
        } else {
            fputc(*p, stream);
        }
    }
}

}  // namespace

// The buffers need PARS_NAME_MAX + 1 and PARS_VALUE_MAX + 1 bytes. For "a=1&b=2" the first call
// gives a and 1 with next at "b=2"; after the last pair next points at the terminator, and one
// more call sets it to null. It is also null on -1, when name and value may lack their terminator
// and must not be read.
int parsHtmlArgParse(const char* text, char* name, char* value, const char** next) {
    name[0] = '\0';
    value[0] = '\0';
    *next = nullptr;
    if (!text) return 0;
    const char* p = text;
    while (*p == '&' || isBlank(*p)) ++p;
    if (!*p) return 0;

    int n = 0;
    // The test looks at the raw text, so an encoded "%3D" becomes part of the name instead of
    // ending it.
    while (*p != '=') {
        if (!*p) return parseError("Bad argument string format");
        char c;
        if (*p == '+') {
            c = ' ';
            ++p;
        } else if (*p == '%') {
            if (!isHexPair(p + 1)) return parseError("Bad argument string format");
            // For example, "%41" gives 4 * 16 + 1 = 65, the letter A.
            c = char(hexValue(p[1]) * 16 + hexValue(p[2]));
            p += 3;
        } else {
            c = *p++;
        }
        // Checked before storing, so 64 characters fit and index 64 stays free for the terminator.
        if (n >= PARS_NAME_MAX) {
            snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "Variable names length must be <= %d",
                     PARS_NAME_MAX);
            printErr(stderr, "parsearg", "parsHtmlArgParse", __LINE__, gParsHtmlErrorMsg);
            return -1;
        }
        name[n++] = c;
    }
    // A run of "=" counts as one, so "a==b" has the value b. Trailing blanks are cut after
    // decoding, which includes those written as "+".
    name[n] = '\0';
    while (*p == '=') ++p;
    while (n > 0 && isBlank(name[n - 1])) name[--n] = '\0';

    int v = 0;
    // Unlike in a name, a "%" without two hex digits is kept as an ordinary character.
    while (*p && *p != '&') {
        char c;
        if (*p == '+') {
            c = ' ';
            ++p;
        } else if (*p == '%' && isHexPair(p + 1)) {
            c = char(hexValue(p[1]) * 16 + hexValue(p[2]));
            p += 3;
        } else if (*p == '\\') {
            if (!p[1]) return parseError("Bad argument string format");
            // The character after a backslash is taken literally, so "x\&y" gives the value x&y
            // instead of ending the pair.
            c = p[1];
            p += 2;
        } else {
            c = *p++;
        }
        if (v >= PARS_VALUE_MAX) {
            snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "Variable values length must be <= %d",
                     PARS_VALUE_MAX);
            printErr(stderr, "parsearg", "parsHtmlArgParse", __LINE__, gParsHtmlErrorMsg);
            return -1;
        }
        value[v++] = c;
    }
    value[v] = '\0';
    while (*p == '&') ++p;
    *next = p;
    return 0;
}

// Binary search with strcmp, so the table must be in byte order and case matters. With five
// entries it tries index 2 first, then 3 for a greater word. An empty table gives -1, and code is
// left untouched when nothing matches.
int parsValueSearch(const ParsWord* table, int count, const char* word, int16_t* code) {
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = strcmp(word, table[mid].word);
        if (c == 0) {
            *code = table[mid].code;
            return 0;
        }
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1;
}

int parsTmplSuffixGet(const char* name, char* suffix) {
    // A null name counts as a template. Neither this return nor the one for a name without a dot
    // writes to suffix.
    if (!name) return 1;
    const char* dot = strrchr(name, '.');
    if (!dot) return 0;
    int n = 0;
    // Fifteen characters and the terminator fill the 16-byte buffer. The cast matters because
    // tolower is undefined for negative char values.
    for (const char* p = dot + 1; *p && n < 15; ++p) suffix[n++] = char(tolower((unsigned char)*p));
    suffix[n] = '\0';
    return strcmp(suffix, "htm") == 0 || strcmp(suffix, "html") == 0;
}

// Text must not be null. Escaping twice shows in the page: "&lt;" would become "&amp;lt;". Both
// quote characters are replaced, so the result also fits inside a quoted attribute.
void parsHtmlEscape(FILE* stream, const char* text) {
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&': fputs("&amp;", stream); break;
        case '<': fputs("&lt;", stream); break;
        case '>': fputs("&gt;", stream); break;
        case '"': fputs("&quot;", stream); break;
        case '\'': fputs("&#39;", stream); break;
        default: fputc(*p, stream);
        }
    }
}

void parsShowLowError(FILE* stream, int with_header, const char* home_url, const char* heading_format,
                      const char* heading_arg, const char* text_format, const char* text_arg) {
    // The blank line ends the CGI header, so 1 may be passed only while nothing has been written
    // to the stream.
    if (with_header == 1) fputs("Content-type: text/html\n\n", stream);
    fputs("<HTML>\n<HEAD>\n<TITLE>Ravelquery - Error</TITLE>\n", stream);
    fputs("</HEAD>\n<BODY BGCOLOR=\"FF8080\">\n", stream);
    if (heading_format) {
        fputs("<H2>", stream);
        writeFormatted(stream, heading_format, heading_arg);
        fputs("</H2>\n", stream);
    }
    if (text_format) {
        fputs("<HR>\n", stream);
        writeFormatted(stream, text_format, text_arg);
        // The full stop is added here, so text_format should not bring its own.
        fputs(".\n", stream);
    }
    // Null gives the advice to go back, an empty string writes neither advice nor link, and other
    // text becomes the link's target.
    if (!home_url) {
        fputs("<HR>Use \"Back\" on your browser.\n", stream);
    } else if (*home_url) {
        fputs("<HR><A HREF=\"", stream);
        parsHtmlEscape(stream, home_url);
        fputs(with_header == 1 ? "\" TARGET=\"_top\">Go to Server Home</A>\n"
                               : "\" TARGET=\"_top\">Go to Application Home</A>\n",
              stream);
    }
    fputs("<HR>Please contact your Ravelquery administrator.<HR>\n</BODY>\n</HTML>\n", stream);
}
