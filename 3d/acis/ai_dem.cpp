// The modeller's start and stop, the piece tolerance and the kit's console hooks.
#include "ai_att.h"
#include "zvacis.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

int console_vfprintf(FILE* f, const char* format, va_list args) { return std::vfprintf(f, format, args); }
// Goes through windows_fflush, so the kit's flushes and the program's own share one path.
int console_fflush(FILE* f) { return windows_fflush(f); }

}  // namespace

int windows_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = std::vprintf(format, args);
    va_end(args);
    return r;
}

int windows_fprintf(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = std::vfprintf(stream, format, args);
    va_end(args);
    return r;
}

int windows_fflush(FILE* stream) { return std::fflush(stream); }

// Returns 0 whatever putc gives, unlike the standard putchar, which returns the character written
// or EOF.
int windows_putchar(int c)
{
    std::putc(c, stdout);
    return 0;
}

int windows_putc(int c, FILE* stream)
{
    std::putc(c, stream);
    return 0;
}

void windows_exit(int status) { std::exit(status); }

// Returns 0 once the modeller is up, 1 as soon as a required step fails; steps already done are
// not undone here.
int ouvre_acis(void)
{
    // The hooks go in before the modeller starts, so they are already in place during its start.
    kit_set_console({console_vfprintf, console_fflush});
    kit_test_fail_from_environment();
    if (!api_start_modeller(0).ok())
        return 1;
    // A trial body, deleted at once; a failure here or in the state note below prints a message
    // but does not stop the start.
    BODY* corps = nullptr;
    if (!api_body(corps).ok())
        windows_printf("erreur\n");
    else
        api_delent(corps);
    DELTA_STATE* etat = nullptr;
    if (!api_note_state(etat).ok())
        windows_printf("erreur\n");
    if (!api_logging(0).ok())
        return 1;
    if (!api_initialise_faceter(-1).ok())
        return 1;
    bs2_curve_init();
    bs3_curve_init();
    bs3_surface_init();
    // The results of the two box options are ignored; only trim_faces can fail the start.
    api_set_str_option("tight_sphere_box", "on");
    api_set_str_option("tight_torus_box", "on");
    if (!api_set_str_option("trim_faces", "off").ok())
        return 1;
    return 0;
}

int ferme_acis(void)
{
    // The process ends after this: the bodies the piece still holds go first.
    kit_delete_all_bodies();
    api_terminate_faceter();
    bs2_curve_term();
    bs3_curve_term();
    bs3_surface_term();
    return 0;
}

// The modeller keeps its own tolerances.
int init_tol_acis(double) { return 0; }
