// Order sealing object: sealed texts opened by openssl, key file checks, hexadecimal and pieces.
#include "sealclient.h"
#include "seal_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace sealtest;

namespace {

// The sealing tests run in a fresh directory, put a key_public file there or leave it out, call
// rsa_encrypt and check the returned text. A success is opened again by the openssl program with
// the private key, and a failure is compared with an exact error line. SEAL_ALLOW_512 belongs to
// the whole process, so it is cleared after each test before the old directory is restored. The
// last two tests need no key and call the hexadecimal and substring helpers directly. Returned
// texts are owned by Text, which frees them.
class SealClient : public InTempDir {
protected:
    void TearDown() override {
        unsetenv("SEAL_ALLOW_512");
        InTempDir::TearDown();
    }
};

const char* const kForm = "name=Ann+Smith&item=42&qty=3&card=4111111111111111&total=19.95";

}  // namespace

TEST_F(SealClient, SealedTextOpensWithOpensslForEveryKeySize) {
    struct Case {
        int bits;
        std::string input;
    } cases[] = {
        {1024, ""}, {1024, "1234567"}, {1024, "12345678"}, {1024, kForm},
        {512, ""}, {512, kForm}, {768, kForm},
    };
    setenv("SEAL_ALLOW_512", "1", 1);  // the old keys of the table's end
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, input \"" + c.input + "\"");
        write_key_of(c.bits);
        Text sealed(rsa_encrypt(c.input.c_str()));
        auto f = form_fields(sealed.str());
        ASSERT_EQ(4u, f.size()) << sealed.str();
        // Padding fills the last 8-byte block and adds a whole block when the input already ends
        // on one: 7 bytes become 8, or 16 digits, while 8 bytes become 16, or 32 digits.
        EXPECT_EQ(16 * (c.input.size() / 8 + 1), f["rsa_data"].size());
        EXPECT_EQ(16u, f["iv"].size());
        // The sealed key is as long as the modulus. For 1024 bits that is 128 bytes, so 256
        // hexadecimal digits here, while enKeyLen counts bytes and says 128.
        EXPECT_EQ(static_cast<size_t>(c.bits / 4), f["enKey"].size());
        EXPECT_EQ(std::to_string(c.bits / 8), f["enKeyLen"]);
        // The map forgets the order of the fields, so the text is put together again to pin the
        // order and to show that nothing else stands in it.
        EXPECT_EQ(sealed.str(), "rsa_data=" + f["rsa_data"] + "&iv=" + f["iv"] + "&enKey=" + f["enKey"] +
                                    "&enKeyLen=" + f["enKeyLen"]);
        Opened o = open_with_openssl(sealed.str(), key_pem(c.bits));
        EXPECT_EQ(24u, o.key.size()) << o.error;
        EXPECT_EQ(c.input, o.plaintext) << o.error;
    }
}

// Keys under 1024 bits are refused unless the setting allows an old key of 512 bits or
// more, which is then used with a warning; nothing is sealed with a refused key.
TEST_F(SealClient, ShortKeysAreRefusedUnlessAllowed) {
    const std::string weak = "RESULTS ERROR - Key in key_public is shorter than 1024 bits\n";
    RsaNumbers tiny = numbers_of(key_pem(512));
    tiny.modulus = tiny.modulus.substr(0, 48);  // 384 bits
    // An odd modulus rules out the refusal of even ones, so this key can be turned down for its
    // length alone.
    tiny.modulus.back() = static_cast<char>(tiny.modulus.back() | 1);
    struct Case {
        const char* name;
        std::string file;
        const char* allow;
        bool sealed;
    } cases[] = {
        {"512 by default", key_file(numbers_of(key_pem(512))), nullptr, false},
        {"768 by default", key_file(numbers_of(key_pem(768))), nullptr, false},
        {"512 with another value", key_file(numbers_of(key_pem(512))), "yes", false},
        {"384 even when allowed", key_file(tiny), "1", false},
        {"512 allowed", key_file(numbers_of(key_pem(512))), "1", true},
        {"1024 by default", key_file(numbers_of(key_pem(1024))), nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable outlives a row of the table, so rows without a value must remove what the
        // row before them set.
        if (c.allow) setenv("SEAL_ALLOW_512", c.allow, 1);
        else unsetenv("SEAL_ALLOW_512");
        write_key(c.file);
        testing::internal::CaptureStderr();
        Text r(rsa_encrypt(kForm));
        std::string err = testing::internal::GetCapturedStderr();
        if (!c.sealed) {
            EXPECT_EQ(weak, r.str());
            EXPECT_EQ("", err);
            continue;
        }
        EXPECT_EQ(0u, r.str().rfind("rsa_data=", 0)) << r.str();
        // Of the rows that seal, just the 512-bit one sets the variable, so a set value also means
        // that the warning is expected. The 1024-bit row shows that a normal key gives none.
        bool old = c.allow != nullptr;
        EXPECT_EQ(old, err.find("old 512-bit key") != std::string::npos) << err;
    }
}

TEST_F(SealClient, EverySealHasFreshKeyAndIv) {
    write_key_of(1024);
    Text a(rsa_encrypt(kForm)), b(rsa_encrypt(kForm));
    auto fa = form_fields(a.str()), fb = form_fields(b.str());
    EXPECT_NE(fa["rsa_data"], fb["rsa_data"]);
    EXPECT_NE(fa["iv"], fb["iv"]);
    EXPECT_NE(fa["enKey"], fb["enKey"]);
    // PKCS #1 v1.5 padding is random, so enKey would differ even if the same content key were
    // sealed twice. The opened keys are compared to rule that out.
    EXPECT_NE(open_with_openssl(a.str(), key_pem(1024)).key, open_with_openssl(b.str(), key_pem(1024)).key);
}

TEST_F(SealClient, MissingKeyFileIsReported) {
    Text r(rsa_encrypt(kForm));
    EXPECT_EQ("RESULTS ERROR - Could not open key_public\n", r.str());
}

// A key file that is cut short or whose numbers cannot be a key is refused: an order sealed
// with it could never be opened.
TEST_F(SealClient, ShortOrDamagedKeyFileIsRefused) {
    const RsaNumbers good = numbers_of(key_pem(1024));
    const std::string whole = key_file(good);
    auto with_modulus = [&](std::string m) { return key_file({m, good.exponent}); };
    auto with_exponent = [&](std::string e) { return key_file({good.modulus, e}); };
    std::string even = good.modulus;
    // Clearing the lowest bit makes the number even without changing its length, so the length
    // check still passes.
    even.back() = static_cast<char>(even.back() & ~1);
    std::string small = good.modulus.substr(0, 30);
    small.back() = static_cast<char>(small.back() | 1);
    const std::string shortText = "RESULTS ERROR - Could not read key_public\n";
    const std::string badText = "RESULTS ERROR - Bad key in key_public\n";
    // A whole file has 2 + 128 + 128 = 258 bytes, so 130 bytes end just after the modulus. 258
    // zero bytes pass the length check and fail on their numbers. The even exponent is 65536 and
    // needs its explicit length of 3, because a plain literal would end at the first zero byte.
    struct Case {
        const char* name;
        std::string file;
        std::string text;
    } cases[] = {
        {"empty", "", shortText},
        {"modulus_only", whole.substr(0, 130), shortText},
        {"one_byte_short", whole.substr(0, whole.size() - 1), shortText},
        {"all_zero", std::string(258, '\0'), badText},
        {"even_modulus", with_modulus(even), badText},
        {"modulus_too_small", with_modulus(small), "RESULTS ERROR - Key in key_public is shorter than 1024 bits\n"},
        {"exponent_zero", with_exponent(""), badText},
        {"exponent_one", with_exponent("\x01"), badText},
        {"exponent_even", with_exponent(std::string("\x01\x00\x00", 3)), badText},
        {"exponent_not_below_modulus", key_file({good.modulus, good.modulus}), badText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_key(c.file);
        Text r(rsa_encrypt(kForm));
        EXPECT_EQ(c.text, r.str());
    }
}

TEST_F(SealClient, LongerKeyFileKeepsItsFirstKey) {
    // Reading stops after the 258 bytes of the key, so what follows them does no harm.
    write_key(key_file(numbers_of(key_pem(1024))) + "trailing bytes");
    Text r(rsa_encrypt(kForm));
    EXPECT_EQ(kForm, open_with_openssl(r.str(), key_pem(1024)).plaintext);
}

TEST(SealHex, EncodeAndDecode) {
    const unsigned char bytes[] = {0, 15, 16, 255};
    Text hex(ascii_encode(bytes, 4));
    EXPECT_EQ("000f10ff", hex.str());
    Text empty(ascii_encode(bytes, 0));
    EXPECT_EQ("", empty.str());
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"000f10ff", std::string("\x00\x0f\x10\xff", 4)},
        {"00AbFF", std::string("\x00\xab\xff", 3)},  // upper-case digits read too
        {"414", "A"},                                   // an odd digit is left out
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char* d = ascii_decode(c.text);
        // Decoded bytes may include zeros, so the comparison takes its length from the expected
        // value and the terminator is checked separately.
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(d), c.bytes.size()));
        EXPECT_EQ('\0', d[c.bytes.size()]);
        std::free(d);
    }
}

TEST(SealPieces, Strpart) {
    // Both positions are counted from zero and inclusive, so 2 to 4 gives three characters. A last
    // position one below the first gives an empty text.
    struct Case {
        const char* text;
        int first, last;
        const char* part;
    } cases[] = {
        {"abcdefgh", 2, 4, "cde"},
        {"abcdefgh", 0, 7, "abcdefgh"},
        {"abc", 0, 7, "abc"},  // clipped at the end of the text
        {"abc", 3, 2, ""},
        {"", 0, -1, ""},
    };
    for (const auto& c : cases) {
        Text p(strpart(c.text, c.first, c.last));
        EXPECT_EQ(c.part, p.str()) << c.text << " " << c.first << ".." << c.last;
    }
}
