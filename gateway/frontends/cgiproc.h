// The request road that both front ends follow: arguments, choice of the serving process,
// exchange file, time-out at a timer, request, wait and answer. Each front end brings its own
// error page, answer copy and server variables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ipcs.h"

constexpr size_t CGIP_ARG_BUFFER = 20008;  // at most 20,007 characters of arguments
constexpr long CGIP_BLOCK = 4098;          // answer file block

struct CgipFrontEnd {
    const char* fn;            // function name of the log lines
    const char* host_problem;  // "Problem on the host system" page text
    const char* comm_problem;  // "Communication problem on the host system" page text
    const char* remote_addr;   // of the Normal Request; null: none
    const char* remote_user;
    uint32_t start;            // clock ticks at the start of the request
    int reattach;              // 1: a failed choice is tried once more with fresh IPC identifiers
    void* self;                // handed to the three operations below
    // Server variables written for a new context; the texts stay valid until the road ends.
    void (*server_vars)(void* self, IpcsServerVars* vars);
    // Writes an error page with the message (a "%s" in text takes arg, HTML-escaped) under the
    // HTTP status (400, 500 or 503).
    void (*error_page)(void* self, int status, const char* text, const char* arg);
    // Copies the answer page and removes both exchange files: 0, or 255 after its own error page.
    // status is 0 for a page, else the HTTP status of the serving process's error page.
    int (*gateway_answer)(void* self, const char* var_path, const char* com_path, const char* mime_type, int status);
};

// Serves one request on the arguments; too_long refuses them whole. Whatever the request took
// in the shared table (a context count, a time-out slot, an armed time-out) is given back on
// every failure. Returns 0 after an answer or a time-out page, 255 after any other error page.
int cgipRequestServe(const CgipFrontEnd* fe, const char* args, int too_long);
// The reason phrase of an HTTP status the front ends use.
const char* cgipStatusReason(int status);
