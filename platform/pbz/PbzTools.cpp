/*
 * Answers the machining code's questions about systems, articles, openings and bars without
 * keeping state of its own. Most predicates pass a family name to one of the family tests, which
 * ask the profile master or the system data. The classifiers turn their arguments into texts, let
 * FindLookupRow pick a row and convert its text, each with its own fallback. The rest read the
 * bar, field or connection they are given, or calculate angles and distances. Since answers are
 * looked up afresh on each call, the master data must be loaded before the first question.
 */
#include "pbz/PbzTools.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "geo/GeoFunc.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pam/PamProfileOrderNumber.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"

#include <cmath>

static const wchar_t* const s_pszSource = L".\\PbzTools.cpp";

// System and use-case families are kept on the profile master's own objects, so
// CPbzSystemData::Reset does not touch them, unlike the other families asked here.
bool CPbzTools::IsSystemOfFamily(long lSystem, const wchar_t* pszFamily)
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem);
    return pSystem && pSystem->IsOfFamily(pszFamily);
}

bool CPbzTools::IsUseCaseOfFamily(long lUseCase, const wchar_t* pszFamily)
{
    const CPamUseCaseData* pUseCase = CPamArticleAdmin::GetObjectW()->FindUseCase(lUseCase);
    return pUseCase && pUseCase->IsOfFamily(pszFamily);
}

bool CPbzTools::IsKindOfFamily(long lKind, const wchar_t* pszFamily)
{
    return CPbzDBHandling::GetObjectW()->GetSystemData()->IsKindOfFamily(lKind, pszFamily);
}

// REQUIRES: the database handling object already has its system data, because the pointer is
// dereferenced without a test.
static CPbzSystemData& SystemData()
{
    return *CPbzDBHandling::GetObjectW()->GetSystemData();
}

long CPbzTools::GetQVDoorSystemForDorvik(long lDoorSystem)
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lDoorSystem);
    return pSystem ? pSystem->GetQVSystem() : lDoorSystem;
}

long CPbzTools::GetSystemGroup(long lSystem)
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem);
    return pSystem ? pSystem->GetGroup() : 0;
}

bool CPbzTools::IsProfileTypeOfFamily(long lProfileType, const wchar_t* pszFamily)
{
    return SystemData().GetProfileTypeFamilies().IsOfFamily(lProfileType, pszFamily);
}

bool CPbzTools::IsArticleOfFamily(const CString& strArticle, const wchar_t* pszFamily)
{
    return SystemData().GetArticleFamilies().IsOfFamily(strArticle, pszFamily);
}

bool CPbzTools::IsProfileOfFamily(const CPbzProfile* pProfile, const wchar_t* pszFamily)
{
    return pProfile && IsArticleOfFamily(pProfile->GetArticle(), pszFamily);
}

// The article's values; the empty values (no text, every measure 0) when it has none.
static const CPbzSystemData::SArticleValues& ArticleValues(const CString& strArticle)
{
    // One shared empty entry lets the function return a reference in both cases. A caller
    // therefore cannot tell an article without an entry from one whose value is 0.
    static const CPbzSystemData::SArticleValues s_None;
    const CPbzSystemData::SArticleValues* pValues = SystemData().FindArticleValues(strArticle);
    return pValues ? *pValues : s_None;
}

long CPbzTools::GetOpeningDirection(const CPbzField* pField, bool bLeaf)
{
    return pField ? pField->GetOpeningDirection(bLeaf) : 0;
}

CString CPbzTools::GetDoorVentType(const CString& strArticle)
{
    return ArticleValues(strArticle).strDoorVentType;
}

double CPbzTools::GetInnerWidth(const CString& strArticle)
{
    return ArticleValues(strArticle).dInnerWidth;
}

double CPbzTools::GetConnectorCenterDeviation(const CString& strArticle)
{
    return ArticleValues(strArticle).dConnectorCenterDeviation;
}

double CPbzTools::GetIsolatorSize(const CString& strArticle)
{
    return ArticleValues(strArticle).dIsolatorSize;
}

double CPbzTools::GetBarHeight(const CString& strArticle)
{
    return ArticleValues(strArticle).dBarHeight;
}

long CPbzTools::GetDrainageLevel(const CString& strArticle)
{
    return ArticleValues(strArticle).lDrainageLevel;
}

bool CPbzTools::HasProfileThisSide(long lSideID, const CString& strArticle)
{
    const CPamProfile* pProfile = CPamCacheManager::GetObjectW()->FindProfile(strArticle);
    // The full article number is tried first, so a split article with a profile of its own keeps
    // its own sides.
    if (!pProfile) {
        // A split article has the sides of the profile it was cut from.
        CString strBase = strArticle;
        // Rewrites its argument in place, which is why it works on a copy and strArticle stays as
        // it was.
        CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strBase);
        pProfile = CPamCacheManager::GetObjectW()->FindProfile(strBase);
    }
    return pProfile && pProfile->GetProfileSides().IncludesId(lSideID);
}

bool CPbzTools::IsOpeningTypeOfFamily(long lOpeningType, const wchar_t* pszFamily)
{
    return SystemData().IsOpeningTypeOfFamily(lOpeningType, pszFamily);
}

bool CPbzTools::IsTiltSlidingOpening(const CString& strOpeningType)
{
    // Goes from name to number to type. Where two types share a name, only the families of the one
    // added first count.
    return SystemData().IsOpeningTypeNameOfFamily(strOpeningType, L"TiltSlidingOpening");
}

bool CPbzTools::IsOpeningCodeOfFamily(long lOpeningCode, const wchar_t* pszFamily)
{
    return SystemData().GetOpeningCodeFamilies().IsOfFamily(lOpeningCode, pszFamily);
}

bool CPbzTools::IsFieldOpeningCodeOfFamily(const CPbzField* pField, const wchar_t* pszFamily)
{
    // A null field is of no opening-code family, so IsInwardOpening and IsOutwardOpening are both
    // false for it. Neither may be used as the negation of the other.
    return pField && IsOpeningCodeOfFamily(pField->GetOpeningCode(), pszFamily);
}

bool CPbzTools::IsConnectedWithExpansionProfile(const CString& strName)
{
    return SystemData().GetTextFamilies().IsOfFamily(strName, L"ConnectedWithExpansionProfile");
}

// The result of the first row of the named lookup that matches the arguments, or null.
const CString* CPbzTools::FindLookupRow(const wchar_t* pszName, const std::vector<CString>& vctArgs)
{
    const CPbzLookupTable* pTable = SystemData().FindLookup(pszName);
    return pTable ? pTable->Find(vctArgs) : nullptr;
}

CString CPbzTools::GetVentFrameType(const CString& strArticle, long lSystem, long lUseCase)
{
    // The arguments are matched as texts, so their order here has to agree with the order in the
    // table's rows. The same holds for each lookup below.
    const CString* pResult = FindLookupRow(L"ventFrameType", {strArticle, ToString(lSystem), ToString(lUseCase)});
    return pResult ? *pResult : CString();
}

SHFEnums::ERail CPbzTools::GetVentRailNo(long lSystem, const CString& strOpeningType, long lLeafNo)
{
    const CString* pResult = FindLookupRow(L"ventRailNo", {ToString(lSystem), strOpeningType, ToString(lLeafNo)});
    // wcstol gives 0 for a text that does not start with a number, and the value is cast to the
    // rail without a range check. A row's text must therefore be a number of ERail.
    return pResult ? static_cast<SHFEnums::ERail>(std::wcstol(pResult->GetString(), nullptr, 10)) : SHFEnums::eRailNone;
}

long CPbzTools::GetPbzUseCase(long lUseCase, long lPositionCode, long lSide, const CPbzField* pField, long lSideIndicator)
{
    // Without a field the lookup is asked with the text "-1", so a row can be written for just
    // that case.
    const long lOpeningType = pField ? pField->GetOpeningTypeAsLong() : -1;
    const CString* pResult = FindLookupRow(L"pbzUseCase", {ToString(lUseCase), ToString(lPositionCode), ToString(lSide),
                                                    ToString(lOpeningType), ToString(lSideIndicator)});
    // With use case 12, a row answering "40" gives 40 and a row answering "0" gives 0. Only a
    // missing row leaves 12.
    return pResult ? std::wcstol(pResult->GetString(), nullptr, 10) : lUseCase;
}

CString CPbzTools::GetTypeForNotchForSlidingOpeningVent(const CPbzProfile* pProfile, long lSubUseCase, long lWorkingType)
{
    // Must come before the lookup, whose first argument reads the bar's article.
    if (!pProfile)
        return CString();
    const CString* pResult = FindLookupRow(L"typeForNotchForSlidingOpeningVent",
                                    {pProfile->GetArticle(), ToString(lSubUseCase), ToString(lWorkingType)});
    return pResult ? *pResult : CString();
}

long CPbzTools::GetPseudoOpenOutSystem(long lSystem)
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem);
    // The fallback is the system's own number, so the result can be used as a key without a test.
    // GetSystemGroup differs here: its fallback is 0.
    return pSystem ? pSystem->GetPseudoOpenOutSystem() : lSystem;
}

// Applying it twice gives the starting side again. New side values need a case in both directions,
// otherwise they come back unchanged.
PBZ::EProfileSide CPbzTools::GetOppositeSide(PBZ::EProfileSide eSide)
{
    switch (eSide) {
    case PBZ::eSideStart: return PBZ::eSideEnd;
    case PBZ::eSideEnd: return PBZ::eSideStart;
    case PBZ::eSideTop: return PBZ::eSideBottom;
    case PBZ::eSideBottom: return PBZ::eSideTop;
    case PBZ::eSideLeft: return PBZ::eSideRight;
    case PBZ::eSideRight: return PBZ::eSideLeft;
    default: return eSide;
    }
}

PBZ::EProfileSide CPbzTools::GetConnectionPrevSide(const CPbzConnection* pConnection)
{
    return pConnection ? pConnection->GetPrevSide() : PBZ::eUndefSide;
}

PBZ::EProfileSide CPbzTools::GetConnectionNextSide(const CPbzConnection* pConnection)
{
    return pConnection ? pConnection->GetNextSide() : PBZ::eUndefSide;
}

double CPbzTools::VersatzMitWinkel(long /*lSide*/, double a, double b, double dAngle)
{
    const double dSin = std::sin(dAngle);
    // Guards both divisions below. Angles of 0 and of pi end up here and give b.
    if (std::fabs(dSin) < GeoFunc::gEpsilon)
        return b;
    // With a = 30, b = 40 and 45 degrees (passed in radians), 40 / 0.7071 + 30 * 1 gives about
    // 86.57. At 135 degrees the cosine turns negative, and fabs keeps the result the same, so it
    // does not matter from which side the angle between 0 and pi is measured.
    return b / dSin + a * std::fabs(std::cos(dAngle) / dSin);
}

bool CPbzTools::HasWorkPieceJointingType(const CPbzProfile* pProfile, long lJointingType)
{
    if (!pProfile)
        return false;
    // Runs over the numeric values of the enumeration, so it relies on the bar's sides lying
    // without gaps between eSideStart and eSideRight. A side added outside that range would not be
    // searched.
    for (int iSide = PBZ::eSideStart; iSide <= PBZ::eSideRight; ++iSide) {
        // Null for a side without joints to look at; the search goes on with the next side.
        const CPbzConnectionSide* pSide = pProfile->GetConnectionSide(static_cast<PBZ::EProfileSide>(iSide));
        if (!pSide)
            continue;
        for (const CPbzConnection* pConnection : pSide->GetConnections()) {
            if (pConnection->GetConnectionType() == lJointingType)
                return true;
        }
    }
    return false;
}

bool CPbzTools::HasPivotWindowVentLockingBarNotch(const CPbzProfile* pProfile, const CPbzWorking* /*pWorking*/)
{
    const CPbzField* pField = pProfile ? pProfile->GetField() : nullptr;
    // Only the field's opening type decides. The two pivot families are asked separately, as a
    // type may be in just one of them.
    return pField && (IsVerticalPivotWindow(pField->GetOpeningTypeAsLong()) || IsHorizontalPivotWindow(pField->GetOpeningTypeAsLong()));
}

bool CPbzTools::IsSymmetric(const CPbzWorkPiece* pPiece)
{
    return pPiece && pPiece->IsSymmetric();
}

// With bAdapt, cut angles of 315, 90, 0 and 45 give 45, 90, 0 and 45 in d1 to d4 and in vctAngles,
// and 1, 2 and 4 in vctCutEnds. Without bAdapt the 315 stays. The four results must be separate
// variables, as each is written in turn.
void CPbzTools::GetAdaptAngle(double& d1, double& d2, double& d3, double& d4, const CPbzWorkPiece* pPiece, bool bAdapt,
                              CTVector<double>& vctAngles, CTVector<long>& vctCutEnds)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Tested before anything is written, so a null bar leaves the results and both lists as
        // the caller passed them.
        if (!pPiece)
            throw CEavException(L"CPbzTools::GetAdaptAngle() - no bar", s_pszSource, __LINE__);
        double* apResult[4] = {&d1, &d2, &d3, &d4};
        // The lists are filled by appending, so values from an earlier bar have to go first.
        vctAngles.clear();
        vctCutEnds.clear();
        for (int i = 1; i <= 4; ++i) {
            double dAngle = pPiece->GetCutAngle(i);
            // Exactly 180 is kept. An angle of 360 becomes 0 and then no longer counts as cut
            // below.
            if (bAdapt && dAngle > 180.0)
                dAngle = 360.0 - dAngle;
            *apResult[i - 1] = dAngle;
            vctAngles.push_back(dAngle);
            // Tests the adapted angle, not the one the bar gave. The end's number is stored
            // counting from 1, as GetCutAngle expects it.
            if (dAngle > 0.0)
                vctCutEnds.push_back(i);
        }
    });
}

// Door fittings --------------------------------------------------------------------------------------------

bool CPbzTools::IsSlidingOpening(const CString& strOpeningType)
{
    // Asks the opening types by name, whereas the overload taking a number asks the kind families.
    // These are separate tables, so the family has to be kept in both for the two to agree.
    return SystemData().IsOpeningTypeNameOfFamily(strOpeningType, L"SlidingOpening");
}

double CPbzTools::GetDoorVentDistanceOfOuterFrame(const CString& strArticle, const CPbzField* /*pField*/, bool /*bFirst*/,
                                                  bool /*bSecond*/)
{
    return ArticleValues(strArticle).dDoorVentDistanceOfOuterFrame;
}

// Window fittings ------------------------------------------------------------------------------------

bool CPbzTools::IsTiltSlideDoor(const CString& strOpeningType)
{
    return SystemData().IsOpeningTypeNameOfFamily(strOpeningType, L"TiltSlideDoor");
}

bool CPbzTools::IsCornerDriveLeft(const CPbzField* pField)
{
    if (!pField)
        return false;
    for (const CPbzFittingPart* pPart : pField->GetFittings()) {
        // The first matching part decides; a field without fittings falls through to false.
        if (IsArticleOfFamily(pPart->GetArticle(), L"CornerDriveLeft"))
            return true;
    }
    return false;
}

long CPbzTools::GetWindowsOuterFrameType(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking)
{
    const CPbzFittingPart* pPart = pWorking ? pWorking->GetFittingPart() : nullptr;
    // The field of the working's fitting part takes precedence, and the bar's field is used only
    // when there is no working, no part or no field on the part. If the chosen field has no outer
    // frame the answer is 0, and the other field is not tried.
    const CPbzField* pField = pPart && pPart->GetField() ? pPart->GetField() : (pPiece ? pPiece->GetField() : nullptr);
    const CPbzProfile* pOuterFrame = pField ? pField->GetOuterFrame() : nullptr;
    if (!pOuterFrame)
        return 0;
    const CString* pResult = FindLookupRow(L"windowsOuterFrameType", {pOuterFrame->GetArticle()});
    return pResult ? std::wcstol(pResult->GetString(), nullptr, 10) : 0;
}

long CPbzTools::GetDataOfWizardCreatedFoldSlidOpening(long lIndex, const CString& strDescription)
{
    const CString* pResult = FindLookupRow(L"wizardFoldSlideOpening", {ToString(lIndex), strDescription});
    // A result of 0 does not tell a missing row from a row that answers 0; a caller that needs the
    // difference has to ask FindLookupRow itself.
    return pResult ? std::wcstol(pResult->GetString(), nullptr, 10) : 0;
}

double CPbzTools::SelectSystemWorkDistance(long lDoorSystem, const CPbzFittingPart* /*pPart*/)
{
    // As with the measures in CPbzSystemData, there is no null test, so the 0 for an unknown
    // system rests on what GetSystem returns.
    return CPamArticleAdmin::GetObjectW()->GetSystemVector().GetSystem(lDoorSystem, false).GetWorkDistance();
}

// Facade profiles ------------------------------------------------------------------------------------

double CPbzTools::GetIMeasure(const CString& strArticle)
{
    // 0 stands both for an article without an entry and for an entry without this measure, so
    // compare with the expected thickness rather than treating 0 as one.
    return ArticleValues(strArticle).dIMeasure;
}
