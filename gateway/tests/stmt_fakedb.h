// A fake database binding for the statement tests: it records every call and answers rows
// from a table, keeping the paging contract of the interface on the common layer's cursors.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dbca/dbca.h"

namespace stmtfake {

using Row = std::vector<std::optional<std::string>>;

struct FakeDb {
    std::vector<std::string> calls;
    std::vector<Row> rows;           // answer of every SELECT and PROC
    int32_t fail_select = 0;         // category of a failing SELECT or PROC, 0 none
    int32_t fail_modify = 0;
    int32_t fail_fetch_at = -1;      // fetch index that fails
    int32_t modify_count = 1;
    std::vector<std::string> proc_values;  // IN values seen by the last PROC
    struct Cursor {
        size_t next = 0;
        Row current;
    };
    std::map<std::pair<int, int>, Cursor> cursors;

    static FakeDb* current;
    void install();
    void remove();
    // Connects the common layer with this binding and the configuration.
    int connect(const GateConfig& cfg);
    int openCursors() const;
};

}  // namespace stmtfake
