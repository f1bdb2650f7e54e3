#pragma once

// CTarmexWindowsFittings: the window-fittings model, the one door through which the library asks the
// window-fittings catalogue (logical database "WindowsFittings"). Read only.
//
// This body answers the fitting type of an article only, from the catalogue's "Fittings" and
// "FittingTypeModels" tables (each read once into its cache); the full model keeps this interface.
//
// Lifetime: one object per process, created by the first GetObjectW (the access hub asks on first
// demand, CTarmexDBHandling::GetObjectWindowsFittings) and released by DeleteObject (the hub's
// clean-up), which also releases the catalogue caches, so that the next use reads the tables afresh.
// Host thread only; nothing is locked.

#include "afx/String.h"
#include "eav/EavObject.h"

class CTarmexWindowsFittings : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowsFittings)
public:
    // The instance, created on the first call and on the first call after DeleteObject.
    static CTarmexWindowsFittings* GetObjectW();
    // Deletes the instance and the catalogue caches; nothing when there is no instance.
    static void DeleteObject();

    ~CTarmexWindowsFittings() override;

    // The window fitting type of the article (exact match): the fitting type of the article's model
    // when the article has a model (ID above 0) and the model a fitting type (ID above 0); else -1.
    long GetFittingType(const CString& strArticle) const;

    static CTarmexWindowsFittings* s_pObject;

protected:
    // Only GetObjectW creates the model.
    CTarmexWindowsFittings() = default;
    CTarmexWindowsFittings(const CTarmexWindowsFittings&) = default;
    CTarmexWindowsFittings& operator=(const CTarmexWindowsFittings&) = default;
};
