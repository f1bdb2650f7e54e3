/*
 * Looks up a model by scanning the fitting type's own list in order; the result is a copy, so
 * changing it leaves the tree untouched.
 */
#include "catalogue/PbzFittingType.h"

#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittings.cpp";

CPbzFittingModel CPbzFittingType::GetFittingModel(const long& lModelID) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        for (const CPbzFittingModel& model : m_vctFittingModels) {
            if (model.GetData().GetModelID() == lModelID)
                return model;
        }
        return CPbzFittingModel();
    });
}
