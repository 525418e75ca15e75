// Test-only writer of piece files older than version 4000, straight from their record layout:
// a header record, then count-headed records in the "::" form (".." when a body is too long for
// 16 bits), every number little-endian. It shares nothing with the library's reader or writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace oldfile {

// The values of one block of a count-headed record (only the kind of the block is used).
struct Block {
    std::vector<int32_t> i;
    std::vector<double> r;
    std::vector<std::string> s;
};
using Blocks = std::map<int, Block>;

struct Record {
    int32_t type = 0;
    std::vector<int32_t> ent;
    std::vector<double> ree;
    std::vector<std::string> str;
    std::string raw;        // with raw_bytes: bytes after the doubles, counted by the fifth field
    bool raw_bytes = false;
};

inline void put16(std::string& b, int32_t v)
{
    uint16_t u = (uint16_t)v;
    b += (char)(u & 0xFF);
    b += (char)(u >> 8);
}
inline void put32(std::string& b, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int k = 0; k < 4; ++k) b += (char)((u >> (8 * k)) & 0xFF);
}
inline void putd(std::string& b, double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int k = 0; k < 8; ++k) b += (char)((u >> (8 * k)) & 0xFF);
}

// Kinds of the blocks of each count-headed record: I integers, R reals, S texts.
inline const char* element_kinds() { return "IRSIRIISIIIIIIIRIIRIIRIRSIIR"; }
inline const char* profile_kinds() { return "IRSIRSIRSIRSIRSIIIIIIII"; }
inline const char* trajectory_kinds() { return "IRSIII"; }

// A record whose integers start with `ncounts` counts, one per block, the last stored negated;
// then `prefix`, then the integer blocks, the real blocks and the text blocks in block order.
inline Record counted(int32_t type, int ncounts, const char* kinds, const Blocks& blocks,
                      const std::vector<int32_t>& prefix = {})
{
    Record r;
    r.type = type;
    std::vector<int32_t> ints;
    for (int b = 0; b < ncounts; ++b) {
        auto it = blocks.find(b);
        int32_t c = 0;
        if (it != blocks.end())
            c = kinds[b] == 'I' ? (int32_t)it->second.i.size()
              : kinds[b] == 'R' ? (int32_t)it->second.r.size() : (int32_t)it->second.s.size();
        r.ent.push_back(b == ncounts - 1 ? -c : c);
    }
    r.ent.insert(r.ent.end(), prefix.begin(), prefix.end());
    for (const auto& [b, v] : blocks) {
        if (b >= ncounts) continue;
        if (kinds[b] == 'I') r.ent.insert(r.ent.end(), v.i.begin(), v.i.end());
        if (kinds[b] == 'R') r.ree.insert(r.ree.end(), v.r.begin(), v.r.end());
        if (kinds[b] == 'S') r.str.insert(r.str.end(), v.s.begin(), v.s.end());
    }
    return r;
}

inline Record plain(int32_t type, std::vector<int32_t> ent, std::vector<double> ree = {})
{
    Record r;
    r.type = type;
    r.ent = std::move(ent);
    r.ree = std::move(ree);
    return r;
}

inline Record raw(int32_t type, std::string bytes)
{
    Record r;
    r.type = type;
    r.raw = std::move(bytes);
    r.raw_bytes = true;
    return r;
}

// One element record: old number, header words from the fields, blocks.
struct Element {
    int32_t num = 5;
    int compt = 0, layer = 1, colour = 0, trait = 0, type = 2;
    bool manip = false, prof = false, sinv = false;
    int32_t prev = -1, next = -1;
    Blocks blocks;
    Record record() const
    {
        int32_t w1 = (compt & 0x1FFF) | (sinv ? 1 << 14 : 0) | (prof ? 1 << 15 : 0);
        int32_t w3 = (colour & 7) | ((trait & 3) << 3) | (manip ? 1 << 5 : 0) | ((type & 0x3FF) << 6);
        return counted(0, 28, element_kinds(), blocks, {num, w1, layer & 0xFF, w3, prev, next});
    }
};

class Writer {
public:
    bool wide = false;  // every record in the ".." form
    std::string bytes;

    void record(const Record& r)
    {
        int32_t ni = (int32_t)r.ent.size(), nr = (int32_t)r.ree.size();
        int32_t ns = r.raw_bytes ? (int32_t)r.raw.size() : (int32_t)r.str.size();
        int32_t texts = 0;
        if (r.raw_bytes) texts = (int32_t)r.raw.size();
        else
            for (const auto& s : r.str) texts += (int32_t)s.size() + 1;
        int32_t taille = 4 * ni + 8 * nr + texts;
        bool large = wide || taille > 32767 || ni > 32767 || nr > 32767 || ns > 32767 || r.type > 32767;
        if (large) {
            bytes += "..";
            for (int32_t v : {taille, r.type, ni, nr, ns}) put32(bytes, v);
        } else {
            bytes += "::";
            for (int32_t v : {taille, r.type, ni, nr, ns}) put16(bytes, v);
        }
        for (int32_t v : r.ent) put32(bytes, v);
        for (double d : r.ree) putd(bytes, d);
        if (r.raw_bytes) bytes += r.raw;
        else
            for (const auto& s : r.str) {
                bytes += s;
                bytes += '\0';
            }
    }
    void records(const std::vector<Record>& rs)
    {
        for (const Record& r : rs) record(r);
    }
    // The header record (first integer the version) and the four elements every piece starts with.
    void start(int32_t version, std::vector<int32_t> header_ints = {})
    {
        header_ints.insert(header_ints.begin(), version);
        record(plain(1, header_ints, {0.0}));
        for (int k = 1; k <= 4; ++k) {
            Element e;
            e.num = k;
            record(e.record());
        }
    }
    void save(const std::string& path) const
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
    }
};

// The first profile record that every machining section starts with (read past).
inline Record first_profile()
{
    Blocks b;
    b[0].i = {0, 1, 0, 0};
    return counted(3000, 23, profile_kinds(), b);
}

}  // namespace oldfile
