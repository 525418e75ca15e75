// A private PostgreSQL cluster for the binding's tests and benchmark: started once per program in
// a temporary directory, loaded with the sample schema, stopped at the end.
#pragma once

#include <string>

namespace orafix {

// Starts the cluster on first use; the socket directory, empty when it could not start.
const std::string& server();
const char* password();
// Runs SQL as the superuser on the sample database (or another); the error text, empty on success.
std::string admin(const std::string& sql, const std::string& db = "demo");
// The first value of a query run as the superuser.
std::string adminValue(const std::string& sql);
// Configuration lines that reach the sample database as user (the superuser by default).
std::string configLines(const std::string& user = "mdk", const std::string& pass = "");
// Stops the cluster (also done at exit).
void stop();

}  // namespace orafix
