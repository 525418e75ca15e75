// Helpers of the plug-in tests: a plain HTTP client on a loopback port, and one request served
// in this process by the loaded plug-in over a socket pair.
#pragma once

#include <functional>
#include <string>

#include "nshost.h"

namespace ns {

// Sends the raw request to 127.0.0.1:port and reads the response to the end; "" on failure.
// half_close ends the client's side of the connection after the request.
std::string http(int port, const std::string& request, bool half_close = false);

// A response split at its blank line; header names as sent.
struct Response {
    std::string status;  // the status line
    std::string head;    // the header lines, each ending in "\r\n"
    std::string body;
};
Response split(const std::string& raw);

// The plug-in's service function, from the module loaded once per process.
typedef int (*Service)(pblock*, Session*, Request*);
Service service();

// Serves the raw request through the service function on a thread of its own while
// `meanwhile` runs (playing the gateway), and returns the whole response. The client's side is
// half-closed after the request when half_close is set; the client's address is ip.
std::string serve(const std::string& request, const std::function<void()>& meanwhile = {}, bool half_close = false,
                  const char* ip = "10.9.8.7", int* service_result = nullptr);

}  // namespace ns
