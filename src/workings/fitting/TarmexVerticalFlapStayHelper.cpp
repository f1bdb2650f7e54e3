/*
 * Looks up two distances of a flap stay in a small built-in table and stores them as formula
 * measures. The field of the fitting part supplies both lookup keys: the article of its stay picks
 * the row, and a part of fitting type 45 picks the pair of columns.
 */
#include "workings/fitting/TarmexVerticalFlapStayHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexVerticalFlapStayHelper.cpp";

bool CTarmexVerticalFlapStayHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (!pPart || pPart->GetFittingPartCode() != 31411)
            return true;
        const CPbzField* pField = pPart->GetField();
        CString strArticle;
        if (pField && pField->HasFitting2(33, 30690)) {
            const CPbzFittingPart* pStay = pField->GetFitting2(33, 30690);
            if (!pStay)
                return Refuse(L"the field of {f} names a stay (fitting type 33, code 30690) but holds none");
            strArticle = pStay->GetArticle();
        }
        // A listed type 45 without an actual part falls back to the first pair of columns, whereas
        // the missing stay above is refused.
        const bool bTable2 = pField && pField->HasFitting2(45, 0) && pField->GetFitting2(45, 0);
        struct SRow
        {
            const wchar_t* pszArticle;
            double dA1, dX1, dA2, dX2;
        };
        static const SRow s_aRows[] = {{L"840225", 490.0, 618.0, 580.0, 828.0},
                                       {L"840226", 640.0, 768.0, 730.0, 978.0},
                                       {L"840227", 755.0, 883.0, 845.0, 1093.0}};
        double dA = 0.0;
        double dX = 0.0;
        // Article 840226 gives a = 640 and x = 768, or 730 and 978 with a type-45 part. A field
        // without a stay leaves the article empty, matches no row and stores 0.0 for both.
        for (const SRow& row : s_aRows) {
            if (strArticle == row.pszArticle) {
                dA = bTable2 ? row.dA2 : row.dA1;
                dX = bTable2 ? row.dX2 : row.dX1;
                break;
            }
        }
        CEavAttrList measures;
        measures.AddDouble(L"a", dA);
        measures.AddDouble(L"x", dX);
        SetFormulaMeasure(measures);
        return true;
    });
}
