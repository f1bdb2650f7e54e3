/*
 * Looks up the catalogue rows for one window-fitting working and has them evaluated into macros.
 * GetData hands the rows it finds to SetMacrosWithFormel; SetMacros lets the base evaluate and
 * then compares the result with the working on the opposite side. The two share the first-measure
 * request on the host working: GetData raises it and SetMacros acts on it, so GetData has to run
 * first. The lookup also needs the three keys that SetWorkingConditions fills beforehand.
 */
#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtSideFinder.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJobSummary.h"

#include <cmath>

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingWorking.cpp";

CTarmexWindowsFittingWorking::CTarmexWindowsFittingWorking(CPbzWorkPiece* pPiece) : CTarmexFittingWorking(pPiece)
{
    CTarmexDBHandling::GetObjectW();
    // GetData tests this pointer: without a catalogue the lookup is skipped and an empty list goes
    // on to the macros.
    m_pWindowsFittings = CTarmexDBHandling::GetObjectWindowsFittings();
}

void CTarmexWindowsFittingWorking::GetData()
{
    EavCatchChain(
        s_pszSource, __LINE__,
        [&] {
            return CEavException::FormatText(L"WorkingType = %s, WorkingSort = %s;",
                                             ToString(static_cast<long>(m_pWorking->GetWorkingType())),
                                             ToString(static_cast<long>(m_pWorking->GetWorkingSort())));
        },
        [&] {
            const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
            CTVector<MacroWithFormel> vctHits;
            if (pPart && m_pWindowsFittings) {
                // The host working's type, not the template's: the conditions may have turned 31 into 322.
                const long lWorkingType = m_pWorking->GetWorkingType();
                const long lPrType = m_ePrType;
                vctHits = m_pWindowsFittings->GetWorking(pPart->GetArticle(), lWorkingType, lPrType, m_lSystemKey,
                                                         m_lUseCaseKey);
                // A search without a hit is recorded with its four numbers, and the empty list is
                // still handed on below.
                if (vctHits.empty()) {
                    CTarmexJobSummary::SCause cause;
                    cause.eCause = CTarmexJobSummary::eCauseNoWindowFittingRow;
                    cause.pFittingPart = pPart;
                    cause.al[0] = lWorkingType;
                    cause.al[1] = lPrType;
                    cause.al[2] = m_lSystemKey;
                    cause.al[3] = m_lUseCaseKey;
                    CTarmexJobSummary::GetObjectW().Cause(cause);
                }
            }
            // A narrow profile: the two handle holes of a type-37 fitting may come too close, so the
            // evaluation hands back the first measure for the check in SetMacros.
            const CPbzProfile* pProfile = m_pWorking->GetProfile();
            // The request is raised before the rows are handed on. A chamber of 44.0 qualifies,
            // 44.1 does not, and without a row no check is asked for.
            if (m_pWorking->GetWorkingType() == 37 && !vctHits.empty() && pProfile && pProfile->GetChamber() < 44.1)
                m_pWorking->SetFirstMeasureRequest(true);
            SetMacrosWithFormel(std::move(vctHits));
        });
}

void CTarmexWindowsFittingWorking::SetMacros()
{
    // The base runs first because the distance check below reads the first measure that this
    // evaluation gives back.
    CTarmexWorking::SetMacros();
    if (m_pWorking->GetWorkingType() != 37 || !m_pWorking->HasFirstMeasureRequest())
        return;
    // Left and right are each other's opposite; a working on another side returns without a check.
    long lOpposite = 0;
    if (m_pWorking->GetProfileSide() == PBZ::eSideLeft)
        lOpposite = PBZ::eSideRight;
    else if (m_pWorking->GetProfileSide() == PBZ::eSideRight)
        lOpposite = PBZ::eSideLeft;
    else
        return;
    const CPbzWorkingAtSideFinder finder(PBZ::eSortWindowFitting, 37, lOpposite);
    const CPbzWorking* pPartner = m_pWorkPiece->GetWorking(finder, true);
    // First measures of 100 and 130 differ by 30 and bring the message; 100 and 140 differ by
    // exactly 40 and do not. The message leaves the macros as they are.
    if (pPartner && std::fabs(m_pWorking->GetFirstMeasure() - pPartner->GetFirstMeasure()) < 40.0) {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzProfile* pProfile = m_pWorking->GetProfile();
        CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(
            DbiGetTextWithStrings(32076, {pPart ? pPart->GetArticle() : CString(),
                                          pProfile ? pProfile->GetProfileName() : CString()}));
    }
}

void CTarmexWindowsFittingWorking::NameOwnWorkingType(const CPbzWorking& working)
{
    const long lType = static_cast<long>(working.GetWorkingType());
    if (IsWorkingTypeNamed(lType))
        return;
    const CPbzWorkingsTypesData row = CPbzWorkingsTypes::GetObjectW()->GetData(lType);
    // An ID of 0 or less is taken as no row, and the type then stays unnamed in the summary.
    if (row.GetID() <= 0)
        return;
    const CString strName =
        row.GetTextNumber() > 0 && DbiHasText(row.GetTextNumber()) ? DbiGetText(row.GetTextNumber()) : row.GetDescription();
    if (strName.IsEmpty())
        return;
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    // strName ends with this call, so the summary is given the text that KeepText hands back.
    summary.NameWorkingType(summary.KeepText(strName));
}

CTarmexMacro CTarmexWindowsFittingWorking::GetComment(CTarmexMacro macro)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexMacro comment;
        const long lMacroNr = macro.GetMakroNr();
        // The range is half open: 500 and 699 can get a caption, 499 and 700 leave the comment
        // macro empty.
        if (lMacroNr >= 500 && lMacroNr < 700) {
            const CPbzWorkingsTypesData row = CPbzWorkingsTypes::GetObjectW()->GetData(static_cast<long>(m_pWorking->GetWorkingType()));
            if (row.GetID() > 0 && row.GetTextNumber() > 0)
                comment.SetDescription(CTarmexLine::TableText(row.GetTextNumber()));
        }
        return comment;
    });
}

bool CTarmexWindowsFittingWorking::IsZendro(const CPbzField& field)
{
    // Both names are compared whole; a variant text with anything added is not recognised.
    return field.GetFittingVariantType() == L"Zendro, Typ 4" || field.GetFittingVariantType() == L"Zendro, Typ 5";
}

CEavAttrList CTarmexWindowsFittingWorking::MeasureLists(const CString& strArticle)
{
    return CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
}
