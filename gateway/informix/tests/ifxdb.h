// Test support of the second binding: one private PostgreSQL cluster for the whole test
// program, a demo schema in it, and configurations that reach it.
#pragma once

#include <string>
#include <vector>

#include "config.h"

namespace ifxtest {

// Socket directory of the running cluster (started on first use, stopped at exit).
const std::string& serverDir();
const char* password();
// Runs SQL as the superuser on the test database; the error text, empty on success.
std::string admin(const std::string& sql, const std::string& db = "ifxdemo");
// The first column of the first row of a query, "<null>" or "<error: ...>".
std::string adminValue(const std::string& sql);
// A configuration for the test database with the usual limits.
GateConfig config();
// Everything written to the error log while the object lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string text() const;
private:
    FILE* file_;
    FILE* old_;
};

}  // namespace ifxtest
