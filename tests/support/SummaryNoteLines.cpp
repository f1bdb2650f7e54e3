/*
 * Reports the bar first, then keeps only the summary lines that begin with the note prefix, in
 * their order.
 */
#include "SummaryNoteLines.h"

#include "working/TarmexJobSummary.h"

std::string SummaryNoteLines(const CPbzWorkPiece& bar)
{
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    summary.BarMachined(bar, false);
    std::string strNotes;
    for (const CString& strLine : summary.GetLines()) {
        if (strLine.Find(L"  note: ") == 0)
            strNotes += strLine.ToUtf8() + "\n";
    }
    return strNotes;
}
