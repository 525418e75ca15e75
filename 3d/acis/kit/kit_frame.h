// The solid kit's outcome, API frames, error table and console hooks.
//
// Decisions kept here:
// - The frame jumps nowhere: a longjmp across the kernel would skip its destructors.
//   api_bb_begin pushes a frame and the first error of a call inside it poisons the frame:
//   every later kit call in that frame returns that error without touching the kernel, and
//   api_bb_end returns it. error_begin/error_end only count their nesting; the error mark is
//   kept so that callers may save it and set it, but nothing ever returns to it.
// - No exception leaves the kit: one guard around each exported call turns it into a number
//   of the table below and keeps the kernel's text for print_warnerr_mess. Calls that return a
//   value return their neutral value (null, 0) and poison the open frame.
// - Calls outside any frame report through their outcome only.
// - The kit never exits the process; its console output goes through hooks the bridge sets.
#pragma once

#include <cstdarg>
#include <cstdio>

typedef int logical;

// Error numbers of the kit. 0 is no error.
enum kit_error : int {
    KIT_OK = 0,
    KIT_NOT_STARTED = 1001,   // a call before api_start_modeller
    KIT_BAD_ARGUMENT = 1002,  // a null or wrong argument
    KIT_DEAD_ENTITY = 1003,   // the entity's sub-shape left its body
    KIT_NOT_TOP_LEVEL = 1004, // the entity belongs to a body
    KIT_UNKNOWN_OPTION = 1005,
    KIT_BAD_OPTION_VALUE = 1006,
    KIT_KERNEL_FAILURE = 1007,   // the kernel raised a failure
    KIT_NO_MEMORY = 1008,
    KIT_UNKNOWN_EXCEPTION = 1009,
    KIT_INJECTED_FAULT = 1010,   // a fault asked for by a test
    KIT_TIME_BUDGET = 1011,      // an algorithm ran past the time budget
    KIT_SHARED_SUBSHAPE = 1012,  // a sub-shape in two bodies, or twice in one
    KIT_MEMORY_MANAGER = 1013,   // MMGT_OPT names a manager the build refuses
    KIT_EMPTY_BODY = 1014,       // the body has nothing to measure
    KIT_BAD_TRANSFORM = 1015,    // a singular transform, or one a body cannot keep pending
    KIT_NOT_FINITE = 1016,       // a coordinate, size or parameter that is NaN, infinite or beyond the kit's range
    KIT_DEGENERATE = 1017,       // coincident or collinear points, a null size, a sweep along its own face
    KIT_INVALID_RESULT = 1018,   // what the kernel made from the data fails its analyser
    KIT_NO_FACETS = 1060,        // the face has no mesh kept
    KIT_BLEND_PAIR_KIND = 1069,      // a pair round from a free-form edge the kit cannot follow
    KIT_BLEND_PARTIAL_CHAIN = 1070,  // part of a tangent chain rounded alone where it cannot be
    KIT_BLEND_ELLIPSE = 1071,        // a conic section on an edge the construction cannot take
    KIT_BLEND_TWO_SIDED = 1072,      // a set-back past a face, or a blend's end meeting the body
    KIT_BLEND_FAILED = 1073,         // the kernel could not make the blends
    KIT_NO_PENDING_BLEND = 1074,     // nothing to fix
    KIT_BLEND_BAD_EDGE = 1075,       // an edge without two faces, or of another body
    KIT_BLEND_NO_PAIR = 1076,        // no edge of that convexity, nor a ball rolling on both
    KIT_BLEND_MIXED_CHAIN = 1078,    // one tangent chain given different blends
    KIT_BLEND_BAD_LAW = 1077,        // a law curve that is not a graph of radius over position
    KIT_BLEND_APART = 1079,          // one-edge rounds of a chain meeting other blends, pair rounds with any
    KIT_LOCAL_FAILED = 1080,         // the kernel could not offset, hollow or taper, or gave an invalid body
    KIT_LOCAL_TURN_ONLY = 1081,      // a move of faces that is not a rigid motion
    KIT_LOCAL_TOPOLOGY = 1082,       // moved faces that would change the body's faces or edges
    KIT_BLEND_OPEN_CURVE = 1083,     // a pair round along an open curved path not made
    KIT_FOREIGN_FILE = 1040,     // the file is not a solid file of the kit
    KIT_BAD_FILE = 1041,         // a damaged or inconsistent solid file
    KIT_WRITE_FAILED = 1042,     // the solid file could not be written
    KIT_BAD_VALUE = 1043,        // NaN or infinity to be saved
    KIT_UNREADABLE_BODY = 1044,  // a body the solid file would not give back
};

// The result of every api_ call.
class outcome {
  public:
    outcome(int error = 0) : error_(error) {}
    logical ok() const { return error_ == 0; }
    int error_number() const { return error_; }

  private:
    int error_;
};

// The error mark callers save and set around a group of calls; nothing returns to it.
struct error_save {
    int depth = 0;
};
extern error_save error_mark;

void error_begin();
void error_end();
void api_bb_begin(logical = 1);
outcome api_bb_end(const outcome& result, logical = 1);
void ACISExceptionCheck(const char* where);
void update_from_bb();
// The error that poisoned the innermost open frame; 0 when none did or no frame is open.
int kit_frame_error();

// The text of an error number, and the kernel's message of its last occurrence.
const char* find_err_mess(int error);
// Prints "<prefix>: <text>" and a line end on the stream, through the console hooks.
void print_warnerr_mess(const char* prefix, int error, FILE* stream);

// The console of the kit: every line it prints goes through these.
struct kit_console_hooks {
    int (*vfprintf_hook)(FILE*, const char*, va_list);
    int (*fflush_hook)(FILE*);
};
void kit_set_console(const kit_console_hooks& hooks);

// Test support: fail the n-th guarded step from now (counted over every call and step),
// or the k-th call of one name; 0 switches the injection off.
void kit_test_fail_at(long n);
void kit_test_fail_call(const char* name, long k);
// Whether an injected fault has fired since the last kit_test_fail_* call.
logical kit_test_fault_fired();
// A program under test: fails the first call that ZV_KIT_ECHEC names, when it names one.
void kit_test_fail_from_environment();
