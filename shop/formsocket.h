// Form post: a form text sealed for the receiver's key and posted over HTTP/1.0.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Seals `in` (rsa_encrypt), adds "&rsa_key_name=" and the key name, posts it to `url` and
// gives the server's whole answer, or an error text (one with "RESULTS", or one beginning
// "error: "). A new text, which the caller frees with free(); null when memory runs out.
char* send_form(const char* url, const char* in, const char* rsa_key_name);

// Cuts scheme://host[:port][/path]: the port (1 to 65535) with a new *host and *path, freed
// with free(), or 0 when the URL is not valid (both left null).
int parseURL(const char* url, char** host, char** path);

// A new copy of the text, freed with free().
char* strd(const char* text);

// Seconds that connecting, and each wait for the server to take or send bytes, may last
// (30 unless set; values below 1 count as 1).
void set_form_timeout(int seconds);

#ifdef __cplusplus
}
#endif
