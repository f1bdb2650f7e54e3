// CTarmexFixing: the stretch layouts of the QV-series systems and of the variable reference points.

#include "workings/general/TarmexFixing.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexTools.h"
#include "working/TarmexValueLists.h"
#include "workings/general/TarmexLayoutTools.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

static const wchar_t* const s_pszSource = L".\\TarmexFixing.cpp";

namespace {

constexpr long s_lHingeFittingType = 19;

} // namespace

void CTarmexFixing::SetQVWorking(PBZ::EProfileSide eSide, double dStart, double dEnd, CPbzConnection* pPrevious,
                                 CPbzConnection* pNext, double dPreviousCrossing, double dNextCrossing,
                                 long lFixingType, CPbzField* pField, const CString& strPreviousName,
                                 const CString& strNextName, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzWorkPiece* pPiece = m_pWorkPiece;
        const long lSystem = pPiece->GetSystem();
        double s = dStart;
        double e = dEnd;
        double pc = dPreviousCrossing;
        double nc = dNextCrossing;
        double E1 = 200.0;
        double E2 = 200.0;
        double E3 = 200.0;
        double O = 60.0; // the extra bottom fixing of a door jamb
        const long lOpeningType = pField ? pField->GetOpeningTypeAsLong() : -1;
        const long lOpeningKind = pField ? pField->GetOpeningKind() : -1;
        const bool bOpenStart = !pPrevious && pPiece->GetStartOffset() > 0.1;

        const CTVector<CTarmexMacro> vctMacros = EvaluateRules(eSide);
        if (vctMacros.empty())
            return;
        // The layout parameters are told as read only by the layouts that read them: a house door's frame is
        // fixed at places of its own, which no parameter moves (but a series 44/45 door's count of fixings).
        CTVector<CTarmexMacro> vctPlaced;
        auto Place = [&](double dPosition) { CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced); };
        auto PlaceAdmitted = [&](double dFirst, double dLast, double dPosition, const CString& strName,
                                 double dDistance) {
            if (CTarmexTools::IsAdmittedFixingExecutable(lFixingType, dFirst, dLast, dPosition, pPiece, strName,
                                                         dDistance))
                Place(dPosition);
        };

        if (lSystem == 203)
            E1 = E2 = E3 = 300.0;
        const bool bHouseDoor = CPbzTools::IsHouseDoor(lOpeningKind);
        if (IsOneOf(lSystem, {30, 46, 41, 44, 45})) {
            E3 = 300.0;
            if (bHouseDoor) {
                // Door frames are fixed through the crossing profiles' welt, not their whole chamber.
                const double dWelt = GetWelt();
                if (pPrevious && pc > 0.1)
                    s -= dWelt;
                if (pNext && nc > 0.1)
                    e += dWelt;
                pc = nc = 0.0;
            }
        }
        const double dSpan = e - s;
        const bool b4445 = lSystem == 44 || lSystem == 45;

        if (!bHouseDoor) {
            TellParametersRead();
            if (m_lMaxFixingDistance == 0)
                m_lMaxFixingDistance = 800;
            E2 = E3;
            if (dSpan < m_lMinLengthTwoFixings) {
                const double p = s + dSpan / 2.0;
                PlaceAdmitted(p, p, p, strPreviousName, 0.0);
            } else if (2.0 * E3 <= dSpan + pc + nc) {
                const double p1 = s - pc + E3;
                const double pn = e + nc - E3;
                PlaceAdmitted(p1, pn, p1, strPreviousName, 0.0);
                if (dSpan > m_lMaxLengthTwoFixings) {
                    const double dInner = (e + nc) - (s - pc) - 2.0 * E3;
                    const long n =
                        CTarmexLayoutTools::GetIntervalCount(dInner, static_cast<double>(m_lMaxFixingDistance));
                    const double d = dInner / static_cast<double>(n);
                    for (long k = 1; k < n; ++k)
                        PlaceAdmitted(p1, pn, p1 + static_cast<double>(k) * d, strPreviousName, d);
                }
                PlaceAdmitted(p1, pn, pn, strNextName, 0.0);
            } else {
                const double m = ((s - pc) + (e + nc)) / 2.0;
                const double pn = e + nc - E3;
                if (CTarmexTools::IsAdmittedFixingExecutable(lFixingType, s - pc, e + nc, m, pPiece, strNextName, 0.0))
                    Place(m);
                else
                    PlaceAdmitted(s - pc + E3, pn, pn, strNextName, 0.0);
            }
        } else if (CPbzTools::IsHorizontal(pPiece->GetPositionCode())) {
            const bool bOneVent = CPbzTools::HasOneVent(lOpeningType);
            if (b4445) {
                Place(s - pc + 300.0);
                Place(e + nc - 300.0);
                const double dInner = (e + nc) - (s - pc) - 600.0;
                TellParametersRead();
                long n = 2;
                double d = dInner / static_cast<double>(n);
                while (m_lMaxFixingDistance > 0.1 && d >= 600.0) {
                    if (d <= m_lMaxFixingDistance) {
                        for (long k = 1; k < n; ++k)
                            Place(s - pc + 300.0 + static_cast<double>(k) * d);
                        break;
                    }
                    ++n;
                    d = dInner / static_cast<double>(n);
                }
            } else {
                if (!(IsOneOf(lSystem, {203, 30, 46, 41}) && bOneVent))
                    Place((s + e) / 2.0);
                if (!(bOneVent && lSystem != 203)) {
                    Place(s - pc + 300.0);
                    Place(e + nc - 300.0);
                }
            }
        } else {
            // A door jamb: the fixings keep clear of the hinges.
            const bool bDoorFrameSystem = IsOneOf(lSystem, {30, 46, 41, 44, 45});
            if (IsOneOf(lSystem, {68, 235, 30, 46, 41, 44, 45, 194}) && lFixingType >= 1 && lFixingType <= 4) {
                E1 = E2 = 350.0;
                const CPbzFittingPart* pHinge = pField ? pField->GetHinge(0, nullptr) : nullptr;
                if (pHinge && pHinge->GetFittingType() == s_lHingeFittingType) {
                    O = 38.0;
                    E1 = 395.0;
                    if (bDoorFrameSystem) {
                        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
                        // The hinge data the dispatcher passed on, read as whole millimetres.
                        auto Whole = [&](const wchar_t* pszName) {
                            return static_cast<double>(info.GetLong(pszName, 0));
                        };
                        if (info.Includes(L"dInstallDistanceHingeTop") &&
                            info.Includes(L"dInstallDistanceHingeBottom") && info.Includes(L"dHingeLength")) {
                            const double T = Whole(L"dInstallDistanceHingeTop");
                            const double B = Whole(L"dInstallDistanceHingeBottom");
                            const double L = Whole(L"dHingeLength");
                            const double D = info.Includes(L"dDistFromInstallPosToLowerEdge")
                                                 ? Whole(L"dDistFromInstallPosToLowerEdge")
                                                 : -1.0;
                            E2 = L + B - D + 20.0;
                            E1 = e - T + D + 20.0;
                        } else {
                            E1 = E2 = 160.0;
                        }
                        O = 60.0;
                        nc = 0.0;
                    }
                } else if (bDoorFrameSystem) {
                    E1 = E2 = 160.0;
                    O = 60.0;
                    nc = 0.0;
                }
            }
            const double dLower = s + E2;
            Place(dLower);
            if (!b4445)
                Place(s + 1300.0);
            const bool bFittingBelow = pField && pField->HasFitting2(3, 30338);
            if (!CPbzTools::HasBottomOuterFrame(lOpeningType) && !bOpenStart && !bFittingBelow)
                Place(s + O);
            const double dUpper = e - E1 + nc;
            Place(dUpper);
            if (lSystem == 203)
                Place(((s + 1300.0) + dUpper) / 2.0);
            if (b4445) {
                TellParametersRead();
                long n = 2;
                double d = (dUpper - dLower) / static_cast<double>(n);
                while (m_lMaxFixingDistance > 0.1 && d >= E1 + E2) {
                    if (d > m_lMaxFixingDistance) {
                        ++n;
                        d = (dUpper - dLower) / static_cast<double>(n);
                        continue;
                    }
                    for (long k = 1; k < n; ++k)
                        Place(dLower + static_cast<double>(k) * d);
                    break;
                }
            }
        }
        AppendOnBar(vctPlaced, vctResult);
    });
}

void CTarmexFixing::SetWorking_VariableReferencePoints(PBZ::EProfileSide eSide, double dStart, double dEnd,
                                                       CPbzConnection* pPrevious, CPbzConnection* pNext,
                                                       double dPreviousCrossing, double dNextCrossing,
                                                       long lFixingType, CPbzField* pField,
                                                       CTVector<CTarmexMacro>& vctResult)
{
    SetQVWorking_VariableReferencePoints(eSide, dStart, dEnd, pPrevious, pNext, dPreviousCrossing, dNextCrossing,
                                         lFixingType, pField, vctResult);
}

void CTarmexFixing::SetQVWorking_VariableReferencePoints(PBZ::EProfileSide eSide, double dStart, double dEnd,
                                                         CPbzConnection* pPrevious, CPbzConnection* pNext,
                                                         double dPreviousCrossing, double dNextCrossing,
                                                         long /*lFixingType*/, CPbzField* pField,
                                                         CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!pPrevious || !pNext) {
            Tell(L"base system {0} fixes only between two joints; the stretch from {1} to {2} mm has a joint at "
                 L"one end only",
                 {m_pWorkPiece->GetBaseSystemID(), static_cast<long>(dStart), static_cast<long>(dEnd)});
            return;
        }
        const CPbzProfile* pPreviousProfile = pPrevious->GetConnectedProfile();
        const CPbzProfile* pNextProfile = pNext->GetConnectedProfile();
        double pP = pPrevious->GetPosition();
        const double nP = pNext->GetPosition();
        double pC = pPreviousProfile ? pPreviousProfile->GetChamber() : 0.0;
        const double nC = pNextProfile ? pNextProfile->GetChamber() : 0.0;
        double pc = dPreviousCrossing;
        const double nc = dNextCrossing;
        if (std::fabs(pP - nP) < 0.1) {
            pP = 0.0;
            pC = 0.0;
            pc = 0.0;
        }
        const long lOpeningKind = pField ? pField->GetOpeningKind() : -1;

        const CTVector<CTarmexMacro> vctMacros = EvaluateRules(eSide);
        if (vctMacros.empty())
            return;
        CTVector<CTarmexMacro> vctPlaced;
        auto Place = [&](double dPosition) { CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced); };

        // A house door's stretch is laid out by its own distances; every other reads the layout parameters.
        if (CPbzTools::IsHouseDoor(lOpeningKind)) {
            const double f = dStart - pc + 250.0;
            const double l = dEnd + nc - (CPbzTools::IsHorizontal(m_pWorkPiece->GetPositionCode()) ? 250.0 : 225.0);
            Place(f);
            Place(l);
            const double D = std::fabs(f - l);
            long n = static_cast<long>(std::floor(D / 800.0));
            if (n > 0 && static_cast<double>(n) * 800.0 < D)
                ++n;
            for (long k = 1; k < n; ++k)
                Place(f + static_cast<double>(k) * D / static_cast<double>(n));
        } else {
            TellParametersRead();
            const bool bPreviousMullion = pPreviousProfile && pPreviousProfile->GetUseCase() == 9;
            const bool bNextMullion = pNextProfile && pNextProfile->GetUseCase() == 9;
            double A = bPreviousMullion ? ((pP < 0.0 || pP <= nP) ? pP + 150.0 : pP - 150.0)
                                        : (pP < 0.0 ? pP + pC / 2.0 - 250.0 : pP - pC / 2.0 + 250.0);
            A = std::fabs(A);
            double B = bNextMullion ? ((nP < 0.0 || nP <= pP) ? nP + 150.0 : nP - 150.0)
                                    : (nP < 0.0 ? nP - nC / 2.0 + 250.0 : nP + nC / 2.0 - 250.0);
            B = std::fabs(B);
            const double dSpan = dEnd - dStart;
            if (m_lMinLengthTwoFixings > dSpan) {
                Place(dStart + dSpan / 2.0);
            } else {
                Place(A);
                if (dSpan > m_lMaxLengthTwoFixings) {
                    if (m_lMaxFixingDistance == 0)
                        m_lMaxFixingDistance = 500;
                    if (B - A >= m_lMaxFixingDistance) {
                        const long n =
                            CTarmexLayoutTools::GetIntervalCount(B - A, static_cast<double>(m_lMaxFixingDistance));
                        const double d = (B - A) / static_cast<double>(n);
                        for (long k = 1; k < n; ++k)
                            Place(A + static_cast<double>(k) * d);
                    }
                }
                Place(B);
            }
        }
        AppendOnBar(vctPlaced, vctResult);
    });
}
