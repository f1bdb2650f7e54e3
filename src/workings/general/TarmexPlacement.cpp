#include "workings/general/TarmexPlacement.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexPlacement.cpp";

void CTarmexPlacement::Add(double dPosition, const CTVector<CTarmexMacro>& vctMacros,
                           CTVector<CTarmexMacro>& vctResult) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctPlaced;
        CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced);
        for (CTarmexMacro& macro : vctPlaced)
            Keep(macro, vctResult);
    });
}

void CTarmexPlacement::AddFromEnd(double dDistance, const CTVector<CTarmexMacro>& vctMacros,
                                  CTVector<CTarmexMacro>& vctResult) const
{
    CTVector<CTarmexMacro> vctTurned = vctMacros;
    for (CTarmexMacro& macro : vctTurned)
        macro.ToggleReferencePointAE();
    Add(m_pPiece->GetLength() - dDistance, vctTurned, vctResult);
}

void CTarmexPlacement::Set(double dPosition, const CTVector<CTarmexMacro>& vctMacros,
                           CTVector<CTarmexMacro>& vctResult) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (CTarmexMacro macro : vctMacros) {
            macro.SetMass1(dPosition * 10.0);
            Keep(macro, vctResult);
        }
    });
}

void CTarmexPlacement::Keep(CTarmexMacro& macro, CTVector<CTarmexMacro>& vctResult) const
{
    const long lMass1 = macro.GetMass1();
    if (lMass1 >= 0 && lMass1 <= 10.0 * m_pPiece->GetLength()) {
        vctResult.Add(macro);
        return;
    }
    const CPbzFittingPart* pFittingPart = m_pWorking ? m_pWorking->GetFittingPart() : nullptr;
    const CString strFitting = pFittingPart ? pFittingPart->GetArticle() : CString(L"?");
    const CString strWorking = GetWorkingTypeName(m_pWorking ? m_pWorking->GetWorkingType() : 0);
    DbiMessageBox(CEavException::FormatText(DbiGetText(31704), m_pPiece->GetProfileName(), strWorking, strFitting,
                                            lMass1 / 10.0, m_pPiece->GetProfileName()),
                  MB_ICONINFORMATION);
}
