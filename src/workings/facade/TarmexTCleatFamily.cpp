/*
 * Derives angles, distances, measures and side words from a joint and its bar, and applies the
 * row, message and reference-point rules that the T-cleat workings share. Nothing is kept between
 * calls, so a caller passes on what an earlier call returned: the type from GetTCleatType goes
 * into FilterTCleatType, and the answers of IsRectangular and IsRising go into GetSideWord.
 * Changes to macros are made in place, through the facade or the macro itself.
 */
#include "workings/facade/TarmexTCleatFamily.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/Texts.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkingMembers.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/PbzTCleatFacadeFile.h"
#include "workings/facade/TarmexFacade.h"
#include "workings/joint/TarmexJointTools.h"

#include <cmath>
#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexTCleatFamily.cpp";

long CTarmexTCleatFamily::GetTCleatType(CPbzWorking* pWorking, CPbzWorkPiece* pPiece)
{
    return CPbzWorkingMembers::GetObjectW().GetTCleatType(pWorking, pPiece);
}

long CTarmexTCleatFamily::GetTCleatTypeNr(CPbzWorking* pWorking, CPbzWorkPiece* pPiece)
{
    return CPbzWorkingMembers::GetObjectW().GetTVTypeNr(pWorking, pPiece, -1);
}

bool CTarmexTCleatFamily::IsRectangular(double dHorizontalAngle)
{
    return CTarmexJointTools::IsRightAngle(dHorizontalAngle, 0.0001, false);
}

bool CTarmexTCleatFamily::IsRising(double dHorizontalAngle)
{
    // The right-angle test comes first, so an angle within the tolerance counts as neither rising
    // nor falling. 1.6 rad lies about 0.029 above pi/2 and rises; 1.5 rad does not.
    return !IsRectangular(dHorizontalAngle) && dHorizontalAngle - std::numbers::pi / 2.0 > 0.0;
}

// The sign is lost, so the direction has to come from IsRising: 1.5 rad gives about 4.056 degrees,
// and so does an angle equally far above pi/2.
double CTarmexTCleatFamily::GetRightAngleDeviation(double dHorizontalAngle)
{
    // The rules' own factor, not 180 / pi: the two differ in the last digit for some angles, and a
    // formula that cuts the deviation to a whole number must see the rules' value.
    return std::fabs(std::numbers::pi / 2.0 - dHorizontalAngle) * 57.29577951308232;
}

double CTarmexTCleatFamily::GetPartnerAlpha(const CPbzConnection& connection)
{
    const CPbzConnection* pPartner = connection.GetPartnerConnection();
    return pPartner ? pPartner->GetAlpha() : 0.0;
}

bool CTarmexTCleatFamily::HasAlpha(double dAlpha)
{
    return std::fabs(dAlpha) > CTarmexFacade::s_dEpsAlpha;
}

bool CTarmexTCleatFamily::IsPositiveAlpha(double dAlpha)
{
    return HasAlpha(dAlpha) && dAlpha > CTarmexFacade::s_dEpsAlpha;
}

bool CTarmexTCleatFamily::FilterTCleatType(const CTarmexFacade& facade, long lTCleatType, const ColumnOrder& aOrder)
{
    using Getter = const CString& (CTarmexFacade::*)() const;
    // Both tables are indexed by the same i, so entry i must name the same column in each.
    static constexpr Getter s_apfnNames[] = {&CTarmexFacade::GetName1, &CTarmexFacade::GetName2, &CTarmexFacade::GetName3,
                                             &CTarmexFacade::GetName4, &CTarmexFacade::GetName5, &CTarmexFacade::GetName6};
    static constexpr Getter s_apfnDatas[] = {&CTarmexFacade::GetData1, &CTarmexFacade::GetData2, &CTarmexFacade::GetData3,
                                             &CTarmexFacade::GetData4, &CTarmexFacade::GetData5, &CTarmexFacade::GetData6};
    for (int iColumn : aOrder) {
        // The order holds 1-based columns, so a value outside 1 to 6 would index past the tables.
        const size_t i = static_cast<size_t>(iColumn - 1);
        // The first matching name decides alone. A later column with the same name is not looked
        // at, even if its data lists the type.
        if ((facade.*s_apfnNames[i])() == L"TCleatType") {
            if (HasStringTCleat((facade.*s_apfnDatas[i])(), lTCleatType))
                return true;
            facade.DataRefusedRow(iColumn, lTCleatType);
            return false;
        }
    }
    return true;
}

bool CTarmexTCleatFamily::HasStringTCleat(const CString& strData, long lTCleatType)
{
    // A match at the very start has position 0, hence >= 0. Empty data refuses every type.
    return strData.Find(ToString(lTCleatType)) >= 0;
}

bool CTarmexTCleatFamily::IsSecondMassPositive(const std::map<long, long>& mapMasses)
{
    // A row without a measure 2 counts as not positive, the same as one whose measure 2 is 0.
    const auto it = mapMasses.find(2);
    return it != mapMasses.end() && it->second > 0;
}

bool CTarmexTCleatFamily::IsDistanceInRange(double dDistance, double dLength)
{
    return dDistance >= 0.0 && dDistance <= dLength;
}

double CTarmexTCleatFamily::ShiftForEndTransom(double dDistance, double dLength, const CString& strConnectedArticle)
{
    if (!CPbzTools::IsKorsa50sEndTransom(strConnectedArticle))
        return dDistance;
    // On a bar of 1000 a joint at 100 moves to 117.5 and one at 900 to 882.5.
    const double dHalf = dLength * 0.5;
    if (dHalf > dDistance)
        return dDistance + 17.5;
    if (dDistance > dHalf)
        return dDistance - 17.5;
    return dDistance;
}

double CTarmexTCleatFamily::CapAtDepth(double dMass, double dProfileDepth)
{
    // Equality counts as too deep: at a depth of 125 a measure of 125 becomes 0, while 124.9
    // stays.
    return dMass >= dProfileDepth ? 0.0 : dMass;
}

double CTarmexTCleatFamily::AddFirstMassAllowance(double dMass1, long lSystem, long lUseCase)
{
    // The whole && expression is the condition, so system and use case must both match: 20 becomes
    // 24 on system 113 with use case 42.
    return (lSystem == 113 || lSystem == 114) && lUseCase == 42 ? dMass1 + 4.0 : dMass1;
}

CString CTarmexTCleatFamily::GetSideWord(const CPbzConnection& connection, bool bRectangular, bool bRising, bool bWithSlope)
{
    const CPbzConnection* pPartner = connection.GetPartnerConnection();
    // Without a partner the side of the other member is unknown; no word rather than a guess.
    if (connection.GetProfileSide() != PBZ::eSideBottom || !pPartner)
        return CString();
    const PBZ::EProfileSide ePartnerSide = pPartner->GetProfileSide();
    // IsRising is false for a rectangular joint too, so bRectangular is needed to single out the
    // falling one.
    const bool bMirrored = bWithSlope && !bRectangular && !bRising;
    if (ePartnerSide == PBZ::eSideStart)
        return bMirrored ? L"Links" : L"Rechts";
    if (ePartnerSide == PBZ::eSideEnd)
        return bMirrored ? L"Rechts" : L"Links";
    return CString();
}

CString CTarmexTCleatFamily::GetFireRatingText(long lTCleatType, bool bShort)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString strTCleat = CTarmexDBHandling::GetObjectTCleatFacadeFile()->GetCurrentTCleatString(lTCleatType);
        // Joined, never formatted: the type text is the host's and may hold a "%".
        CString strText = DbiGetText(30705) + L" [ " + DbiGetText(30697) + L" : " + strTCleat + L"  " + DbiGetText(15118);
        if (!bShort)
            strText += CString(L" : ") + L"G30/F30";
        return strText + L" ]";
    });
}

void CTarmexTCleatFamily::ShowFireRatingMessage(long lTCleatType, bool bShort)
{
    const CString strText = GetFireRatingText(lTCleatType, bShort);
    CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strText);
}

void CTarmexTCleatFamily::MarkUnchanged(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexFacade::MarkUnchanged(vctMacros);
}

void CTarmexTCleatFamily::MirrorAtSide4(CTarmexFacade& facade, CTVector<CTarmexMacro>& vctMacros)
{
    // The second flag and the last text carry the side 4 case; the side 2 pair stays off.
    facade.AdjustReferencePoint(vctMacros, false, true, CString(), L"R");
}

void CTarmexTCleatFamily::MirrorAtSide2(CTarmexFacade& facade, CTVector<CTarmexMacro>& vctMacros)
{
    facade.AdjustReferencePoint(vctMacros, true, false, L"RA", CString());
}

bool CTarmexTCleatFamily::MakeSecondEntry(CTarmexMacro& macro)
{
    // This changes the macro passed in, so the caller must hand over the copy and keep the row's
    // first macro apart.
    macro.ToggleReferencePointRL();
    return true;
}
