/*
 * Keys the drainage between fire-rated transoms and narrows the rows found to the joint's T-cleat
 * type. SetFormulaMeasure reads that type and the joint's position; the type is not part of the
 * looked-up key but is tested row by row in FilterEntries.
 */
#include "workings/facade/TarmexDrainageTrTrBF.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexTCleatFamily.h"

CTarmexDrainageTrTrBF::CTarmexDrainageTrTrBF(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    // Must precede the assignments, because Init nulls both pointers.
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexDrainageTrTrBF::Init()
{
    m_dDistance = 0.0;
    m_lTCleatType = -1;
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

void CTarmexDrainageTrTrBF::SetFormulaMeasure(CEavCalcFormula& formula)
{
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(GetWorking(), GetWorkPiece());
    m_dDistance = GetWorking()->GetConnection()->GetPosition();
    CEavAttrList measures;
    measures.AddDouble(L"Distance", m_dDistance);
    formula.SetMeasureList(measures);
}

void CTarmexDrainageTrTrBF::SetNamesAndDatas()
{
    if (!CPbzTools::IsBf(GetSystemID())) {
        ReportSystemFamily(GetSystemID(), L"Bf");
        // Without Name1 the base class looks nothing up for this system.
        return;
    }
    SetName1(s_strKeyWord);
    SetName2(GetNamesAndDatasAllTCleat());
}

bool CTarmexDrainageTrTrBF::FilterEntries()
{
    // Called by ReadData for each row found, after the row's names and data were copied into the
    // members.
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType);
}

bool CTarmexDrainageTrTrBF::HasStringTCleat(CString strData) const
{
    return CTarmexTCleatFamily::HasStringTCleat(strData, m_lTCleatType);
}

void CTarmexDrainageTrTrBF::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexTCleatFamily::MirrorAtSide4(*this, vctMacros);
}
