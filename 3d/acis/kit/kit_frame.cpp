/*
 * Keeps the stack of open API frames, the text of the last failures, the console hooks and the
 * test fault counters, all in variables private to this unit. api_bb_begin pushes a frame,
 * kit::fail marks the innermost one with its first error, and api_bb_end pops it and turns that
 * error into the call's outcome. kit::fail also stores a message under the error number, which
 * find_err_mess later joins to the table's text. Injected faults go through kit::fail too, so they
 * poison a frame as a real failure does.
 */
#include "internal/kit_occt.h"

#include <cstring>
#include <string>
#include <vector>

error_save error_mark;

namespace {

// One open begin/end pair. An error of 0 means that nothing has failed in it yet.
struct Frame {
    int error = 0;
    std::vector<ENTITY*> loose;  // loose entities made in the frame
};

// Innermost frame last; empty when no call group is open.
std::vector<Frame> frames;
int error_depth = 0;

struct ErrorText {
    int number;
    const char* text;
};

// A number without a row here reads "unknown error", so a new kit_error needs its row as well.
const ErrorText error_table[] = {
    {KIT_NOT_STARTED, "the modeller is not started"},
    {KIT_BAD_ARGUMENT, "null or wrong argument"},
    {KIT_DEAD_ENTITY, "the entity is no longer in its body"},
    {KIT_NOT_TOP_LEVEL, "the entity belongs to a body"},
    {KIT_UNKNOWN_OPTION, "unknown option"},
    {KIT_BAD_OPTION_VALUE, "wrong value for the option"},
    {KIT_KERNEL_FAILURE, "the modelling kernel failed"},
    {KIT_NO_MEMORY, "out of memory"},
    {KIT_UNKNOWN_EXCEPTION, "unexpected failure"},
    {KIT_INJECTED_FAULT, "injected fault"},
    {KIT_TIME_BUDGET, "the operation ran past its time budget"},
    {KIT_SHARED_SUBSHAPE, "a sub-shape is shared"},
    {KIT_MEMORY_MANAGER, "MMGT_OPT must be 0 in this build"},
    {KIT_EMPTY_BODY, "the body is empty"},
    {KIT_BAD_TRANSFORM, "the transform cannot be applied"},
    {KIT_NOT_FINITE, "a value is not finite or beyond the modeller's range"},
    {KIT_DEGENERATE, "the data are degenerate: coincident or collinear points, null size or sweep"},
    {KIT_INVALID_RESULT, "the body made from the data is not valid"},
    {KIT_NO_FACETS, "the face has no facets"},
    {KIT_BLEND_PARTIAL_CHAIN, "part of a tangent chain that cannot be rounded alone, apart from the rest of its chain"},
    {KIT_BLEND_ELLIPSE,
     "an elliptic or two-sided round is not made on this kind of edge, with its set-backs or turn changing so, or "
     "ending at a corner where another ends"},
    {KIT_BLEND_TWO_SIDED, "a set-back runs past a face of the edge, or the blend's end meets the body"},
    {KIT_BLEND_FAILED, "the blends could not be made"},
    {KIT_NO_PENDING_BLEND, "no pending blend to fix"},
    {KIT_BLEND_BAD_EDGE, "the edge has not two faces of one body"},
    {KIT_BLEND_PAIR_KIND,
     "an entity-pair round from a closed free-form edge paired with an edge, not taken as periodic or rolled round "
     "in part, or an open one that cannot run on"},
    {KIT_BLEND_NO_PAIR, "no ball of that radius and convexity rolls on both entities"},
    {KIT_BLEND_OPEN_CURVE,
     "an entity-pair round on an open path neither straight nor circular whose ball stops rolling before it leaves "
     "the body, unless a fill can end there"},
    {KIT_BLEND_MIXED_CHAIN, "the edges of one tangent chain carry different blends"},
    {KIT_BLEND_BAD_LAW, "the law's curve is not a graph of radius over position"},
    {KIT_BLEND_APART,
     "fix these blends in separate calls: entity-pair rounds apart from edge blends, and some chamfers and rounds "
     "apart from the elliptic or two-sided round or chain law they meet"},
    {KIT_LOCAL_FAILED, "the faces could not be offset, hollowed, tapered or moved"},
    {KIT_LOCAL_TURN_ONLY, "only rigid motions (turns and translations) of faces can be made"},
    {KIT_LOCAL_TOPOLOGY, "the faces cannot be moved so without changing the body's faces or edges"},
    {KIT_FOREIGN_FILE, "not a solid file of this modeller"},
    {KIT_BAD_FILE, "the solid file is damaged"},
    {KIT_WRITE_FAILED, "the solid file could not be written"},
    {KIT_BAD_VALUE, "a value that cannot be saved"},
    {KIT_UNREADABLE_BODY, "a body the solid file cannot hold"},
};

// The kernel's message of the last occurrence of each error, with the call that raised it.
std::vector<std::pair<int, std::string>> last_messages;
// Owns the characters find_err_mess returns when a message is attached; the next such call
// overwrites them.
std::string text_buffer;

int default_vfprintf(FILE* f, const char* format, va_list args) { return std::vfprintf(f, format, args); }
int default_fflush(FILE* f) { return std::fflush(f); }
// Neither member is ever null, because kit_set_console puts the defaults back for null hooks;
// callers need no check.
kit_console_hooks console = {default_vfprintf, default_fflush};

void console_printf(FILE* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    console.vfprintf_hook(f, format, args);
    va_end(args);
}

// Fault injection.
long fail_countdown = 0;
std::string fail_name;
long fail_name_countdown = 0;
bool fault_fired = false;

}  // namespace

void error_begin() { ++error_depth; }
void error_end() {
    if (error_depth > 0) --error_depth;
}

void api_bb_begin(logical) { frames.push_back(Frame{}); }

// The frame's own error wins over the result passed in: with 1002 in the frame and an ok result,
// 1002 is returned. An end without a begin hands the result back untouched.
outcome api_bb_end(const outcome& result, logical) {
    if (frames.empty()) return result;
    int first = frames.back().error;
    // The list is moved out and the frame popped before any deletion, so a forget_loose call made
    // meanwhile cannot change the vector being walked.
    std::vector<ENTITY*> loose = std::move(frames.back().loose);
    frames.pop_back();
    if (first || !result.ok()) {
        for (ENTITY* e : loose) kit::delete_loose(e);
    } else if (!frames.empty()) {
        // On success the loose entities pass to the enclosing frame, whose failure can still
        // delete them. When the outermost frame succeeds they are simply no longer tracked.
        frames.back().loose.insert(frames.back().loose.end(), loose.begin(), loose.end());
    }
    // Runs only once the last frame has closed, whether it succeeded or failed.
    if (frames.empty()) kit::free_lost_attributes();
    return first ? outcome(first) : result;
}

void ACISExceptionCheck(const char*) {}
void update_from_bb() {}

// Without a stored message the result is a string literal; with one it points into text_buffer, so
// copy it before asking for another error.
const char* find_err_mess(int error) {
    if (error == 0) return "no error";
    const char* base = "unknown error";
    for (const ErrorText& e : error_table)
        if (e.number == error) base = e.text;
    for (const auto& [number, message] : last_messages)
        if (number == error && !message.empty()) {
            text_buffer = std::string(base) + " (" + message + ")";
            return text_buffer.c_str();
        }
    return base;
}

void print_warnerr_mess(const char* prefix, int error, FILE* stream) {
    console_printf(stream ? stream : stdout, "%s: %s\n", prefix ? prefix : "", find_err_mess(error));
    console.fflush_hook(stream ? stream : stdout);
}

void kit_set_console(const kit_console_hooks& hooks) {
    console.vfprintf_hook = hooks.vfprintf_hook ? hooks.vfprintf_hook : default_vfprintf;
    console.fflush_hook = hooks.fflush_hook ? hooks.fflush_hook : default_fflush;
}

// With n = 3, two fault points pass and the third fires. Clearing the name leaves just one kind of
// injection armed at a time.
void kit_test_fail_at(long n) {
    fail_countdown = n;
    fail_name.clear();
    fail_name_countdown = 0;
    fault_fired = false;
}

void kit_test_fail_call(const char* name, long k) {
    fail_countdown = 0;
    fail_name = name ? name : "";
    fail_name_countdown = k;
    fault_fired = false;
}

logical kit_test_fault_fired() { return fault_fired; }

namespace kit {

// 0 can mean a clean frame or no frame at all; in_frame tells them apart.
int frame_error() { return frames.empty() ? 0 : frames.back().error; }

bool in_frame() { return !frames.empty(); }

// The frame keeps its first error, while the message kept for a number is its latest. "where" and
// message join as "where: message"; if both are empty, the old message is blanked and
// find_err_mess gives the table's text alone.
outcome fail(int error, const char* where, const std::string& message) {
    if (!frames.empty() && frames.back().error == 0) frames.back().error = error;
    std::string text = where ? std::string(where) : std::string();
    if (!message.empty()) text += text.empty() ? message : ": " + message;
    for (auto& m : last_messages)
        if (m.first == error) {
            m.second = text;
            return outcome(error);
        }
    last_messages.emplace_back(error, text);
    return outcome(error);
}

// Outside a frame nothing is recorded, so api_bb_end will never delete that entity.
void note_loose(ENTITY* entity) {
    if (!frames.empty()) frames.back().loose.push_back(entity);
}

// Searches every open frame, since the entity may have been noted in an outer one. An entity
// deleted elsewhere must be forgotten first, or a failing api_bb_end would pass a stale pointer to
// delete_loose.
void forget_loose(ENTITY* entity) {
    for (Frame& f : frames) std::erase(f.loose, entity);
}

bool fault_point(const char* name) {
    bool fire = false;
    if (fail_countdown > 0 && --fail_countdown == 0) fire = true;
    // The name is compared before the decrement, so only matching calls count. A counter that
    // reaches 0 stays off, so each injection fires once.
    if (fail_name_countdown > 0 && name && fail_name == name && --fail_name_countdown == 0) fire = true;
    if (!fire) return false;
    fault_fired = true;
    fail(KIT_INJECTED_FAULT, name);
    return true;
}

}  // namespace kit
