#include "working/TarmexGeneralWorkingData.h"

// The rule filter of a general working compares the columns of the find-by-key list, in its order
// (CTarmexWorkingRuleSet builds the filter, its values and its text from it).
const CDbiRecordColumns<CTarmexGeneralWorkingData>& CTarmexGeneralWorkingData::GetColumns()
{
    using R = CTarmexGeneralWorkingData;
    static const CDbiRecordColumns<R> s_columns(
        L"GeneralWorking",
        {DBI_LONG(R, CurrentNr).Key(), DBI_TEXT(R, M1), DBI_TEXT(R, M10), DBI_TEXT(R, M11), DBI_TEXT(R, M12),
         DBI_TEXT(R, M2), DBI_TEXT(R, M3), DBI_TEXT(R, M4), DBI_TEXT(R, M5), DBI_TEXT(R, M6), DBI_TEXT(R, M7),
         DBI_TEXT(R, M8), DBI_TEXT(R, M9), DBI_LONG(R, MacroNr), DBI_TEXT(R, Name1), DBI_TEXT(R, Name2),
         DBI_TEXT(R, RefPoint), DBI_LONG(R, System).Bracketed(), DBI_LONG(R, TableNr), DBI_LONG(R, Type).Bracketed(),
         DBI_LONG(R, UseCaseID), DBI_TEXT(R, Wert1), DBI_TEXT(R, Wert2), DBI_LONG(R, WorkID)},
        {},
        {L"WorkID", L"Type", L"UseCaseID", L"System", L"Name1", L"Wert1", L"Name2", L"Wert2"});
    return s_columns;
}
