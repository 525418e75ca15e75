// The API frame around groups of kit calls.
#include "ai_att.h"

// Brackets kit calls between nested error frames and a bulletin board; fin closes them in reverse
// order, keeps the resulting error for later calls, and runs from the destructor if needed.
cadre_api::cadre_api()
{
    error_begin();
    api_bb_begin(1);
    error_begin();
    marque_ = error_mark;
    ACISExceptionCheck("API");
}

cadre_api::~cadre_api() { fin(); }

int cadre_api::erreur() const { return ouvert_ ? kit_frame_error() : erreur_; }

int cadre_api::fin()
{
    if (!ouvert_)
        return erreur_;
    ouvert_ = false;
    const outcome resultat(kit_frame_error());
    if (resultat.ok())
        update_from_bb();
    error_mark = marque_;
    error_end();
    erreur_ = api_bb_end(resultat, 1).error_number();
    error_end();
    return erreur_;
}
