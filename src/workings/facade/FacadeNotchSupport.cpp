#include "workings/facade/FacadeNotchSupport.h"

#include "job/PbzAluCreator.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/TarmexTCleatFamily.h"

#include <cmath>

namespace FacadeNotch {

SAngles Classify(double dHorizontal, double dAlpha)
{
    SAngles angles;
    angles.bRectangular = CTarmexTCleatFamily::IsRectangular(dHorizontal);
    if (!angles.bRectangular) {
        angles.bRising = CTarmexTCleatFamily::IsRising(dHorizontal);
        angles.dHorzAngle = CTarmexTCleatFamily::GetRightAngleDeviation(dHorizontal);
    }
    angles.bAlpha = CTarmexTCleatFamily::HasAlpha(dAlpha);
    angles.bPositiveAlpha = CTarmexTCleatFamily::IsPositiveAlpha(dAlpha);
    angles.dAlphaDeg = ToDegrees(dAlpha);
    return angles;
}

double OverallDepth(const CPbzProfile& profile)
{
    return profile.GetDepth();
}

bool IsLaidFlat(const CPbzWorkPiece& piece)
{
    const auto* pCreator = dynamic_cast<const CPbzAluCreator*>(piece.GetCreator());
    const CTarmexMachine* pMachine = pCreator ? pCreator->GetTarmexMachine() : nullptr;
    return pMachine && OverallDepth(piece) > pMachine->GetMaxDepthStanding();
}

long CurrentMachineType()
{
    return CTarmexDBHandling::GetObjectTarmexSettings()->GetTarmexTextNr();
}

long CreatorMachineType(const CPbzWorkPiece& piece)
{
    const CPbzCreator* pCreator = piece.GetCreator();
    return pCreator && pCreator->GetMachineType() > 0 ? pCreator->GetMachineType() : CurrentMachineType();
}

bool AreAdaptAnglesRight(const CPbzConnection& connection)
{
    const long lSide = static_cast<long>(connection.GetProfileSide());
    return (lSide == 1 || lSide == 2) && std::fabs(ToDegrees(connection.GetAngle()) - 90.0) < 0.01;
}

bool IsKorsa50sSplitMullion(const CString& strArticle)
{
    return CPbzTools::IsArticleOfFamily(strArticle, L"Korsa50sSplitMullion");
}
bool IsKorsa50sOpticalSmallMullion(const CString& strArticle)
{
    return CPbzTools::IsArticleOfFamily(strArticle, L"Korsa50sOpticalSmallMullion");
}
bool IsInnerCornerMullion(long lProfileType) { return CPbzTools::IsProfileTypeOfFamily(lProfileType, L"InnerCornerMullion"); }
double GetIMeasure(const CString& /*strArticle*/) { return 0.0; }
CString AngleWord(const SAngles& angles)
{
    if (angles.bRectangular)
        return L"Rectangular";
    return angles.bRising ? L"VariableUp" : L"VariableDown";
}

CEavAttrList AngleMeasures(const SAngles& angles, double dDepth)
{
    CEavAttrList list;
    if (!angles.bRectangular) {
        list.AddDouble(L"ProfDe", dDepth);
        list.AddDouble(L"HorzAngle", angles.dHorzAngle);
    }
    if (angles.bPositiveAlpha)
        list.AddDouble(L"Alpha", angles.dAlphaDeg);
    return list;
}

} // namespace FacadeNotch
