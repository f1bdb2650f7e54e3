/*
 * Sets the keys and formula measures for the rule of a half-shell holder. The formula comes from
 * the glazing clip's builder, so a change to the measures there reaches the holders too.
 */
#include "workings/general/TarmexHalfSchellHolderWorking.h"

#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexGlazingClipWorking.h"

bool CTarmexHalfSchellHolderWorking::SetWorkingConditions()
{
    // The key is the base system, whereas the glazing clip rule uses GetSystem.
    long lSystem = m_pWorkPiece->GetBaseSystemID();
    SetSystem(lSystem, false);
    SetType(0);
    // Stays 0 for use cases other than 27; 8 to 10 are told apart by the extra condition below
    // instead.
    SetUseCaseID(0);
    const long lUseCase = m_pWorkPiece->GetUseCase();
    if (lUseCase == 27) {
        SetUseCaseID(27);
    } else if (lUseCase >= 8 && lUseCase <= 10) {
        // The host keeps the welts in single precision.
        const bool bBoth = static_cast<float>(m_pWorkPiece->GetFalz(PBZ::eSideLeft).GetWelt()) > 0.1f &&
                           static_cast<float>(m_pWorkPiece->GetFalz(PBZ::eSideRight).GetWelt()) > 0.1f;
        SetExtraName(L"Dichtungsnut beideseitig", 1);
        SetExtraValue(bBoth ? L"1" : L"0", 1);
    }
    return true;
}

void CTarmexHalfSchellHolderWorking::SetFormulaMeasure()
{
    SetFormula(CTarmexGlazingClipWorking::MakeProfileFormula(*m_pWorkPiece));
}

void CTarmexHalfSchellHolderWorking::SetRefPointChangeParameter()
{
    if (m_eWorkSide == PBZ::eSideLeft)
        SetChangeLeftRightSide();
}
