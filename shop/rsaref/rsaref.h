// Envelope calls of the RSA toolkit used by the order sealing object: random structure,
// seal with DESX-CBC under a fresh content key encrypted for RSA public keys (PKCS #1 v1.5).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char* POINTER;

#define MAX_RSA_MODULUS_BITS 1024
#define MAX_RSA_MODULUS_LEN ((MAX_RSA_MODULUS_BITS + 7) / 8)
#define MAX_ENCRYPTED_KEY_LEN MAX_RSA_MODULUS_LEN

// Content ciphers; only DESX in CBC mode is offered.
#define EA_DESX_CBC 4

// Error codes (0 is success).
#define RE_ENCRYPTION_ALGORITHM 0x0401
#define RE_KEY 0x0402
#define RE_MODULUS_LEN 0x0403
#define RE_NEED_RANDOM 0x0404
#define RE_PUBLIC_KEY 0x0405
#define RE_LEN 0x0406
#define RE_DATA 0x0407

// Seed bytes a fresh random structure wants before it gives any output.
#define RANDOM_BYTES_NEEDED 256

typedef struct {
    unsigned int bytesNeeded;
    unsigned char state[32];
    unsigned long long counter;  // output blocks drawn since the last update
} R_RANDOM_STRUCT;

// A public key: bits is the modulus length; both numbers are big-endian and
// right-aligned in their fields, leading bytes zero.
typedef struct {
    unsigned int bits;
    unsigned char modulus[MAX_RSA_MODULUS_LEN];
    unsigned char exponent[MAX_RSA_MODULUS_LEN];
} R_RSA_PUBLIC_KEY;

// An envelope being sealed: the 24-byte DESX key (DES key, input whitening,
// output whitening), the CBC chain and the bytes of an unfinished block.
typedef struct {
    int encryptionAlgorithm;
    unsigned char key[24];
    unsigned char chain[8];
    unsigned char buffer[8];
    unsigned int bufferLen;
} R_ENVELOPE_CTX;

int R_RandomInit(R_RANDOM_STRUCT* randomStruct);
// Mixes len bytes of block into the seed.
int R_RandomUpdate(R_RANDOM_STRUCT* randomStruct, unsigned char* block, unsigned int len);
int R_GetRandomBytesNeeded(unsigned int* bytesNeeded, R_RANDOM_STRUCT* randomStruct);

// Draws a content key and iv, and encrypts the key with each of the publicKeyCount keys
// into encryptedKeys[i] (room for MAX_ENCRYPTED_KEY_LEN bytes), its length in encryptedKeyLens[i].
int R_SealInit(R_ENVELOPE_CTX* context, unsigned char** encryptedKeys,
               unsigned int* encryptedKeyLens, unsigned char iv[8], unsigned int publicKeyCount,
               R_RSA_PUBLIC_KEY** publicKeys, int encryptionAlgorithm,
               R_RANDOM_STRUCT* randomStruct);
// Encrypts the complete blocks so far into partOut (room for partInLen + 7 bytes).
int R_SealUpdate(R_ENVELOPE_CTX* context, unsigned char* partOut, unsigned int* partOutLen,
                 unsigned char* partIn, unsigned int partInLen);
// Pads the last block (1 to 8 bytes of the pad count) and encrypts it into partOut (8 bytes).
int R_SealFinal(R_ENVELOPE_CTX* context, unsigned char* partOut, unsigned int* partOutLen);

// Fills len bytes; never left out by the compiler, so secrets can be cleared with it.
void R_memset(POINTER output, int value, unsigned int len);

#ifdef __cplusplus
}
#endif
