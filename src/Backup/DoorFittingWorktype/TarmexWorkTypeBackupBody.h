#pragma once

// The bodies of the work-type backups' import and serialisation (TarmexWorkTypeBackup.h). Only the unit
// of one work type's member includes this header (DoorFittingWorktype/members/TarmexWorkType<N>Backup.cpp),
// where that member is compiled once for the whole program; the list of members and every other unit
// see the declarations alone (TarmexWorkTypeBackups.h) and call them.

#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackup.h"

template <long N, class TRecord, class TSet>
void CTarmexSingleWorkTypeBackup<N, TRecord, TSet>::Import(CTVector<CString>& /*vctEntries*/, bool bOverwrite)
{
    EavCatchChain(Base::Source(), __LINE__, [&] {
        TSet set;
        set.Open();
        const CTarmexStoredRules<TRecord> stored(set);
        CTarmexImportedRows written;
        this->ClearOutcomes();
        for (const TRecord* pRow : s_rows.Get()) {
            if (!pRow)
                continue;
            TRecord row(*pRow);
            TarmexWorkTypeBackup::PortTableNumber(row);
            written.Write(set, row, bOverwrite, &this->OutcomeOf(), &stored);
        }
        set.Close();
    });
}

template <long N, class TRecord, class TSet>
void CTarmexSingleWorkTypeBackup<N, TRecord, TSet>::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(Base::Source(), __LINE__, [&] {
        static const std::string s_strTag = TarmexWorkTypeBackup::VectorTag(N, "DATA");
        if (!ser.IsStoring()) {
            s_rows.Serialize(ser, s_strTag);
            return;
        }
        TarmexWorkTypeBackup::WriteTable<TRecord, TSet>(ser, s_strTag);
    });
}

template <long N, class TARecord, class TASet, class TBRecord, class TBSet, ETarmexSplitForm eForm>
void CTarmexSplitWorkTypeBackup<N, TARecord, TASet, TBRecord, TBSet, eForm>::Import(CTVector<CString>& /*vctEntries*/,
                                                                                    bool bOverwrite)
{
    EavCatchChain(Base::Source(), __LINE__, [&] {
        this->ClearOutcomes();
        std::vector<TARecord> vctRowsA;
        for (const TARecord* pRow : s_rowsA.Get()) {
            if (pRow)
                vctRowsA.push_back(PrepareA(*pRow));
        }
        if (vctRowsA.empty())
            return;

        TASet setA;
        setA.Open();
        const CTarmexStoredRules<TARecord> stored(setA);
        PassOverHeldRules(stored.GetRows(), vctRowsA);
        const std::map<long, long> mapNumbers = RenumberCollisions(setA, vctRowsA, bOverwrite);

        CTarmexImportedRows written;
        CTVector<long> vctListed;
        for (const TARecord& row : vctRowsA) {
            if (written.Write(setA, row, bOverwrite, &this->OutcomeOf(), &stored))
                vctListed.push_back(row.GetWorkNumber());
        }
        setA.Close();
        SortUniqueIds(vctListed);
        if (vctListed.empty())
            return;

        // The B rows of every number written are replaced by the file's. Each is told as written: found
        // equal where the number's stored B rows held it with the same values, else added; a stored B row
        // that none of the file's takes the place of is told removed.
        TBSet setB;
        setB.Open();
        std::map<long, std::map<std::wstring, long>> mapStoredB; // number -> its stored B rows by content
        for (long lNumber : vctListed) {
            setB.SetFilterExpr(L"WorkNumber = ?", CDbiParams{CDbiValue(lNumber)});
            for (bool bRow = setB.MoveFirst(); bRow; bRow = setB.MoveNext())
                ++mapStoredB[lNumber][RowContentOf(setB.m_data)];
            setB.DeleteAll();
        }
        setB.ClearFilterExpr();
        for (const TBRecord* pRow : s_rowsB.Get()) {
            if (!pRow)
                continue;
            TBRecord row(*pRow);
            const auto it = mapNumbers.find(row.GetWorkNumber());
            if (it != mapNumbers.end())
                row.SetWorkNumber(it->second);
            if (!std::binary_search(vctListed.begin(), vctListed.end(), row.GetWorkNumber()))
                continue;
            row = PrepareB(row);
            if constexpr (requires { row.GetLfdNr(); }) {
                if (setB.FindData(row))
                    row.SetLfdNr(setB.GetNextID(L"LfdNr"));
            }
            setB.AddNew();
            setB.m_data = row;
            setB.Update();
            long& lStored = mapStoredB[row.GetWorkNumber()][RowContentOf(row)];
            if (lStored > 0) {
                --lStored;
                this->OutcomeOf().NoteEqual();
            } else {
                this->OutcomeOf().NoteAdded();
            }
        }
        setB.Close();
        for (const auto& [lNumber, mapContents] : mapStoredB) {
            for (const auto& [strContent, lLeft] : mapContents)
                this->OutcomeOf().NoteRemoved(lLeft);
        }
    });
}

template <long N, class TARecord, class TASet, class TBRecord, class TBSet, ETarmexSplitForm eForm>
void CTarmexSplitWorkTypeBackup<N, TARecord, TASet, TBRecord, TBSet, eForm>::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(Base::Source(), __LINE__, [&] {
        static const std::string s_strTagA = TarmexWorkTypeBackup::VectorTag(N, "ADATA");
        static const std::string s_strTagB = TarmexWorkTypeBackup::VectorTag(N, "BDATA");
        if (!ser.IsStoring()) {
            s_rowsA.Serialize(ser, s_strTagA);
            s_rowsB.Serialize(ser, s_strTagB);
            return;
        }
        TarmexWorkTypeBackup::WriteTable<TARecord, TASet>(ser, s_strTagA);
        TarmexWorkTypeBackup::WriteTable<TBRecord, TBSet>(ser, s_strTagB);
    });
}
