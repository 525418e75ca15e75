// Order sealing object: DESX-CBC envelope of a text under the public key of "./key_public".
#include "sealclient.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/random.h>

namespace {

// Key file: 2 bytes not read, then modulus and exponent, big-endian, 128 bytes each.
constexpr const char* kKeyFile = "./key_public";
// With 128-byte fields this is 2 + 2 * 128 = 258 bytes. GetPublicKey refuses a shorter file and
// reads nothing past this length.
constexpr size_t kKeyFileLen = 2 + 2 * MAX_RSA_MODULUS_LEN;
// Keys are 1024 bits (the most the key file's fields hold); an old key of 512 bits or
// more is taken only when SEAL_ALLOW_512 is "1", with a warning.
constexpr unsigned int kKeyBits = 1024;
constexpr unsigned int kOldKeyBits = 512;

constexpr const char* kErrOpen = "RESULTS ERROR - Could not open key_public\n";
constexpr const char* kErrShort = "RESULTS ERROR - Could not read key_public\n";
constexpr const char* kErrBadKey = "RESULTS ERROR - Bad key in key_public\n";
constexpr const char* kErrWeakKey = "RESULTS ERROR - Key in key_public is shorter than 1024 bits\n";
constexpr const char* kErrRandom = "RESULTS ERROR - Could not read the random source\n";
constexpr const char* kErrMemory = "RESULTS ERROR - Out of memory\n";
// Used as a format by DoSealFile, which fills in the status in hexadecimal; the other texts go
// through set_error as they are.
constexpr const char* kErrSealInit = "RESULTS ERROR - Something went wrong with R_SealInit (%02x)\n";
constexpr const char* kErrSealUpdate = "RESULTS ERROR - Something went wrong with R_SealUpdate\n";
constexpr const char* kErrSealFinal = "RESULTS ERROR - Something went wrong with R_SealFinal\n";
constexpr size_t kErrRoom = 128;  // room for the longest error text

// One sealing at a time per process: DoSealFile works on these.
R_RSA_PUBLIC_KEY PUBLIC_KEY1;
R_ENVELOPE_CTX context;
int encryptionAlgorithm;
unsigned char encryptedKey[MAX_ENCRYPTED_KEY_LEN];
unsigned char* encryptedKeys[1];
unsigned int encryptedKeyLen;
unsigned char iv[8];
// A pass of DoSealFile puts at most nine bytes here: a block of eight and the terminator of the
// piece.
unsigned char partIn[24];
unsigned int partInLen;
// R_SealUpdate asks for room for its input length plus 7, so a full partIn of 24 bytes would need
// these 31.
unsigned char partOut[31];
unsigned int partOutLen;
const unsigned int block_size = 8;
char* orig_content;
// The sealed text, or the error text after a failure; room for the input rounded
// down to a block plus one block, and never less than kErrRoom.
unsigned char* encryptedContent;
unsigned int encryptedContentLen;
char* tempstr;

// The error text takes the place of the sealed data, so encryptedContent must already be allocated
// with at least kErrRoom bytes. rsa_encrypt sees to that before it calls DoSealFile.
void set_error(const char* text) { std::snprintf(reinterpret_cast<char*>(encryptedContent), kErrRoom, "%s", text); }

// Counts from the highest set bit of a big-endian number, 0 for zero. With 128 bytes that begin 00
// 03, the first nonzero byte gives 127 * 8 = 1016, and the six clear bits above its top set bit
// bring that to 1010.
unsigned int bit_length(const unsigned char* n, unsigned int len) {
    for (unsigned int i = 0; i < len; ++i) {
        if (n[i]) {
            unsigned int bits = (len - i) * 8;
            for (unsigned char top = 0x80; !(n[i] & top); top >>= 1) --bits;
            return bits;
        }
    }
    return 0;
}

// A key nobody could open an envelope with is refused: the modulus must be odd, the
// exponent odd, above 1 and below the modulus.
bool key_sound(const R_RSA_PUBLIC_KEY& k) {
    const unsigned int last = MAX_RSA_MODULUS_LEN - 1;
    if (!(k.modulus[last] & 1) || !(k.exponent[last] & 1)) return false;
    // An odd exponent of fewer than two bits can only be 1, which would leave the content key
    // unencrypted.
    if (bit_length(k.exponent, MAX_RSA_MODULUS_LEN) < 2) return false;
    // Both fields have the same length and are big-endian, so comparing them byte by byte orders
    // them as numbers.
    return std::memcmp(k.exponent, k.modulus, MAX_RSA_MODULUS_LEN) < 0;
}

// Reads the key file anew: 0 and the key, or 2 with the error text. Its size is the
// modulus's own length, up to the 1024 bits the file holds.
int GetPublicKey(R_RSA_PUBLIC_KEY** key) {
    std::FILE* f = std::fopen(kKeyFile, "rb");
    if (!f) {
        set_error(kErrOpen);
        return 2;
    }
    unsigned char raw[kKeyFileLen];
    size_t got = std::fread(raw, 1, sizeof raw, f);
    std::fclose(f);
    // Checked before anything is copied, so a truncated file never reaches PUBLIC_KEY1.
    if (got < sizeof raw) {
        set_error(kErrShort);
        return 2;
    }
    std::memcpy(PUBLIC_KEY1.modulus, raw + 2, MAX_RSA_MODULUS_LEN);
    std::memcpy(PUBLIC_KEY1.exponent, raw + 2 + MAX_RSA_MODULUS_LEN, MAX_RSA_MODULUS_LEN);
    // The file does not state a key size. A 512-bit modulus is stored behind 64 zero bytes, and
    // counting from its top bit gives 512. R_SealInit needs this exact value, since a length that
    // does not match the modulus is an error there.
    PUBLIC_KEY1.bits = bit_length(PUBLIC_KEY1.modulus, MAX_RSA_MODULUS_LEN);
    if (!key_sound(PUBLIC_KEY1)) {
        set_error(kErrBadKey);
        return 2;
    }
    // The length test comes first in the condition below, so the environment variable cannot let
    // in a key under 512 bits. Any value other than exactly "1" counts as not set.
    if (PUBLIC_KEY1.bits < kKeyBits) {
        const char* allow = std::getenv("SEAL_ALLOW_512");
        if (PUBLIC_KEY1.bits < kOldKeyBits || !allow || std::strcmp(allow, "1") != 0) {
            set_error(kErrWeakKey);
            return 2;
        }
        // The warning goes to stderr and not into the result, because the sealing still succeeds.
        std::fprintf(stderr, "sealclient: key_public holds an old %u-bit key; replace it with a 1024-bit key\n",
                     PUBLIC_KEY1.bits);
    }
    *key = &PUBLIC_KEY1;
    return 0;
}

int GetEncryptionAlgorithm(int* algorithm) {
    *algorithm = EA_DESX_CBC;
    return 0;
}

bool system_random(unsigned char* out, size_t len) {
    while (len > 0) {
        // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on from where it stopped until len reaches 0.
        ssize_t n = getrandom(out, len, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// Seeds the structure one byte at a time from the system's random source; false when
// the source cannot be read (a predictable key is never used).
bool InitRandomStruct(R_RANDOM_STRUCT* randomStruct) {
    R_RandomInit(randomStruct);
    unsigned int needed = 0;
    R_GetRandomBytesNeeded(&needed, randomStruct);
    // The structure itself says when it has enough. Each byte mixed in lowers the need by one,
    // from RANDOM_BYTES_NEEDED to 0, and R_SealInit fails with RE_NEED_RANDOM while some is still
    // wanted.
    while (needed > 0) {
        unsigned char seedByte;
        if (!system_random(&seedByte, 1)) return false;
        R_RandomUpdate(randomStruct, &seedByte, 1);
        R_memset(&seedByte, 0, 1);
        R_GetRandomBytesNeeded(&needed, randomStruct);
    }
    return true;
}

// Does no bounds check: the room worked out in rsa_encrypt has to cover every block that
// DoSealFile appends.
void append_sealed(const unsigned char* bytes, unsigned int len) {
    std::memcpy(encryptedContent + encryptedContentLen, bytes, len);
    encryptedContentLen += len;
}

// Gives the caller a text of its own, since encryptedContent is freed before rsa_encrypt returns
// and the error constants must not be passed to free(). Null when memory runs out.
char* copy_text(const char* s) {
    size_t n = std::strlen(s) + 1;
    char* c = static_cast<char*>(std::malloc(n));
    if (c) std::memcpy(c, s, n);
    return c;
}

// The pointers are set to null so that a second call does nothing; rsa_encrypt calls this both on
// entry and before it returns.
void free_work() {
    std::free(orig_content);
    orig_content = nullptr;
    std::free(encryptedContent);
    encryptedContent = nullptr;
}

}  // namespace

extern "C" {

// Works on orig_content and encryptedContent, which rsa_encrypt must have set up. On success the
// iv, the encrypted key and the sealed bytes stay in the shared variables for rsa_encrypt to
// encode.
int DoSealFile(R_RANDOM_STRUCT* randomStruct) {
    R_RSA_PUBLIC_KEY* publicKeys[1];
    if (GetPublicKey(&publicKeys[0])) return 2;
    GetEncryptionAlgorithm(&encryptionAlgorithm);
    encryptedKeys[0] = encryptedKey;

    int status = R_SealInit(&context, encryptedKeys, &encryptedKeyLen, iv, 1, publicKeys,
                            encryptionAlgorithm, randomStruct);
    if (status) {
        char text[kErrRoom];
        std::snprintf(text, sizeof text, kErrSealInit, static_cast<unsigned>(status));
        set_error(text);
        return 2;
    }

    // append_sealed writes at this offset, which still holds the length of the previous sealing.
    encryptedContentLen = 0;
    const int len = static_cast<int>(std::strlen(orig_content));
    // Takes the text in blocks of eight. A text of 10 characters gives pieces of 8 and 2; one of 8
    // gives a piece of 8 and then an empty one, for which R_SealUpdate is called with length 0.
    for (int pos = 0;; pos += block_size) {
        int n = len - pos < static_cast<int>(block_size) ? len - pos : static_cast<int>(block_size);
        char* piece = strpart(orig_content, pos, pos + n - 1);
        if (!piece) {
            set_error(kErrMemory);
            return 2;
        }
        // The terminator is copied along but not counted in partInLen, so it is not sealed.
        std::memcpy(partIn, piece, static_cast<size_t>(n) + 1);
        partInLen = static_cast<unsigned int>(n);
        std::free(piece);
        if (R_SealUpdate(&context, partOut, &partOutLen, partIn, partInLen)) {
            set_error(kErrSealUpdate);
            return 2;
        }
        append_sealed(partOut, partOutLen);
        if (len < pos + static_cast<int>(block_size)) break;
    }
    // Padding always adds 1 to 8 bytes, so even an empty text ends in one sealed block.
    if (R_SealFinal(&context, partOut, &partOutLen)) {
        set_error(kErrSealFinal);
        return 2;
    }
    append_sealed(partOut, partOutLen);

    // The context holds the content key and partIn the last piece of plain text, so both are
    // cleared once the sealing is done.
    R_memset(reinterpret_cast<POINTER>(&context), 0, sizeof context);
    R_memset(partIn, 0, sizeof partIn);
    return 0;
}

char* rsa_encrypt(const char* in) {
    free_work();
    size_t len = std::strlen(in);
    // Padding fills up the last block or adds a whole one: 10 characters need 8 + 8 = 16 bytes,
    // and 8 characters also need 16. Small results are raised to kErrRoom so that set_error has
    // its room.
    size_t sealedRoom = len / block_size * block_size + block_size;
    if (sealedRoom < kErrRoom) sealedRoom = kErrRoom;
    orig_content = static_cast<char*>(std::malloc(len + 1));
    encryptedContent = static_cast<unsigned char*>(std::malloc(sealedRoom));
    if (!orig_content || !encryptedContent) {
        free_work();
        return nullptr;
    }
    R_memset(encryptedContent, 0, static_cast<unsigned int>(sealedRoom));
    std::memcpy(orig_content, in, len + 1);

    R_RANDOM_STRUCT randomStruct;
    char* result;
    if (!InitRandomStruct(&randomStruct)) {
        result = copy_text(kErrRandom);
    } else if (DoSealFile(&randomStruct)) {
        result = copy_text(reinterpret_cast<char*>(encryptedContent));
    } else {
        char* data = ascii_encode(encryptedContent, encryptedContentLen);
        char* ivText = ascii_encode(iv, sizeof iv);
        char* keyText = ascii_encode(encryptedKey, encryptedKeyLen);
        result = nullptr;
        // If one of the three encodings could not be allocated the result stays null; the others
        // are still freed below.
        if (data && ivText && keyText) {
            const char* format = "rsa_data=%s&iv=%s&enKey=%s&enKeyLen=%d";
            // The first call only measures. For an 8-character text and a 1024-bit key it gives 9
            // + 32 + 4 + 16 + 7 + 256 + 10 + 3 = 337 characters, and one more is allocated for the
            // terminator.
            int n = std::snprintf(nullptr, 0, format, data, ivText, keyText, encryptedKeyLen);
            tempstr = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
            if (tempstr) {
                R_memset(reinterpret_cast<POINTER>(tempstr), 0, static_cast<unsigned int>(n) + 1);
                std::snprintf(tempstr, static_cast<size_t>(n) + 1, format, data, ivText, keyText,
                              encryptedKeyLen);
            }
            // The text now belongs to the caller; free_work does not touch tempstr.
            result = tempstr;
        }
        std::free(data);
        std::free(ivText);
        std::free(keyText);
    }
    // The seed state and the plain text are cleared before their memory is given up. This has to
    // follow the branches above, which still read the working buffers.
    R_memset(reinterpret_cast<POINTER>(&randomStruct), 0, sizeof randomStruct);
    R_memset(reinterpret_cast<POINTER>(orig_content), 0, static_cast<unsigned int>(len));
    free_work();
    return result;
}

char* ascii_encode(const unsigned char* bytes, unsigned int count) {
    static const char digits[] = "0123456789abcdef";
    char* text = static_cast<char*>(std::malloc(2 * static_cast<size_t>(count) + 1));
    if (!text) return nullptr;
    for (unsigned int i = 0; i < count; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    text[2 * static_cast<size_t>(count)] = '\0';
    return text;
}

// Both cases of letters are read; other characters give undefined values, as before.
static int hex_value(char c) {
    // Codes 48 to 57 are the digits; below, 'a' is 97, and 97 - 87 = 10.
    if (c < 58) return c - 48;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 87;
}

unsigned char* ascii_decode(const char* text) {
    // An odd last digit is dropped: "4e6" gives the single byte 4e.
    size_t pairs = std::strlen(text) / 2;
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(pairs + 1));
    if (!bytes) return nullptr;
    for (size_t i = 0; i < pairs; ++i)
        bytes[i] = static_cast<unsigned char>(16 * hex_value(text[2 * i]) + hex_value(text[2 * i + 1]));
    bytes[pairs] = '\0';
    return bytes;
}

// An empty range gives an empty string and not null, so null means that memory ran out. DoSealFile
// depends on this for its last piece: positions 8 to 7 of an 8-character text give n = 0.
char* strpart(const char* text, int first, int last) {
    int len = static_cast<int>(std::strlen(text));
    if (first < 0) first = 0;
    if (last >= len) last = len - 1;
    int n = last >= first ? last - first + 1 : 0;
    char* part = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!part) return nullptr;
    std::memcpy(part, text + first, static_cast<size_t>(n));
    part[n] = '\0';
    return part;
}

}  // extern "C"
