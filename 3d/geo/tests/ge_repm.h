// Support of the conversion and re-pass command tests: the shipped messages and the message
// band on the shared X server, and a pick interpretation of the test's own that finds, around a
// clicked point, the extremity or point element, the crossing of two straight elements, or the
// element passing there.
#pragma once

#include "ge_screen.h"

#include <X11/keysym.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_msg.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "ge_tra.h"

namespace getest {

using namespace std::chrono_literals;

// The pick interpretation of the tests, in user units of the window (one per pixel).
struct Picker {
    static constexpr double APERTURE = 4;
    static int plan_force;  // the plane given for every pick, -1 for the work plane
    static bool pris(int e)
    {
        return valid_elt(e) && l_exis(e) && (l_type(e) == 1 || l_type(e) == 2 || l_type(e) == 3 || l_type(e) == 5 ||
                                             l_type(e) == 6);
    }
    static double distance(int e, double x, double y)
    {
        const auto p = coords(e);
        const int t = l_type(e);
        if (t == 1) return std::hypot(p[0] - x, p[1] - y);
        if (t == 3 || t == 6) {
            const double r = std::hypot(p[0] - p[6], p[1] - p[7]);
            const double d = std::fabs(std::hypot(x - p[6], y - p[7]) - r);
            if (t == 6) return d;
            // On the arc's sweep, counter-clockwise from start to end.
            const double a0 = std::atan2(p[1] - p[7], p[0] - p[6]), a1 = std::atan2(p[4] - p[7], p[3] - p[6]);
            const double a = std::atan2(y - p[7], x - p[6]);
            auto norm = [](double v) { return std::fmod(v + 4 * M_PI, 2 * M_PI); };
            return norm(a - a0) <= norm(a1 - a0) ? d : 1e9;
        }
        const double dx = p[3] - p[0], dy = p[4] - p[1], l2 = dx * dx + dy * dy;
        double u = ((x - p[0]) * dx + (y - p[1]) * dy) / l2;
        if (t == 2) u = std::clamp(u, 0.0, 1.0);
        return std::hypot(p[0] + u * dx - x, p[1] + u * dy - y);
    }
    // The crossing of two straight elements (segments limited), false when none.
    static bool croisement(int a, int b, double* q)
    {
        const auto p = coords(a), r = coords(b);
        const double d1x = p[3] - p[0], d1y = p[4] - p[1], d2x = r[3] - r[0], d2y = r[4] - r[1];
        const double den = d1x * d2y - d1y * d2x;
        if (std::fabs(den) < 1e-12) return false;
        const double u = ((r[0] - p[0]) * d2y - (r[1] - p[1]) * d2x) / den;
        const double v = ((r[0] - p[0]) * d1y - (r[1] - p[1]) * d1x) / den;
        if ((l_type(a) == 2 && (u < -1e-9 || u > 1 + 1e-9)) || (l_type(b) == 2 && (v < -1e-9 || v > 1 + 1e-9)))
            return false;
        q[0] = p[0] + u * d1x, q[1] = p[1] + u * d1y, q[2] = 0;
        return true;
    }
    static int digit(int, int, int, int, double x, double y, double pt[3], int* plane, int* p0, int* m0, int* p1,
                     int* m1, int* type, int* kind)
    {
        *plane = plan_force >= 0 ? plan_force : (*plane <= 0 ? 0 : *plane);
        *p0 = *p1 = -1, *m0 = *m1 = 0;
        std::vector<int> elts;
        for (int e = 12; !fin_elt(e); e++)
            if (pris(e)) elts.push_back(e);
        // Characteristic points: point elements and the ends of segments and arcs.
        for (int e : elts) {
            const auto p = coords(e);
            const int t = l_type(e);
            for (int m = 1; m <= (t == 1 || t == 6 ? 1 : 2); m++) {
                if (t == 5) break;
                const double* q = p.data() + 3 * (m - 1);
                if (std::hypot(q[0] - x, q[1] - y) <= APERTURE) {
                    memcpy(pt, q, 3 * sizeof(double));
                    *p0 = e, *m0 = t == 1 ? 0 : m, *type = t, *kind = 1;
                    return 1;
                }
            }
        }
        // Crossings of two straight elements.
        for (size_t i = 0; i < elts.size(); i++)
            for (size_t j = i + 1; j < elts.size(); j++) {
                const int a = elts[i], b = elts[j];
                const int ta = l_type(a), tb = l_type(b);
                double q[3];
                if ((ta == 2 || ta == 5) && (tb == 2 || tb == 5) && croisement(a, b, q) &&
                    std::hypot(q[0] - x, q[1] - y) <= APERTURE) {
                    memcpy(pt, q, sizeof q);
                    *p0 = a, *m0 = 1, *p1 = b, *m1 = 1, *type = ta, *kind = 2;
                    return 1;
                }
            }
        // The element passing there.
        int best = -1;
        double db = APERTURE;
        for (int e : elts) {
            const double d = distance(e, x, y);
            if (d <= db && l_type(e) != 1) best = e, db = d;
        }
        pt[0] = x, pt[1] = y, pt[2] = 0;
        if (best >= 0) {
            *p0 = best, *type = l_type(best), *kind = 1;
            return 0;
        }
        *type = 0, *kind = 0;
        return 1;
    }
};
inline int Picker::plan_force = -1;

class CommandScreen : public Screen {
protected:
    void before_window() override
    {
        namespace fs = std::filesystem;
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
    }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        for (int b : {2, 11, 14, 15, 39, 40}) bstate[b] = 0;
        bstate[BS_SUPPRIME_ELEMENT_LIMITE] = 1;
        rstate[RS_ALTITUDE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        Picker::plan_force = -1;
        script_digit = {Picker::digit, nullptr};
        delai_script_ = 400ms;
        retour_ = bouton_fonction(35);
        settle();
    }
    void TearDown() override
    {
        script_digit = {nullptr, nullptr};
        if (fen_ > 0) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    // Waits until the band shows prompt `numero` of that group; whether it came.
    static bool attend_invite(int numero, int groupe = 0)
    {
        char t[1024] = "";
        litmess(numero, groupe, t);
        for (int i = 0; i < 1000; i++) {
            if (t[0] && std::strncmp(memo_mess, t, std::strlen(t)) == 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The pixel (counted down) of user point (x, y) in the graphic window.
    void pixel_de(double x, double y, int* px, int* py)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &a);
        select_fenetre(fen_);
        double ux0 = 0, uy0 = 0;
        systouser(0, 0, &ux0, &uy0);
        *px = (int)std::lround(x - ux0);
        *py = a.height - (int)std::lround(y - uy0);
    }
    // The user clicks on user point (x, y) once prompt `numero` is shown.
    void clique_u(int numero, double x, double y)
    {
        EXPECT_TRUE(attend_invite(numero)) << "prompt " << numero;
        int px, py;
        pixel_de(x, y, &px, &py);
        clique(px, py);
        std::this_thread::sleep_for(150ms);
    }
    void retour() { vers_bouton(retour_), clic(), std::this_thread::sleep_for(150ms); }
    void echap(int numero)
    {
        EXPECT_TRUE(attend_invite(numero)) << "prompt " << numero;
        vers(500, 300), touche(XK_Escape);
    }
    // Whether a pixel within r of user point (x, y) differs between two grabs.
    bool change(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, double x, double y, int r = 1)
    {
        XWindowAttributes at;
        XGetWindowAttributes(peer_, xwindow(fen_), &at);
        int cx, cy;
        pixel_de(x, y, &cx, &cy);
        for (int j = cy - r; j <= cy + r; j++)
            for (int i = cx - r; i <= cx + r; i++) {
                const size_t k = (size_t)j * at.width + i;
                if (i >= 0 && j >= 0 && i < at.width && k < a.size() && k < b.size() && a[k] != b[k]) return true;
            }
        return false;
    }
    // What an element looks like to the tests: type, flags, points and record.
    static std::string empreinte(int n)
    {
        std::string s = std::to_string(l_type(n)) + "|" + std::to_string(valid_elt(n)) + std::to_string(l_exis(n)) +
                        std::to_string(l_sarc(n)) + "|";
        for (double v : coords(n)) s += std::to_string(v) + ",";
        const Record h = record(n);
        for (int v : h.ent) s += std::to_string(v) + ";";
        for (const TRIPLET& t : h.tri) s += std::to_string(t.p0) + "/" + std::to_string(t.p1) + ";";
        return s;
    }
    // Every element from 12 to `last` as the tests see it.
    static std::vector<std::string> empreintes(int last)
    {
        std::vector<std::string> v;
        for (int n = 12; n <= last && !fin_elt(n); n++) v.push_back(empreinte(n));
        return v;
    }
    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int retour_ = 0;
};

}  // namespace getest
