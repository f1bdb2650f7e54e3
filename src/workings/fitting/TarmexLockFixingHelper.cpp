#include "workings/fitting/TarmexLockFixingHelper.h"

#include "eav/CatchChain.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexLockFixingHelper.cpp";

namespace {

constexpr long s_lFixingMacro = 112;
constexpr double s_dHoleRoom = 60.0; // mm a fixing hole needs beyond its distance

// The chamber of the bar joined at the connection; false when there is no joined bar.
bool JoinedChamber(const CPbzConnection* pConnection, double& dChamber)
{
    const CPbzProfile* pJoined = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    if (!pJoined)
        return false;
    dChamber = pJoined->GetChamber();
    return true;
}

} // namespace

bool CTarmexLockFixingHelper::ChangeMeasures(CTVector<CTarmexMacro>& vctMacros)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const double dInstallDistance = m_pWorking->GetWorkingInfo().GetDouble(L"InstallDistance", 0.0);
        // The room of the lock: from the first joined profile to the second, at the chamber's middle;
        // on the mullions and transoms (use cases 9 and 10) the joined profiles' far halves count too.
        const bool bMullion = m_pWorking->GetPbzUseCase() == 9 || m_pWorking->GetPbzUseCase() == 10;
        double dLow = 0.0;
        double dHigh = m_pWorkPiece->GetLength();
        double dChamber = 0.0;
        if (JoinedChamber(m_pWorking->GetConnection(), dChamber))
            dLow = m_pWorking->GetConnection()->GetPosition() + (bMullion ? -dChamber / 2.0 : dChamber / 2.0);
        if (JoinedChamber(m_pWorking->GetConnection2(), dChamber))
            dHigh = m_pWorking->GetConnection2()->GetPosition() + (bMullion ? dChamber / 2.0 : -dChamber / 2.0);

        for (CTarmexMacro& macro : vctMacros) {
            if (macro.GetMakroNr() != s_lFixingMacro)
                continue;
            std::map<long, long> mapMasses = macro.GetMasses();
            long& lBelow = mapMasses[3];
            if (static_cast<double>(lBelow) / 10.0 + s_dHoleRoom > dInstallDistance - dLow)
                lBelow = 0;
            long& lAbove = mapMasses[4];
            if (static_cast<double>(lAbove) / 10.0 + s_dHoleRoom > dHigh - dInstallDistance)
                lAbove = 0;
            macro.SetMasses(mapMasses);
        }
        return true;
    });
}

bool CTarmexLockFixingHelper::IsFittingWorkingForPassiveLeaf()
{
    return !m_pWorking->GetLeafFlag();
}
