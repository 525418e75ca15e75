// Envelope layer: DESX key layout against openssl, random structure and sealing calls.
#include "desx.h"
#include "digest.h"
#include "rsaref.h"
#include "seal_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sealtest;

namespace {

// All values are hexadecimal: 24 bytes of key, 8 of iv, and plain and cipher text of equal length,
// as no padding is added at this level.
struct DesxCase {
    const char* name;
    const char* key;  // DES key, input whitening, output whitening
    const char* iv;
    const char* plain;
    const char* cipher;
};

// Expected values from openssl's desx-cbc; the second row, without whitening, is the
// published DES-CBC vector.
const DesxCase kDesx[] = {
    {"whitened", "0123456789abcdeff0e1d2c3b4a596871122334455667788", "1234567890abcdef",
     "4e6f77206973207468652074696d6520666f7220616c6c20",
     "4db0d0573c71b611af36fb218947a7f83b31c4d37c09046b"},
    {"plain_des", "0123456789abcdef00000000000000000000000000000000", "1234567890abcdef",
     "4e6f77206973207468652074696d6520666f7220616c6c20",
     "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"},
};

// Takes raw bytes, not hexadecimal. The chain is a local copy because iv is constant here, and
// plain must be a multiple of 8 bytes long or the call returns RE_LEN.
std::string desx(const std::string& key, const std::string& iv, const std::string& plain) {
    std::string out(plain.size(), '\0');
    unsigned char chain[8];
    std::memcpy(chain, iv.data(), 8);
    EXPECT_EQ(0, desx_cbc_encrypt(reinterpret_cast<const unsigned char*>(key.data()), chain,
                                  reinterpret_cast<const unsigned char*>(plain.data()),
                                  reinterpret_cast<unsigned char*>(out.data()), plain.size()));
    return out;
}

std::string openssl_desx(const std::string& keyHex, const std::string& ivHex, const std::string& plain) {
    zvtest::TempDir dir;
    auto in = dir.write("plain.bin", plain);
    // DESX is in OpenSSL's legacy provider. Naming a provider stops the default one from being
    // loaded by itself, so both are named. With -nopad the output has the length of the input and
    // can be compared directly.
    auto r = zvtest::run_program({"openssl", "enc", "-e", "-desx-cbc", "-nopad", "-provider", "legacy",
                                  "-provider", "default", "-K", keyHex, "-iv", ivHex, "-in", in.string()});
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

// Fills the whole need with one repeated byte in a single update, so equal values give equal keys
// and ivs and the tests can be repeated.
void seed(R_RANDOM_STRUCT* rs, unsigned char value) {
    R_RandomInit(rs);
    std::vector<unsigned char> bytes(RANDOM_BYTES_NEEDED, value);
    R_RandomUpdate(rs, bytes.data(), static_cast<unsigned int>(bytes.size()));
}

R_RSA_PUBLIC_KEY public_key(int bits) {
    R_RSA_PUBLIC_KEY k{};
    RsaNumbers n = numbers_of(key_pem(bits));
    k.bits = static_cast<unsigned int>(bits);
    // The fields are always 128 bytes, so a 512-bit modulus is put behind 64 zero bytes.
    std::string m = right_aligned(n.modulus, MAX_RSA_MODULUS_LEN);
    std::string e = right_aligned(n.exponent, MAX_RSA_MODULUS_LEN);
    std::memcpy(k.modulus, m.data(), MAX_RSA_MODULUS_LEN);
    std::memcpy(k.exponent, e.data(), MAX_RSA_MODULUS_LEN);
    return k;
}

struct Sealed {
    // Not a value the sealing calls return, so a result that was never filled in cannot pass for
    // success.
    int status = -1;
    std::string key, iv, data;
};

// Seals `text` in pieces of `piece` bytes with a structure seeded by `seedValue`.
Sealed seal(const R_RSA_PUBLIC_KEY& key, const std::string& text, size_t piece, unsigned char seedValue) {
    Sealed s;
    R_RANDOM_STRUCT rs;
    seed(&rs, seedValue);
    R_ENVELOPE_CTX ctx;
    unsigned char ek[MAX_ENCRYPTED_KEY_LEN];
    unsigned char* eks[1] = {ek};
    unsigned int ekLen = 0;
    unsigned char iv[8];
    // R_SealInit takes pointers to non-constant keys, so it is given a copy of the caller's.
    R_RSA_PUBLIC_KEY k = key;
    R_RSA_PUBLIC_KEY* keys[1] = {&k};
    s.status = R_SealInit(&ctx, eks, &ekLen, iv, 1, keys, EA_DESX_CBC, &rs);
    if (s.status) return s;
    s.key.assign(reinterpret_cast<char*>(ek), ekLen);
    s.iv.assign(reinterpret_cast<char*>(iv), 8);
    // R_SealUpdate may need the piece length plus 7, so pieces of up to 57 bytes fit. The longest
    // text here is 45 bytes and needs room for 52.
    unsigned char out[64];
    unsigned int outLen = 0;
    // A call may give no output at all while a block is unfinished, so what is appended is outLen
    // bytes and not the size of the piece.
    for (size_t at = 0; at < text.size(); at += piece) {
        std::string p = text.substr(at, piece);
        EXPECT_EQ(0, R_SealUpdate(&ctx, out, &outLen, reinterpret_cast<unsigned char*>(p.data()),
                                  static_cast<unsigned int>(p.size())));
        s.data.append(reinterpret_cast<char*>(out), outLen);
    }
    EXPECT_EQ(0, R_SealFinal(&ctx, out, &outLen));
    s.data.append(reinterpret_cast<char*>(out), outLen);
    return s;
}

// Uses the field names of rsa_encrypt, so that the same openssl helper can open envelopes made
// directly with the R_Seal calls. The enKeyLen field is left out.
std::string sealed_text(const Sealed& s) {
    return "rsa_data=" + to_hex(s.data) + "&iv=" + to_hex(s.iv) + "&enKey=" + to_hex(s.key);
}

}  // namespace

TEST(SealRsaref, DesxMatchesKnownAnswersAndOpenssl) {
    for (const auto& c : kDesx) {
        SCOPED_TRACE(c.name);
        std::string got = desx(from_hex(c.key), from_hex(c.iv), from_hex(c.plain));
        EXPECT_EQ(c.cipher, to_hex(got));
        // Checks the table against openssl as well, so a wrong expected value cannot go unnoticed
        // together with a matching error in the code.
        EXPECT_EQ(c.cipher, to_hex(openssl_desx(c.key, c.iv, from_hex(c.plain))));
    }
}

TEST(SealRsaref, DesxKeyLayoutIsDesKeyThenInputThenOutputWhitening) {
    // Swapping the two whitening halves must change the result: openssl agrees only
    // with the one order.
    const std::string key = "0123456789abcdef" "f0e1d2c3b4a59687" "1122334455667788";
    const std::string swapped = "0123456789abcdef" "1122334455667788" "f0e1d2c3b4a59687";
    const std::string plain = from_hex(kDesx[0].plain);
    EXPECT_NE(to_hex(desx(from_hex(swapped), from_hex(kDesx[0].iv), plain)), kDesx[0].cipher);
    std::string longer(200, 'x');
    // Since 37 is odd, the 200 bytes all differ modulo 256, so swapped or repeated blocks would
    // show. The length makes 25 blocks, enough to test the chaining.
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<char>(i * 37 + 11);
    EXPECT_EQ(to_hex(openssl_desx(key, "0011223344556677", longer)),
              to_hex(desx(from_hex(key), from_hex("0011223344556677"), longer)));
}

TEST(SealRsaref, DesxRefusesPartialBlocks) {
    unsigned char key[24] = {}, chain[8] = {}, buf[16] = {};
    // Nine bytes are one block and one byte over; padding is the work of R_SealFinal, not of the
    // cipher.
    EXPECT_EQ(RE_LEN, desx_cbc_encrypt(key, chain, buf, buf, 9));
}

TEST(SealRsaref, RandomStructureWantsItsSeedFirst) {
    R_RANDOM_STRUCT rs;
    unsigned int needed = 0;
    R_RandomInit(&rs);
    R_GetRandomBytesNeeded(&needed, &rs);
    EXPECT_EQ(RANDOM_BYTES_NEEDED, needed);
    unsigned char b = 7;
    // One byte mixed in lowers the need by exactly one, from 256 to 255. InitRandomStruct in the
    // sealing object relies on this count to end its loop.
    R_RandomUpdate(&rs, &b, 1);
    R_GetRandomBytesNeeded(&needed, &rs);
    EXPECT_EQ(RANDOM_BYTES_NEEDED - 1, needed);

    R_RSA_PUBLIC_KEY k = public_key(512);
    R_RSA_PUBLIC_KEY* keys[1] = {&k};
    R_ENVELOPE_CTX ctx;
    unsigned char ek[MAX_ENCRYPTED_KEY_LEN], iv[8];
    unsigned char* eks[1] = {ek};
    unsigned int ekLen = 0;
    // The key and the cipher are valid here, so the missing seed is the one reason left for
    // refusing.
    EXPECT_EQ(RE_NEED_RANDOM, R_SealInit(&ctx, eks, &ekLen, iv, 1, keys, EA_DESX_CBC, &rs));
}

TEST(SealRsaref, SealInitRefusesBadArguments) {
    // One real 768-bit key serves all cases; each changes just the stated bits or the cipher, so
    // the status can be traced to that change.
    R_RSA_PUBLIC_KEY good = public_key(768);
    struct Case {
        const char* name;
        unsigned int bits;
        int algorithm;
        int status;
    } cases[] = {
        {"other_cipher", 768, 1, RE_ENCRYPTION_ALGORITHM},
        {"too_long", 1025, EA_DESX_CBC, RE_MODULUS_LEN},
        {"too_short_for_the_key", 200, EA_DESX_CBC, RE_MODULUS_LEN},
        {"bits_not_the_modulus", 760, EA_DESX_CBC, RE_PUBLIC_KEY},
        {"bits_too_many", 776, EA_DESX_CBC, RE_PUBLIC_KEY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        R_RANDOM_STRUCT rs;
        // Seeded in full, so that RE_NEED_RANDOM cannot hide the error each case expects.
        seed(&rs, 1);
        R_RSA_PUBLIC_KEY k = good;
        k.bits = c.bits;
        R_RSA_PUBLIC_KEY* keys[1] = {&k};
        R_ENVELOPE_CTX ctx;
        unsigned char ek[MAX_ENCRYPTED_KEY_LEN], iv[8];
        unsigned char* eks[1] = {ek};
        unsigned int ekLen = 0;
        EXPECT_EQ(c.status, R_SealInit(&ctx, eks, &ekLen, iv, 1, keys, c.algorithm, &rs));
    }
}

TEST(SealRsaref, SealedInAnyPiecesOpensWithOpenssl) {
    const std::string text = "item=42&qty=3&name=Ann+Smith&addr=1+Long+Road";
    for (int bits : {512, 1024}) {
        SCOPED_TRACE(bits);
        R_RSA_PUBLIC_KEY k = public_key(bits);
        Sealed whole = seal(k, text, text.size(), 9);
        ASSERT_EQ(0, whole.status);
        // The encrypted key is as long as the modulus: 64 bytes for 512 bits and 128 for 1024.
        EXPECT_EQ(static_cast<size_t>(bits / 8), whole.key.size());
        // The text has 45 bytes, so 8 * (5 + 1) = 48 are expected, three of them padding.
        EXPECT_EQ(8 * (text.size() / 8 + 1), whole.data.size());
        // The sizes cover pieces below a block, pieces that do not line up with blocks, exactly
        // one block, and more than one block. The carried bytes in the context must make them all
        // come out alike.
        for (size_t piece : {1, 3, 8, 13}) {
            SCOPED_TRACE(piece);
            Sealed s = seal(k, text, piece, 9);
            EXPECT_EQ(to_hex(whole.data), to_hex(s.data));  // same seed, same key and iv
        }
        Opened o = open_with_openssl(sealed_text(whole), key_pem(bits));
        EXPECT_EQ(text, o.plaintext) << o.error;
    }
}

TEST(SealRsaref, SeedDecidesKeyAndIv) {
    R_RSA_PUBLIC_KEY k = public_key(512);
    Sealed a = seal(k, "same", 4, 1), b = seal(k, "same", 4, 2);
    EXPECT_NE(to_hex(a.iv), to_hex(b.iv));
    EXPECT_NE(to_hex(a.data), to_hex(b.data));
    // Compares the content keys after opening. The encrypted keys would not prove this, as random
    // padding alone can make them differ.
    EXPECT_NE(open_with_openssl(sealed_text(a), key_pem(512)).key,
              open_with_openssl(sealed_text(b), key_pem(512)).key);
}

TEST(SealRsaref, MemsetFills) {
    unsigned char buf[5] = {1, 2, 3, 4, 5};
    R_memset(buf, 0, 4);
    // The length stops one byte short of the array, so the last 5 shows that nothing is written
    // past it.
    EXPECT_EQ(0, std::memcmp(buf, "\0\0\0\0\5", 5));
}

// Published vectors: RFC 1321's suite for MD5, RFC 4231's cases 1, 2 and 6 for HMAC-SHA-256
// (case 6 has a key longer than a block, which is hashed first).
TEST(SealRsaref, DigestsMatchPublishedVectors) {
    // The inputs are empty, short, and 80 characters long; the last is more than MD5's 64-byte
    // block, so the digest has to run over several blocks.
    const struct {
        const char* data;
        const char* md5;
    } md5s[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : md5s) {
        unsigned char d[MD5_DIGEST_LEN];
        R_DigestMD5(d, reinterpret_cast<const unsigned char*>(c.data), std::strlen(c.data));
        EXPECT_EQ(to_hex(std::string(reinterpret_cast<char*>(d), sizeof d)), c.md5) << c.data;
    }
    // Keys and data are strings with a length of their own, so they are passed by size and do not
    // depend on a terminator. The 131-byte key is the one longer than SHA-256's 64-byte block.
    const struct {
        std::string key, data;
        const char* mac;
    } macs[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : macs) {
        unsigned char d[HMAC_SHA256_DIGEST_LEN];
        R_KeyedDigestSHA256(d, reinterpret_cast<const unsigned char*>(c.key.data()), c.key.size(),
                            reinterpret_cast<const unsigned char*>(c.data.data()), c.data.size());
        EXPECT_EQ(to_hex(std::string(reinterpret_cast<char*>(d), sizeof d)), c.mac) << c.data;
    }
}
