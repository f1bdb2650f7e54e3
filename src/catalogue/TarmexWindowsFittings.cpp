#include "catalogue/TarmexWindowsFittings.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittings.cpp";

CTarmexWindowsFittings* CTarmexWindowsFittings::s_pObject = nullptr;

CTarmexWindowsFittings* CTarmexWindowsFittings::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            s_pObject = new CTarmexWindowsFittings();
        return s_pObject;
    });
}

void CTarmexWindowsFittings::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            return;
        CTarmexWindowsFittings* pObject = s_pObject;
        s_pObject = nullptr;
        delete pObject;
        PbzDeleteCatalogueCaches();
    });
}

CTarmexWindowsFittings::~CTarmexWindowsFittings()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

long CTarmexWindowsFittings::GetFittingType(const CString& strArticle) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lModelID = CPbzFittings::GetObjectW()->GetModelID(strArticle);
        if (lModelID <= 0)
            return -1L;
        const long lFittingType = CPbzFittingsTypeModels::GetObjectW()->GetFittingTypeID(lModelID);
        return lFittingType > 0 ? lFittingType : -1L;
    });
}
