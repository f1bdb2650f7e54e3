#include "workings/general/TarmexChamberVentilationWalk.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexPlacement.h"

namespace {

// The chamber of a joint's connected profile; a joint without one counts as a chamber of 0.
double ChamberOf(const CPbzConnection* pConnection)
{
    const CPbzProfile* pProfile = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    return pProfile ? pProfile->GetChamber() : 0.0;
}

// A field is a window when its opening kind says so; a missing field is none.
bool IsWindowField(const CPbzField* pField)
{
    return pField && CPbzTools::IsWindow(pField->GetOpeningKind());
}

} // namespace

CTarmexChamberVentilationWalk::CTarmexChamberVentilationWalk(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, SKind kind)
    : m_pPiece(pPiece), m_pWorking(pWorking), m_Kind(std::move(kind))
{
}

CTVector<CTarmexMacro> CTarmexChamberVentilationWalk::Go()
{
    return EavCatchChain(m_Kind.pszSource, __LINE__, [&] {
        CTVector<CTarmexMacro> vctResult;
        const CPbzConnectionSide* pSide6 = m_pPiece->GetConnectionSide(PBZ::eSideRight);
        if (!pSide6 || pSide6->GetConnections().empty()) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"no joint on the bar's face 6, where the ventilated fields meet it");
            return vctResult;
        }
        const CTVector<CPbzConnection*>& vctConnections = pSide6->GetConnections();

        const double dWelt =
            CPbzDBHandling::GetObjectW()->GetSystemData()->GetSystemWelt(m_pPiece->GetSystem(), false);
        const double dHalfPiece = dWelt + m_pPiece->GetChamber() * 0.5;
        auto HalfJoined = [&](double dChamber) { return dWelt + dChamber * 0.5; };

        const CPbzConnection* pPrevious = nullptr;
        const CPbzConnection* pUnjoined = nullptr; // the first joint without profile that closes a window field
        const CPbzConnection* pTailEnd = nullptr;  // the face-2 joint that closes the stretch behind the last one
        bool bOpenTail = false;                    // a window field behind the last joint, but no face-2 joint
        size_t nWalkStart = 1;
        if (vctConnections.front()->GetFieldBefore()) {
            // The first stretch begins at the profile on the bar's start face.
            const CPbzConnectionSide* pSide1 = m_pPiece->GetConnectionSide(PBZ::eSideStart);
            pPrevious = pSide1 ? pSide1->GetFirstConnection() : nullptr;
            if (!pPrevious) {
                CEavTracer::GetObjectW().Trace(
                    L"no joint on face 1 before the first ventilation field: no ventilation", m_Kind.pszSource, __LINE__);
                CTarmexJobSummary::GetObjectW().Condition(L"no joint on the bar's face 1 before the first field");
                return vctResult;
            }
            nWalkStart = 0;
        } else {
            pPrevious = vctConnections.front();
        }
        double dPreviousChamber = ChamberOf(pPrevious);

        for (size_t i = nWalkStart; i < vctConnections.size(); ++i) {
            const CPbzConnection* pNext = vctConnections[i];
            const double dStart = pPrevious->GetPosition() + CPbzTools::VersatzMitWinkel(
                                                                 6, dHalfPiece, HalfJoined(dPreviousChamber), pPrevious->GetAngle());
            const CPbzProfile* pJoined = pNext->GetConnectedProfile();
            if (!pJoined) {
                // The stretch runs on to the next joint that has a profile; the window field it closes is
                // laid out only if that joint names one too.
                if (!pUnjoined && IsWindowField(pNext->GetFieldBefore()))
                    pUnjoined = pNext;
                continue;
            }
            const double dEnd = pNext->GetPosition() -
                                CPbzTools::VersatzMitWinkel(4, dHalfPiece, HalfJoined(pJoined->GetChamber()), pNext->GetAngle());
            if (IsWindowField(pNext->GetFieldBefore()))
                SetWorking(dStart, dEnd, vctResult);
            pPrevious = pNext;
            dPreviousChamber = pJoined->GetChamber();
        }

        // The stretch behind the last joint ends at the profile on the bar's far face.
        if (vctConnections.back()->GetFieldAfter()) {
            const double dStart = pPrevious->GetPosition() +
                                  CPbzTools::VersatzMitWinkel(6, dHalfPiece, HalfJoined(ChamberOf(pPrevious)), pPrevious->GetAngle());
            const CPbzConnectionSide* pSide2 = m_pPiece->GetConnectionSide(PBZ::eSideEnd);
            if (const CPbzConnection* pEnd = pSide2 ? pSide2->GetFirstConnection() : nullptr) {
                const double dEnd = pEnd->GetPosition() -
                                    CPbzTools::VersatzMitWinkel(4, dHalfPiece, HalfJoined(ChamberOf(pEnd)), pEnd->GetAngle());
                if (IsWindowField(pEnd->GetFieldAfter()))
                    SetWorking(dStart, dEnd, vctResult);
                else if (IsWindowField(vctConnections.back()->GetFieldAfter()))
                    pTailEnd = pEnd;
            } else {
                bOpenTail = IsWindowField(vctConnections.back()->GetFieldAfter());
            }
        }
        if (!m_bWindowField)
            ReportNoWindowField(pUnjoined, pTailEnd, bOpenTail ? vctConnections.back() : nullptr);
        else if (!m_Kind.bLayOut)
            CTarmexJobSummary::GetObjectW().Condition(
                L"only profiles of the family Ovin_BS_GlidonWindow get these slots; {p} is not one", {}, 0.0, m_pPiece);
        return vctResult;
    });
}

void CTarmexChamberVentilationWalk::ReportNoWindowField(const CPbzConnection* pUnjoined, const CPbzConnection* pTailEnd,
                                                        const CPbzConnection* pOpenTail) const
{
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    // What keeps a window field that is there from being ventilated comes first: it is what to change.
    if (pUnjoined) {
        summary.Condition(L"the window field {1} before the joint {0} on the bar's face 6 has no stretch: that joint names no "
                          L"joined profile (\"connectedPiece\") to end it",
                          {pUnjoined->GetID(), pUnjoined->GetFieldBefore()->GetID()});
    } else if (pOpenTail) {
        summary.Condition(L"the window field {1} behind the joint {0} on the bar's face 6 runs to the bar's end, but the bar "
                          L"has no joint on its face 2 to close the stretch",
                          {pOpenTail->GetID(), pOpenTail->GetFieldAfter()->GetID()});
    } else if (pTailEnd) {
        summary.Condition(L"the window field behind the last joint on the bar's face 6 ends at the joint {0} on face 2, "
                          L"which does not name that window field after it (\"fieldAfter\")",
                          {pTailEnd->GetID()});
    } else {
        summary.Condition(L"no window field along the bar's face 6: no joint there that has a joined profile names a window "
                          L"field before it (\"fieldBefore\"), nor the last one after it (\"fieldAfter\")");
    }
}

void CTarmexChamberVentilationWalk::SetWorking(double dStart, double dEnd, CTVector<CTarmexMacro>& vctResult)
{
    m_bWindowField = true;
    if (!m_Kind.bLayOut)
        return;
    // Each stretch is a working of its own: its rule is looked up (and a missing row traced, a broken
    // formula asked) per stretch, from the rows the job already holds.
    const CTVector<CTarmexMacro> vctMacros = m_Kind.fnEvaluate(m_pPiece, m_pWorking);
    const CTarmexPlacement placement(m_pPiece, m_pWorking);
    placement.Set(dStart + m_Kind.dEdgeDistance, vctMacros, vctResult);
    placement.Set(dEnd - m_Kind.dEdgeDistance, vctMacros, vctResult);
}
