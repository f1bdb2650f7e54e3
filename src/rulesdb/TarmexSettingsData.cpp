#include "rulesdb/TarmexSettingsData.h"

CTarmexSettingsData::CTarmexSettingsData(const CString& strPbzType)
{
    Init();
    m_strPbzType = strPbzType;
}

const CDbiRecordColumns<CTarmexSettingsData>& CTarmexSettingsData::GetColumns()
{
    using R = CTarmexSettingsData;
    // Rows are identified by the machine type's number and the user; the type's text is only shown
    // (and is what the user's list of types is sorted by).
    static const CDbiRecordColumns<R> s_columns(
        L"PbzSettings",
        {DBI_BOOL(R, CurrentPbz), DBI_BOOL(R, LabelPrinting), DBI_DOUBLE(R, MaxDepthStanding),
         DBI_DOUBLE(R, MaxLengthStanding), DBI_BOOL(R, Mullion), DBI_TEXT(R, OutputDirectory),
         DBI_BOOL(R, OutPutPbzFile), DBI_TEXT(R, PbzType), DBI_BOOL(R, Repetition), DBI_LONG(R, RepOption),
         DBI_LONG(R, MaxLengthOption), DBI_BOOL(R, SawFile), DBI_LONG(R, TextNrPbz).Key(),
         DBI_LONG(R, InvalidTablesOption), DBI_LONG(R, MissingTVOption), DBI_LONG(R, UserID).Key()},
        {L"PbzType"});
    return s_columns;
}
