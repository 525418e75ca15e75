// The server side of the plug-in interface: reading a request from a connection into the
// session and request records, finishing its response, and releasing both.
#pragma once

#include "nsapi.h"

extern "C" {

pblock* pblock_create(int size_hint);
void pblock_free(pblock* pb);

// A session on an accepted connection from the client at ip; the caller frees it with
// nsapiSessionFree, which does not close the socket.
Session* nsapiSessionCreate(SYS_NETFD sd, const char* ip);
void nsapiSessionFree(Session* sn);

// Reads the request line and headers (at most 64 KB) from the session's socket; the bytes after
// them stay in the input buffer. Null after a malformed, overlong or missing request. The
// caller frees the request with nsapiRequestFree.
Request* nsapiRequestRead(Session* sn, int timeout);
// Sends the status line and headers when no write has sent them; a response never started
// goes out as its status (500 when none was set). 0, or IO_ERROR.
int nsapiResponseFinish(Session* sn, Request* rq);
void nsapiRequestFree(Request* rq);

}  // extern "C"
