// Numbering the edges and faces of a body: 1, 2, 3... on the edges, then on the faces.
#include "ai_att.h"
#include "bd_elr.h"
#include "zvacis.h"

namespace {

// Every attribute of the entity lost, the next one taken before the current one goes.
void enleve_attributs(ENTITY* e)
{
    for (ATTRIB* a = find_attrib(e, -1, -1, -1, -1); a;) {
        ATTRIB* suivant = find_next_attrib(a, -1, -1, -1, -1);
        a->lose();
        a = suivant;
    }
}

}  // namespace

int cree_attrib_body(BODY* body)
{
    ENTITY_LIST aretes, faces;
    api_get_edges(body, aretes);
    api_get_faces(body, faces);
    int n = 1, manques = 0;
    for (ENTITY_LIST* l : {&aretes, &faces})
        for (int i = 0; i < l->count(); ++i, ++n) {
            ENTITY* e = (*l)[i];
            if (ATTRIB_PTR* a = attrib_ptr_de(e))
                a->ref_value = n;
            else if (ajoute_attribut(e, n) != 0)
                ++manques;
        }
    return manques;
}

void a6_nettoie_volume(int element)
{
    ACISBODY aci;
    init_acisbody(&aci);
    l_struct_aci_elt(&aci, element);
    BODY* body = static_cast<BODY*>(aci.pnt);
    if (!body)
        return;
    {
        cadre_api cadre;
        enleve_attributs(body);
    }
    ENTITY_LIST aretes, faces;
    api_get_edges(body, aretes);
    api_get_faces(body, faces);
    int n = 1;
    for (ENTITY_LIST* l : {&aretes, &faces})
        for (int i = 0; i < l->count(); ++i, ++n) {
            cadre_api cadre;
            enleve_attributs((*l)[i]);
            if (cadre.erreur() == 0)
                ajoute_attribut((*l)[i], n);
        }
}
