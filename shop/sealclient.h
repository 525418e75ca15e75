// Order sealing: a text sealed in an RSA envelope for the holder of the key in "./key_public".
#pragma once

#include "rsaref.h"

#ifdef __cplusplus
extern "C" {
#endif

// Seals `in` and gives "rsa_data=%s&iv=%s&enKey=%s&enKeyLen=%d", or an error text beginning
// "RESULTS ERROR - ". Either way a new text, which the caller frees with free(); null only
// when the working buffers cannot be had.
char* rsa_encrypt(const char* in);

// Seals the current copy of the text with a seeded random structure: 0, or 2 with the
// error text in place of the sealed text.
int DoSealFile(R_RANDOM_STRUCT* randomStruct);

// Two lower-case hexadecimal digits per byte; a new text, freed with free().
char* ascii_encode(const unsigned char* bytes, unsigned int count);
// One byte per pair of hexadecimal digits, terminated; a new string, freed with free().
unsigned char* ascii_decode(const char* text);
// The characters from position first to position last (clipped to the text); freed with free().
char* strpart(const char* text, int first, int last);

#ifdef __cplusplus
}
#endif
