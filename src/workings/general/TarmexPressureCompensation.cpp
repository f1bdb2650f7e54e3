/*
 * Places a working midway between neighbouring joints on the right face whose joined profiles have
 * the same leaf number. Go walks the joints in the order the face lists them, forms pairs and
 * calls SetWorking with the middle of each; SetWorking evaluates the rule and adds the shifted
 * macros. A joint used in a pair is not used again. If no pair is found, the result is empty and
 * the job summary gets the reason.
 */
#include "workings/general/TarmexPressureCompensation.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexPressureCompensationWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexPressureCompensation.cpp";

namespace {

// The joints that take part in the pairing: default joints with a joined profile.
const CPbzProfile* PairableProfile(const CPbzConnection* pConnection)
{
    if (!pConnection || pConnection->GetConnectionType() != 101)
        return nullptr;
    // May be null too, so callers need only one test for a wrong type and for a missing profile.
    return pConnection->GetConnectedProfile();
}

void TraceJoint(const CPbzConnection& connection, const CPbzProfile& joined, long lLine)
{
    CEavTracer& tracer = CEavTracer::GetObjectW();
    // The text is built only while tracing is on. The line number comes from the caller, so the
    // trace shows which of the two calls in Go wrote it.
    if (tracer.IsOn()) {
        tracer.Trace(CEavException::FormatText(L"X = %s, ID = %s", ToString(connection.GetPosition()),
                                               ToString(joined.GetID())),
                     s_pszSource, lLine);
    }
}

} // namespace

CTVector<CTarmexMacro> CTarmexPressureCompensation::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(PBZ::eSideRight);
        if (!pSide) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"it works between two default joints (type 101) on face 6 whose joined profiles are of one leaf; "
                L"face 6 has no joints");
            return vctResult;
        }
        const CTVector<CPbzConnection*>& vctConnections = pSide->GetConnections();
        const size_t nCount = vctConnections.size();
        long lPairs = 0;
        size_t i = 0;
        // With joined leaves 1, 1, 1, 2, 2 the first two joints pair, the third and fourth do not
        // match, and the fourth then pairs with the fifth. Every pass moves i forward by at least
        // one, which ends the loop.
        while (i < nCount) {
            const CPbzConnection* pFirst = vctConnections[i];
            const CPbzProfile* pFirstJoined = PairableProfile(pFirst);
            if (!pFirstJoined) {
                ++i;
                continue;
            }
            TraceJoint(*pFirst, *pFirstJoined, __LINE__);
            // A last joint without a successor cannot form a pair.
            if (++i >= nCount)
                break;
            const CPbzConnection* pSecond = vctConnections[i];
            const CPbzProfile* pSecondJoined = PairableProfile(pSecond);
            if (!pSecondJoined) {
                // Passed over together with the first: the pairing starts afresh behind it.
                ++i;
                continue;
            }
            TraceJoint(*pSecond, *pSecondJoined, __LINE__);
            // On a mismatch i stays on the second joint, which becomes the first of the next pass
            // and is therefore traced twice.
            if (pFirstJoined->GetLeafNo() == pSecondJoined->GetLeafNo()) {
                ++lPairs;
                // Joints at 400 and 1000 put the working at 700.
                SetWorking((pFirst->GetPosition() + pSecond->GetPosition()) * 0.5, vctResult);
                ++i;
            }
            // Otherwise the second joint starts the next pair.
        }
        if (lPairs == 0) {
            long lDefault = 0;
            // Counts afresh over the whole face, because the pairing loop keeps no tally of the
            // joints it accepted.
            for (const CPbzConnection* pConnection : vctConnections)
                lDefault += PairableProfile(pConnection) ? 1 : 0;
            CTarmexJobSummary::GetObjectW().Condition(
                L"it works between two neighbouring default joints (type 101) on face 6 whose joined profiles are of "
                L"one leaf; face 6 has {0} joint(s), {1} of them default joints with a profile, and no such pair",
                {static_cast<long>(nCount), lDefault});
        }
        return vctResult;
    });
}

void CTarmexPressureCompensation::SetWorking(double dPosition, CTVector<CTarmexMacro>& vctResult)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexPressureCompensationWorking working(m_pWorkPiece);
        // The rule is evaluated again for each pair, and dPosition shifts its macros along the
        // bar.
        CTarmexTools::AddMacros(dPosition, working.Go(m_pWorking), vctResult);
    });
}
