// Engine initialisation, the abort flag, the diagnostic hooks and the run statistics.
#include <cstdio>
#include <cstdlib>

#include "su_mtl_f.h"
#include "su_mtl_i.h"

boolean_mtl stop_on_abort;
int nb_branches;
int mtl_traces = 1;

void int_su_su_init(void)
{
    r_un = 1.0;
    r_zero = 0.0;
    eps = 0.00001;
    r_deux = 2.0;
    aleph = 10000.0;
    vzero = t_v{{0, 0, 0}};
    qzero.q = t_q_q{{0, 0, 0, 0}};
}

void abort_declenche(void) { stop_on_abort = 1; }
boolean_mtl abort_consulte(void) { return stop_on_abort; }
void reset_abort_consulte(void) { stop_on_abort = 0; }

void gen_erreur(long, long, long) { abort_declenche(); }
void gen_abort(long, long) { abort_declenche(); }
void gen_message(long, long, long) {}

// No statistics record exists: the handle is null and the recorders keep nothing.
void* inter_stat_cree(void)
{
    nb_branches = 0;
    return nullptr;
}
void inter_stat_re_init(void*) { nb_branches = 0; }
void inter_stat_detruit(void**) {}
int inter_stat_is_a(void*) { return 1; }
void inter_stat_point(void*, real) {}
void inter_stat_point_part(void*, char, char, char) {}
void inter_stat_boucle(void*, char) {}
int inter_stat_nb_branche(void*) { return nb_branches; }

void mtl_echec_requis(const char* expression, const char* module)
{
    std::fprintf(stderr, "Assertion failed: %s, module %s\n", expression, module);
    std::fflush(stderr);
    std::abort();
}
