// Message digests over Nettle: MD5 and HMAC-SHA-256.
#include "digest.h"

#include <nettle/hmac.h>
#include <nettle/md5.h>

// Hashes one whole buffer per call with a context on the stack, so calls share no state; the
// asserts stop the build if the header's lengths, which size the callers' arrays, ever differ from
// Nettle's.
static_assert(MD5_DIGEST_LEN == MD5_DIGEST_SIZE);
static_assert(HMAC_SHA256_DIGEST_LEN == SHA256_DIGEST_SIZE);

void R_DigestMD5(unsigned char digest[MD5_DIGEST_LEN], const unsigned char* data, size_t len) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, len, data);
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
}

void R_KeyedDigestSHA256(unsigned char digest[HMAC_SHA256_DIGEST_LEN], const unsigned char* key,
                         size_t keyLen, const unsigned char* data, size_t len) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, keyLen, key);
    hmac_sha256_update(&ctx, len, data);
    hmac_sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
}
