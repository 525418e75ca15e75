// Giving a cursor back through the common layer: the binding's release hook runs once, and
// every long row array chained on the cursor returns to the pool.
#include <gtest/gtest.h>

#include <cstring>

#include "config.h"
#include "dbca/dbca.h"

namespace {

int gReleased = 0;
DbcaCursor* gReleasedCursor = nullptr;

int16_t openOk(const GateConfig*, DbcaConnection*) { return 0; }
void releaseSpy(int16_t, DbcaCursor* k) {
    ++gReleased;
    gReleasedCursor = k;
    // The rows are still attached while the hook runs.
    EXPECT_NE(k->processed->long_rows, nullptr);
}

const DbcaBinding kSpy = {DBCA_INFORMIX, openOk, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr,       nullptr, nullptr, nullptr, nullptr, releaseSpy, nullptr, nullptr, nullptr};

int freeLongRows() {
    int n = 0;
    for (DbcaReturnedRows* r = gpDbcaLongRowFree; r; r = r->next) ++n;
    return n;
}

TEST(IfxRelease, HookRunsAndTheWholeLongChainComesBack) {
    GateConfig cfg;
    memset(&cfg, 0, sizeof cfg);
    snprintf(cfg.db_user, sizeof cfg.db_user, "u");
    cfg.min_connection = cfg.max_connection = 1;
    cfg.max_cursor = 6;
    cfg.max_cur_in_context = 2;
    cfg.row_array_size = 2;
    cfg.max_param_nb = 4;
    cfg.max_row_size = 64;
    cfg.max_long_row_size = 64;
    dbcaBindingSet(&kSpy);
    int16_t id = -1;
    ASSERT_EQ(dbcaBaseConnection(&cfg, &id), 0);
    gReleased = 0;
    int32_t cursor = -1;
    ASSERT_EQ(dbcaGetSqlCursor(0, &cursor), 0);
    DbcaCursor& k = gDbcaConnectionSet[0].cursors[cursor];
    // Three long arrays on one chain.
    DbcaReturnedRows** tail = &k.processed->long_rows;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(dbcaGetLongRow(tail), 0) << i;
        tail = &(*tail)->next;
    }
    EXPECT_EQ(freeLongRows(), 0);
    ASSERT_EQ(dbcaSelectFreeCursor(0, cursor), 0);
    EXPECT_EQ(gReleased, 1);
    EXPECT_EQ(gReleasedCursor, &k);
    EXPECT_EQ(k.processed->long_rows, nullptr);
    EXPECT_EQ(freeLongRows(), 3);
    // A cursor already free is refused and not released twice.
    EXPECT_EQ(dbcaSelectFreeCursor(0, cursor), -1);
    EXPECT_EQ(gReleased, 1);
    // The arrays are taken again one by one, unchained.
    DbcaReturnedRows* r = nullptr;
    ASSERT_EQ(dbcaGetLongRow(&r), 0);
    EXPECT_EQ(r->next, nullptr);
    EXPECT_EQ(freeLongRows(), 2);
    r->next = gpDbcaLongRowFree;
    gpDbcaLongRowFree = r;
    dbcaBaseDisconnection();
    dbcaBindingSet(nullptr);
}

}  // namespace
