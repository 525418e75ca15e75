// Message digests over the same library as the envelope calls: MD5 after RFC 1321 and HMAC-SHA-256.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MD5_DIGEST_LEN 16
#define HMAC_SHA256_DIGEST_LEN 32

// The MD5 digest of len bytes of data.
void R_DigestMD5(unsigned char digest[MD5_DIGEST_LEN], const unsigned char* data, size_t len);

// HMAC-SHA-256 of len bytes of data under a key of keyLen bytes.
void R_KeyedDigestSHA256(unsigned char digest[HMAC_SHA256_DIGEST_LEN], const unsigned char* key,
                         size_t keyLen, const unsigned char* data, size_t len);

#ifdef __cplusplus
}
#endif
