/*
 * Decides for a machine model how a bar is clamped and which macro numbers are refused. The
 * clamping decisions combine the bar's system, depth, article and profile type with rows of the
 * fixing-position tables, while the type, the depth limit and the refused macros are state the
 * setters must have filled before. A subclass that overrides a decision can fall back on the
 * answers given here.
 */
#include "job/TarmexMachine/TarmexMachine.h"

#include "eav/Texts.h"
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"

void CTarmexMachine::SetType(long lType)
{
    m_lType = lType;
    m_strName = DbiGetText(lType);
}

// A const call may fill the name, since it is derived from the type. While the host's text is
// empty nothing is kept, and the next call asks again.
CString CTarmexMachine::GetName() const
{
    if (m_strName.IsEmpty() && m_lType > 0)
        m_strName = DbiGetText(m_lType);
    return m_strName;
}

PBZ::EPrRotation CTarmexMachine::DetermineRotation(CPbzWorkPiece* pPiece, const CTarmexPartData& /*part*/)
{
    if (!CPbzTools::IsFacade(pPiece->GetSystem()))
        return PBZ::eRot0;
    // A bar exactly as deep as the maximum still stands.
    if (!(pPiece->GetDepth() > m_dMaxDepthStanding))
        return PBZ::eRot0;
    CTarmexFlatPos flatPos;
    CTarmexFixingPosition::GetObjectW().GetFlatPos(pPiece->GetArticle(), flatPos);
    return static_cast<PBZ::EPrRotation>(flatPos.GetFlat1());
}

long CTarmexMachine::GetHelpFixingPosition(const CPbzWorkPiece* pPiece)
{
    return CTarmexDBHandling::GetObjectFixingPositions()->GetHelpFixingPosition(pPiece->GetArticle());
}

// An answer of 0 is itself a forced position; only -1 leaves the bar's position open. Callers must
// therefore not test the result for being non-zero.
long CTarmexMachine::GetMustFixingPosition(CPbzWorkPiece* pPiece, long lMacroNumber, long lTableNumber,
                                           const CString& strReferencePoint)
{
    const long lType = pPiece->GetProfileType();
    // The rules of macros 173, 640 and 642 read the second letter of the reference point; a shorter
    // reference point has none and forces nothing.
    const bool bSecondIsU = strReferencePoint.GetLength() >= 2 && strReferencePoint.GetAt(1) == L'U';
    switch (lMacroNumber) {
    case 55:
        // Both conditions before the question mark must hold for position 2: on a WF system a
        // reinforcement of 25.0 gives 2, while 25.1 gives 1, as does another system.
        if (lType == 61 || lType == 383)
            return CPbzTools::IsWF_System(pPiece->GetSystem()) && pPiece->GetOutReinforce() < 25.1 ? 2 : 1;
        return -1;
    case 104:
        return lType == 209 ? 1 : -1;
    case 173:
        return (lType == 1271 || lType == 1272) && bSecondIsU ? 7 : -1;
    case 257:
    case 516:
    case 857:
        if (lType == 38) {
            const long lHelp = GetHelpFixingPosition(pPiece);
            // Only help positions 2 and 3 are forced; another value from the table, such as 1,
            // ends in -1.
            if (lHelp == 3 || lHelp == 2)
                return lHelp;
        }
        return -1;
    case 259:
    case 266:
        switch (lType) {
        case 59: case 61: case 233: case 506: case 574: case 575: case 786: case 948: case 996: case 1299:
            return 1;
        case 440:
            return 0;
        case 1161:
            return 2;
        default:
            return -1;
        }
    case 404:
        return lTableNumber == 5 && lType == 490 ? 1 : -1;
    case 405:
        return lTableNumber == 2 && lType == 490 ? 1 : -1;
    case 640:
    case 642:
        return bSecondIsU ? 2 : -1;
    case 712:
    case 724:
        return 0;
    case 760:
        return lTableNumber == 2 && lType == 3 ? 1 : -1;
    case 770:
        if (lType == 1219)
            return 8;
        return lType == 1220 ? 1 : -1;
    default:
        return -1;
    }
}

bool CTarmexMachine::IsMacroValid(long lMacroNumber)
{
    return !m_vctInvalidMacros.Contains(lMacroNumber);
}

void CTarmexMachine::AddInValidMacro(long lMacroNumber)
{
    // The check keeps each number in the list once, however often it is added.
    if (!m_vctInvalidMacros.Contains(lMacroNumber))
        m_vctInvalidMacros.Add(lMacroNumber);
}

double CTarmexMachine::GetMaxFeelWidth()
{
    return m_dMaxFeelWidth;
}
