// CTarmexTools: tools over macros, parts and fittings that the workings and the job share: placing a
// driver's macros along the bar, length-reducing workings, working directions, lying bars, the default
// fitting article and the admission of a fixing position.

#include "working/TarmexTools.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "geo/GeoFunc.h"
#include "job/TarmexMacro.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

#include <cmath>

// Decides and adjusts what a macro, a bar or a fixing needs from its numbers and reference-point
// letters, without touching any member, so no order of calls is needed. Macros are judged by macro
// number, some also by table, profile type and rotation. Bars are judged by system and fixing
// position, where IsLying settles which dimension GetLyingWidth returns. Only the fixing check
// speaks to the user; its trace uses this source name, as do the EavCatchChain calls.
static const wchar_t* const s_pszSource = L".\\TarmexToolsMacros.cpp";

namespace {

// True when one of the first three letters of the reference point is ch.
bool HasLetterInFirstThree(const CString& strReferencePoint, wchar_t ch)
{
    // Left returns the whole text when it is shorter than three letters, so an empty reference
    // point gives false.
    return strReferencePoint.Left(3).Find(ch) >= 0;
}

} // namespace

// Works on a copy of each macro, so the source keeps its measures, and appends to whatever
// vctTarget already holds. The two must be different vectors, because one is walked while the
// other grows.
void CTarmexTools::AddMacros(double dOffset, const CTVector<CTarmexMacro>& vctSource, CTVector<CTarmexMacro>& vctTarget)
{
    for (const CTarmexMacro& source : vctSource) {
        EavCatchChain(s_pszSource, __LINE__, [&] {
            CTarmexMacro macro(source);
            const std::map<long, long> mapMasses = macro.GetMasses();
            // A macro without measure 1 counts as 0 and lands on the offset itself. With offset
            // 250 and a stored measure of 30 the new one is 250 * 10 + 30 = 2530.
            const auto it = mapMasses.find(1);
            const double dMass1 = it != mapMasses.end() ? static_cast<double>(it->second) : 0.0;
            // Offsets are millimetres, measures tenths of a millimetre.
            macro.SetMass1(dOffset * 10.0 + dMass1);
            vctTarget.Add(macro);
        });
    }
}

bool CTarmexTools::IsLengthReduceWorking(CTarmexMacro& macro)
{
    switch (macro.GetMakroNr()) {
    case 51: case 56: case 123: case 149: case 173: case 540:
        return true;
    default:
        return false;
    }
}

// True means that the rule applies to this macro, not that something changed: an empty or already
// fitting reference point also gives true.
bool CTarmexTools::CorrectWorkingDirection(CTarmexMacro& macro)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lTable = macro.GetTableNr();
        if (macro.GetMakroNr() != 22 || (lTable != 1 && lTable != 2))
            return false;
        // The slot is always cut from the top and the left: a bottom or right reference moves across.
        CString strReferencePoint = macro.GetReferencePoint();
        // Only the first letter is replaced, and it must exist before GetAt. "UR" becomes "OR";
        // the R behind it stays.
        if (!strReferencePoint.IsEmpty()) {
            if (strReferencePoint.GetAt(0) == L'U')
                strReferencePoint.SetAt(0, L'O');
            else if (strReferencePoint.GetAt(0) == L'R')
                strReferencePoint.SetAt(0, L'L');
            macro.SetReferencePoint(strReferencePoint);
        }
        return true;
    });
}

// Restricts macros 259, 266 and 770 only; every other number passes. For these three an empty
// reference point or an unlisted profile type is refused.
bool CTarmexTools::IsWorkingDirectionCorrect(const CTarmexMacro& macro, long lProfileType, PBZ::EPrRotation eRotation)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString strReferencePoint = macro.GetReferencePoint();
        switch (macro.GetMakroNr()) {
        case 259:
        case 266:
            if (strReferencePoint.IsEmpty())
                return false;
            switch (lProfileType) {
            case 506: case 574: case 575: case 61: case 786: case 233: case 948: case 996: case 59:
                return eRotation == PBZ::eRot0 && HasLetterInFirstThree(strReferencePoint, L'R');
            // Here the place of the letters counts: "OAR" passes, while "ROA" fails although the
            // types above would take it.
            case 440:
                return eRotation == PBZ::eRot0 && strReferencePoint.GetAt(0) == L'O' &&
                       strReferencePoint.Mid(1, 2).Find(L'R') >= 0;
            default:
                return false;
            }
        case 770:
            if (strReferencePoint.IsEmpty())
                return false;
            if (lProfileType == 1219)
                return eRotation == PBZ::eRot8 && HasLetterInFirstThree(strReferencePoint, L'L');
            if (lProfileType == 1220)
                return eRotation == PBZ::eRot1 && HasLetterInFirstThree(strReferencePoint, L'R');
            return false;
        default:
            return true;
        }
    });
}

// Any position outside these four counts as lying, including a value not foreseen here.
bool CTarmexTools::IsLying(const CTarmexPartData& part)
{
    switch (part.GetHead().GetFixingPosition()) {
    case 0: case 2: case 5: case 7:
        return false;
    default:
        return true;
    }
}

// The depth is returned only when both hold, facade system and lying bar; otherwise the width. A
// null piece throws.
double CTarmexTools::GetLyingWidth(CPbzWorkPiece* pPiece, const CTarmexPartData& part)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!pPiece)
            throw CEavException(L"GetLyingWidth: no work piece");
        return CPbzTools::IsFacade(pPiece->GetSystem()) && IsLying(part) ? pPiece->GetDepth() : pPiece->GetWidth();
    });
}

CString CTarmexTools::GetDefaultFittingForWorking(PBZ::EPbzFittingType eType, long lKind1, long lKind2, long lSystem)
{
    // The order of the tests matters: kind 32171 wins in every system, and the remaining kinds are
    // told apart only in system 111. An empty text means that there is no default.
    if (eType != 5)
        return CString();
    if (lKind2 == 32171)
        return L"vorgerichtet Rund";
    if (lSystem != 111)
        return L"833150";
    if (lKind2 == 31302)
        return L"833201";
    return lKind1 == 30376 ? L"833150" : L"833172";
}

bool CTarmexTools::IsAdmittedFixingExecutable(long lFixingKind, double dLowest, double dHighest, double dPosition,
                                              CPbzWorkPiece* pPiece, const CString& strText, double dDistance)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!pPiece)
            throw CEavException(L"IsAdmittedFixingExecutable: no work piece");
        const bool bFrameFixing = lFixingKind >= 1 && lFixingKind <= 4;
        const CString& strProfile = pPiece->GetProfileName();
        auto tell = [](const CString& strMessage) {
            CEavTracer::GetObjectW().Trace(strMessage, s_pszSource, __LINE__);
            DbiMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
        };
        CString strMessage;
        // Both limits are themselves admitted. This test comes first and holds for every fixing
        // kind; the later ones concern only kinds 1 to 4.
        if (dPosition < dLowest || dPosition > dHighest) {
            strMessage.Format(DbiGetText(bFrameFixing ? 31876 : 31877), dPosition, strProfile, strText);
            tell(strMessage);
            return false;
        }
        if (!bFrameFixing)
            return true;
        if (std::fabs(dDistance) >= GeoFunc::gEpsilon && std::fabs(dDistance) < 100.0) {
            strMessage.Format(DbiGetText(31878), strProfile, dDistance, 100.0);
            tell(strMessage);
            return true;
        }
        // A fixing closer than 150 mm to either end of the bar would tear out of the profile.
        const double dRest = pPiece->GetLength() - dPosition;
        // Exactly 150 passes. On a bar of 1000 a position of 900 leaves 100 and is refused; if
        // both ends are too near, the message names the distance from the start.
        if (dPosition < 150.0 || dRest < 150.0) {
            strMessage.Format(DbiGetText(31879), strProfile, dPosition < 150.0 ? dPosition : dRest, 150.0);
            tell(strMessage);
            return false;
        }
        return true;
    });
}
