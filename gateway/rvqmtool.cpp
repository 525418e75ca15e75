// Template variables as typed values, page and buffer output, error reports, and inline files.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config.h"
#include "parsearg.h"
#include "rvqm.h"
#include "systlog.h"

namespace {

// Converts context variables to typed cells and back, writes text to the page or to a memory
// buffer, reports errors, and copies inline files. The output functions share one rule: a non-null
// buf receives the text at *pos, otherwise it goes to out. Errors pass through rvqmInstanceError,
// which logs them and, unless out is null or stdout, also shows them escaped in the page.
// rvqmInlineFile resolves a path, then either copies the file in blocks or scans it character by
// character, sending its output through InlineWriter.
const char* const kRule = "<BR>-----------------------------------<BR>\n";

const char* fileName() { return gRvqmFileName ? gRvqmFileName : ""; }

// An empty string is not a number, so a caller that strips a sign still needs a digit after it.
bool allDigits(const char* p) {
    if (!*p) return false;
    for (; *p; ++p)
        if (!isdigit((unsigned char)*p)) return false;
    return true;
}

bool digitsAndOnePoint(const char* p) {
    int points = 0;
    for (; *p; ++p) {
        if (*p == '.') ++points;
        else if (!isdigit((unsigned char)*p)) return false;
    }
    return points == 1;
}

// Returns a malloc'd copy that the receiver of the cell owns. With quote 1 each apostrophe is
// doubled, as SQL literals need: O'Neil takes 7 bytes plus the terminator.
char* quoteCopy(const char* text, int quote) {
    size_t n = strlen(text), extra = 0;
    if (quote == 1)
        for (const char* p = text; *p; ++p)
            if (*p == '\'') ++extra;
    char* d = static_cast<char*>(malloc(n + extra + 1));
    if (!d) return nullptr;
    char* q = d;
    for (const char* p = text; *p; ++p) {
        *q++ = *p;
        if (quote == 1 && *p == '\'') *q++ = '\'';
    }
    *q = '\0';
    return d;
}

}  // namespace

// The type follows from the text alone: "42" is an INT, "4.2" a REAL, "x" a CHAR, "1.2.3" a
// STRING. An unset or empty variable stays VOID. Only the STRING case allocates. cached, when
// given, keeps the variable found so that later calls skip the lookup.
int16_t rvqmVariableGet(FILE* out, int quote, UserContext* ctxt, ContextVariable** cached, const char* name,
                        int* type, RvqmCell* value) {
    *type = RVQM_VOID;
    memset(value, 0, sizeof *value);
    ContextVariable* v = cached ? *cached : nullptr;
    if (!v) {
        ctxtVarGet(ctxt, name, &v);
        if (cached) *cached = v;
    }
    if (!v || !v->value || !v->value[0]) return 0;
    const char* text = v->value;
    // A lone "-" keeps its sign as text and ends up as a CHAR.
    const char* p = text[0] == '-' && text[1] ? text + 1 : text;
    if (allDigits(p)) {
        *type = RVQM_INT;
        value->i = int32_t(uint32_t(strtoul(p, nullptr, 10)));
        // Negation is done unsigned because it wraps there, while negating the lowest int32_t as a
        // signed value would be undefined.
        if (p != text) value->i = int32_t(0u - uint32_t(value->i));
        return 0;
    }
    if (digitsAndOnePoint(p)) {
        *type = RVQM_REAL;
        value->r = atof(text);
        return 0;
    }
    // An apostrophe to be quoted becomes two characters, which a CHAR cell can't hold, so it goes
    // on to the STRING case.
    if (text[1] == '\0' && !(quote == 1 && text[0] == '\'')) {
        *type = RVQM_CHAR;
        value->c = text[0];
        return 0;
    }
    char* s = quoteCopy(text, quote);
    if (!s) {
        rvqmInstanceError(out, "rvqmtool", "rvqmVariableGet", __LINE__, "Memory allocation problem", nullptr);
        return -1;
    }
    *type = RVQM_STRING;
    value->s = s;
    return 0;
}

// Formats the cell back to text. VOID and unknown types pass a null text to ctxtVarSet, and a
// STRING passes its own pointer.
int rvqmVariableSet(UserContext* ctxt, ContextVariable** cached, const char* name, int type, RvqmCell value) {
    char buf[400];
    const char* text = nullptr;
    switch (type) {
    case RVQM_INT:
        snprintf(buf, sizeof buf, "%d", value.i);
        text = buf;
        break;
    case RVQM_REAL:
        rvqmRealFormat(value.r, buf);
        text = buf;
        break;
    case RVQM_CHAR:
        buf[0] = value.c;
        buf[1] = '\0';
        text = buf;
        break;
    case RVQM_STRING: text = value.s; break;
    default: break;
    }
    return ctxtVarSet(ctxt, cached, name, text, CTXT_VAR_REQUEST);
}

// A null text prints nothing and succeeds. gRvqmNoOutput silences only the page; text bound for a
// buffer is still written.
int16_t rvqmPrint(FILE* out, int quote, char* buf, int* pos, int size, const char* text) {
    if (!text) return 0;
    if (!buf) {
        if (gRvqmNoOutput == 1) return 0;
        if (quote != 1) {
            fputs(text, out);
            return 0;
        }
        for (const char* p = text; *p; ++p) {
            fputc(*p, out);
            if (*p == '\'') fputc('\'', out);
        }
        return 0;
    }
    size_t need = strlen(text);
    if (quote == 1)
        for (const char* p = text; *p; ++p)
            if (*p == '\'') ++need;
    // One byte stays reserved for the terminator: with size 10 and *pos 4, 5 bytes fit and 6 are
    // refused. The check comes before any write, so an overflow leaves the buffer and *pos as they
    // were.
    if (long(need) >= long(size) - long(*pos)) {
        rvqmInstanceError(out, "rvqmtool", "rvqmPrint", __LINE__, "Buffer overflow", nullptr);
        return -1;
    }
    char* q = buf + *pos;
    for (const char* p = text; *p; ++p) {
        *q++ = *p;
        if (quote == 1 && *p == '\'') *q++ = '\'';
    }
    *q = '\0';
    *pos += int(need);
    return 0;
}

// Takes a length rather than a string, so zero bytes in the data are copied as well. It ignores
// gRvqmNoOutput, which rvqmInlineFile tests beforehand.
int rvqmWrite(const char* data, int len, FILE* out, char* buf, int* pos, int size) {
    if (!data) return 0;
    if (!buf) return int(fwrite(data, 1, size_t(len), out));
    if (long(len) >= long(size) - long(*pos)) {
        rvqmInstanceError(out, "rvqmtool", "rvqmWrite", __LINE__, "Buffer overflow", nullptr);
        return -1;
    }
    memcpy(buf + *pos, data, size_t(len));
    *pos += len;
    buf[*pos] = '\0';
    return len;
}

// Called by the parser for each syntax error. The count it raises is what makes rvqmTmplInstance
// drop the tree after yyparse returns.
int yyerror(const char* message) {
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "%s:%d:%s.\n", fileName(), gRvqmLineno, message);
    printErr(stderr, "rvqmtool", "yyerror", __LINE__, gParsHtmlErrorMsg);
    if (gRvqmInstance == 1 && gRvqmOutStream && gRvqmOutStream != stdout) {
        fputs(kRule, gRvqmOutStream);
        parsHtmlEscape(gRvqmOutStream, fileName());
        fprintf(gRvqmOutStream, ":%d:", gRvqmLineno);
        parsHtmlEscape(gRvqmOutStream, message);
        fputs(".<BR>\n", gRvqmOutStream);
    }
    ++gRvqmErrorNb;
    return 0;
}

void rvqmInstanceError(FILE* out, const char* module, const char* operation, long line, const char* message,
                       RvqmExpr* expr) {
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "%s:%s\n", fileName(), message ? message : "");
    printErr(stderr, module, operation, line, gParsHtmlErrorMsg);
    if (!out || out == stdout) return;
    // The block shows request-derived text; it is escaped so that it stays text.
    fputs(kRule, out);
    parsHtmlEscape(out, fileName());
    fputc(':', out);
    if (expr) {
        fprintf(out, "%d:", expr->line);
        parsHtmlEscape(out, message ? message : "");
        char* trace = nullptr;
        size_t tlen = 0;
        // The expression is traced into memory first, because rvqmExprTrace writes raw text that
        // must be escaped before it reaches the page. The buffer is complete only after fclose.
        if (FILE* mem = open_memstream(&trace, &tlen)) {
            rvqmExprTrace(mem, expr);
            fclose(mem);
        }
        fputs(" : [", out);
        if (trace) parsHtmlEscape(out, trace);
        fputs("]", out);
        free(trace);
    } else {
        parsHtmlEscape(out, message ? message : "");
    }
    fputs(".<BR>\n", out);
}

// ---- inline files ----

namespace {

// Remembers the first short write and ignores everything after it, so the scanning loop can test
// failed once per character instead of after each write.
struct InlineWriter {
    FILE* out;
    char* buf;
    int* pos;
    int size;
    bool failed = false;
    void write(const char* data, size_t n) {
        if (failed || n == 0) return;
        if (rvqmWrite(data, int(n), out, buf, pos, size) != int(n)) failed = true;
    }
    void write(const std::string& s) { write(s.data(), s.size()); }
};

// An explicit path wins over p_cnf_dir, which wins over the plain template directory. usedCnf
// tells the caller that a fallback to the common directory is still open.
std::string inlinePath(UserContext* ctxt, const char* name, const char* path, bool& usedCnf) {
    const GateConfig* cfg = gRvqmConfPntr;
    const char* tdir = cfg ? cfg->template_dir : "";
    usedCnf = false;
    if (path) return std::string(path) + "/" + name;
    ContextVariable* v = nullptr;
    if (ctxtVarGet(ctxt, "p_cnf_dir", &v) == 0 && v->value) {
        usedCnf = true;
        return std::string(tdir) + "/" + v->value + "/" + name;
    }
    if (tdir[0]) return std::string(tdir) + "/" + name;
    return name;
}

// A file under the template directory as the page names it: relative to that directory, which
// the page does not show.
std::string shownPath(const std::string& full) {
    const GateConfig* cfg = gRvqmConfPntr;
    std::string tdir = cfg ? cfg->template_dir : "";
    while (tdir.size() > 1 && tdir.back() == '/') tdir.pop_back();
    // The character after the prefix must be a slash: with directory /t, "/t/a.htm" is shown as
    // "a.htm" while "/t2/a.htm" stays whole.
    if (!tdir.empty() && full.size() > tdir.size() && full.compare(0, tdir.size(), tdir) == 0 &&
        full[tdir.size()] == '/')
        return full.substr(tdir.size() + 1);
    return full;
}

// Closes the file itself, so callers return at once without closing it again.
int writeFailed(FILE* out, FILE* f, const std::string& path) {
    fclose(f);
    std::string msg = "Error writing '" + shownPath(path) + "' file";
    rvqmInstanceError(out, "rvqmtool", "rvqmInlineFile", __LINE__, msg.c_str(), nullptr);
    return -1;
}

}  // namespace

// A file that can't be opened is reported and yields 0, so the page goes on; only a failed write
// yields -1. The line range, numbering and markers apply only when no_tag is 1.
int16_t rvqmInlineFile(FILE* out, UserContext* ctxt, char* buf, int* pos, int size, const char* name,
                       const char* path, int no_tag, int first, int last, int numbering) {
    bool usedCnf = false;
    std::string full;
    FILE* f = nullptr;
    ContextVariable* cnf = nullptr;
    // p_cnf_dir is checked like a name, but it matters only without an explicit path, which takes
    // its place.
    bool cnfSafe = ctxtVarGet(ctxt, "p_cnf_dir", &cnf) != 0 || !cnf->value || rvqmNameSafe(cnf->value);
    if (rvqmNameSafe(name) && (path || cnfSafe)) {
        full = inlinePath(ctxt, name, path, usedCnf);
        f = fopen(full.c_str(), "r");
        if (!f && usedCnf && !path) {
            const GateConfig* cfg = gRvqmConfPntr;
            full = cfg && cfg->template_dir[0] ? std::string(cfg->template_dir) + "/" + name : std::string(name);
            f = fopen(full.c_str(), "r");
        }
    } else {
        full = name;
    }
    if (!f) {
        std::string msg = "Cannot open '" + shownPath(full) + "' file";
        rvqmInstanceError(out, "rvqmtool", "rvqmInlineFile", __LINE__, msg.c_str(), nullptr);
        return 0;
    }
    // Tested after the open, so a missing file is still reported when output is off.
    if (!buf && gRvqmNoOutput == 1) {
        fclose(f);
        return 0;
    }
    InlineWriter w{out, buf, pos, size};
    // Plain copy: the bytes go out unchanged.
    if (no_tag != 1) {
        char block[4096];
        size_t n;
        while ((n = fread(block, 1, sizeof block, f)) > 0) {
            w.write(block, n);
            if (w.failed) return int16_t(writeFailed(out, f, full));
        }
        fclose(f);
        return 0;
    }
    long lo = first <= 0 ? 1 : first;
    long hi = last <= 0 ? 99999999 : last;
    if (hi < lo) hi = lo;
    long line = 1;
    auto inRange = [&](long l) { return l >= lo && l <= hi; };
    char num[32];
    if (lo == 1 && numbering == 1) {
        snprintf(num, sizeof num, "%5ld  ", 1L);
        w.write(num, strlen(num));
    }
    std::string seg;      // pending text of the current line
    std::string held;     // bytes of a marker being recognised
    std::string marker;   // its name
    int mstate = 0;       // 0 none, 1..6 letters of "inline" wanted, 7 "(", 8 first name char, 9 name
    static const char kWord[] = "inline";
    auto abandon = [&]() {
        seg += held;
        held.clear();
        marker.clear();
        mstate = 0;
    };
    int c;
    while ((c = getc(f)) != EOF) {
        if (c == '\n' || c == '<' || c == '>') {
            // A marker can't span a line end or an angle bracket; what was held so far turns back
            // into text.
            if (mstate) abandon();
            if (inRange(line)) w.write(seg);
            seg.clear();
            if (c == '\n') {
                ++line;
                if (line > hi) break;
                // Looks one character ahead so that a final newline doesn't start an empty,
                // numbered line: "a\nb\n" gives two lines.
                int next = getc(f);
                bool final = next == EOF;
                if (!final) ungetc(next, f);
                if (!final && inRange(line)) {
                    // The newline is written when the next line begins, so the first shown line
                    // has none before it and the last none after it.
                    if (line > lo) w.write("\n", 1);
                    if (numbering == 1) {
                        snprintf(num, sizeof num, "%5ld  ", line);
                        w.write(num, strlen(num));
                    }
                }
            } else if (inRange(line)) {
                w.write(c == '<' ? "&lt" : "&gt", 3);
            }
        } else if (line < lo) {
            continue;
        } else {
            for (bool again = true; again;) {
                again = false;
                if (mstate == 0) {
                    // A dollar sign may open a marker such as $inline(row), so the text before it
                    // is flushed and the marker is held back until it is complete.
                    if (c == '$') {
                        w.write(seg);
                        seg.clear();
                        held = "$";
                        mstate = 1;
                    } else {
                        seg += char(c);
                    }
                } else if (mstate >= 1 && mstate <= 6 && tolower(c) == kWord[mstate - 1]) {
                    held += char(c);
                    ++mstate;
                } else if (mstate == 7 && c == '(') {
                    held += char(c);
                    mstate = 8;
                } else if (mstate == 8 && (isalpha(c) || c == '_')) {
                    held += char(c);
                    marker = char(c);
                    mstate = 9;
                } else if (mstate == 9 && (isalnum(c) || c == '_') && marker.size() < 32) {
                    held += char(c);
                    marker += char(c);
                } else if (mstate == 9 && c == ')') {
                    snprintf(num, sizeof num, "%ld  ", line);
                    ContextVariable* slot = nullptr;
                    ctxtVarSet(ctxt, &slot, marker.c_str(), num, CTXT_VAR_REQUEST);
                    held.clear();
                    marker.clear();
                    mstate = 0;
                } else {
                    // The mismatching character is tried again from state 0, since it may open a
                    // marker itself: in "$in$inline(x)" the second dollar sign does. State 0
                    // accepts every character, so the retry ends.
                    abandon();
                    again = true;
                }
            }
            // Keeps memory bounded on very long lines.
            if (seg.size() >= 4096) {
                w.write(seg);
                seg.clear();
            }
        }
        if (w.failed) return int16_t(writeFailed(out, f, full));
    }
    if (mstate) abandon();
    // Writes a last line that has no newline. After the break above, line is past hi and nothing
    // is left to write.
    if (line <= hi && inRange(line)) w.write(seg);
    if (w.failed) return int16_t(writeFailed(out, f, full));
    fclose(f);
    return 0;
}
