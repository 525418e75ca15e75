// Envelope calls over Nettle: a SHA-256 random generator, DESX-CBC and PKCS #1 v1.5 key transport.
#include "rsaref.h"
#include "desx.h"

#include <cstring>

#include <gmp.h>
#include <nettle/bignum.h>
#include <nettle/des.h>
#include <nettle/rsa.h>
#include <nettle/sha2.h>

namespace {

// Seals data for several receivers: one random content key encrypts the data with DESX-CBC, and
// RSA encrypts that key once per public key. The generator comes first: R_RandomInit, then
// R_RandomUpdate until no more bytes are needed. R_SealInit then draws the key and the IV,
// R_SealUpdate takes data in pieces of any size, and R_SealFinal pads the last block and wipes the
// context. The chain block in the context links the calls, so pieces must arrive in order.
constexpr unsigned int kDesxKeyLen = 24;
constexpr unsigned int kBlock = 8;
// PKCS #1 v1.5 type 2 needs 11 bytes beside the message.
constexpr unsigned int kMinModulusLen = kDesxKeyLen + 11;

// Output block i of the generator is SHA-256(state || i as 8 big-endian bytes).
void random_block(R_RANDOM_STRUCT* rs, unsigned char out[SHA256_DIGEST_SIZE]) {
    unsigned char count[8];
    // Advancing the counter on each call keeps blocks drawn from one state apart; a count of 258
    // is hashed as six zero bytes, then 1 and 2.
    unsigned long long c = rs->counter++;
    for (int i = 7; i >= 0; --i) {
        count[i] = static_cast<unsigned char>(c & 0xff);
        c >>= 8;
    }
    sha256_ctx h;
    sha256_init(&h);
    sha256_update(&h, sizeof rs->state, rs->state);
    sha256_update(&h, sizeof count, count);
    sha256_digest(&h, SHA256_DIGEST_SIZE, out);
}

// Fills len bytes from a seeded structure; its signature is Nettle's random function.
void random_bytes(void* ctx, size_t len, uint8_t* dst) {
    auto* rs = static_cast<R_RANDOM_STRUCT*>(ctx);
    unsigned char block[SHA256_DIGEST_SIZE];
    while (len > 0) {
        random_block(rs, block);
        // The unused end of the last block is dropped: a 24-byte key uses up one 32-byte block,
        // and the 8-byte IV starts on the next.
        size_t n = len < sizeof block ? len : sizeof block;
        std::memcpy(dst, block, n);
        dst += n;
        len -= n;
    }
    R_memset(block, 0, sizeof block);
}

// A DES key with its weak and semi-weak variants is drawn again.
void draw_content_key(R_RANDOM_STRUCT* rs, unsigned char key[kDesxKeyLen]) {
    for (;;) {
        random_bytes(rs, kDesxKeyLen, key);
        des_ctx d;
        // Nettle returns 0 for a weak key. All 24 bytes are then drawn again, whitening included.
        int good = des_set_key(&d, key);
        R_memset(reinterpret_cast<POINTER>(&d), 0, sizeof d);
        if (good) return;
    }
}

// Encrypts the content key for one public key; the result has the modulus length.
int encrypt_key(const R_RSA_PUBLIC_KEY* pk, R_RANDOM_STRUCT* rs, const unsigned char* key,
                unsigned char* out, unsigned int* outLen) {
    // Checked before the length is used to step into the fixed-size modulus array.
    if (pk->bits > MAX_RSA_MODULUS_BITS) return RE_MODULUS_LEN;
    unsigned int len = (pk->bits + 7) / 8;
    if (len < kMinModulusLen) return RE_MODULUS_LEN;
    // The modulus sits at the end of its array: 1024 bits use the last 128 bytes, and the bytes
    // before them must be zero.
    const unsigned char* n = pk->modulus + (MAX_RSA_MODULUS_LEN - len);
    for (const unsigned char* p = pk->modulus; p < n; ++p)
        if (*p) return RE_PUBLIC_KEY;

    rsa_public_key pub;
    rsa_public_key_init(&pub);
    nettle_mpz_set_str_256_u(pub.n, len, n);
    nettle_mpz_set_str_256_u(pub.e, MAX_RSA_MODULUS_LEN, pk->exponent);
    int status = 0;
    // The declared size must be the true one, since the output length comes from it. The exponent
    // must be odd and lie between 1 and the modulus; Nettle's own preparation runs only after
    // these tests pass.
    if (mpz_sizeinbase(pub.n, 2) != pk->bits || mpz_even_p(pub.n) || mpz_even_p(pub.e) ||
        mpz_cmp_ui(pub.e, 1) <= 0 || mpz_cmp(pub.e, pub.n) >= 0 || !rsa_public_key_prepare(&pub)) {
        status = RE_PUBLIC_KEY;
    } else {
        mpz_t c;
        mpz_init(c);
        // The padding bytes come from the same generator, so sealing one key for several receivers
        // moves it on each time.
        if (!rsa_encrypt(&pub, rs, random_bytes, kDesxKeyLen, key, c)) {
            status = RE_PUBLIC_KEY;
        } else {
            // Written at full modulus length, with leading zeros where the number is shorter; out
            // must have room for that many bytes.
            nettle_mpz_get_str_256(len, out, c);
            *outLen = len;
        }
        mpz_clear(c);
    }
    rsa_public_key_clear(&pub);
    return status;
}

void encrypt_block(R_ENVELOPE_CTX* ctx, const unsigned char in[kBlock], unsigned char out[kBlock]) {
    desx_cbc_encrypt(ctx->key, ctx->chain, in, out, kBlock);
}

}  // namespace

int desx_cbc_encrypt(const unsigned char key[24], unsigned char chain[8],
                     const unsigned char* in, unsigned char* out, std::size_t len) {
    // Refused before anything is written, so chain and out are unchanged.
    if (len % kBlock) return RE_LEN;
    des_ctx d;
    des_set_key(&d, key);  // a weak key still gets its schedule
    const unsigned char* k1 = key + 8;
    const unsigned char* k2 = key + 16;
    for (std::size_t at = 0; at < len; at += kBlock) {
        unsigned char x[kBlock];
        // Each block is gathered in x before out is written, so in and out may be the same buffer.
        for (unsigned i = 0; i < kBlock; ++i) x[i] = in[at + i] ^ chain[i] ^ k1[i];
        des_encrypt(&d, kBlock, x, x);
        // The ciphertext, output whitening included, becomes the chain for the next block or the
        // next call.
        for (unsigned i = 0; i < kBlock; ++i) out[at + i] = chain[i] = x[i] ^ k2[i];
    }
    R_memset(reinterpret_cast<POINTER>(&d), 0, sizeof d);
    return 0;
}

extern "C" {

int R_RandomInit(R_RANDOM_STRUCT* randomStruct) {
    R_memset(reinterpret_cast<POINTER>(randomStruct), 0, sizeof *randomStruct);
    randomStruct->bytesNeeded = RANDOM_BYTES_NEEDED;
    return 0;
}

// Replaces the state with the hash of the old state and the new block, so earlier seeding still
// counts. The counter can restart at 0 because the state it is hashed with has changed.
int R_RandomUpdate(R_RANDOM_STRUCT* randomStruct, unsigned char* block, unsigned int len) {
    sha256_ctx h;
    sha256_init(&h);
    sha256_update(&h, sizeof randomStruct->state, randomStruct->state);
    sha256_update(&h, len, block);
    sha256_digest(&h, sizeof randomStruct->state, randomStruct->state);
    randomStruct->counter = 0;
    // Counts the bytes supplied and stops at 0: with 20 still needed, a block of 32 leaves 0 and
    // does not wrap round.
    randomStruct->bytesNeeded = len < randomStruct->bytesNeeded ? randomStruct->bytesNeeded - len : 0;
    return 0;
}

int R_GetRandomBytesNeeded(unsigned int* bytesNeeded, R_RANDOM_STRUCT* randomStruct) {
    *bytesNeeded = randomStruct->bytesNeeded;
    return 0;
}

int R_SealInit(R_ENVELOPE_CTX* context, unsigned char** encryptedKeys,
               unsigned int* encryptedKeyLens, unsigned char iv[8], unsigned int publicKeyCount,
               R_RSA_PUBLIC_KEY** publicKeys, int encryptionAlgorithm,
               R_RANDOM_STRUCT* randomStruct) {
    if (encryptionAlgorithm != EA_DESX_CBC) return RE_ENCRYPTION_ALGORITHM;
    // Both refusals come before the context is touched.
    if (randomStruct->bytesNeeded > 0) return RE_NEED_RANDOM;
    R_memset(reinterpret_cast<POINTER>(context), 0, sizeof *context);
    context->encryptionAlgorithm = encryptionAlgorithm;
    draw_content_key(randomStruct, context->key);
    random_bytes(randomStruct, kBlock, iv);
    // The chain is a separate copy, so the caller's IV stays as drawn while encryption changes the
    // chain.
    std::memcpy(context->chain, iv, kBlock);
    for (unsigned int i = 0; i < publicKeyCount; ++i) {
        int status = encrypt_key(publicKeys[i], randomStruct, context->key, encryptedKeys[i],
                                 &encryptedKeyLens[i]);
        if (status) {
            // One bad key fails the whole call, and the content key is wiped; keys already written
            // for earlier receivers are then of no use.
            R_memset(reinterpret_cast<POINTER>(context), 0, sizeof *context);
            return status;
        }
    }
    return 0;
}

// Holds back up to 7 bytes between calls. With 5 held and 12 supplied, 3 complete the first block,
// 8 make the second and 1 stays, so 16 bytes are written; partOut needs room for held plus new
// bytes, rounded down to a multiple of 8.
int R_SealUpdate(R_ENVELOPE_CTX* context, unsigned char* partOut, unsigned int* partOutLen,
                 unsigned char* partIn, unsigned int partInLen) {
    if (context->encryptionAlgorithm != EA_DESX_CBC) return RE_KEY;
    unsigned int out = 0;
    while (partInLen > 0) {
        unsigned int n = kBlock - context->bufferLen;
        if (n > partInLen) n = partInLen;
        std::memcpy(context->buffer + context->bufferLen, partIn, n);
        context->bufferLen += n;
        partIn += n;
        partInLen -= n;
        if (context->bufferLen == kBlock) {
            encrypt_block(context, context->buffer, partOut + out);
            out += kBlock;
            context->bufferLen = 0;
        }
    }
    *partOutLen = out;
    return 0;
}

int R_SealFinal(R_ENVELOPE_CTX* context, unsigned char* partOut, unsigned int* partOutLen) {
    if (context->encryptionAlgorithm != EA_DESX_CBC) return RE_KEY;
    // The pad byte is also the number of pad bytes: 5 held bytes get three bytes of 3, and an
    // empty buffer gets eight of 8. One block is therefore written in either case, and the
    // receiver can tell padding from data.
    unsigned char pad = static_cast<unsigned char>(kBlock - context->bufferLen);
    std::memset(context->buffer + context->bufferLen, pad, pad);
    encrypt_block(context, context->buffer, partOut);
    *partOutLen = kBlock;
    R_memset(reinterpret_cast<POINTER>(context), 0, sizeof *context);
    return 0;
}

void R_memset(POINTER output, int value, unsigned int len) {
    // The volatile pointer keeps the compiler from dropping the wipe of memory that is not read
    // again.
    volatile unsigned char* p = output;
    while (len--) *p++ = static_cast<unsigned char>(value);
}

}  // extern "C"
