// NURBS copies of pole patches for the solid, rendering and OpenGL bridges.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "bd_loc.h"

#include <cstring>

namespace {

// Clamped knots of one Bezier span: degree + 1 zeros, degree + 1 ones.
double* noeuds_bezier(int degre)
{
    // Degree 3, for example, gives eight knots: 0, 0, 0, 0, 1, 1, 1, 1.
    SU_BLOC k((size_t)2 * degre + 2);
    for (int i = 0; i < 2 * degre + 2; i++)
        if (k.p)
            k[i] = i <= degre ? 0.0 : 1.0;
    return k.cede();
}

}  // namespace

// Only the four pole kinds have a NURBS form: the others give 1 and an empty copy.
int su_alloc_transforme_carreau_nurbs(CARREAU* s, CARREAU* c)
{
    if (s->cas < 1 || s->cas > 4) {
        init_carreau(c);
        return 1;
    }
    *c = *s;
    c->rat = 1;
    c->cas = 4;
    // The assignment above copied the source's pointers too; clearing them keeps the release of c
    // from freeing arrays that s owns.
    c->adrpts = c->adrnou = c->adrnov = nullptr;
    c->adrnbp = nullptr;
    c->adrlim = nullptr;
    const bool bezier = s->cas <= 2;
    // Kinds 1 and 2 carry no knots here, so their degree follows from the pole count: 4 poles in u
    // give degree 3.
    if (bezier) {
        c->degu = s->nbpu - 1;
        c->degv = s->nbpv - 1;
    }
    const size_t n = (size_t)s->nbpu * s->nbpv;
    SU_BLOC p(n * 4);
    for (size_t i = 0; p.p && i < n; i++) {
        // The copy holds four doubles per pole whatever the source held, so a plain pole gets
        // weight 1, which leaves its point unchanged.
        if (s->rat) {
            std::memcpy(p.p + i * 4, s->adrpts + i * 4, 4 * sizeof(double));
        } else {
            std::memcpy(p.p + i * 4, s->adrpts + i * 3, 3 * sizeof(double));
            p[i * 4 + 3] = 1.0;
        }
    }
    c->adrpts = p.cede();
    if (bezier) {
        c->nbnu = 2 * c->degu + 2;
        c->nbnv = 2 * c->degv + 2;
        c->adrnou = noeuds_bezier(c->degu);
        c->adrnov = noeuds_bezier(c->degv);
    } else {
        c->adrnou = su_copie(s->adrnou, (size_t)s->nbnu);
        c->adrnov = su_copie(s->adrnov, (size_t)s->nbnv);
    }
    if (s->nbcl != 0 && s->adrnbp && s->adrlim) {
        c->adrnbp = static_cast<int32_t*>(mallocC((unsigned)(s->nbcl * sizeof(int32_t))));
        c->adrlim = static_cast<double**>(mallocC((unsigned)(s->nbcl * sizeof(double*))));
        if (c->adrnbp && c->adrlim) {
            std::memcpy(c->adrnbp, s->adrnbp, s->nbcl * sizeof(int32_t));
            for (int i = 0; i < s->nbcl; i++)
                c->adrlim[i] = su_copie(s->adrlim[i], (size_t)2 * s->adrnbp[i]);
        }
    } else {
        // The count came over with the assignment; zero keeps it in step with the null boundary
        // tables.
        c->nbcl = 0;
    }
    return 0;
}

int su_desalloc_transforme_carreau_nurbs(CARREAU* c)
{
    // The block sizes are worked out again from the counts in c, so these must not change between
    // creation and release. Four doubles per pole holds because the copy is always rational.
    su_libere(c->adrpts, (size_t)c->nbpu * c->nbpv * 4);
    su_libere(c->adrnou, (size_t)c->nbnu);
    su_libere(c->adrnov, (size_t)c->nbnv);
    if (c->adrlim && c->adrnbp)
        for (int i = 0; i < c->nbcl; i++)
            su_libere(c->adrlim[i], (size_t)2 * c->adrnbp[i]);
    if (c->adrnbp)
        freeC(c->adrnbp, (unsigned)(c->nbcl * sizeof(int32_t)));
    if (c->adrlim)
        freeC(c->adrlim, (unsigned)(c->nbcl * sizeof(double*)));
    init_carreau(c);
    return 0;
}
