// The shipped panels of the common application in a test, and what the server shows in a panel:
// the text of a label, the value of a field or a flag, looked up by item family and indice.
#pragma once

#include <X11/Intrinsic.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/TextF.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ba_sta.h"
#include "io_pan.h"
#include "x11_bou.h"
#include "x11_itm.h"
#include "x11_xt.h"
#include "zvtest.h"

namespace getest {

// Loads data/PAN_COMM.DAT copied into rep, with formes the canonical-form panels of
// data/PAN_FCAN.DAT too (their titles from the canonical-form messages, opened by the caller);
// the result of init_panels.
inline int charge_panels_livres(const std::filesystem::path& rep, bool formes = false)
{
    std::vector<const char*> fichiers{"PAN_COMM.DAT"};
    if (formes) fichiers.push_back("PAN_FCAN.DAT");
    for (const char* f : fichiers)
        std::filesystem::copy_file(zvtest::data_file(f), rep / f, std::filesystem::copy_options::overwrite_existing);
    snprintf(sstate[15], LONG_SSTATE, "%s", rep.c_str());
    istate[IS_MODE_METIER] = 0;
    testing::internal::CaptureStdout();
    const int r = init_panels();
    testing::internal::GetCapturedStdout();
    return r;
}

// The text the server shows for the item of this family and indice in the open panel of this
// reference: a label's string, the value of a field, "1" or "0" for a flag; "?" when the panel
// or item is not shown.
inline std::string texte_montre(int reference, int famille, int indice)
{
    const int ipan = indice_panel_ref(reference);
    if (ipan < 0 || !panel_ouvert(ipan)) return "?";
    for (int k = 0; k < Tab_pan[ipan].nb_items; ++k) {
        const ITEM_PANEL& it = Tab_pan[ipan].tab_items[k];
        if (it.type / 10 != famille || it.indice != indice) continue;
        if (!Liste_btn || !Liste_btn[ipan]) return "?";
        // Every widget of the item, value fields too.
        const BOUTONS_PANEL& bp = Liste_btn[ipan][k];
        const int n = bp.nb_bout;
        const int32_t* b = bp.tab_bout;
        for (int i = 0; i < n; ++i) {
            Widget w = grx_recup_objet_bout(b[i]);
            if (!w) continue;
            if (XmIsTextField(w)) {
                char* t = XmTextFieldGetString(w);
                std::string r = t ? t : "";
                XtFree(t);
                return r;
            }
            // A flag's button is drawn pressed in when the flag is set.
            if (famille == FAM_BSTATE && bp.valide[i] == 1) return grx_bouton_est_il_enfonce(b[i]) ? "1" : "0";
            if (famille == FAM_LABEL && (XmIsLabel(w) || XmIsLabelGadget(w))) {
                XmString x = nullptr;
                XtVaGetValues(w, XmNlabelString, &x, nullptr);
                char* t = nullptr;
                std::string r;
                if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t) r = t;
                XtFree(t);
                if (x) XmStringFree(x);
                return r;
            }
        }
    }
    return "?";
}

}  // namespace getest
