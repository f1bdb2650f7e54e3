// CTarmexDrainage: the variants that take a whole bar (retaining-pin plates, parapet profiles,
// unitised-facade bottom transoms, QV120 sliding rails, fold-sliding vents). Their layouts are not
// built yet: each such bar gets no drainage, and the trace says which variant it was routed to.

#include "workings/general/TarmexDrainage.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"

static const wchar_t* const s_pszSource = L".\\TarmexDrainage.cpp";

namespace {

CTVector<CTarmexMacro> NotBuilt(const wchar_t* pszVariant, long lLine)
{
    CEavTracer::GetObjectW().Trace(CString(pszVariant) + L": this drainage variant is not built yet; no macros",
                                   s_pszSource, lLine);
    return CTVector<CTarmexMacro>();
}

} // namespace

CTVector<CTarmexMacro> CTarmexDrainage::GoRetainingPinPlate()
{
    return NotBuilt(L"CTarmexDrainage::GoRetainingPinPlate()", __LINE__);
}

CTVector<CTarmexMacro> CTarmexDrainage::GoDrainageParapetProfileKorsa()
{
    return NotBuilt(L"CTarmexDrainage::GoDrainageParapetProfileKorsa()", __LINE__);
}

CTVector<CTarmexMacro> CTarmexDrainage::GoDrainageForBottomTransomInUnitisedFacade(CPbzWorkPiece* /*pPiece*/)
{
    return NotBuilt(L"CTarmexDrainage::GoDrainageForBottomTransomInUnitisedFacade()", __LINE__);
}

CTVector<CTarmexMacro> CTarmexDrainage::QV120_Go()
{
    return NotBuilt(L"CTarmexDrainage::QV120_Go()", __LINE__);
}

CTVector<CTarmexMacro> CTarmexDrainage::GoFoldSlidDrainage(CPbzWorking* /*pWorking*/)
{
    return NotBuilt(L"CTarmexFoldSlidDrainage::Go()", __LINE__);
}
