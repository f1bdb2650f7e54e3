/*
 * Evaluates the glazing-bead rule once for the whole bar and returns its macros; Go must store the
 * host working before SetWorking reads it.
 */
#include "workings/general/TarmexGlazingBeadFixing.h"

#include "eav/CatchChain.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexGlazingBeadFixingWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexGlazingBeadFixing.cpp";

CTVector<CTarmexMacro> CTarmexGlazingBeadFixing::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        SetWorking(vctResult);
        return vctResult;
    });
}

void CTarmexGlazingBeadFixing::SetWorking(CTVector<CTarmexMacro>& vctResult)
{
    CTarmexGlazingBeadFixingWorking working(m_pWorkPiece);
    // The offset is 0.0 because the rule rows give the positions themselves.
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}
