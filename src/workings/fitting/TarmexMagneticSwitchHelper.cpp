/*
 * Works out the position by which the rule rows of a magnetic switch are searched, from the
 * opening type of the fitting's field and, for some sliding types, from the bar's position code.
 * The tests form one ordered chain in which the first match decides, and a single SetPosition call
 * at the end passes the result on.
 */
#include "workings/fitting/TarmexMagneticSwitchHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "working/TarmexOpeningTypeWords.h"

static const wchar_t* const s_pszSource = L".\\TarmexMagneticSwitchHelper.cpp";

void CTarmexMagneticSwitchHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (!pField)
            return;
        const CString& strType = pField->GetOpeningType();
        // This start value also serves a sliding type that none of the word lists below names: it
        // falls through the whole chain and keeps 31111.
        long lPosition = 31111;
        // The opening predicates of the machining base library take the field's opening kind.
        if (CPbzTools::IsFoldSlidingOpening(pField->GetOpeningKind())) {
            lPosition = 31111;
        } else if (!CTarmexOpeningTypeWords::IsOfFamily(*pField, L"SlidingOpening")) {
            // Openings that do not slide leave the chain here, so the words below are compared for
            // sliding types only.
            lPosition = CPbzTools::IsHouseDoor(pField->GetOpeningKind()) ? 30353 : 31111;
        } else if (!CTarmexOpeningTypeWords::HasWordsToCompare(
                       *m_pWorkPiece, *pField,
                       L"the magnetic switch's place compares the words \"3E\", \"3E.2\", \"3E/1\", \"3E/1.2\", \"2A\", "
                       L"\"2A.2\", \"2A/1\", \"2A/1.2\", \"2B\", \"1A\", \"1A.2\", \"1B\" and \"2D\"")) {
            lPosition = 31111;
        } else if (CTarmexDoorHelperTools::IsOneOfTexts(strType, {L"3E", L"3E.2", L"3E/1", L"3E/1.2", L"2A"})) {
            // Only the low four bits count: a position code of 0x21 gives 1 and so 30374, 0x13
            // gives 3 and so 30373, and 0x12 gives 2 and so 31111.
            const long lLowBits = m_pWorkPiece->GetPositionCode() & 0xF;
            lPosition = lLowBits == 1 ? 30374 : lLowBits == 3 ? 30373 : 31111;
        } else if (CTarmexDoorHelperTools::IsOneOfTexts(strType, {L"2A.2", L"2A/1", L"2A/1.2", L"2B", L"1A", L"1A.2", L"1B"})) {
            lPosition = 30373;
        } else if (strType == L"2D") {
            lPosition = 30374;
        }
        key.SetPosition(lPosition);
    });
}
