// What putting a pooled session back whole undoes, part by part, checked through a database
// binding on its connection 0.
#pragma once

#include <functional>
#include <string>

namespace resetparts {

struct Binding {
    // The first value of a query run by the binding on connection 0; "<error>" when it fails.
    std::function<std::string(const std::string&)> value;
    // Runs SQL as the superuser on the test database: the error text, empty on success.
    std::function<std::string(const std::string&)> admin;
    // The first value of a query run as the superuser.
    std::function<std::string(const std::string&)> adminValue;
};

// For each part of the reset (an open transaction, a setting, the role, the session
// authorization, a temporary table, a prepared statement, a cursor, a listen, an advisory lock,
// a sequence's value): makes it on connection 0, sees it there, puts the session back with
// dbcaSessionReset, and sees the session as a new one again. Failures name the part.
void expectEveryPartPutBack(const Binding& b);

}  // namespace resetparts
