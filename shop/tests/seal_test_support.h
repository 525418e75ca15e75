// Helpers of the sealing tests: fixture keys, key files, and opening envelopes with openssl.
#pragma once

#include "zvtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace sealtest {

inline std::string to_hex(const std::string& bytes) {
    static const char d[] = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

inline std::string from_hex(const std::string& hex) {
    std::string b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        b += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return b;
}

inline std::filesystem::path key_pem(int bits) {
    return zvtest::fixture("shop/tests/data/seal/rsa" + std::to_string(bits) + ".pem");
}

struct RsaNumbers {
    std::string modulus;   // big-endian bytes, no leading zero
    std::string exponent;
};

// Modulus and public exponent of a private key file, as openssl prints them.
inline RsaNumbers numbers_of(const std::filesystem::path& pem) {
    RsaNumbers n;
    auto mod = zvtest::run_program({"openssl", "rsa", "-in", pem.string(), "-noout", "-modulus"});
    std::string m = mod.out.substr(mod.out.find('=') + 1);
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
    if (m.size() % 2) m = "0" + m;
    n.modulus = from_hex(m);
    auto text = zvtest::run_program({"openssl", "rsa", "-in", pem.string(), "-noout", "-text"});
    size_t at = text.out.find("publicExponent:");
    unsigned long e = std::strtoul(text.out.c_str() + at + 15, nullptr, 10);
    while (e) {
        n.exponent.insert(n.exponent.begin(), static_cast<char>(e & 0xff));
        e >>= 8;
    }
    return n;
}

inline std::string right_aligned(const std::string& number, size_t width) {
    return std::string(width - number.size(), '\0') + number;
}

// The receiver's key file: 2 bytes, modulus and exponent in 128-byte fields.
inline std::string key_file(const RsaNumbers& n) {
    return std::string("\x02\x00", 2) + right_aligned(n.modulus, 128) + right_aligned(n.exponent, 128);
}

inline std::map<std::string, std::string> form_fields(const std::string& text) {
    std::map<std::string, std::string> f;
    size_t at = 0;
    while (at <= text.size()) {
        size_t amp = text.find('&', at);
        if (amp == std::string::npos) amp = text.size();
        std::string pair = text.substr(at, amp - at);
        size_t eq = pair.find('=');
        if (eq != std::string::npos) f[pair.substr(0, eq)] = pair.substr(eq + 1);
        at = amp + 1;
    }
    return f;
}

struct Opened {
    std::string key;        // the 24-byte content key
    std::string plaintext;
    std::string error;      // what openssl said when it failed
};

// Opens a sealed text with openssl alone: the key with the private key (PKCS #1 v1.5),
// the data with desx-cbc under that key and the iv.
inline Opened open_with_openssl(const std::string& sealed, const std::filesystem::path& pem) {
    Opened o;
    auto f = form_fields(sealed);
    zvtest::TempDir dir;
    auto enkey = dir.write("enkey.bin", from_hex(f["enKey"]));
    auto data = dir.write("data.bin", from_hex(f["rsa_data"]));
    auto keyOut = dir.file("key.bin");
    auto r = zvtest::run_program({"openssl", "pkeyutl", "-decrypt", "-inkey", pem.string(), "-in",
                                  enkey.string(), "-out", keyOut.string(), "-pkeyopt",
                                  "rsa_padding_mode:pkcs1"});
    if (r.status != 0) {
        o.error = r.err;
        return o;
    }
    o.key = zvtest::read_file(keyOut);
    r = zvtest::run_program({"openssl", "enc", "-d", "-desx-cbc", "-provider", "legacy", "-provider",
                             "default", "-K", to_hex(o.key), "-iv", f["iv"], "-in", data.string()});
    if (r.status != 0) {
        o.error = r.err;
        return o;
    }
    o.plaintext = r.out;
    return o;
}

// Runs a test inside a fresh directory, which holds the key file when one is written.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(old_); }
    void write_key(const std::string& contents) { dir_.write("key_public", contents); }
    void write_key_of(int bits) { write_key(key_file(numbers_of(key_pem(bits)))); }

    zvtest::TempDir dir_;
    std::filesystem::path old_;
};

// A text handed out by the objects, freed with free().
struct Text {
    explicit Text(char* p) : p_(p) {}
    ~Text() { std::free(p_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    std::string str() const { return p_ ? std::string(p_) : std::string(); }
    char* p_;
};

}  // namespace sealtest
