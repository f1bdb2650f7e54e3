/*
 * Turns a facade joint into a table key and answers one measure of the row found.
 * GetFacadeFileEntry takes the key member's article and a T-cleat use case, from the first
 * connector or, without connectors, from GetFacadeMemberKind. Outside Tolvo50 it may replace that
 * use case according to the measure asked for, and the host then converts it into the type number.
 * The customer's table is asked first and the maker's only on a miss. A double miss goes to the
 * job summary and, when the use case is known, to a message shown once.
 */
#include "workings/facade/TarmexWorkingMembers.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "pbz/PbzWorkingMembers.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexAppearOnceMessages.h"
#include "working/TarmexFacadeTool.h"
#include "working/TarmexHostLookups.h"
#include "working/TarmexJobSummary.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

static const wchar_t* const s_pszSource = L".\\TarmexWorkingMembers.cpp";

namespace {

// The two members of a joint: the key member (whose article keys the facade file) and the other one.
struct SMembers
{
    const CPbzProfile* pKey = nullptr;
    const CPbzProfile* pOther = nullptr;
};

// Callers check the connected profile beforehand, since both returned pointers are dereferenced
// without a further test. The roles matter: the article of pKey becomes the table key, and
// GetFacadeMemberKind answers differently when the two are swapped.
SMembers GetMembers(const CPbzWorkPiece* pPiece, const CPbzConnection& connection)
{
    const CPbzProfile* pConnected = connection.GetConnectedProfile();
    if (connection.GetConnectionType() == 1)
        return {pPiece, pConnected};
    return {pConnected, pPiece};
}

bool IsTCleatOfTechValue(long lUseCase)
{
    return lUseCase >= 115 && lUseCase <= 117;
}

} // namespace

double CTarmexWorkingMembers::GetFacadeFileEntry(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, long lIndex, bool* pbRowFound)
{
    // Cleared ahead of the early return for an incomplete joint, so the caller's flag never keeps
    // an old value there.
    if (pbRowFound)
        *pbRowFound = false;
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> double {
        const CPbzConnection* pConnection = pWorking ? pWorking->GetConnection() : nullptr;
        // A joint the host left incomplete has no member to look up; its workings see no dimension.
        if (!pPiece || !pConnection || !pConnection->GetConnectedProfile())
            return 0.0;
        const SMembers members = GetMembers(pPiece, *pConnection);
        const CString strArticle = members.pKey->GetArticle();

        const CTVector<CPbzConnector>& vctConnectors = pConnection->GetConnectors();
        // Only the first connector counts. GetFacadeMemberKind may give -1, which is carried on as
        // "no use case known" and not treated as a failure.
        long lUseCase = vctConnectors.empty() ? GetFacadeMemberKind(pPiece, pWorking) : vctConnectors.front().GetTypeCode();
        // The use case is rewritten per measure, so one joint can read different rows. With
        // connector type 116, index 3 or 4 reads as 113, index 1, 2 or 5 does so only when the
        // kind 7 value is 1, and index 6 to 8 keeps 116.
        if (!CPbzTools::IsTolvo50(pPiece->GetSystem())) {
            const bool bTCleatMeasure = lIndex == 1 || lIndex == 2 || lIndex == 5;
            const bool bHoleOrNotch = lIndex == 3 || lIndex == 4;
            if (IsTCleatOfTechValue(lUseCase) && bTCleatMeasure) {
                if (GetTechStammValueKind7(pPiece) == 1)
                    lUseCase = 113;
                else
                    CTarmexHostLookups::TechValueMissed(*pPiece, 7,
                                        L"the facade file's T-cleat measures are read for the joint's own T-cleat "
                                        L"type, where a value 1 reads them for type 113");
            } else if (lUseCase == -1 && bHoleOrNotch) {
                // Without a known use case, a hole or notch is still looked up as 113, unless the
                // other member is a Korsa 50s mullion or middle transom; then -1 stays.
                const CString strOther = members.pOther->GetArticle();
                if (!CPbzTools::IsKorsa50sMullion(strOther) && !CPbzTools::IsKorsa50sMiddleTransom(strOther))
                    lUseCase = 113;
            } else if (lUseCase >= 115 && lUseCase <= 120 && bHoleOrNotch) {
                lUseCase = 113;
            }
        }
        const long lTVTypeNr = CPbzWorkingMembers::GetObjectW().GetTVTypeNr(pWorking, pPiece, lUseCase);
        // Tests the use case after the rewriting above: a 116 turned into 113 for a notch shows no
        // message, while the same joint asked for index 6 does.
        if (IsTCleatOfTechValue(lUseCase))
            CTarmexAppearOnceMessages::GetObjectW().DisplayMessageOnce(31463, DbiGetText(31463));

        // A miss is recognised by an empty article number, not by a zero measure, which is why a
        // customer row holding 0 still keeps the maker's row out.
        const CPbzFacadeFileData customer =
            CTarmexDBHandling::GetObjectFacadeFileCustomer()->GetData(lTVTypeNr, strArticle);
        const CPbzFacadeFileData maker = customer.GetArticleNr().IsEmpty()
                                             ? CTarmexDBHandling::GetObjectFacadeFileVelmora()->GetData(lTVTypeNr, strArticle)
                                             : customer;
        if (!maker.GetArticleNr().IsEmpty()) {
            if (pbRowFound)
                *pbRowFound = true;
            // The table holds tenths of a millimetre: a stored 125 is answered as 12.5.
            return maker.GetMassOfIndex(lIndex) / 10.0;
        }

        // The working that asked may stop for want of the measure: the summary names the row to add.
        CTarmexJobSummary::SCause cause;
        cause.eCause = CTarmexJobSummary::eCauseNoFacadeFileRow;
        cause.pProfile = members.pKey;
        cause.al[0] = lTVTypeNr;
        CTarmexJobSummary::GetObjectW().Cause(cause);
        // With -1 there is no T-cleat type to name to the user, so only the summary learns of the
        // miss.
        if (lUseCase != -1) {
            CTarmexMissingEntryKey key;
            key.SetArticleNr(strArticle);
            key.SetTCleatType(lTVTypeNr);
            CTarmexAppearOnceMessages& messages = CTarmexAppearOnceMessages::GetObjectW();
            // Asked before the text is built, so the T-cleat description is fetched only for a
            // message still to be shown.
            if (!messages.GetDisplayed(key)) {
                // The article and the type's text are arguments, never the format: either may hold a "%".
                const CString strTCleat = CTarmexDBHandling::GetObjectTCleatFacadeFile()->GetCurrentTCleatString(lTVTypeNr);
                messages.DisplayMessageOnce(key, CEavException::FormatText(DbiGetText(30750), strArticle, strTCleat));
            }
        }
        return 0.0;
    });
}

// The piece must not be null. The pairing is directional: the key member has to be of the expected
// kind first, and only then does the other member choose between 123 and 113.
long CTarmexWorkingMembers::GetFacadeMemberKind(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> long {
        if (IsTechStammValue12(pPiece))
            return -1;
        const CPbzConnection* pConnection = pWorking ? pWorking->GetConnection() : nullptr;
        if (!pConnection || !pConnection->GetConnectedProfile())
            return -1;
        const SMembers members = GetMembers(pPiece, *pConnection);
        switch (pPiece->GetSystem()) {
        // System 42 is judged by use cases, 232 and 233 by profile types. Key 397 with other 400
        // gives 123, key 397 with other 399 gives 113, and key 400 with other 397 gives -1.
        case 42: {
            const long lKey = members.pKey->GetUseCase();
            const long lOther = members.pOther->GetUseCase();
            if (lKey != 397 && lKey != 399)
                return -1;
            if (lOther == 396 || lOther == 400)
                return 123;
            return lOther == 397 || lOther == 399 ? 113 : -1;
        }
        case 232: {
            if (members.pKey->GetProfileType() != 758)
                return -1;
            const long lOther = members.pOther->GetProfileType();
            return lOther == 753 ? 123 : (lOther == 758 ? 113 : -1);
        }
        case 233: {
            if (members.pKey->GetProfileType() != 814)
                return -1;
            const long lOther = members.pOther->GetProfileType();
            return lOther == 812 || lOther == 806 ? 123 : (lOther == 814 ? 113 : -1);
        }
        default:
            return -1;
        }
    });
}

bool CTarmexWorkingMembers::IsTechStammValue12(CPbzWorkPiece* pPiece)
{
    return GetTechStammValueKind0(pPiece) == 12;
}
