// The kit's DXF reader: text DXF of releases 12 to 2018 into a drawing in memory.
#include "dk_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

namespace dk {

namespace {

// Turns degrees into radians: a 90 in the file becomes about 1.5708. Angles of arcs, inserts,
// dimensions and multilines are multiplied by it, while a STYLE's group 50 is stored as read, so
// look at the assignment before using an angle field.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// One group 0 and what follows it up to the next group 0. The groups stay in file order, and the
// converters depend on that: coordinates follow their x group, vertex values follow their vertex,
// and extended data comes last.
struct Record {
    std::string type;
    std::vector<Group> g;
    uint32_t line = 0;  // of its group 0
};

// What split hands to Reader::run. The header stays a flat run of groups because its variables
// begin with a group 9 and not with a group 0; the other sections are cut into records.
struct Sections {
    std::vector<Group> header;
    std::vector<Record> classes, tables, blocks, entities, objects;
    std::vector<std::string> left_out;  // what a damaged or cut file lost, in words
};

// A failure of the reader, with the kit's error code and its cause in words (empty for a file
// that is no drawing at all).
struct Bad {
    // read_dxf hands the code and the words to its caller. Empty words with AD_ERR_READ are
    // replaced there by a general sentence; with AD_ERR_FILETYPE they stay empty.
    int code;
    std::string why;
};

// A value that is no number, no finite one, or past the range of its group's type: the
// entity, table entry or block holding it is left out. Points at the group's value.
struct BadValue {
    // Reader::left_out compares this address with the addresses of the record's own values to find
    // the group code and line to report; equal text in another group is therefore not mistaken for
    // it.
    const std::string* value;
    const char* why;
};

// The result is a view into the argument's characters and not a copy, so it must not outlive the
// string it was made from.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads the whole value or throws: "2.5" and " +2.5 " both give 2.5, while "2.5x" and an empty
// value throw. Unlike strtod, from_chars takes no account of the locale, so a decimal comma set in
// the environment changes nothing.
double to_double(const std::string& v)
{
    std::string_view s = trim(v);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double x = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
    // Out of range with the whole text consumed means a well-formed number that a double cannot
    // hold, such as 1e999. With characters left over it falls to the next test and is reported as
    // no number.
    if (ec == std::errc::result_out_of_range && p == s.data() + s.size())
        throw BadValue{&v, "is past the range of a number"};
    if (ec != std::errc() || p != s.data() + s.size())
        throw BadValue{&v, "is no number"};
    // from_chars accepts the words inf and nan as numbers; they are stopped here, before they
    // reach a coordinate.
    if (!std::isfinite(x))
        throw BadValue{&v, "is a value that is no finite number"};
    return x;
}

// Accepts lo to hi, both included. The text must be digits to its end, so "3.0" is refused as no
// whole number and not rounded.
long long to_integer(const std::string& v, long long lo, long long hi)
{
    std::string_view s = trim(v);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    long long x = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
    // A number too long even for long long still counts as a number here, so the next test reports
    // it as past the range and not as malformed.
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || p != s.data() + s.size())
        throw BadValue{&v, "is no whole number"};
    if (ec != std::errc() || x < lo || x > hi)
        throw BadValue{&v, "is past the range of its group"};
    return x;
}

// The bounds make the narrowing cast exact: 32767 passes, 32768 throws and does not wrap to a
// negative number.
int16_t to_short(const std::string& v) { return int16_t(to_integer(v, -32768, 32767)); }

// A handle's hex value, 0 when it is not one.
uint64_t to_handle(const std::string& v)
{
    std::string_view s = trim(v);
    uint64_t x = 0;
    // Sixteen hex digits fill 64 bits, so longer text cannot be a handle. Callers take 0 as no
    // handle, so malformed text and a written 0 have the same effect; "2F" gives 47.
    if (s.empty() || s.size() > 16)
        return 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x, 16);
    return ec == std::errc() && p == s.data() + s.size() ? x : 0;
}

// The file's groups up to its 0 EOF, with the line of each group's code; where the file is cut
// or damaged, the groups before it and the line where it happened.
struct Groups {
    std::vector<Group> g;  // each with the line of its code
    uint32_t damaged = 0;  // the line of a group that could not be read; 0 for none
    bool cut = false;      // that group was the file's last
    bool eof = false;      // the file ended with 0 EOF
};

// Splits the file into groups; a DWG or binary file, or a text that is no DXF, is refused.
Groups tokenize(const std::string& text)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw Bad{AD_ERR_FILETYPE, "the file is empty"};
    if (text.compare(0, 4, "AC10") == 0 || text.compare(0, 4, "AC20") == 0 ||
        text.compare(0, 4, "AC1.") == 0 || text.compare(0, 3, "AC2") == 0) {
        // The tag ends at six characters or at the first line end, 0x1A byte or blank. When none
        // of these occurs, find_first_of gives npos and min still yields six. Bytes outside
        // printable ASCII become '?' below, so that the message stays readable.
        std::string release = text.substr(0, std::min<size_t>(6, text.find_first_of("\r\n\x1a ")));
        for (char& c : release)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                c = '?';
        throw Bad{AD_ERR_VERSION, "a drawing of release " + release + " is not read"};
    }
    if (text.compare(0, 18, "AutoCAD Binary DXF") == 0)
        throw Bad{AD_ERR_READ, "binary DXF is not read"};
    Groups out;
    // Two lines a group: the vector is made once, at its size.
    out.g.reserve(size_t(std::count(text.begin(), text.end(), '\n')) / 2 + 1);
    size_t pos = 0;
    uint32_t lineno = 0;
    // Gives the next line without its line end, or false at the end of the text. A last line
    // without a newline is still delivered. lineno counts code and value lines alike, so the
    // numbers in messages match those of a text editor.
    auto line = [&](std::string& s) {
        if (pos >= text.size())
            return false;
        size_t e = text.find('\n', pos);
        if (e == std::string::npos)
            e = text.size();
        s.assign(text, pos, e - pos);
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        pos = e + 1;
        lineno++;
        return true;
    };
    std::string c, v;
    while (line(c)) {
        // An empty last line is what a trailing line end or blank leaves behind; without this test
        // it would be taken for a group code that cannot be read and the file reported as damaged.
        if (trim(c).empty() && pos >= text.size())
            break;
        // Kept before the value is read, because reading the value moves lineno on by one.
        const uint32_t at = lineno;
        long long code = 0;
        bool ok = true;
        try {
            // Codes outside 0 to 1071 count as damage. The exception is caught at once because
            // there is no record yet that could be left out; the flag carries the failure to the
            // shared handling below.
            code = to_integer(c, 0, 1071);
        } catch (const BadValue&) {
            ok = false;
        }
        // Tells a readable code whose value is missing from a code that could not be read. Only
        // the first can be the lone final group 0 that is let through below.
        const bool coded = ok;
        ok = ok && line(v);
        if (!ok) {
            if (coded && code == 0 && pos >= text.size() && !out.g.empty())
                break;  // a last group 0 alone: as a drawing missing its EOF
            // With no group stored yet the text has not shown itself to be DXF, so it is refused
            // as a wrong file type and not as a damaged drawing.
            if (out.g.empty())
                throw Bad{AD_ERR_FILETYPE, ""};
            out.damaged = at;
            // At the end of the text the failure looks like a file cut short; with text still
            // following it is damage in the middle. The two get different words in the notes.
            out.cut = pos >= text.size();
            break;
        }
        // The first group that is not a comment has to be 0 SECTION. This turns away ordinary text
        // files whose first line happens to be a number.
        if (out.g.empty() && code != 999 && !(code == 0 && trim(v) == "SECTION"))
            throw Bad{AD_ERR_FILETYPE, ""};
        // Comment groups are dropped before they are stored, so they may stand anywhere, even
        // between an x group and its y, without disturbing code that expects the two to be
        // neighbours.
        if (code == 999)
            continue;
        out.g.push_back(Group(int(code), v, at));
        if (code == 0 && trim(v) == "EOF") {
            out.eof = true;
            break;  // what follows (a DOS end byte, other text) is not the drawing's
        }
    }
    // Reached with nothing stored when the file holds comments alone.
    if (out.g.empty())
        throw Bad{AD_ERR_FILETYPE, ""};
    return out;
}

// The sections the import reads; a section of another name (a preview image, solid data) is
// passed over. A file cut or damaged in its entities, blocks or objects keeps the records
// before the flaw; one cut in its header, classes or tables is refused.
Sections split(Groups in)
{
    std::vector<Group>& g = in.g;
    Sections s;
    size_t i = 0;
    // The line of group `at`, or where the file stops being read past its last group.
    auto line_of = [&](size_t at) {
        return at < g.size() ? g[at].line : in.damaged ? in.damaged : g.back().line + 2;
    };
    auto damaged = [&](const std::string& section, size_t at) {
        return Bad{AD_ERR_READ, "damaged section " + section + " at line " + std::to_string(line_of(at))};
    };
    while (i < g.size()) {
        if (g[i].code != 0)
            throw damaged("between sections", i);
        const std::string_view t = trim(g[i].value);
        if (t == "EOF" || (t.empty() && i + 1 == g.size()))
            break;  // a last group 0 with no EOF: as a drawing missing its EOF
        if (t != "SECTION" || i + 1 >= g.size() || g[i + 1].code != 2)
            throw damaged("between sections", i);
        const std::string name(trim(g[i + 1].value));
        i += 2;
        // Stays null for HEADER and for sections not read. The two cases are told apart by the
        // flag read below, and the inner loop passes over the groups of an unread section while
        // still looking for its ENDSEC.
        std::vector<Record>* recs = name == "CLASSES"    ? &s.classes
                                    : name == "TABLES"   ? &s.tables
                                    : name == "BLOCKS"   ? &s.blocks
                                    : name == "ENTITIES" ? &s.entities
                                    : name == "OBJECTS"  ? &s.objects
                                                         : nullptr;
        const bool read = recs || name == "HEADER";
        bool ended = false;
        while (i < g.size()) {
            if (g[i].code == 0 && trim(g[i].value) == "ENDSEC") {
                ended = true;
                i++;
                break;
            }
            if (!read || name == "HEADER") {
                if (read)
                    s.header.push_back(std::move(g[i]));
                i++;
                continue;
            }
            // A record takes the groups up to the next group 0, so this can fail only at the start
            // of a section, where groups stand before its first record.
            if (g[i].code != 0)
                throw damaged(name, i);
            Record r{std::string(trim(g[i].value)), {}, g[i].line};
            // Finds the end first, so that the vector is sized once. With a group 0 at index 10
            // and the next at 15, the record receives the four groups 11 to 14.
            size_t end = i + 1;
            while (end < g.size() && g[end].code != 0)
                end++;
            r.g.reserve(end - i - 1);
            for (i++; i < end; i++)
                r.g.push_back(std::move(g[i]));
            recs->push_back(std::move(r));
        }
        if (ended)
            continue;
        // The file ends inside this section.
        const bool keeps = name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS" || !read;
        if (!keeps)
            throw damaged(name, i);
        // Nothing shows whether the last record was complete, since the group 0 that would close
        // it was not reached. It is dropped even when it happens to be whole.
        if (recs && !recs->empty()) {
            recs->pop_back();  // the last record may be cut short
            // Leaves the list empty or ending in ENDBLK. Reader::blocks needs this, because it
            // refuses the drawing when a BLOCK is still open at the end.
            if (recs == &s.blocks)
                while (!recs->empty() && recs->back().type != "ENDBLK")
                    recs->pop_back();  // a block is read whole or not at all
        }
        s.left_out.push_back((in.damaged && !in.cut ? "the file is damaged at line " : "the file is cut at line ") +
                             std::to_string(line_of(i)) + " in section " + name +
                             ": what follows was left out");
        return s;
    }
    if (in.damaged)
        s.left_out.push_back(std::string(in.cut ? "the file is cut at line " : "the file is damaged at line ") +
                             std::to_string(in.damaged) + " after its sections: what follows was left out");
    else if (!in.eof)
        s.left_out.push_back("the file has no 0 EOF at its end");
    return s;
}

// The byte of the drawing's 8-bit text (the code page of files before release 2007, Windows
// 1252) for a character, or -1 when it has none: C0 controls but tab and line ends, C1
// controls, characters beyond the code page.
int code_page_byte(unsigned v)
{
    static const uint16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                      0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (v < 32)
        return v == '\t' || v == '\n' || v == '\r' ? int(v) : -1;
    if (v < 0x80 || (v >= 0xA0 && v < 0x100))
        return int(v);
    for (int k = 0; k < 32; k++)
        if (high[k] && high[k] == v)
            return 0x80 + k;
    return -1;
}

// A \U+ escape at s[i]: its character and length (4 hex digits, or 8 for a character beyond
// U+FFFF), or a length of 0 when it is none.
size_t escape_at(const std::string& s, size_t i, unsigned& v)
{
    // The shortest escape is seven characters long, so s[i + 6] has to exist; testing this first
    // also makes the reads of s[i + 1] and s[i + 2] valid.
    if (i + 6 >= s.size() + 0 || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
        return 0;
    const auto hex = [&](size_t n, unsigned& out) {
        if (i + 3 + n > s.size())
            return false;
        auto [p, ec] = std::from_chars(s.data() + i + 3, s.data() + i + 3 + n, out, 16);
        return ec == std::errc() && p == s.data() + i + 3 + n;
    };
    unsigned long8 = 0;
    // Eight digits are tried first but count only for a value above FFFF. "\U+0001F600" is thus
    // one character of length 11, while "\U+00410042" gives a value past 10FFFF, falls back to
    // four digits and is U+0041 followed by the text "0042".
    if (hex(8, long8) && long8 > 0xFFFF && long8 <= 0x10FFFF) {
        v = long8;
        return 11;
    }
    return hex(4, v) ? 7 : 0;
}

// Text of a file into the 8-bit text of the drawing: UTF-8 from release 2007 on, the code
// page before; \U+ escapes decoded; what the 8-bit text cannot hold becomes '?'. Groups kept
// whole keep their escapes, and their characters beyond the code page become escapes.
std::string eight_bit(const std::string& s, bool utf8, bool whole = false)
{
    std::string out;
    out.reserve(s.size());
    const auto put = [&](unsigned v) {
        const int b = code_page_byte(v);
        if (b >= 0) {
            out.push_back(char(b));
        } else if (whole && v > 0xFF) {
            char e[16];
            std::snprintf(e, sizeof e, v > 0xFFFF ? "\\U+%08X" : "\\U+%04X", v);
            out += e;
        } else {
            out.push_back('?');
        }
    };
    for (size_t i = 0; i < s.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned v = 0;
        if (!whole && c == '\\') {
            if (const size_t n = escape_at(s, i, v)) {
                put(v);
                // The loop itself adds one, so the step is one less than the length of the escape.
                i += n - 1;
                continue;
            }
        }
        if (!utf8 || c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
        // bits. For C3 A9, n is 1 and v starts as 3; the loop then forms 3 * 64 + 0x29 = 0xE9. A
        // stray continuation byte gives n = 0 and so fails.
        int n = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        v = c & (0x3f >> n);
        bool ok = n > 0 && i + n < s.size();
        for (int k = 1; ok && k <= n; k++) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = (d & 0xc0) == 0x80;
            v = (v << 6) | (d & 0x3f);
        }
        // Only the lead byte is consumed, so reading resumes at the very next byte and a valid
        // character after a broken sequence is not lost.
        if (!ok) {
            out.push_back('?');
            continue;
        }
        put(v);
        i += size_t(n);
    }
    return out;
}

// Converts the records of one file into the Drawing it was given. It holds what one pass must
// remember between sections: the text encoding, block record handles, inserts waiting for their
// block, and the count of values left out. One object serves one run.
class Reader {
public:
    explicit Reader(Drawing& d) : d_(d) {}

    // Each entity's groups are freed once it is converted.
    void run(Sections& s)
    {
        header(s.header);
        first_handles(s);
        tables(s.tables);
        blocks(s.blocks);
        d_.model->ents.reserve(s.entities.size());
        for (Record& r : s.entities) {
            whole_entity(r, nullptr);
            std::vector<Group>().swap(r.g);
        }
        later_blocks();
        objects(s.objects);
        for (const Record& r : s.classes)
            d_.classes.push_back(Object{r.type, {}, kept(r.g)});
        spaces();
        // Damage to the file as a whole goes in front of the notes on single entities, although
        // those were collected first.
        d_.read_notes.insert(d_.read_notes.begin(), s.left_out.begin(), s.left_out.end());
        if (bad_values_ > kBadNamed)
            d_.read_notes.push_back("and " + std::to_string(bad_values_ - kBadNamed) +
                                    " more left out for a bad value");
    }

private:
    Drawing& d_;
    bool utf8_ = false;
    static constexpr int kBadNamed = 20;  // bad values named one by one; the others counted
    int bad_values_ = 0;

    // What holds a bad value left out, named with its line and the value's.
    void left_out(const Record& r, const BadValue& b, const std::string& what) { left_out(r.g, r.line, b, what); }
    void left_out(const std::vector<Group>& g, uint32_t at, const BadValue& b, const std::string& what)
    {
        // Counts before it tests, so run can tell how many went unnamed: with 23 bad values, 20
        // are named and the closing note says "and 3 more".
        if (++bad_values_ > kBadNamed)
            return;
        uint32_t line = 0;
        int code = -1;
        for (const Group& x : g)
            if (&x.value == b.value) {
                line = x.line;
                code = x.code;
            }
        // The value is arbitrary file content, so it is cut to 24 characters and its unprintable
        // bytes replaced before it goes into a note.
        std::string v(trim(*b.value));
        if (v.size() > 24)
            v = v.substr(0, 24) + "...";
        for (char& c : v)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                c = '?';
        // The stored lines are those of the group codes. Adding one points at the line below,
        // where the record's type or the offending value is written.
        std::string note = what + " at line " + std::to_string(at + 1) + " left out: ";
        if (code >= 0)
            note += "group " + std::to_string(code) + " at line " + std::to_string(line + 1) + " ";
        note += "\"" + v + "\" " + b.why;
        d_.read_notes.push_back(note);
    }
    std::set<std::string> long_names_;  // application names the table keeps cut
    std::map<std::string, uint64_t> blockrecords_;  // BLOCK_RECORD handle by upper-case name
    // INSERTs of a block not read yet: list, index, block name.
    std::vector<std::tuple<EntList*, size_t, std::string>> pending_;

    // A block may be defined after the blocks that insert it.
    void later_blocks()
    {
        // An insert whose block is still unknown gets a zero handle again and simply stays without
        // a block.
        for (auto& [l, i, name] : pending_)
            block_handle(name, l->ents[i].en->insert.blockheaderobjhandle);
        pending_.clear();
    }

    // Model and paper space keep the handles of their block records when the file has them.
    void spaces()
    {
        // The names are spelled in capitals because tables stores the keys of blockrecords_ in
        // capitals. A file without these records gets new handles.
        for (auto [name, out] : {std::pair{"*MODEL_SPACE", &d_.mspace}, std::pair{"*PAPER_SPACE", &d_.pspace}}) {
            auto it = blockrecords_.find(name);
            uint64_t v = it != blockrecords_.end() ? it->second : new_handle(d_);
            d_.taken.insert(v);
            handle_set(*out, v);
        }
    }

    std::string text(const std::string& v) const { return eight_bit(v, utf8_); }

    // Groups kept whole, in the drawing's 8-bit text.
    std::vector<Group> kept(const std::vector<Group>& g) const
    {
        std::vector<Group> out = g;
        if (utf8_)
            for (Group& x : out)
                x.value = eight_bit(x.value, true, true);
        return out;
    }

    // Leaves i on the last group it used, so that the caller's own i++ moves on correctly. With
    // groups 10, 20, 30 at 4, 5, 6 and n = 3, i ends at 6. A missing y or z leaves the old value
    // in p, so defaults set beforehand survive; with n = 2 a z group is left for the caller.
    static void point(const std::vector<Group>& g, size_t& i, int base, double* p, int n)
    {
        // g[i] is the x group; y and z follow when present.
        p[0] = to_double(g[i].value);
        for (int k = 1; k < n; k++)
            if (i + 1 < g.size() && g[i + 1].code == base + 10 * k) {
                i++;
                p[k] = to_double(g[i].value);
            }
    }

    void header(const std::vector<Group>& g)
    {
        // A group 9 names a variable and its value starts in the next group. The other groups are
        // passed over here, because variable() reads a point's further coordinates itself.
        for (size_t i = 0; i < g.size(); i++) {
            if (g[i].code != 9)
                continue;
            const std::string_view var = trim(g[i].value);
            if (i + 1 >= g.size())
                break;
            try {
                variable(g, var, i + 1);
            } catch (const BadValue& b) {  // the variable keeps its default
                left_out(g, g[i].line, b, "the header variable " + std::string(var));
            }
        }
        // Set after the loop, when the release is known. Comparing as text works because the
        // release tags have equal length: "AC1009" sorts before "AC1021". Without a $ACADVER in
        // the file the decision rests on the drawing's default.
        utf8_ = std::string_view(d_.hd.acadver) >= "AC1021";
    }

    // j is a copy of the caller's index, so point() may advance it freely. Variables not listed
    // here are ignored, and several of those listed also need the expected group code, otherwise
    // the default stays.
    void variable(const std::vector<Group>& g, std::string_view var, size_t j)
    {
        const Group& v = g[j];
        {
            if (var == "$ACADVER")
                copy_name(d_.hd.acadver, sizeof d_.hd.acadver, std::string(trim(v.value)));
            else if (var == "$DWGCODEPAGE")
                copy_name(d_.hd.dwgcodepage, sizeof d_.hd.dwgcodepage, std::string(trim(v.value)));
            else if (var == "$HANDSEED")
                d_.seed = std::max(d_.seed, to_handle(v.value));
            else if (var == "$LTSCALE" && v.code == 40)
                d_.hd.ltscale = to_double(v.value);
            else if (var == "$TEXTSIZE" && v.code == 40)
                d_.hd.textsize = to_double(v.value);
            else if (var == "$MEASUREMENT" && v.code == 70)
                d_.hd.measurement = to_short(v.value);
            else if (v.code == 10) {
                double p[3] = {0, 0, 0};
                if (var == "$INSBASE" || var == "$EXTMIN" || var == "$EXTMAX" ||
                    var == "$LIMMIN" || var == "$LIMMAX")
                    point(g, j, 10, p, 3);
                if (var == "$INSBASE")
                    std::memcpy(d_.hd.insbase, p, sizeof p);
                else if (var == "$EXTMIN")
                    std::memcpy(d_.hd.extmin, p, sizeof p);
                else if (var == "$EXTMAX")
                    std::memcpy(d_.hd.extmax, p, sizeof p);
                else if (var == "$LIMMIN")
                    std::memcpy(d_.hd.limmin, p, 2 * sizeof(double));
                else if (var == "$LIMMAX")
                    std::memcpy(d_.hd.limmax, p, 2 * sizeof(double));
            }
        }
    }

    // Every handle of the file is below the seed, so that new ones never meet them.
    void first_handles(const Sections& s)
    {
        uint64_t top = 0;
        for (const auto* recs : {&s.tables, &s.blocks, &s.entities, &s.objects})
            for (const Record& r : *recs)
                for (const Group& g : r.g)
                    if (g.code == 5 || g.code == 105)
                        top = std::max(top, to_handle(g.value));
        d_.seed = std::max(d_.seed, top + 1);
        if (d_.seed == 0)  // the file used the last handle there is
            throw Bad{AD_ERR_READ, ""};
    }

    // The handle written in the file, or a new one when it has none or it is taken.
    void claim(const std::vector<Group>& g, AD_OBJHANDLE out, int code = 5)
    {
        uint64_t v = 0;
        for (const Group& x : g)
            if (x.code == code) {
                v = to_handle(x.value);
                break;
            }
        if (v == 0 || d_.taken.count(v))
            v = new_handle(d_);
        d_.taken.insert(v);
        handle_set(out, v);
    }

    // Groups from the first 1001 on become a blob.
    AD_VMADDR xdata(const std::vector<Group>& g)
    {
        size_t i = 0;
        while (i < g.size() && g[i].code != 1001)
            i++;
        if (i == g.size())
            return nullptr;
        Blob* b = make_blob(d_);
        for (; i < g.size(); i++) {
            adxdstru x;
            std::memset(&x, 0, sizeof x);
            const int c = g[i].code;
            x.xddxfnumber = int16_t(c);
            if (c == 1001) {
                handle_set(x.xddata.xdhandle, application(text(g[i].value)));
            } else if (c == 1000 || c == 1002) {
                copy_name(x.xddata.xdstring, AD_TEXT, text(g[i].value));
            } else if (c == 1003) {
                // A layer that is named here but missing from the tables is added, so the stored
                // handle has a row behind it.
                named(T_LAYER, g[i].value, x.xddata.xdhandle);
            } else if (c == 1004) {
                // Two hex digits make one byte: "0A1B" is stored as two bytes. An odd last digit
                // is dropped, and what exceeds the item's buffer is cut off; the length stored
                // below is the number of bytes kept.
                std::string_view h = trim(g[i].value);
                size_t n = std::min<size_t>(h.size() / 2, sizeof x.xddata.xdbindata);
                for (size_t k = 0; k < n; k++) {
                    unsigned v = 0;
                    std::from_chars(h.data() + 2 * k, h.data() + 2 * k + 2, v, 16);
                    x.xddata.xdbindata[k] = static_cast<unsigned char>(v);
                }
                x.xdbindatalength = int16_t(n);
            } else if (c == 1005) {
                handle_set(x.xddata.xdhandle, to_handle(g[i].value));
            } else if (c >= 1010 && c <= 1013) {
                point(g, i, c, x.xddata.xdpoint, 3);
            } else if (c >= 1040 && c <= 1042) {
                x.xddata.xdreal = to_double(g[i].value);
            } else if (c == 1070) {
                x.xddata.xdint = to_short(g[i].value);
            } else if (c == 1071) {
                // Takes both the signed and the unsigned way of writing 32 bits: 4294967295 and -1
                // are stored as the same value.
                x.xddata.xdlong = int32_t(to_integer(g[i].value, INT32_MIN, UINT32_MAX));
            } else {
                continue;
            }
            b->items.push_back(x);
        }
        return b;
    }

    // An application by its name as the table keeps it (cut to the table's length).
    uint64_t application(const std::string& name)
    {
        char cut[AD_NAME];
        copy_name(cut, AD_NAME, name);
        // The set lets the note appear once for each long name, however many entities carry data
        // of that application.
        if (name.size() >= AD_NAME && long_names_.insert(name).second)
            d_.read_notes.push_back("the application name " + name + " is longer than " +
                                    std::to_string(AD_NAME - 1) + " characters: kept as " + cut);
        if (adtbunion* r = find_row(d_, T_APPID, cut))
            return handle_value(r->any.objhandle);
        adtbunion r;
        default_row(T_APPID, r);
        copy_name(r.app.name, AD_NAME, cut);
        if (!add_row(d_, T_APPID, r))
            throw Bad{AD_ERR_READ, ""};
        return handle_value(r.any.objhandle);
    }

    // The handle of a table entry by name; an entry the tables lack is added.
    void named(TableKind t, const std::string& raw, AD_OBJHANDLE out)
    {
        std::string name = text(raw);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        // The two special line types are kept in capitals, whatever the file's spelling, so they
        // are stored in one form.
        if (t == T_LTYPE && (same_name(name.c_str(), "BYLAYER") || same_name(name.c_str(), "BYBLOCK")))
            for (char& c : name)
                c = char(toupper(static_cast<unsigned char>(c)));
        char cut[AD_NAME];
        copy_name(cut, AD_NAME, name);
        if (adtbunion* r = find_row(d_, t, cut)) {
            std::memcpy(out, r->any.objhandle, 8);
            return;
        }
        adtbunion r;
        default_row(t, r);
        copy_name(r.any.name, AD_NAME, name);
        // A new layer needs a line type. This call of itself goes one level deep, because a line
        // type needs no further entry.
        if (t == T_LAYER)
            named(T_LTYPE, "CONTINUOUS", r.lay.linetypeobjhandle);
        if (!add_row(d_, t, r))
            throw Bad{AD_ERR_READ, ""};
        std::memcpy(out, r.any.objhandle, 8);
    }

    void tables(const std::vector<Record>& recs)
    {
        // A layer may name a line type that the file defines later, so the names are collected
        // with the row's index and resolved once all the tables are read.
        std::vector<std::pair<size_t, std::string>> layer_ltypes;
        for (const Record& r : recs) {
            TableKind t;
            if (r.type == "LTYPE") t = T_LTYPE;
            else if (r.type == "LAYER") t = T_LAYER;
            else if (r.type == "STYLE") t = T_STYLE;
            else if (r.type == "UCS") t = T_UCS;
            else if (r.type == "APPID") t = T_APPID;
            else if (r.type == "DIMSTYLE") t = T_DIMSTYLE;
            else if (r.type == "VPORT") t = T_VPORT;
            else if (r.type == "VIEW") t = T_VIEW;
            else if (r.type == "BLOCK_RECORD") {
                std::string name;
                for (const Group& x : r.g)
                    if (x.code == 2)
                        name = text(x.value);
                for (char& c : name)
                    c = char(toupper(static_cast<unsigned char>(c)));
                AD_OBJHANDLE h;
                claim(r.g, h);
                blockrecords_[name] = handle_value(h);
                continue;
            } else
                continue;
            adtbunion row;
            default_row(t, row);
            std::string ltype = "CONTINUOUS";
            const auto& g = r.g;
            if (!table_entry(r, t, row, ltype))
                continue;
            // The first entry of a name wins. The test comes before claim, so a dropped duplicate
            // does not use up a handle.
            if (!row.any.name[0] || find_row(d_, t, row.any.name))
                continue;  // an entry without a name, or a second one of that name
            // claim settles which handle the row gets, the file's or a new one, and marks it as
            // taken; the mark is removed again before the row is handed to add_row with that
            // handle.
            claim(g, row.any.objhandle, t == T_DIMSTYLE ? 105 : 5);
            d_.taken.erase(handle_value(row.any.objhandle));
            if (!add_row(d_, t, row))
                throw Bad{AD_ERR_READ, ""};
            // The index is that of the last row, so it relies on add_row having put the new layer
            // at the end.
            if (t == T_LAYER)
                layer_ltypes.emplace_back(d_.tables[T_LAYER].rows.size() - 1, ltype);
        }
        ensure_defaults();
        for (auto& [i, name] : layer_ltypes) {
            AD_OBJHANDLE h;
            named(T_LTYPE, name, h);
            std::memcpy(d_.tables[T_LAYER].rows[i].lay.linetypeobjhandle, h, 8);
        }
    }

    // One table entry's values; false, and the entry named as left out, for a bad value.
    bool table_entry(const Record& r, TableKind t, adtbunion& row, std::string& ltype)
    {
        try {
            const auto& g = r.g;
            int seg = -1;
            for (size_t i = 0; i < g.size() && g[i].code < 1000; i++) {
                const int c = g[i].code;
                const std::string& v = g[i].value;
                if (c == 2) {
                    std::string n = text(v);
                    if (t == T_LTYPE && (same_name(n.c_str(), "BYLAYER") || same_name(n.c_str(), "BYBLOCK")))
                        for (char& ch : n)
                            ch = char(toupper(static_cast<unsigned char>(ch)));
                    copy_name(row.any.name, AD_NAME, n);
                } else if (c == 70)
                    row.any.flag = to_short(v);
                else if (t == T_LTYPE) {
                    if (c == 3) copy_name(row.ltype.text, sizeof row.ltype.text, text(v));
                    else if (c == 72) row.ltype.alignment = char(to_short(v));
                    else if (c == 40) row.ltype.patternlength = to_double(v);
                    else if (c == 49 && ++seg < 15) {
                        row.ltype.segdata[seg].val = to_double(v);
                        row.ltype.numlinetypesegs = int16_t(seg + 1);
                    }
                } else if (t == T_LAYER) {
                    if (c == 62) row.lay.color = to_short(v);
                    else if (c == 6) ltype = v;
                } else if (t == T_STYLE) {
                    if (c == 40) row.shape.height = to_double(v);
                    else if (c == 41) row.shape.width = to_double(v);
                    else if (c == 50) row.shape.oblique = to_double(v);
                    else if (c == 42) row.shape.lastshapeheight = to_double(v);
                    else if (c == 71) row.shape.generation = to_short(v);
                    else if (c == 3) copy_name(row.shape.file, sizeof row.shape.file, text(v));
                    else if (c == 4) copy_name(row.shape.bigfontname, sizeof row.shape.bigfontname, text(v));
                } else if (t == T_UCS) {
                    size_t j = i;
                    if (c == 10) point(g, j, 10, row.ucs.org, 3);
                    else if (c == 11) point(g, j, 11, row.ucs.xdir, 3);
                    else if (c == 12) point(g, j, 12, row.ucs.ydir, 3);
                    i = j;
                } else if (t == T_VPORT) {
                    size_t j = i;
                    if (c == 12) point(g, j, 12, row.vport.center, 2);
                    else if (c == 40) row.vport.height = to_double(v);
                    else if (c == 41) row.vport.aspect = to_double(v);
                    i = j;
                } else if (t == T_VIEW) {
                    size_t j = i;
                    if (c == 10) point(g, j, 10, row.view.center, 2);
                    else if (c == 40) row.view.height = to_double(v);
                    else if (c == 41) row.view.width = to_double(v);
                    i = j;
                }
            }
            row.any.xdblob = xdata(g);
        } catch (const BadValue& b) {
            left_out(r, b, "the " + r.type + " table entry");
            return false;
        }
        return true;
    }

    // The entries every drawing holds; BYLAYER and BYBLOCK lead the line types.
    void ensure_defaults()
    {
        auto& lt = d_.tables[T_LTYPE].rows;
        const char* const firsts[] = {"BYLAYER", "BYBLOCK"};
        // Counts down because each added row is rotated to the front: BYBLOCK goes there first and
        // BYLAYER is then put ahead of it.
        for (int k = 1; k >= 0; k--) {
            if (find_row(d_, T_LTYPE, firsts[k]))
                continue;
            adtbunion r;
            default_row(T_LTYPE, r);
            copy_name(r.ltype.name, AD_NAME, firsts[k]);
            if (!add_row(d_, T_LTYPE, r))
                throw Bad{AD_ERR_READ, ""};
            std::rotate(lt.begin(), lt.end() - 1, lt.end());
        }
        AD_OBJHANDLE h;
        // CONTINUOUS comes before layer 0, which refers to it. The handles returned in h are not
        // needed; the calls are made for the rows they add when missing.
        named(T_LTYPE, "CONTINUOUS", h);
        named(T_LAYER, "0", h);
        named(T_STYLE, "STANDARD", h);
        named(T_APPID, "ACAD", h);
    }

    static bool is_space(const std::string& name, const char* which)
    {
        return same_name(name.c_str(), which);
    }

    // Walks the records with two pieces of state: open says whether a BLOCK awaits its ENDBLK,
    // list says where the entities go. Open with a null list means a block left out, whose
    // entities are skipped. A BLOCK inside a block, or an entity outside one, refuses the drawing.
    void blocks(const std::vector<Record>& recs)
    {
        EntList* list = nullptr;
        bool open = false;
        for (const Record& r : recs) {
            if (r.type == "BLOCK") {
                if (open)
                    throw Bad{AD_ERR_READ, ""};
                open = true;
                try {
                    list = block(r);
                } catch (const BadValue& b) {
                    left_out(r, b, "the BLOCK");
                    list = nullptr;  // its entities with it
                }
            } else if (r.type == "ENDBLK") {
                if (!open)
                    throw Bad{AD_ERR_READ, ""};
                open = false;
                // Model and paper space are plain lists and get no closing entity; block()
                // likewise returns their lists without adding an opening one.
                if (list && list != d_.model && list != d_.paper) {
                    Entity e{};
                    e.hd.enttype = AD_ENT_ENDBLK;
                    default_entity(d_, e.hd, *e.en);
                    claim(r.g, e.hd.enthandle);
                    try {
                        common(r.g, e.hd);
                    } catch (const BadValue& b) {
                        left_out(r, b, "the ENDBLK");  // the block ends all the same
                        default_entity(d_, e.hd, *e.en);
                    }
                    append(*list, std::move(e));
                }
                list = nullptr;
            } else {
                if (!open)
                    throw Bad{AD_ERR_READ, ""};
                if (list)
                    whole_entity(r, list);
            }
        }
        if (open)
            throw Bad{AD_ERR_READ, ""};
    }

    // A BLOCK record: the list its entities go into (none for a block left out).
    EntList* block(const Record& r)
    {
        std::string name;
        adtbunion row;
        default_row(T_BLKH, row);
        for (size_t i = 0; i < r.g.size(); i++) {
            const Group& x = r.g[i];
            if (x.code == 2) name = text(x.value);
            else if (x.code == 70) row.blkh.flag = to_short(x.value);
            else if (x.code == 10) point(r.g, i, 10, row.blkh.base, 3);
            else if (x.code == 1) copy_name(row.blkh.xrefpath, AD_PATH, text(x.value));
        }
        if (is_space(name, "*MODEL_SPACE") || is_space(name, "$MODEL_SPACE"))
            return d_.model;
        if (is_space(name, "*PAPER_SPACE") || is_space(name, "$PAPER_SPACE"))
            return d_.paper;
        copy_name(row.blkh.name, AD_NAME, name);
        if (!row.blkh.name[0] || find_row(d_, T_BLKH, row.blkh.name))
            return nullptr;  // a block without a name or a second of that name
        Entity e{};
        e.hd.enttype = AD_ENT_BLOCK;
        default_entity(d_, e.hd, *e.en);
        common(r.g, e.hd);  // its values read before the block is entered
        note_anonymous(row.blkh.name);
        std::string upper = name;
        for (char& c : upper)
            c = char(toupper(static_cast<unsigned char>(c)));
        // The block's row takes over the handle of its BLOCK_RECORD. That handle was marked as
        // taken when the tables were read, so the mark is removed before the row is added.
        auto br = blockrecords_.find(upper);
        if (br != blockrecords_.end()) {
            handle_set(row.blkh.objhandle, br->second);
            d_.taken.erase(br->second);
        }
        if (!add_row(d_, T_BLKH, row))
            throw Bad{AD_ERR_READ, ""};
        // The list is taken from the row after add_row has returned.
        EntList* list = static_cast<EntList*>(row.blkh.entitylist);
        claim(r.g, e.hd.enthandle);
        std::memcpy(e.en->block.base, row.blkh.base, sizeof e.en->block.base);
        copy_name(e.en->block.name2, AD_NAME, row.blkh.name);
        e.en->block.flag = row.blkh.flag;
        append(*list, std::move(e));
        return list;
    }

    void note_anonymous(const char* name)
    {
        if (name[0] != '*' || !name[1])
            return;
        // Skips the asterisk and the letter after it and reads the rest as a number: "*D12" gives
        // 12. Names with other characters after the digits do not count. The highest number found
        // is kept in the drawing.
        long long n = 0;
        auto [p, ec] = std::from_chars(name + 2, name + strlen(name), n);
        if (ec == std::errc() && *p == 0 && n > d_.anonymous && n < 1000000000)
            d_.anonymous = int(n);
    }

    // The groups every entity has.
    void common(const std::vector<Group>& g, adenhdstru& hd)
    {
        bool ltype = false;
        for (size_t i = 0; i < g.size() && g[i].code < 1000; i++) {
            const int c = g[i].code;
            const std::string& v = g[i].value;
            if (c == 8) named(T_LAYER, v, hd.entlayerobjhandle);
            else if (c == 6) {
                named(T_LTYPE, v, hd.entltypeobjhandle);
                ltype = true;
            } else if (c == 62) {
                const int16_t col = to_short(v);
                // In DXF, 256 stands for by layer and 0 for by block; they are replaced by the
                // kit's own constants. Other numbers are stored unchanged.
                hd.entcolor = col == 256 ? int16_t(AD_COLOR_BYLAYER) : col == 0 ? int16_t(AD_COLOR_BYBLOCK) : col;
            } else if (c == 39) hd.entthickness = to_double(v);
            else if (c == 48) hd.entltscale = to_double(v);
            else if (c == 60) hd.invisible = char(to_short(v) != 0);
            else if (c == 67) hd.paperspace = char(to_short(v) != 0);
            else if (c == 210) {
                size_t j = i;
                point(g, j, 210, hd.extrusion, 3);
                i = j;
            }
        }
        if (!ltype)
            named(T_LTYPE, "BYLAYER", hd.entltypeobjhandle);
        // The exact comparison is intended for the plain direction 0, 0, 1; the bit is set for any
        // other value, even one that differs by a rounding error.
        if (hd.extrusion[0] != 0 || hd.extrusion[1] != 0 || hd.extrusion[2] != 1)
            hd.entflags |= 2;
        hd.xdblob = xdata(g);
    }

    static int code_of(const std::string& t)
    {
        static const std::map<std::string, int> codes = {
            {"LINE", AD_ENT_LINE}, {"POINT", AD_ENT_POINT}, {"CIRCLE", AD_ENT_CIRCLE},
            {"SHAPE", AD_ENT_SHAPE}, {"ELLIPSE", AD_ENT_ELLIPSE}, {"SPLINE", AD_ENT_SPLINE},
            {"TEXT", AD_ENT_TEXT}, {"ARC", AD_ENT_ARC}, {"TRACE", AD_ENT_TRACE},
            {"REGION", AD_ENT_REGION}, {"SOLID", AD_ENT_SOLID}, {"INSERT", AD_ENT_INSERT},
            {"ATTDEF", AD_ENT_ATTDEF}, {"ATTRIB", AD_ENT_ATTRIB}, {"SEQEND", AD_ENT_SEQEND},
            {"POLYLINE", AD_ENT_POLYLINE}, {"VERTEX", AD_ENT_VERTEX}, {"3DLINE", AD_ENT_LINE3D},
            {"3DFACE", AD_ENT_FACE3D}, {"DIMENSION", AD_ENT_DIMENSION},
            {"VIEWPORT", AD_ENT_VIEWPORT}, {"3DSOLID", AD_ENT_SOLID3D}, {"RAY", AD_ENT_RAY},
            {"XLINE", AD_ENT_XLINE}, {"MTEXT", AD_ENT_MTEXT}, {"LEADER", AD_ENT_LEADER},
            {"TOLERANCE", AD_ENT_TOLERANCE}, {"MLINE", AD_ENT_MLINE}, {"BODY", AD_ENT_BODY},
        };
        // A type not in the table becomes AD_ENT_ZOMBIE, so an entity of an unknown kind is kept
        // with its groups and not lost.
        auto it = codes.find(t);
        return it == codes.end() ? AD_ENT_ZOMBIE : it->second;
    }

    static bool kept_whole(int code)
    {
        // Entities of these kinds keep their original groups next to the converted fields, in raw.
        switch (code) {
        case AD_ENT_SHAPE: case AD_ENT_SPLINE: case AD_ENT_REGION: case AD_ENT_LINE3D:
        case AD_ENT_DIMENSION: case AD_ENT_VIEWPORT: case AD_ENT_SOLID3D: case AD_ENT_LEADER:
        case AD_ENT_TOLERANCE: case AD_ENT_MLINE: case AD_ENT_BODY: case AD_ENT_ZOMBIE:
            return true;
        default:
            return false;
        }
    }

    void tdata(const Group& x, adtdatastru& t, bool attrib)
    {
        const int c = x.code;
        if (c == 40) t.height = to_double(x.value);
        else if (c == 41) t.widthfactor = to_double(x.value);
        else if (c == 51) t.oblique = to_double(x.value);
        else if (c == 50) t.rotang = to_double(x.value) * kDegree;
        else if (c == 71) t.generationflag = to_short(x.value);
        else if (c == 72) t.justification = to_short(x.value);
        else if (c == (attrib ? 74 : 73)) t.vertalignment = to_short(x.value);
        else if (c == 7) named(T_STYLE, x.value, t.shapefileobjhandle);
    }

    // The blob of a SPLINE: its knots, its control points each with the weight written after it
    // (weights come in their own run in DXF, before or after the points), its fit points.
    void spline_data(adenspline& sp, const std::vector<adxdstru>& knots, const std::vector<adxdstru>& ctl,
                     const std::vector<adxdstru>& fit)
    {
        // Splits the collected control data by code, 10 for points and 41 for weights, then pairs
        // them by position. Points P0, P1 with weights w0, w1 are stored as P0, w0, P1, w1.
        // Weights go in only when bit 4 of the flags is set.
        std::vector<adxdstru> points, weights;
        for (const adxdstru& x : ctl)
            (x.xddxfnumber == 10 ? points : weights).push_back(x);
        Blob* b = make_blob(d_);
        b->items = knots;
        for (size_t k = 0; k < points.size(); k++) {
            b->items.push_back(points[k]);
            if ((sp.flag & 4) && k < weights.size())
                b->items.push_back(weights[k]);
        }
        b->items.insert(b->items.end(), fit.begin(), fit.end());
        sp.ldblob = b;
    }

    // A SHAPE's DXF name: its number when it is one, else kept as the name.
    static void shape_name(const std::string& name, adenshape& sh)
    {
        const bool number = !name.empty() && name.size() < 6 &&
                            std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        sh.shapeno = number ? to_short(name) : 0;
        copy_name(sh.shapename, AD_NAME, number ? "" : name);
    }
    // A SHAPE comes from the drawing's first shape file (a style of flag 1).
    void shape_file(adenshape& sh)
    {
        for (const adtbunion& row : d_.tables[T_STYLE].rows)
            if ((row.any.flag & 1) && !row.any.purgedflag) {
                std::memcpy(sh.shapefileobjhandle, row.any.objhandle, 8);
                return;
            }
    }
    // A multiline style's numbers and, in its blob, per line its offset, colour and line type.
    void mlstyle(const std::vector<Group>& g, admlstylestru& ml)
    {
        Blob* b = make_blob(d_);
        ml.segblob = b;
        // Group 62 has two meanings: before the count in group 71 it is the fill colour, after it
        // the colour of a line. The flag records that the count has been seen.
        bool lines = false;
        for (const Group& x : g) {
            if (x.code >= 1000)
                break;
            adxdstru it{};
            it.xddxfnumber = int16_t(x.code);
            if (x.code == 2) copy_name(ml.name, AD_NAME, text(x.value));
            else if (x.code == 70) ml.flags = to_short(x.value);
            else if (x.code == 51) ml.startang = to_double(x.value) * kDegree;
            else if (x.code == 52) ml.endang = to_double(x.value) * kDegree;
            else if (x.code == 71) ml.linesinstyle = to_short(x.value), lines = true;
            else if (x.code == 62 && !lines) ml.fillcolor = to_short(x.value);
            else if (x.code == 49) it.xddata.xdreal = to_double(x.value), b->items.push_back(it);
            else if (x.code == 62) it.xddata.xdint = to_short(x.value), b->items.push_back(it);
            else if (x.code == 6) {
                std::string name = text(x.value);
                if (same_name(name.c_str(), "BYLAYER") || same_name(name.c_str(), "BYBLOCK"))
                    for (char& ch : name)
                        ch = char(toupper(static_cast<unsigned char>(ch)));
                char cut[AD_NAME];
                copy_name(cut, AD_NAME, name);
                // Only looks the line type up and adds none; for an unknown name the item is
                // stored with a zero handle, so the number of items for each line stays the same.
                if (const adtbunion* r = find_row(d_, T_LTYPE, cut))
                    std::memcpy(it.xddata.xdhandle, r->any.objhandle, 8);
                b->items.push_back(it);
            }
        }
    }

    // An entity with a bad value is left out, and named.
    void whole_entity(const Record& r, EntList* into)
    {
        try {
            entity(r, into);
        } catch (const BadValue& b) {
            left_out(r, b, r.type);
        }
    }

    // Sets defaults, claims the handle, reads the common groups and then the groups of its own
    // type. Values that belong in a blob are gathered in local vectors and stored after the loop,
    // when all of them are known. The entity enters its list last.
    void entity(const Record& r, EntList* into)
    {
        if (r.type == "LWPOLYLINE") {
            lwpolyline(r, into);
            return;
        }
        Entity e{};
        e.hd.enttype = uint16_t(code_of(r.type));
        default_entity(d_, e.hd, *e.en);
        claim(r.g, e.hd.enthandle);
        common(r.g, e.hd);
        const auto& g = r.g;
        adenunion& en = *e.en;
        std::string blockname;
        std::vector<std::string> mtext;
        std::vector<adxdstru> knots, ctl, fit;
        for (size_t i = 0; i < g.size() && g[i].code < 1000; i++) {
            const int c = g[i].code;
            const std::string& v = g[i].value;
            switch (e.hd.enttype) {
            case AD_ENT_LINE:
                if (c == 10) point(g, i, 10, en.line.pt0, 3);
                else if (c == 11) point(g, i, 11, en.line.pt1, 3);
                break;
            case AD_ENT_POINT:
                if (c == 10) point(g, i, 10, en.point.pt0, 3);
                else if (c == 50) en.point.xaxisang = to_double(v) * kDegree;
                break;
            case AD_ENT_CIRCLE:
                if (c == 10) point(g, i, 10, en.circle.pt0, 3);
                else if (c == 40) en.circle.radius = to_double(v);
                break;
            case AD_ENT_ARC:
                if (c == 10) point(g, i, 10, en.arc.pt0, 3);
                else if (c == 40) en.arc.radius = to_double(v);
                else if (c == 50) en.arc.stang = to_double(v) * kDegree;
                else if (c == 51) en.arc.endang = to_double(v) * kDegree;
                break;
            case AD_ENT_TEXT:
                if (c == 10) point(g, i, 10, en.text.pt0, 3);
                else if (c == 11) point(g, i, 11, en.text.tdata.secondtextloc, 2);
                else if (c == 1) copy_name(en.text.textstr, AD_TEXTSTR, text(v));
                else tdata(g[i], en.text.tdata, false);
                break;
            case AD_ENT_ATTRIB:
            case AD_ENT_ATTDEF:
                if (c == 10) point(g, i, 10, en.attrib.pt0, 3);
                else if (c == 11) point(g, i, 11, en.attrib.tdata.secondtextloc, 2);
                else if (c == 1) copy_name(en.attrib.attval, AD_TEXT, text(v));
                else if (c == 2) copy_name(en.attrib.tag, AD_NAME, text(v));
                else if (c == 3 && e.hd.enttype == AD_ENT_ATTDEF) copy_name(en.attdef.prompt, AD_TEXT, text(v));
                else if (c == 70) en.attrib.attflag = to_short(v);
                else if (c == 73) en.attrib.fieldlen = to_short(v);
                else tdata(g[i], en.attrib.tdata, true);
                break;
            case AD_ENT_SOLID:
            case AD_ENT_TRACE:
            case AD_ENT_FACE3D:
                if (c >= 10 && c <= 13) {
                    // The three kinds are filled through the same union member. The code picks the
                    // corner: 12 goes to pt2.
                    double* p[] = {en.face3d.pt0, en.face3d.pt1, en.face3d.pt2, en.face3d.pt3};
                    point(g, i, c, p[c - 10], 3);
                } else if (c == 70) en.face3d.flag = to_short(v);
                break;
            case AD_ENT_ELLIPSE:
                if (c == 10) point(g, i, 10, en.ellipse.pt0, 3);
                else if (c == 11) point(g, i, 11, en.ellipse.pt1, 3);
                else if (c == 40) en.ellipse.minortomajor = to_double(v);
                else if (c == 41) en.ellipse.startparam = to_double(v);
                else if (c == 42) en.ellipse.endparam = to_double(v);
                break;
            case AD_ENT_INSERT:
                if (c == 10) point(g, i, 10, en.insert.pt0, 3);
                else if (c == 2) {
                    block_handle(v, en.insert.blockheaderobjhandle);
                    blockname = v;
                }
                else if (c == 41) en.insert.xscale = to_double(v);
                else if (c == 42) en.insert.yscale = to_double(v);
                else if (c == 43) en.insert.zscale = to_double(v);
                else if (c == 50) en.insert.rotang = to_double(v) * kDegree;
                else if (c == 70) en.insert.numcols = to_short(v);
                else if (c == 71) en.insert.numrows = to_short(v);
                else if (c == 44) en.insert.coldist = to_double(v);
                else if (c == 45) en.insert.rowdist = to_double(v);
                else if (c == 66) en.insert.attribsfollow = char(to_short(v) != 0);
                break;
            case AD_ENT_POLYLINE:
                // The point of a POLYLINE serves only for its elevation, so x and y are read and
                // dropped.
                if (c == 10) {
                    double p[3] = {0, 0, 0};
                    point(g, i, 10, p, 3);
                    en.polyline.z1 = p[2];
                } else if (c == 70) en.polyline.polyflag = to_short(v);
                else if (c == 40) en.polyline.startwidth = to_double(v);
                else if (c == 41) en.polyline.endwidth = to_double(v);
                else if (c == 71) en.polyline.meshm = to_short(v);
                else if (c == 72) en.polyline.meshn = to_short(v);
                else if (c == 73) en.polyline.meshmdensity = to_short(v);
                else if (c == 74) en.polyline.meshndensity = to_short(v);
                else if (c == 75) en.polyline.curvetype = to_short(v);
                break;
            case AD_ENT_VERTEX:
                if (c == 10) point(g, i, 10, en.vertex.pt0, 3);
                else if (c == 40) en.vertex.startwidth = to_double(v);
                else if (c == 41) en.vertex.endwidth = to_double(v);
                else if (c == 42) en.vertex.bulge = to_double(v);
                else if (c == 50) en.vertex.tangentdir = to_double(v) * kDegree;
                else if (c == 70) en.vertex.vertexflag = to_short(v);
                else if (c >= 71 && c <= 74) {
                    // Codes 71 to 74 are the corners 0 to 3. The count follows the highest code
                    // seen: 71 and 73 alone give a count of 3, with the corner between them left
                    // at its default.
                    en.vertex.polyfacevert[c - 71] = to_short(v);
                    en.vertex.polyfacevertcount = std::max<int16_t>(en.vertex.polyfacevertcount, int16_t(c - 70));
                }
                break;
            case AD_ENT_XLINE:
            case AD_ENT_RAY:
                if (c == 10) point(g, i, 10, en.xline.pt0, 3);
                else if (c == 11) point(g, i, 11, en.xline.unitvec, 3);
                break;
            case AD_ENT_SPLINE: {
                adenspline& sp = en.spline;
                adxdstru x{};
                x.xddxfnumber = int16_t(c);
                if (c == 70) sp.flag = to_short(v);
                else if (c == 71) sp.degree = to_short(v);
                else if (c == 72) sp.numknots = to_short(v);
                else if (c == 73) sp.numctlpts = to_short(v);
                else if (c == 74) sp.numfitpts = to_short(v);
                else if (c == 42) sp.knottol = to_double(v);
                else if (c == 43) sp.ctltol = to_double(v);
                else if (c == 44) sp.fittol = to_double(v);
                else if (c == 12) point(g, i, 12, sp.sttan, 3);
                else if (c == 13) point(g, i, 13, sp.endtan, 3);
                else if (c == 40) x.xddata.xdreal = to_double(v), knots.push_back(x);
                else if (c == 41) x.xddata.xdreal = to_double(v), ctl.push_back(x);
                else if (c == 10) point(g, i, 10, x.xddata.xdpoint, 3), ctl.push_back(x);
                else if (c == 11) point(g, i, 11, x.xddata.xdpoint, 3), fit.push_back(x);
                break;
            }
            case AD_ENT_LEADER: {
                adenleader& ld = en.leader;
                if (c == 3) named(T_DIMSTYLE, v, ld.dimstyleobjhandle);
                else if (c == 71) ld.arrowheadon = to_short(v);
                else if (c == 72) ld.pathtype = to_short(v);
                else if (c == 73) ld.annottype = to_short(v);
                else if (c == 74) ld.hooklineonxdir = to_short(v);
                else if (c == 76) ld.numpoints = to_short(v);
                else if (c == 77) ld.byblockcolor = to_short(v);
                else if (c == 40) ld.boxht = to_double(v);
                else if (c == 41) ld.boxwd = to_double(v);
                else if (c == 211) point(g, i, 211, ld.xdir, 3);
                else if (c == 10) {
                    adxdstru x{};
                    x.xddxfnumber = 10;
                    point(g, i, 10, x.xddata.xdpoint, 3);
                    knots.push_back(x);
                }
                break;
            }
            case AD_ENT_SHAPE:
                if (c == 10) point(g, i, 10, en.shape.pt0, 3);
                else if (c == 40) en.shape.scale = to_double(v);
                else if (c == 41) en.shape.widthfactor = to_double(v);
                else if (c == 50) en.shape.rotang = to_double(v) * kDegree;
                else if (c == 51) en.shape.oblique = to_double(v) * kDegree;
                else if (c == 2) shape_name(text(v), en.shape);
                break;
            case AD_ENT_TOLERANCE:
                if (c == 10) point(g, i, 10, en.tolerance.pt0, 3);
                else if (c == 11) point(g, i, 11, en.tolerance.xdir, 3);
                else if (c == 1) copy_name(en.tolerance.textstr, AD_TEXTSTR, text(v));
                else if (c == 3) named(T_DIMSTYLE, v, en.tolerance.dimstyleobjhandle);
                break;
            case AD_ENT_MLINE: {
                adenmline& ml = en.mline;
                adxdstru x{};
                x.xddxfnumber = int16_t(c);
                if (c == 340) handle_set(ml.mlstyleobjhandle, to_handle(v));
                else if (c == 40) ml.scale = to_double(v);
                else if (c == 70) ml.justification = to_short(v);
                else if (c == 71) ml.openclosed = to_short(v);
                else if (c == 72) ml.numverts = to_short(v);
                else if (c == 73) ml.linesinstyle = to_short(v);
                else if (c == 10) point(g, i, 10, ml.base, 3);
                else if (c >= 11 && c <= 13) point(g, i, c, x.xddata.xdpoint, 3), ctl.push_back(x);
                else if (c == 74 || c == 75) x.xddata.xdint = to_short(v), ctl.push_back(x);
                else if (c == 41 || c == 42) x.xddata.xdreal = to_double(v), ctl.push_back(x);
                break;
            }
            case AD_ENT_DIMENSION: {
                adendimension& dm = en.dimension;
                // The order of this array is the order of codes 10 to 16, so the code minus 10 is
                // the index; the entries must not be rearranged.
                double* pts[] = {dm.defpt, dm.textmidpt, dm.dimcloneinspt, dm.defpt2, dm.defpt3, dm.defpt4, dm.defpt5};
                if (c >= 10 && c <= 16) point(g, i, c, pts[c - 10], 3);
                else if (c == 2) block_handle(v, dm.blockheaderobjhandle);
                else if (c == 3) named(T_DIMSTYLE, v, dm.dimstyleobjhandle);
                else if (c == 70) dm.dimflag = to_short(v);
                else if (c == 1) copy_name(dm.dimtext, AD_TEXT, text(v));
                else if (c == 40) dm.leaderlen = to_double(v);
                else if (c == 50) dm.dimrotang = to_double(v) * kDegree;
                else if (c == 51) dm.horizdir = to_double(v) * kDegree;
                else if (c == 52) dm.extlinerotang = to_double(v) * kDegree;
                else if (c == 53) dm.textrotang = to_double(v) * kDegree;
                break;
            }
            case AD_ENT_MTEXT:
                if (c == 10) point(g, i, 10, en.mtext.pt0, 3);
                else if (c == 11) point(g, i, 11, en.mtext.xdir, 3);
                else if (c == 40) en.mtext.boxht = to_double(v);
                else if (c == 41) en.mtext.boxwid = to_double(v);
                else if (c == 71) en.mtext.attachpt = to_short(v);
                else if (c == 72) en.mtext.drawingdir = to_short(v);
                else if (c == 7) named(T_STYLE, v, en.mtext.styleobjhandle);
                else if (c == 3 || c == 1) mtext.push_back(text(v));
                break;
            default:
                break;
            }
        }
        if (e.hd.enttype == AD_ENT_MTEXT)
            mtext_keep(d_, en.mtext, mtext);
        if (e.hd.enttype == AD_ENT_SPLINE)
            spline_data(en.spline, knots, ctl, fit);
        if (e.hd.enttype == AD_ENT_MLINE) {
            Blob* b = make_blob(d_);
            b->items = ctl;  // its vertices and parameters, in file order
            en.mline.ldblob = b;
        }
        if (e.hd.enttype == AD_ENT_SHAPE)
            shape_file(en.shape);
        if (e.hd.enttype == AD_ENT_LEADER) {
            Blob* b = make_blob(d_);
            b->items = knots;  // its points
            en.leader.ldblob = b;
        }
        if (e.hd.enttype == AD_ENT_REGION || e.hd.enttype == AD_ENT_SOLID3D || e.hd.enttype == AD_ENT_BODY)
            acis_data(en.region, r.g);
        if (e.hd.enttype == AD_ENT_ZOMBIE)
            zombie_data(en.zombie, r.type, r.g);
        if (kept_whole(e.hd.enttype)) {
            copy_name(en.zombie.dxfname, AD_NAME, r.type);
            e.raw = kept(r.g);
        }
        // Worked out before the entity is moved into its list, since e must not be read
        // afterwards. A zero handle here usually means that the block comes later in the file.
        const bool unknown = e.hd.enttype == AD_ENT_INSERT && !blockname.empty() &&
                             handle_value(e.en->insert.blockheaderobjhandle) == 0;
        EntList* l = place(std::move(e), into);
        // The entity was just appended, so it is the last of the list. The raw name is kept,
        // because block_handle converts the text itself.
        if (unknown)
            pending_.emplace_back(l, l->ents.size() - 1, blockname);
    }

    // The ACIS text of a REGION, SOLID3D or BODY: its lines (group 1) and the pieces that
    // continue a long one (group 3), decoded.
    void acis_data(adenacis& a, const std::vector<Group>& g)
    {
        Blob* b = make_blob(d_);
        adxdstru x{};
        bool own = false;
        for (const Group& y : g) {
            // Groups 1, 3 and 70 mean other things in other parts of the record, so they count
            // only between this subclass marker and the next one.
            if (y.code == 100)
                own = y.value == "AcDbModelerGeometry";
            if (!own)
                continue;
            if (y.code == 70)
                a.version = to_short(y.value);
            if (y.code != 1 && y.code != 3)
                continue;
            std::memset(&x, 0, sizeof x);
            x.xddxfnumber = int16_t(y.code);
            // DXF writes a caret as "^ " and a control character c as "^" and c + 64.
            std::string t;
            for (size_t k = 0; k < y.value.size(); k++) {
                char c = y.value[k];
                // The escape is undone before the character mapping below. "^ " gives a plain
                // caret, and "^J" gives 74 - 64 = 10, a line feed.
                if (c == '^' && k + 1 < y.value.size() && y.value[k + 1] == ' ')
                    k++;
                else if (c == '^' && k + 1 < y.value.size() && y.value[k + 1] >= '@' && y.value[k + 1] <= '_')
                    c = char(y.value[++k] - 64);
                const unsigned u = static_cast<unsigned char>(c);
                // Printable characters are mirrored around the middle of their range: 'n' is 110
                // and becomes 159 - 110 = 49, the digit 1. Blanks and control characters stay as
                // they are. Applying it twice gives the original text.
                t += u > 32 && u < 127 ? char(159 - u) : c;
            }
            copy_name(x.xddata.xdstring, AD_TEXT, t);
            b->items.push_back(x);
        }
        a.ldblob = b;
    }

    // Another kind or an OLE frame: the size of its own data and the object ids it refers to.
    void zombie_data(adenzombie& z, const std::string& type, const std::vector<Group>& g)
    {
        z.oleframeflag = int16_t(type == "OLEFRAME" ? 1 : type == "OLE2FRAME" ? 2 : 0);
        const Parts p = parts_of(g, true);
        // The field counts bits, the parts count bytes, hence the factor 8.
        z.entdatabits = int32_t(8 * p.bytes);
        z.numobjids = int32_t(p.ids.size());
        Blob* b = make_blob(d_);
        adxdstru x{};
        for (const auto& [code, v] : p.ids) {
            x.xddxfnumber = int16_t(code);
            handle_set(x.xddata.xdhandle, v);
            b->items.push_back(x);
        }
        z.ldblob = b;
        long bytes = 0, told = -1;
        bool has_told = false;
        for (const Group& y : g) {
            // Only the first group 90 is taken as the size; later ones belong to other data.
            if (y.code == 90 && !has_told) {
                told = long(to_integer(y.value, INT32_MIN, INT32_MAX));
                has_told = true;
            }
            if (y.code == 310)
                bytes += long(trim(y.value).size() / 2);
        }
        // An OLE frame states its own size, which is used unless it is missing or negative. For
        // other kinds the counted bytes are stored.
        z.databytes = int32_t(z.oleframeflag && told >= 0 ? told : bytes);
    }

    EntList* place(Entity e, EntList* into)
    {
        // A given list, that of the block being read, wins over the entity's paper space flag.
        EntList* l = into ? into : e.hd.paperspace ? d_.paper : d_.model;
        append(*l, std::move(e));
        return l;
    }

    void block_handle(const std::string& raw, AD_OBJHANDLE out)
    {
        const std::string name = text(raw);
        char cut[AD_NAME];
        copy_name(cut, AD_NAME, name);
        if (adtbunion* r = find_row(d_, T_BLKH, cut))
            std::memcpy(out, r->any.objhandle, 8);
        else
            std::memset(out, 0, 8);  // an unknown block: the reference makes nothing
    }

    // A light polyline becomes POLYLINE, its VERTEX entities and SEQEND.
    void lwpolyline(const Record& r, EntList* into)
    {
        Entity p{};
        p.hd.enttype = AD_ENT_POLYLINE;
        default_entity(d_, p.hd, *p.en);
        claim(r.g, p.hd.enthandle);
        common(r.g, p.hd);
        std::vector<adenvertex> vs;
        double width = 0;
        for (size_t i = 0; i < r.g.size() && r.g[i].code < 1000; i++) {
            const Group& x = r.g[i];
            // Keeps bit 1 (closed) and bit 128 (line type generation) and drops the rest: 131
            // becomes 129.
            if (x.code == 70) p.en->polyline.polyflag = int16_t(to_short(x.value) & (1 | 128));
            else if (x.code == 38) p.en->polyline.z1 = to_double(x.value);
            else if (x.code == 43) width = to_double(x.value);
            else if (x.code == 10) {
                adenvertex v{};
                point(r.g, i, 10, v.pt0, 2);
                // Starts with the constant width read so far; groups 40 and 41 after the vertex
                // replace it. Widths and bulges that stand before the first vertex are ignored, as
                // the tests for an empty vs below show.
                v.startwidth = v.endwidth = width;
                vs.push_back(v);
            } else if (!vs.empty() && x.code == 40) vs.back().startwidth = to_double(x.value);
            else if (!vs.empty() && x.code == 41) vs.back().endwidth = to_double(x.value);
            else if (!vs.empty() && x.code == 42) vs.back().bulge = to_double(x.value);
        }
        p.en->polyline.startwidth = p.en->polyline.endwidth = width;
        const adenhdstru base = p.hd;
        // Passed as a copy and not moved, because the loop below still reads the elevation from p.
        place(p, into);
        for (adenvertex& v : vs) {
            v.pt0[2] = p.en->polyline.z1;
            Entity e{};
            // Vertices take layer, colour, line type and the paper space flag from the polyline,
            // so place() puts them into the same list. The extended data stays with the polyline
            // alone, and each vertex gets a handle of its own.
            e.hd = base;
            e.hd.enttype = AD_ENT_VERTEX;
            e.hd.xdblob = nullptr;
            handle_set(e.hd.enthandle, new_handle(d_));
            d_.taken.insert(handle_value(e.hd.enthandle));
            e.en->vertex = v;
            place(std::move(e), into);
        }
        Entity s{};
        s.hd = base;
        s.hd.enttype = AD_ENT_SEQEND;
        s.hd.xdblob = nullptr;
        handle_set(s.hd.enthandle, new_handle(d_));
        d_.taken.insert(handle_value(s.hd.enthandle));
        place(std::move(s), into);
    }

    void objects(const std::vector<Record>& recs)
    {
        for (const Record& r : recs) {
            // Objects keep their groups whole; only an MLINESTYLE is also converted into fields.
            // Its handle is claimed after that, so one left out for a bad value uses none.
            Object o{r.type, {}, kept(r.g)};
            if (r.type == "MLINESTYLE") {
                try {
                    mlstyle(r.g, o.mlstyle);
                } catch (const BadValue& b) {
                    left_out(r, b, "the MLINESTYLE");
                    continue;
                }
            }
            claim(r.g, o.handle);
            d_.objects.push_back(std::move(o));
        }
    }
};

}  // namespace

// Returns the drawing with err set to AD_OK, or null with err telling why. The exceptions of the
// reader end here: a drawing half built is freed by its unique_ptr when one is thrown.
std::unique_ptr<Drawing> read_dxf(const char* path, int& err, std::string& refusal)
{
    // Opened as binary, so that line ends and a 0x1A byte arrive unchanged on Windows too;
    // tokenize deals with them itself.
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        err = AD_ERR_OPEN;
        return nullptr;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    // fread also returns 0 on an error, so ferror has to be asked before the file is closed;
    // otherwise a failed read would look like a short file.
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) {
        err = AD_ERR_OPEN;
        return nullptr;
    }
    try {
        Groups groups = tokenize(text);
        // The groups hold their own copies of the values, so the file's text is released here,
        // before the drawing is built, to lower the peak of memory.
        std::string().swap(text);
        Sections s = split(std::move(groups));
        refusal = {};
        auto d = std::make_unique<Drawing>();
        // Defaults for files whose header lacks these variables. They and the two lists must be in
        // place before the reader runs: the header overwrites the values, and entities are
        // appended to the lists.
        d->hd.ltscale = 1.0;
        d->hd.textsize = 2.5;
        d->model = new_list(*d);
        d->paper = new_list(*d);
        Reader(*d).run(s);
        err = AD_OK;
        return d;
    } catch (const Bad& b) {
        err = b.code;
        refusal = b.why;
        if (refusal.empty() && b.code == AD_ERR_READ)
            refusal = "a record of the drawing cannot be read";
    } catch (const BadValue&) {
        err = AD_ERR_READ;
        refusal = "a record of the drawing cannot be read";
    } catch (const std::bad_alloc&) {
        err = AD_ERR_MEMORY;
    }
    return nullptr;
}

}  // namespace dk
