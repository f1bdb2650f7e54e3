#pragma once

// Helpers of the work-type tests: records filled from their declarations, rows written through the
// switching recordsets, and counts read straight from a database.

#include "TarmexLibrary.h"
#include "dbi/DirectSQL.h"
#include "dbi/RecordColumns.h"
#include "eav/Serialize.h"
#include "rulesdb/PbzDataBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A record whose every column holds a value of its own, different for each seed: texts with a quote
// and the word AND (so a key made of them could only be found through bound values), longs, and
// doubles with more digits than a short printf form keeps.
template <class TRecord>
TRecord MakeDistinctRecord(int iSeed)
{
    TRecord record;
    const auto& columns = TRecord::GetColumns().GetColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const long lValue = static_cast<long>(100 * iSeed + i + 1);
        switch (columns[i].GetType()) {
        case EDbiColumnType::eText: {
            CString strValue;
            strValue.Format(L"O'Brien AND %ld", lValue);
            columns[i].SetValue(record, CDbiValue(strValue));
            break;
        }
        case EDbiColumnType::eLong:
            columns[i].SetValue(record, CDbiValue(lValue));
            break;
        case EDbiColumnType::eDouble:
            columns[i].SetValue(record, CDbiValue(static_cast<double>(lValue) + 0.1234567891));
            break;
        case EDbiColumnType::eBool:
            columns[i].SetValue(record, CDbiValue(iSeed % 2 == 1));
            break;
        }
    }
    return record;
}

// The number of rows of a table in a logical database.
inline long CountRows(const CString& strDatabase, const CString& strTable)
{
    CDirectSQL sql;
    sql.Connect(strDatabase);
    sql.Execute(L"SELECT COUNT(*) FROM " + strTable);
    return sql.Fetch() ? sql.GetLong(0) : -1;
}

// Writes a row through a recordset (AddNew, the record, Update).
template <class TSet, class TRecord>
void AddRow(const TRecord& record)
{
    TSet set;
    set.Open();
    set.AddNew();
    set.m_data = record;
    set.Update();
    set.Close();
}

// A record through the XML serializer and back, re-created by its class name.
template <class TRecord>
std::unique_ptr<TRecord> SerializeRoundTrip(TRecord& record)
{
    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    CEavSerialize load(false);
    load.LoadXmlText(store.GetXmlText(), L"round trip");
    return load.ReadObjectAs<TRecord>("ROW");
}

// The switch back at "PBZ" after each test, whatever a test selected.
class CPbzDataBaseGuard
{
public:
    CPbzDataBaseGuard() { CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase(); }
    ~CPbzDataBaseGuard() { CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase(); }
};
