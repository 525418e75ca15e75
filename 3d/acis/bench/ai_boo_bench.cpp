// Booleans: a piece of 100 Boolean elements (80 of two solids, 10 with a patch operand, 10 with
// a block with its opening) re-executed through the dispatcher, against the same kit calls on
// copies of the same bodies without the database. Every result is measured against the engine's
// own Boolean of the same shapes.
#include "ai_att.h"
#include "ai_bench.h"
#include "ai_cmd.h"
#include "ba_mem.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_blo_mat.h"
#include "internal/kit_occt.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace {

constexpr int NB = 100;

double volume(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}
bool proche(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

std::array<double, 24> coins(double x0, double x1, double y0, double y1, double z0, double z1)
{
    const double b[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    std::array<double, 24> c{};
    for (int k = 0; k < 8; ++k) c[size_t(3 * k)] = b[k % 4][0], c[size_t(3 * k + 1)] = b[k % 4][1], c[size_t(3 * k + 2)] = k < 4 ? z0 : z1;
    return c;
}

int element(int type, BODY* b)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_exis(n);
    cre_aci_elt(n);
    ACISBODY a;
    init_acisbody(&a);
    a.pnt = b;
    e_struct_aci_elt(&a, n);
    return n;
}

int bloc(int type, const std::array<double, 24>& c, int de)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
    std::copy(c.begin(), c.end(), p);
    ecrit_specifiques_aretes_faces(p, n);
    e_exis(n);
    if (de >= 0) {
        cre_his(n);
        all_ent_his(2, n);
        all_tri_his(1, n);
        TRIPLET t;
        init_triplet(&t);
        t.p0 = de;
        e_tri_his(0, t, n);
    }
    return n;
}

// A flat patch element at height z over the square [-s, s]^2.
int carreau(double z, double s)
{
    const int n = aj_bdd_elt();
    e_type(112, n);
    e_exis(n);
    cre_sur(n);
    SURF f;
    init_surface(&f);
    f.nbcu = f.nbcv = 1, f.cas = 1;
    e_struct_surface(&f, n);
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.nbpu = c.nbpv = 2;
    alloue_adpts_car(2, 2, 0, &c.adrpts);
    const double p[12] = {-s, -s, z, s, -s, z, -s, s, z, s, s, z};
    std::copy(p, p + 12, c.adrpts);
    for (int d = 0; d < 3; ++d) c.mincar[d] = -s, c.maxcar[d] = s;
    e_carreau_surface(&c, 0, 0, n);
    return n;
}

struct Cas {
    int code, a, b;
    double attendu;
    // The operands' first bodies; the patch's body converted once, which the baseline copies
    // (a block's body it builds from the corners).
    BODY *ca = nullptr, *cb = nullptr;
    std::array<double, 24> bloc{}, ouverture{};
    bool avec_bloc = false, avec_carreau = false;
};

struct Piece {
    std::filesystem::path dir = repertoire_bench("zv_acis_boo_bench");
    std::vector<Cas> cas;
    std::vector<int> booleens;
    bool ok = false;
    Piece()
    {
        if (!ouvre_base_bench(dir, 4000)) return;
        std::mt19937 g(30210);
        std::uniform_real_distribution<double> l(5, 20), r(0.5, 2), z(1, 4);
        for (int i = 0; i < NB; ++i) {
            Cas k;
            const double dx = l(g), dy = l(g), dz = l(g);
            const TopoDS_Shape B = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), dx, dy, dz).Shape();
            if (i % 10 == 8) {
                // A patch across the box, the box split in two: the whole volume stays.
                k.code = 30112;
                k.ca = kit::make_registered_body(B);
                k.a = element(150, k.ca);
                k.b = carreau(dz / 2, 50);
                BODY* p = nullptr;
                transforme_surface_body_acis(k.b, &p);
                k.cb = p;
                k.avec_carreau = true;
                k.attendu = volume(B);
            } else if (i % 10 == 9) {
                // A wall with an opening intersected with a box round it: the wall less the opening.
                const double ep = r(g);
                k.avec_bloc = true;
                k.bloc = coins(0, dx, 0, ep, 0, dz);
                k.ouverture = coins(dx / 4, dx / 2, -1, ep + 1, dz / 4, dz / 2);
                k.a = bloc(200, k.bloc, -1);
                bloc(201, k.ouverture, k.a);
                k.ca = nullptr;
                k.cb = kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -1), dx + 2, ep + 2, dz + 2).Shape());
                k.b = element(150, k.cb);
                k.code = 30111;
                k.attendu = dx * ep * dz - (dx / 4) * ep * (dz / 4);
            } else {
                const double rr = r(g) * std::min(dx, dy) / 5;
                const TopoDS_Shape C =
                    BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(dx / 2, dy / 2, -z(g)), gp_Dir(0, 0, 1)), rr, dz + 8).Shape();
                k.code = 30110 + i % 3;
                k.ca = kit::make_registered_body(B);
                k.cb = kit::make_registered_body(C);
                k.a = element(150, k.ca);
                k.b = element(161, k.cb);
                k.attendu = k.code == 30110 ? volume(BRepAlgoAPI_Fuse(B, C).Shape())
                            : k.code == 30111 ? volume(BRepAlgoAPI_Common(B, C).Shape())
                                              : volume(BRepAlgoAPI_Cut(B, C).Shape());
            }
            int e = MAXELT_gen;
            if (ecrit_acis_objet_boolean(1, k.code, k.a, k.b, 0, 0, 0, 0, 0, 0, 150, 0, 0, &e) != 0) return;
            booleens.push_back(e);
            cas.push_back(k);
        }
        creation_liste_ouvertures();
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
};

Piece& piece()
{
    static Piece p;
    return p;
}

void BM_Booleans_ReplayPiece(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state) {
        int err = 0;
        for (int e : p.booleens) err |= appel_aci_geo_exec(30210, e);
        state.PauseTiming();
        bool ok = err == 0;
        for (size_t i = 0; i < p.cas.size() && ok; ++i) {
            BODY* b = corps_elt(p.booleens[i]);
            ok = b && proche(volume(kit::shape_of(b)), p.cas[i].attendu);
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong result");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same kit calls on copies of the same bodies: the copy, the block and its opening, the
// Boolean and the numbering.
void BM_Booleans_KitDirect(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    std::vector<BODY*> res(p.cas.size(), nullptr);
    for (auto _ : state) {
        bool ok = true;
        for (size_t i = 0; i < p.cas.size(); ++i) {
            Cas& k = p.cas[i];
            BODY *a = nullptr, *b = nullptr;
            if (k.avec_bloc) {
                BODY* o = nullptr;
                ok &= cree_bloc_acis(k.bloc.data(), &a) == 0 && cree_bloc_acis(k.ouverture.data(), &o) == 0;
                ok &= api_subtract(o, a).ok();
            } else {
                ok &= api_copy_body(corps_elt(k.a), a).ok();
            }
            // The elements' bodies as the re-execution takes them; the patch converted once.
            ok &= api_copy_body(k.avec_carreau ? k.cb : corps_elt(k.b), b).ok();
            ok &= api_boolean(b, a, BOOL_TYPE(k.code - 30110)).ok();
            cree_attrib_body(a);
            res[i] = a;
        }
        state.PauseTiming();
        for (size_t i = 0; i < p.cas.size(); ++i) {
            ok = ok && res[i] && proche(volume(kit::shape_of(res[i])), p.cas[i].attendu);
            if (res[i]) api_delent(res[i]);
            res[i] = nullptr;
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong result");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_Booleans_ReplayPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Booleans_KitDirect)->Unit(benchmark::kMillisecond);

}  // namespace
