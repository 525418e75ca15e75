// Exchange files of a request: the argument file written by a front end and read by a gateway,
// and the answer file read back in blocks.
#include "ipcs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "systlog.h"

namespace {

const char* const kSrc = "ipcsapi2";

void logPath(const char* fn, const char* fmt, const char* path, bool sys) {
    char msg[1024];
    snprintf(msg, sizeof msg, fmt, path);
    if (sys) printSysErr(stderr, kSrc, fn, __LINE__, msg);
    else printErr(stderr, kSrc, fn, __LINE__, msg);
}

// The request file carries the user's password: an exchange file is never world-readable.
// It is 0640 in a set-group-id directory (a group shared by the web server and the gateway),
// 0600 otherwise.
mode_t exchangeMode(const char* path) {
    std::string dir(path);
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && (st.st_mode & S_ISGID)) return 0640;
    return 0600;
}

int createExclusive(const char* path) {
    mode_t mode = exchangeMode(path);
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) fchmod(fd, mode);
    return fd;
}

bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= size_t(w);
    }
    return true;
}

// A server value is encoded so that the gateway's decoder restores it exactly.
void appendEncoded(std::string& out, const char* v) {
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(v); *p; ++p) {
        unsigned char c = *p;
        if (c == '%' || c == '&' || c == '+' || c == '\\' || c < 0x21 || c > 0x7E) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
}

}  // namespace

int ipcsGetVarBuf(char separator, char* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    buffer[0] = '\0';
    size_t len = 0;
    if (const char* q = getenv("QUERY_STRING")) {
        len = strnlen(q, capacity - 1);
        memcpy(buffer, q, len);
        buffer[len] = '\0';
    }
    const char* method = getenv("REQUEST_METHOD");
    const char* cl = getenv("CONTENT_LENGTH");
    long body = cl ? atol(cl) : 0;
    if (method && strcmp(method, "POST") == 0 && body > 0) {
        if (len > 0 && len < capacity - 1) buffer[len++] = separator;
        while (body > 0 && len < capacity - 1) {
            size_t want = std::min(size_t(body), capacity - 1 - len);
            ssize_t got = read(0, buffer + len, want);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            len += size_t(got);
            body -= got;
        }
        buffer[len] = '\0';
    }
    return 0;
}

int ipcsCreatVarFile(const char* path, const char* arguments, const IpcsServerVars* server) {
    int fd = createExclusive(path);
    if (fd < 0) {
        logPath("ipcsCreatVarFile", "Impossible to Open %s", path, true);
        return -1;
    }
    std::string text = arguments ? arguments : "";
    if (server) {
        static const char* const names[13] = {
            "p_auth_type", "p_gateway_interface", "p_https", "p_http_host", "p_http_user_agent",
            "p_remote_host", "p_request_method", "p_script_name", "p_server_name", "p_server_port",
            "p_server_protocol", "p_server_software", "p_server_url"};
        const char* const values[13] = {
            server->auth_type, server->gateway_interface, server->https, server->http_host,
            server->http_user_agent, server->remote_host, server->request_method, server->script_name,
            server->server_name, server->server_port, server->server_protocol, server->server_software,
            server->server_url};
        for (int i = 0; i < 13; ++i) {
            if (!values[i]) continue;
            text += '&';
            text += names[i];
            text += '=';
            appendEncoded(text, values[i]);
        }
    }
    bool ok = writeAll(fd, text.data(), text.size());
    if (close(fd) != 0) ok = false;
    if (!ok) {
        logPath("ipcsCreatVarFile", "Impossible to Open %s", path, true);
        return -1;
    }
    return 0;
}

FILE* ipcsCreatComFile(const char* path) {
    int fd = createExclusive(path);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "w");
    if (!f) close(fd);
    return f;
}

int ipcsReadVarComFile(const char* path, char* buffer, long* size, long maximum) {
    const char* fn = "ipcsReadVarComFile";
    buffer[0] = '\0';
    *size = 0;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        logPath(fn, "Error opening %s.", path, false);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || st.st_size == 0) {
        close(fd);
        logPath(fn, "'%s' is a directory or a zero length file", path, false);
        return -1;
    }
    if (st.st_size > maximum) {
        close(fd);
        logPath(fn, "Unable to copy '%s' into buffer", path, false);
        return -1;
    }
    long len = 0;
    for (;;) {
        long want = std::min(4098L, maximum - len);
        if (want <= 0) break;
        ssize_t got = read(fd, buffer + len, size_t(want));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            printSysErr(stderr, kSrc, fn, __LINE__, path);
            return -1;
        }
        len += got;
        if (got < want) break;
    }
    close(fd);
    buffer[len] = '\0';
    *size = long(st.st_size);
    return 0;
}

int ipcsReadOpenFile(const char* path, int* fd) {
    *fd = open(path, O_RDONLY | O_CLOEXEC);
    if (*fd < 0) return -1;
    struct stat st;
    if (fstat(*fd, &st) != 0 || st.st_size == 0) {
        close(*fd);
        *fd = -1;
        return -1;
    }
    lseek(*fd, 0, SEEK_SET);
    return 0;
}

int ipcsReadFetchFile(int fd, int* done, char* buffer, long* count, long size) {
    long len = 0;
    while (len < size) {
        ssize_t got = read(fd, buffer + len, size_t(size - len));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            printSysErr(stderr, kSrc, "ipcsReadFetchFile", __LINE__, "read");
            close(fd);
            *count = 0;
            buffer[0] = '\0';
            *done = 1;
            return -1;
        }
        if (got == 0) break;
        len += got;
    }
    buffer[len] = '\0';
    *count = len;
    *done = len == size ? 0 : 1;
    if (*done) close(fd);
    return 0;
}
