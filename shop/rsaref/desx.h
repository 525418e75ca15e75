// DESX block chaining of the envelope layer, open to its tests.
#pragma once

#include <cstddef>

// Encrypts len bytes (a multiple of 8) in CBC mode under key = DES key, input whitening,
// output whitening (8 bytes each): C = K2 xor DES_K(P xor chain xor K1). chain is updated.
// Returns 0, or RE_LEN when len is not a multiple of 8.
int desx_cbc_encrypt(const unsigned char key[24], unsigned char chain[8],
                     const unsigned char* in, unsigned char* out, std::size_t len);
