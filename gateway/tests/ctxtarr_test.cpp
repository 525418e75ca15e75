// User contexts: creation, finding, variables, files, cursors, purges and deletion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

#include "gwtest.h"
#include "ipcs.h"
#include "systlog.h"

namespace {

// Exercises the table of user contexts through its whole life: slots are filled, looked up by
// index and key, given variables, files and cursors, and emptied again by deletion or by age. Each
// test starts with a fresh three-slot table and builds contexts with add(). Idle time is simulated
// by moving timestamps back instead of waiting. Calls that take a gateway index get -1 here,
// except in the last test, which registers a gateway and follows its count in shared memory.
class GwContexts : public gwtest::Home {
protected:
    void SetUp() override {
        Home::SetUp();
        // Three contexts, each with two cursor slots and two file slots. Several tests depend on
        // these sizes to reach a full table.
        ASSERT_EQ(ctxtInit(3, 16, 2, 2), 0);
    }
    void TearDown() override {
        ctxtShutdown(-1, nullptr, nullptr);
        Home::TearDown();
    }
    // The pointer stays null when the creation fails, and the expectation does not stop the test,
    // so a caller that may exceed the table must check the result.
    UserContext* add(const char* addr = "10.0.0.1", const char* user = "") {
        UserContext* c = nullptr;
        EXPECT_EQ(ctxtAdd(-1, &cfg_, 0x12345, 300, "ORACLE", addr, user, nullptr, nullptr, 0, &c), 0);
        return c;
    }
    static std::string value(UserContext* c, const char* name) {
        ContextVariable* v = nullptr;
        if (ctxtVarGet(c, name, &v) != 0) return "<unset>";
        return v->value ? v->value : "<none>";
    }
    // Timestamps count clock ticks, so the seconds are scaled first: at 100 ticks a second, an age
    // of 400 puts last_use back by 40000. Unsigned arithmetic keeps the difference right even if
    // the subtraction wraps.
    static void age(UserContext* c, int seconds) { c->last_use = startTimer() - uint32_t(seconds * sysconf(_SC_CLK_TCK)); }
};

TEST_F(GwContexts, NewContextHasItsVariablesAndARandomKey) {
    UserContext* a = add();
    UserContext* b = add();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ctx_index, 0);
    EXPECT_EQ(b->ctx_index, 1);
    EXPECT_NE(a->ctx_key1, b->ctx_key1);
    EXPECT_NE(a->ctx_key1, -1);
    char want[64];
    // The context string is fixed-width hex: the low 16 bits of the process number, the index, the
    // random key and the use counter, 4+4+8+8 = 24 digits. Process 0x12345 therefore shows as 2345
    // here, while p_gate_pid keeps the whole number in decimal, 74565.
    snprintf(want, sizeof want, "%04x%04x%08x%08x", 0x2345u, 0u, uint32_t(a->ctx_key1), 1u);
    EXPECT_EQ(value(a, "p_ctx"), want);
    EXPECT_EQ(value(a, "p_ctx").size(), 24u);
    EXPECT_EQ(value(a, "p_cgi"), std::string("/cgi-bin/mdkcgi22.exe?p_ctx=") + want);
    EXPECT_EQ(value(a, "p_gate_pid"), std::to_string(0x12345));
    EXPECT_EQ(value(a, "p_usr_ctx"), "0");
    EXPECT_EQ(value(a, "p_db_provider"), "ORACLE");
    EXPECT_EQ(value(a, "p_remote_addr"), "10.0.0.1");
    // The empty user passed by add() is stored as a variable without a value.
    EXPECT_EQ(value(a, "p_remote_user"), "<none>");
    // Takes the third and last slot, so that the next creation must fail.
    add();
    UserContext* d = nullptr;
    EXPECT_EQ(ctxtAdd(-1, &cfg_, 1, 300, "", "", "", nullptr, nullptr, 0, &d), -1);
    EXPECT_NE(log().find("Max number of contexts (3) reached"), std::string::npos);
}

TEST_F(GwContexts, FindingChecksIndexKeyAddressAndUser) {
    UserContext* a = add("10.0.0.1", "bob");
    int32_t ticks = 0;
    UserContext* got = nullptr;
    // Each case departs from a valid request in one respect. A null address skips the address
    // check, but a null user does not skip the user check, because this context was created for
    // bob.
    struct Case {
        int index;
        int32_t key;
        const char* addr;
        const char* user;
        const char* error;
    } cases[] = {
        {3, a->ctx_key1, nullptr, "bob", "Context (3) must be in [0..2]"},
        {1, a->ctx_key1, nullptr, "bob", "Context (1) not in use"},
        {0, a->ctx_key1 + 1, nullptr, "bob", "Context (0) invalid key"},
        {0, a->ctx_key1, "10.0.0.2", "bob", "Bad IP Adress (10.0.0.2) : MODRIKA ACCESS DENIED"},
        {0, a->ctx_key1, nullptr, nullptr, "Bad Remote User Auth. (<Null>) : MODRIKA ACCESS DENIED"},
        {0, a->ctx_key1, nullptr, "eve", "Bad Remote User Auth. (eve) : MODRIKA ACCESS DENIED"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctxtGet(c.index, &cfg_, 0x12345, c.key, c.addr, c.user, &ticks, &got), -1) << c.error;
        EXPECT_NE(log().find(c.error), std::string::npos) << c.error;
    }
    // Refused lookups leave the counter alone. Only a successful one advances it, and the last
    // eight digits of p_ctx follow, so the string changes with each accepted request.
    EXPECT_EQ(a->ctx_key2, 1);
    // A request argument overwriting the context's address variable does not open it to another address.
    ContextVariable* slot = nullptr;
    ctxtVarSet(a, &slot, "p_remote_addr", "10.0.0.2", CTXT_VAR_REQUEST);
    EXPECT_EQ(ctxtGet(0, &cfg_, 0x12345, a->ctx_key1, "10.0.0.2", "bob", &ticks, &got), -1);
    ASSERT_EQ(ctxtGet(0, &cfg_, 0x12345, a->ctx_key1, "10.0.0.1", "bob", &ticks, &got), 0);
    EXPECT_EQ(got, a);
    EXPECT_EQ(a->ctx_key2, 2);
    EXPECT_EQ(value(a, "p_ctx").substr(16), "00000002");
    // Without the address check another address is accepted.
    EXPECT_EQ(ctxtGet(0, &cfg_, 0x12345, a->ctx_key1, nullptr, "bob", &ticks, &got), 0);
}

TEST_F(GwContexts, VariablesHaveKindsThatDecideTheirLifetime) {
    UserContext* c = add();
    ContextVariable* slot = nullptr;
    // The p_ prefix overrides the requested kind: the variable becomes persistent although the
    // call asks for a request variable.
    ASSERT_EQ(ctxtVarSet(c, &slot, "p_x", "1", CTXT_VAR_REQUEST), 0);
    EXPECT_EQ(slot->kind, CTXT_VAR_PERSISTENT);
    // The slot is cleared before each new name, since a filled slot stands for an existing
    // variable, as the growing value below shows.
    slot = nullptr;
    ASSERT_EQ(ctxtVarSet(c, &slot, "x", "1", CTXT_VAR_REQUEST), 0);
    slot = nullptr;
    // An empty value is stored as null, and such a variable is dropped with the temporary ones in
    // spite of its p_ prefix.
    ASSERT_EQ(ctxtVarSet(c, &slot, "p_empty", "", CTXT_VAR_REQUEST), 0);
    EXPECT_EQ(slot->value, nullptr);
    slot = nullptr;
    // The suffix is what follows the dot, cut to four characters: bcdef becomes bcde. A name that
    // ends in the dot gets an empty suffix, not a null one.
    ASSERT_EQ(ctxtVarSet(c, &slot, "a.bcdef", "v", CTXT_VAR_REQUEST), 0);
    EXPECT_STREQ(slot->suffix, "bcde");
    slot = nullptr;
    ASSERT_EQ(ctxtVarSet(c, &slot, "a.", "v", CTXT_VAR_REQUEST), 0);
    EXPECT_STREQ(slot->suffix, "");
    ContextVariable* grow = nullptr;
    ASSERT_EQ(ctxtVarSet(c, &grow, "g", "short", CTXT_VAR_REQUEST), 0);
    // With a filled slot and no name, the call replaces the value in place, and the storage must
    // grow to hold the longer text.
    ASSERT_EQ(ctxtVarSet(c, &grow, nullptr, "a much longer value than before", CTXT_VAR_REQUEST), 0);
    EXPECT_STREQ(grow->value, "a much longer value than before");
    ctxtTempVarsDel(c);
    EXPECT_EQ(value(c, "p_x"), "1");
    EXPECT_EQ(value(c, "x"), "<unset>");
    EXPECT_EQ(value(c, "p_empty"), "<unset>");
    EXPECT_EQ(value(c, "p_ctx").size(), 24u);
    // A full variable table refuses a new name and leaves the slot empty.
    for (int i = 0; ctxtVarSet(c, &(slot = nullptr), ("v" + std::to_string(i)).c_str(), "1", 1) == 0; ++i) {}
    EXPECT_EQ(slot, nullptr);
    EXPECT_NE(log().find("No more variables in user context"), std::string::npos);
}

TEST_F(GwContexts, EscapesArgumentValues) {
    EXPECT_STREQ(ctxtArgValueSpecial("a b&c=d+e%f"), "a%20b%26c%3Dd%2Be%25f");
    // Bytes above 0x7f pass through unescaped, while a control character such as the newline
    // becomes %0A.
    EXPECT_STREQ(ctxtArgValueSpecial("\xe9t\xe9\n"), "\xe9t\xe9%0A");
    // The result is cut at 2046 characters and never inside an escape. A space takes three
    // characters, so 682 of the 3000 spaces fit.
    EXPECT_EQ(strlen(ctxtArgValueSpecial(std::string(3000, ' ').c_str())), 2046u - 2046u % 3);
    EXPECT_EQ(ctxtArgValueSpecial(nullptr), nullptr);
}

TEST_F(GwContexts, ReservedArgumentNames) {
    for (const char* n : {"p_remote_addr", "p_remote_user", "p_remote_host", "p_db_user", "p_db_provider", "p_cgi",
                          "p_ctx", "p_http_host", "p_https", "p_server_name", "p_gate_pid"})
        EXPECT_EQ(ctxtArgNameReserved(n), 1) << n;
    // The prefix alone does not reserve a name, and neither does a reserved name without its
    // prefix.
    for (const char* n : {"p_tmpl", "p_cnf_dir", "p_server_url", "p_x", "usr_name", "remote_addr"})
        EXPECT_EQ(ctxtArgNameReserved(n), 0) << n;
}

TEST_F(GwContexts, FilesAreRecordedInTheirSlots) {
    UserContext* c = add();
    FILE* f1 = tmpfile();
    FILE* f2 = tmpfile();
    FILE* f3 = tmpfile();
    EXPECT_EQ(ctxtFileAdd(c, f1), 0);
    EXPECT_EQ(ctxtFileAdd(c, f2), 0);
    // Both slots are taken, so f3 is refused and remains the test's to close.
    EXPECT_EQ(ctxtFileAdd(c, f3), -1);
    EXPECT_EQ(ctxtFileCheck(c, f2), 0);
    EXPECT_EQ(ctxtFileGet(c, fileno(f2)), f2);
    EXPECT_EQ(ctxtFileDel(c, f2), 0);
    EXPECT_EQ(ctxtFileCheck(c, f2), -1);
    EXPECT_EQ(ctxtFileDel(c, f2), -1);
    // Removing a file from its slot does not close it, so the test does that itself.
    fclose(f2);
    fclose(f3);
    // Deleting the context closes what it still holds (f1 here).
    ctxtDel(-1, c, nullptr, nullptr);
    EXPECT_EQ(gCtxtInUse, 0);
}

int gPurgedCursors = 0;
int gReleased = 0;
// Stands in for the database's cursor release, which is called in two ways. With a slot it frees
// that one cursor; without one it sweeps the context and frees cursors at least age seconds old,
// or every open one when age is -1. The timer result is in hundredths of a second, hence the
// division.
int countCursor(UserContext* c, ContextCursor* slot, int age) {
    if (slot) {
        slot->cursor_id = -1;
        ++gPurgedCursors;
        return 0;
    }
    for (int i = 0; i < gCtxtMaxCursor; ++i) {
        ContextCursor& k = c->cursors[i];
        if (k.cursor_id != -1 && (age == -1 || endTimer(k.cursor_time) / 100 >= age)) {
            k.cursor_id = -1;
            ++gPurgedCursors;
        }
    }
    return 0;
}
int countRelease(UserContext*) { return ++gReleased; }

TEST_F(GwContexts, PurgesDeleteIdleContextsAndTheirCursors) {
    UserContext* old = add();
    UserContext* young = add();
    UserContext* third = add();
    // The limits are 300 seconds for a context and 600 for a cursor. Only old, idle for 400, is
    // deleted. The context young survives but still loses its cursor of 700 seconds and keeps the
    // one of 10.
    age(old, 400);
    age(third, 100);
    uint32_t tck = uint32_t(sysconf(_SC_CLK_TCK));
    young->cursors[0] = ContextCursor{5, 0, 21, startTimer() - 700 * tck, 1, 0};
    young->cursors[1] = ContextCursor{6, 0, 21, startTimer() - 10 * tck, 1, 0};
    gPurgedCursors = gReleased = 0;
    int purged = 0;
    ctxtPurge(-1, 300, countCursor, countRelease, 600, &purged);
    EXPECT_EQ(purged, 1);
    EXPECT_EQ(old->ctx_index, -1);
    EXPECT_EQ(gReleased, 1);
    EXPECT_EQ(young->cursors[0].cursor_id, -1);
    EXPECT_EQ(young->cursors[1].cursor_id, 6);
    // The oldest context is taken only when no slot is free and it has been idle long enough.
    ctxtPurgeOldest(-1, 60, countCursor, countRelease);
    // The slot freed by the purge above protects this context, although its 100 idle seconds
    // exceed the limit of 60.
    EXPECT_EQ(third->ctx_index, 2);
    // Refills the free slot, so that from here only the idle limit decides: 100 seconds are too
    // few for 200 but enough for 60.
    add();
    ctxtPurgeOldest(-1, 200, countCursor, countRelease);
    EXPECT_EQ(third->ctx_index, 2);
    ctxtPurgeOldest(-1, 60, countCursor, countRelease);
    EXPECT_EQ(third->ctx_index, -1);
    EXPECT_EQ(gCtxtInUse, 2);
}

TEST_F(GwContexts, AFullTablePurgesEveryContextIdleLongEnoughOldestFirst) {
    UserContext* a = add();
    UserContext* b = add();
    UserContext* c = add();
    age(a, 350);
    age(b, 10);
    age(c, 400);
    // The trace writes a line for each purged context, which lets the test see the order: index 2,
    // idle for 400 seconds, goes before index 0, idle for 350.
    gSystTrace = SYST_TRACE_CTXT;
    testing::internal::CaptureStdout();
    ctxtPurgeOldest(-1, 300, nullptr, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(a->ctx_index, -1);
    EXPECT_EQ(c->ctx_index, -1);
    EXPECT_EQ(b->ctx_index, 1);
    EXPECT_EQ(gCtxtInUse, 1);
    EXPECT_EQ(out, "**** Context '2' purged ****\n**** Context '0' purged ****\n");
    // With a free slot nothing goes, however old.
    age(b, 5000);
    ctxtPurgeOldest(-1, 300, nullptr, nullptr);
    EXPECT_EQ(b->ctx_index, 1);
}

TEST_F(GwContexts, AContextIsNeededOnlyForWhatTheWatchedRequestDid) {
    // Each action runs while the context is watched. Reading p_ctx or p_cgi counts because both
    // carry the context string, which a page may hand back in a later request. Persistent
    // variables, cursors, transactions and files count because they must outlive the request.
    struct Case {
        const char* what;
        std::function<void(UserContext*)> act;
        bool needed;
    } cases[] = {
        {"nothing", [](UserContext*) {}, false},
        {"request variable", [](UserContext* c) { ContextVariable* v = nullptr; ctxtVarSet(c, &v, "x", "1", CTXT_VAR_REQUEST); }, false},
        {"persistent variable", [](UserContext* c) { ContextVariable* v = nullptr; ctxtVarSet(c, &v, "p_x", "1", CTXT_VAR_REQUEST); }, true},
        {"context string read", [](UserContext* c) { ContextVariable* v = nullptr; ctxtVarGet(c, "p_ctx", &v); }, true},
        {"link read", [](UserContext* c) { ContextVariable* v = nullptr; ctxtVarGet(c, "p_cgi", &v); }, true},
        {"other read", [](UserContext* c) { ContextVariable* v = nullptr; ctxtVarGet(c, "p_usr_ctx", &v); }, false},
        {"kept cursor", [](UserContext* c) { c->cursors[0].cursor_id = 4; }, true},
        {"open transaction", [](UserContext* c) { c->trans_open = 1; }, true},
        {"open file", [](UserContext* c) { ctxtFileAdd(c, stdin); }, true},
    };
    for (const Case& k : cases) {
        UserContext* c = add();
        // What happens outside the watch (the request's own arguments) does not count.
        ContextVariable* v = nullptr;
        ctxtVarSet(c, &v, "p_tmpl", "a.html", CTXT_VAR_REQUEST);
        ctxtVarGet(c, "p_ctx", &v);
        // The persistent variable and the p_ctx read just above would each make the context needed
        // if they came after this call.
        ctxtWatch(c, 1);
        k.act(c);
        ctxtWatch(c, 0);
        EXPECT_EQ(ctxtNeeded(c), k.needed ? 1 : 0) << k.what;
        // Deleting a context closes the files it holds, so stdin must leave its slot first. In the
        // cases that never added it, the call finds nothing to remove.
        ctxtFileDel(c, stdin);
        // Giving the slot back each round lets nine cases run in a table of three.
        ctxtDel(-1, c, nullptr, nullptr);
    }
}

TEST_F(GwContexts, CursorSlotsAreTakenFromTheBusiestContextsFirst) {
    // This test needs more contexts and cursors than the fixture sets up, so the table is rebuilt
    // with five contexts of three cursors each. TearDown later releases this one.
    ctxtShutdown(-1, nullptr, nullptr);
    ASSERT_EQ(ctxtInit(5, 16, 3, 1), 0);
    UserContext* c[5];
    for (auto& p : c) p = add();
    uint32_t now = startTimer(), tck = uint32_t(sysconf(_SC_CLK_TCK));
    auto cur = [&](int id, int secs) { return ContextCursor{id, 0, 21, now - uint32_t(secs) * tck, 1, 0}; };
    c[1]->cursors[0] = cur(10, 900);               // holds 1, the oldest of all
    c[2]->cursors[0] = cur(20, 30);                // holds 3
    c[2]->cursors[1] = cur(21, 50);
    c[2]->cursors[2] = cur(22, 40);
    c[3]->cursors[0] = cur(30, 800);               // holds 1
    c[4]->cursors[0] = cur(40, 60);                // holds 2
    c[4]->cursors[1] = cur(41, 20);
    gPurgedCursors = 0;
    // The caller holds no cursor, so one is taken from a context that holds several. Among those
    // the oldest goes: cursor 40 at 60 seconds, ahead of 21 at 50, even though its context holds
    // fewer. The idle limit of 1800 does not apply here, and the much older single cursors are
    // spared.
    ASSERT_EQ(ctxtPurgeCursorOldest(c[0], 1800, countCursor), 0);
    EXPECT_EQ(c[4]->cursors[0].cursor_id, -1);
    EXPECT_EQ(c[1]->cursors[0].cursor_id, 10);
    // With single cursors only, the oldest goes only when idle past the limit.
    for (int k = 2; k <= 4; ++k)
        for (int i = 0; i < 3; ++i) c[k]->cursors[i].cursor_id = -1;
    // Now only single cursors are left, aged 900 and 800 seconds. Neither reaches 1800, so nothing
    // is freed; with a limit of 600 the older one, cursor 10, goes.
    EXPECT_EQ(ctxtPurgeCursorOldest(c[0], 1800, countCursor), -1);
    EXPECT_EQ(ctxtPurgeCursorOldest(c[0], 600, countCursor), 0);
    EXPECT_EQ(c[1]->cursors[0].cursor_id, -1);
    // The caller's own cursor goes first.
    c[0]->cursors[1] = cur(50, 1);
    c[3]->cursors[0] = cur(30, 800);
    // The caller's cursor is given up after one second of idling, despite the limit of 600 and an
    // older cursor elsewhere.
    EXPECT_EQ(ctxtPurgeCursorOldest(c[0], 600, countCursor), 0);
    EXPECT_EQ(c[0]->cursors[1].cursor_id, -1);
    EXPECT_EQ(c[3]->cursors[0].cursor_id, 30);
}

TEST_F(GwContexts, ListingMasksPasswords) {
    UserContext* c = add();
    ContextVariable* slot = nullptr;
    ctxtVarSet(c, &slot, "usr_passwd", "hunter2", CTXT_VAR_REQUEST);
    slot = nullptr;
    ctxtVarSet(c, &slot, "usr_name", "bob", CTXT_VAR_REQUEST);
    char* s = nullptr;
    size_t n = 0;
    FILE* f = open_memstream(&s, &n);
    ctxtVarsDisp(f, "Context variables", 0, c);
    fclose(f);
    std::string text(s, n);
    free(s);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    // The mask is eight stars for a password of seven characters, so it does not give away the
    // length.
    EXPECT_NE(text.find("   usr_passwd           : '********'\n"), std::string::npos) << text;
    // The P in front marks a persistent variable; the request variable above has blanks in that
    // place.
    EXPECT_NE(text.find(" P p_ctx                "), std::string::npos);
    EXPECT_NE(text.find("usr_name             : 'bob'\n"), std::string::npos);
    EXPECT_NE(text.find("p_remote_user        : <VOID>\n"), std::string::npos);
    EXPECT_EQ(text.rfind("Context variables : {\n", 0), 0u);
}

// The context table of a registered gateway counts its contexts in the shared table.
TEST_F(GwContexts, CreatedFoundPurgedAndDeletedInTheSharedTable) {
    // The test registers and removes a shared table, so it runs only in an IPC namespace of its
    // own and otherwise ends here.
    if (!gwtest::inIpcNamespace()) return;
    char h[84] = "h", t[84] = "t", c[84] = "c";
    int sup = -1, gw = -1;
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 1, 32, 0, 99, &sup), 0);
    ipcsGatewayModeSet(sup, IPCS_STATE_WAIT);
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_GATEWAY, getpid(), "app", h, t, c, 0, 0, 3, 60, 99, &gw), 0);
    GatewayTableEntry& e = gIpcsPtrShM->entries[gw];
    UserContext* ctx[2];
    for (auto& p : ctx) {
        ++e.context_nb;  // reserved by the front end's choice of this gateway
        ASSERT_EQ(ctxtAdd(gw, &cfg_, getpid(), 300, "NONE", "1.1.1.1", "", nullptr, nullptr, 0, &p), 0);
    }
    // Creating a context does not raise the shared count: two reservations and two creations leave
    // it at 2.
    EXPECT_EQ(e.context_nb, 2);
    int32_t ticks;
    UserContext* found = nullptr;
    // A null user is accepted here because the context was created without one.
    ASSERT_EQ(ctxtGet(ctx[1]->ctx_index, &cfg_, getpid(), ctx[1]->ctx_key1, "1.1.1.1", nullptr, &ticks, &found), 0);
    EXPECT_EQ(found, ctx[1]);
    // Idle for 2000 seconds against a limit of 1800, so only this context is purged. Both the
    // purge and the later deletion lower the shared count by one, back to zero.
    age(ctx[0], 2000);
    int purged = 0;
    ctxtPurge(gw, 1800, nullptr, nullptr, 1800, &purged);
    EXPECT_EQ(purged, 1);
    EXPECT_EQ(e.context_nb, 1);
    ctxtDel(gw, ctx[1], nullptr, nullptr);
    EXPECT_EQ(e.context_nb, 0);
    EXPECT_EQ(gCtxtInUse, 0);
    ipcsRemove();
    // Follows the removal so that this process does not go on using the table it has just removed.
    ipcsHandleReset();
}

}  // namespace
