// The DWG codec's bit streams and CRC: the format's bit codes written and read, its sentinels.
#pragma once

#include "dk_store.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace dk {
namespace dwg DK_HIDDEN {

// CRC-16 of the format (reflected polynomial 0xA001), from a seed.
inline uint16_t crc16(const uint8_t* p, size_t n, uint16_t crc)
{
    // Built once, on the first call. Entry i holds the effect of shifting byte i through eight
    // polynomial steps; entry 1, for example, ends as 0xC0C1.
    static const auto table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; i++) {
            uint16_t c = uint16_t(i);
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
            t[i] = c;
        }
        return t;
    }();
    // The low byte of the running value picks the entry and the rest moves down. An empty block
    // returns the seed unchanged, and passing one result as the next seed continues the sum over
    // split data.
    for (size_t i = 0; i < n; i++)
        crc = uint16_t((crc >> 8) ^ table[(crc ^ p[i]) & 0xff]);
    return crc;
}

const uint8_t S_FILE_END[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
const uint8_t S_HEADER[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                              0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
// Each byte is the bitwise complement of its S_HEADER counterpart (0xCF and 0x30); S_CLASSES and
// S_CLASSES_END pair the same way, so keep both halves of a pair in step.
const uint8_t S_HEADER_END[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                  0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const uint8_t S_CLASSES[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                               0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const uint8_t S_CLASSES_END[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                   0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};

// Thrown by BitIn when data runs out or a code has no meaning, and turned into an error number by
// guarded_read, so decoding code needs no status checks after each read.
struct Bad {
    int err;
};

// A reader's run: the drawing, or null with err the reason it stopped.
template <class Run>
std::unique_ptr<Drawing> guarded_read(Run run, int& err)
{
    // Only Bad and bad_alloc are caught here; any other exception passes through to the caller
    // with err untouched.
    try {
        std::unique_ptr<Drawing> d = run();
        err = AD_OK;
        return d;
    } catch (const Bad& b) {
        err = b.err;
    } catch (const std::bad_alloc&) {
        err = AD_ERR_MEMORY;
    }
    return nullptr;
}

// Bits written most significant first.
struct BitOut {
    std::vector<uint8_t> b;
    size_t pos = 0;  // in bits

    void bit(unsigned v)
    {
        // The buffer grows a zero byte at a time as pos reaches its end. Bits are only ORed in, so
        // the space ahead of pos has to be zero.
        if (pos / 8 >= b.size())
            b.push_back(0);
        if (v)
            b[pos / 8] |= uint8_t(0x80 >> (pos % 8));
        pos++;
    }
    void bits(uint64_t v, int n)
    {
        // Each pass fills what is left of the current byte. Writing the 5 bits 10110 at pos 6 puts
        // 10 in the last two bits, then 110 at the top of the next byte.
        while (n > 0) {
            const size_t byte = pos / 8;
            if (byte >= b.size())
                b.push_back(0);
            const int room = 8 - int(pos % 8), k = std::min(room, n);
            const unsigned chunk = unsigned(v >> (n - k)) & ((1u << k) - 1);
            b[byte] |= uint8_t(chunk << (room - k));
            pos += size_t(k);
            n -= k;
        }
    }
    void RC(unsigned v) { bits(v & 0xff, 8); }
    // Multi-byte values go out low byte first, though the bits inside each byte run high to low.
    void RS(unsigned v) { RC(v); RC(v >> 8); }
    void RL(uint32_t v) { RS(v & 0xffff); RS(v >> 16); }
    void RD(double d)
    {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; i++)
            RC(unsigned(u >> (8 * i)));
    }
    void B(bool v) { bit(v); }
    void BB(unsigned v) { bits(v, 2); }
    void BS(int v)
    {
        // Working on the 16-bit pattern sends negatives to the full form: -1 becomes 65535, and
        // BitIn::BS restores the sign through int16_t.
        const unsigned u = uint16_t(v);
        if (u == 0)
            BB(2);
        else if (u == 256)
            BB(3);
        else if (u < 256) {
            BB(1);
            RC(u);
        } else {
            BB(0);
            RS(u);
        }
    }
    void BL(int32_t v)
    {
        const uint32_t u = uint32_t(v);
        // There is no short form for 256 as in BS, and code 3 is never written because BitIn::BL
        // rejects it. Negatives are large when unsigned, so they take the full 32 bits.
        if (u == 0)
            BB(2);
        else if (u < 256) {
            BB(1);
            RC(u);
        } else {
            BB(0);
            RL(u);
        }
    }
    void BD(double d)
    {
        // Negative zero compares equal to 0.0 but would lose its sign in the short form, so it is
        // written in full.
        if (d == 0.0 && !std::signbit(d))
            BB(2);
        else if (d == 1.0)
            BB(1);
        else {
            BB(0);
            RD(d);
        }
    }
    void BD3(const double* p) { BD(p[0]); BD(p[1]); BD(p[2]); }
    void RD2(const double* p) { RD(p[0]); RD(p[1]); }
    void H(unsigned code, uint64_t v)
    {
        // Counts the significant bytes, which then follow high byte first, unlike RS and RL. H(5,
        // 0x1234) gives 0x52 0x12 0x34; a zero value is the lead byte alone. The code has to fit
        // in four bits.
        int n = 0;
        for (uint64_t t = v; t; t >>= 8)
            n++;
        RC((code << 4) | unsigned(n));
        for (int i = n - 1; i >= 0; i--)
            RC(unsigned(v >> (8 * i)));
    }
    void TV(const char* s)
    {
        const size_t n = std::strlen(s);
        BS(int(n));
        for (size_t i = 0; i < n; i++)
            RC(uint8_t(s[i]));
    }
    // Overwrites 32 bits at a bit position as RL.
    void patch_RL(size_t at, uint32_t v)
    {
        // The 32 bits must already have been written. They are cleared first because bits() can
        // only set them, and pos is restored so that appending carries on at the end.
        const size_t keep = pos;
        pos = at;
        for (int i = 0; i < 32; i++)
            b[(pos + i) / 8] &= uint8_t(~(0x80 >> ((pos + i) % 8)));
        RL(v);
        pos = keep;
    }
};

// Mirrors BitOut over a buffer it does not own, which must outlive it. As there, pos counts bits,
// so reads need not start on a byte boundary.
struct BitIn {
    const uint8_t* p;
    size_t size;  // bytes
    size_t pos = 0;

    unsigned bit()
    {
        if (pos / 8 >= size)
            throw Bad{AD_ERR_READ};
        const unsigned v = (p[pos / 8] >> (7 - pos % 8)) & 1;
        pos++;
        return v;
    }
    uint64_t bits(int n)
    {
        // The whole span is checked before anything is taken, so a failed read leaves pos where it
        // was.
        if (pos + size_t(n) > 8 * size)
            throw Bad{AD_ERR_READ};
        uint64_t v = 0;
        while (n > 0) {
            const int room = 8 - int(pos % 8), k = std::min(room, n);
            v = (v << k) | ((p[pos / 8] >> (room - k)) & ((1u << k) - 1));
            pos += size_t(k);
            n -= k;
        }
        return v;
    }
    unsigned RC() { return unsigned(bits(8)); }
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated; RL does likewise.
    unsigned RS() { const unsigned lo = RC(); return lo | (RC() << 8); }
    uint32_t RL() { const uint32_t lo = RS(); return lo | (uint32_t(RS()) << 16); }
    double RD()
    {
        uint64_t u = 0;
        for (int i = 0; i < 8; i++)
            u |= uint64_t(RC()) << (8 * i);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    bool B() { return bit(); }
    unsigned BB() { return unsigned(bits(2)); }
    int BS()
    {
        switch (BB()) {
        // The cast sign-extends the full form only; the one-byte form covers 1 to 255 and stays
        // positive.
        case 0: return int16_t(RS());
        case 1: return int(RC());
        case 2: return 0;
        default: return 256;
        }
    }
    int32_t BL()
    {
        switch (BB()) {
        case 0: return int32_t(RL());
        case 1: return int32_t(RC());
        case 2: return 0;
        default: throw Bad{AD_ERR_READ};
        }
    }
    double BD()
    {
        switch (BB()) {
        case 0: return RD();
        case 1: return 1.0;
        case 2: return 0.0;
        default: throw Bad{AD_ERR_READ};
        }
    }
    void BD3(double* v) { v[0] = BD(); v[1] = BD(); v[2] = BD(); }
    void RD2(double* v) { v[0] = RD(); v[1] = RD(); }
    // A handle reference: its code and value.
    uint64_t H(unsigned* code = nullptr)
    {
        // The low four bits give the number of value bytes and the high four the code.
        const unsigned c = RC();
        uint64_t v = 0;
        for (unsigned i = 0; i < (c & 15); i++)
            v = (v << 8) | RC();
        if (code)
            *code = c >> 4;
        return v;
    }
    // A reference made absolute against the object's own handle.
    uint64_t ref(uint64_t self)
    {
        unsigned c;
        const uint64_t v = H(&c);
        // Codes 6 and 8 mean the next and previous handle and ignore v; 10 and 12 use it as an
        // offset. With self 0x20, code 12 and v 3 give 0x1D. Other codes return v as absolute.
        switch (c) {
        case 6: return self + 1;
        case 8: return self - 1;
        case 10: return self + v;
        case 12: return self - v;
        default: return v;
        }
    }
    std::string TVs()
    {
        const int len = BS();
        if (len < 0)
            throw Bad{AD_ERR_READ};
        std::string t;
        // Zero bytes are consumed but dropped, so a terminator counted in the length does not end
        // up in the string.
        for (int i = 0; i < len; i++)
            if (const unsigned c = RC())
                t += char(c);
        return t;
    }
    void TV(char* out, size_t n)
    {
        const int len = BS();
        if (len < 0)
            throw Bad{AD_ERR_READ};
        size_t k = 0;
        // Reads all len bytes even once out is full, so the stream stays aligned for the next
        // field. With n 4, HELLO is stored as HEL. n must be at least 1, as the terminator is
        // written regardless.
        for (int i = 0; i < len; i++) {
            const unsigned c = RC();
            if (k + 1 < n && c)
                out[k++] = char(c);
        }
        out[k] = 0;
    }
};

}  // namespace dwg
}  // namespace dk
