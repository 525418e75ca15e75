// The web server's plug-in interface, as far as the gateway's plug-in uses it: parameter
// blocks, the session and request records, the connection's input buffer, the response
// status and headers, and writing to the client.
#pragma once

extern "C" {

// Request codes of the service functions and the calls that answer like them.
enum { REQ_PROCEED = 0, REQ_ABORTED = -1, REQ_NOACTION = -2 };
// Results of the input and output calls; a byte is never negative.
enum { IO_OKAY = 1, IO_ERROR = -1, IO_EOF = -2 };

typedef int SYS_NETFD;

// A name and its value; both are owned by the parameter.
struct pb_param {
    char* name;
    char* value;
};

struct pb_entry {
    pb_param* param;
    pb_entry* next;
};

// Parameters in the order they were inserted; a name may appear twice, the first one wins.
struct pblock {
    pb_entry* head;
};

// The connection's input: bytes inbuf[pos .. cursize) are read from the socket and not yet taken.
struct netbuf {
    SYS_NETFD sd;
    unsigned char* inbuf;
    int pos;
    int cursize;
    int maxsize;
};

struct Session {
    pblock* client;  // "ip": the client's address
    SYS_NETFD csd;   // the connection's socket
    netbuf* inbuf;
};

// The response leaves at the first write on the session's socket after http_start_response:
// status line, then srvhdrs. Until then the headers may still change.
struct Request {
    pblock* vars;
    pblock* reqpb;    // "method", "uri", "protocol", "query"
    pblock* headers;  // request headers, names in lower case
    pblock* srvhdrs;  // response headers
    int status;
    char reason[64];
    int started;      // http_start_response was called
    int sent;         // the status line and headers have left
    int no_body;      // the client asked for the headers only
};

// The first value stored under name, or null; it belongs to the block.
char* pblock_findval(const char* name, pblock* pb);
// Adds name=value (both copied) and returns the new parameter, owned by the block.
pb_param* pblock_nvinsert(const char* name, const char* value, pblock* pb);
// Finds the first parameter of that name; remove = 1 takes it out of the block, and the caller
// then frees it with param_free. Null when there is none.
pb_param* _pblock_fr(const char* name, pblock* pb, int remove);
void param_free(pb_param* pp);

// The request header of that name (lower case) in *value: REQ_PROCEED, or REQ_ABORTED and a
// null value when the request has none.
int request_header(const char* name, char** value, Session* sn, Request* rq);
// Refills the buffer from its socket, waiting at most timeout seconds, and takes its first
// byte: the byte, IO_EOF at the end of the input, IO_ERROR after a failure or the time-out.
int netbuf_next(netbuf* buf, int timeout);

// Sets the response status; a null reason takes the usual text of the code.
int http_status(Session* sn, Request* rq, int code, const char* reason);
// Starts the response: REQ_PROCEED, or REQ_NOACTION when the client wants no body.
int http_start_response(Session* sn, Request* rq);
// Writes sz bytes to the client: sz, or IO_ERROR. The first write of a started response sends
// its headers before the bytes.
int net_write(SYS_NETFD sd, const char* buf, int sz);

// The server's host name (null: none) and the port it listens on.
extern char* server_hostname;
extern int port;

}  // extern "C"
