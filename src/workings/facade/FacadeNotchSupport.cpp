/*
 * Turns a joint's two angles into flags and degrees, and these into a word and a list of measures.
 * Classify has to run first, because AngleWord and AngleMeasures read its result and not the raw
 * angles. The other functions stand alone and answer questions about the bar, its machine, an
 * article or a profile type. Nothing is stored here between calls.
 */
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
    // At a rectangular joint bRising and dHorzAngle keep their defaults, false and 0.
    if (!angles.bRectangular) {
        angles.bRising = CTarmexTCleatFamily::IsRising(dHorizontal);
        angles.dHorzAngle = CTarmexTCleatFamily::GetRightAngleDeviation(dHorizontal);
    }
    angles.bAlpha = CTarmexTCleatFamily::HasAlpha(dAlpha);
    angles.bPositiveAlpha = CTarmexTCleatFamily::IsPositiveAlpha(dAlpha);
    angles.dAlphaDeg = ToDegrees(dAlpha);
    return angles;
}

bool IsLaidFlat(const CPbzWorkPiece& piece)
{
    // The cast gives null for a missing creator as well as for one of another type, so both end as
    // not laid flat.
    const auto* pCreator = dynamic_cast<const CPbzAluCreator*>(piece.GetCreator());
    const CTarmexMachine* pMachine = pCreator ? pCreator->GetTarmexMachine() : nullptr;
    // Strictly greater: a bar exactly as deep as the standing limit still stands.
    return pMachine && piece.GetOverallDepth() > pMachine->GetMaxDepthStanding();
}

long CurrentMachineType()
{
    return CTarmexDBHandling::GetObjectTarmexSettings()->GetTarmexTextNr();
}

long CreatorMachineType(const CPbzWorkPiece& piece)
{
    const CPbzCreator* pCreator = piece.GetCreator();
    // A machine type of 0 or less counts as none and falls back to the settings.
    return pCreator && pCreator->GetMachineType() > 0 ? pCreator->GetMachineType() : CurrentMachineType();
}

SAdaptAnglesRight AreAdaptAnglesRight(const CPbzWorkPiece& piece, const CPbzConnection& connection)
{
    const PBZ::EProfileSide eSide = connection.GetProfileSide();
    if (eSide != PBZ::eSideStart && eSide != PBZ::eSideEnd)
        return {};
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0;
    CTVector<double> vctAngles;
    CTVector<long> vctCutEnds;
    CPbzTools::GetAdaptAngle(a1, a2, a3, a4, &piece, true, vctAngles, vctCutEnds);
    // The tolerance is in degrees: 90.005 passes, 90.02 does not.
    auto isRight = [](double dDegrees) { return std::fabs(dDegrees - 90.0) < 0.01; };
    if (eSide == PBZ::eSideStart)
        return {isRight(a1), isRight(a2)};
    return {isRight(a3), isRight(a4)};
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
CString AngleWord(const SAngles& angles)
{
    // Must be tested first: bRising is false at a rectangular joint too, which would otherwise
    // read as VariableDown.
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
    // Independent of the horizontal angle: a rectangular joint with positive alpha yields Alpha
    // alone, and one without it an empty list.
    if (angles.bPositiveAlpha)
        list.AddDouble(L"Alpha", angles.dAlphaDeg);
    return list;
}

} // namespace FacadeNotch
