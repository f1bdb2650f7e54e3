#pragma once

// The work-type backups: one member of the door-fitting backup per work type N, carrying the rows of
// table WorkType<N> (a single-table member) or of WorkType<N>A and WorkType<N>B (a split member)
// between the user's rules and a backup file. Every member is one of three class templates over N and
// its record and recordset types; TarmexWorkTypeBackups.h declares the thirty-six.
//
// In the file: the member is the object "TARMEXWORKTYPE<N>" of serial class "CTarmexWorkType<N>Backup";
// it holds one vector of records per table, "TARMEXWORKTYPE<N>DATA", or "TARMEXWORKTYPE<N>ADATA" then
// "TARMEXWORKTYPE<N>BDATA" (EavSerializeVector). The member reads and writes whichever rules the
// database switch names; the door-fitting backup names the user's copy "PBZUser2" around it.
//
// What a read of a file finds is kept class-wide (the object the reader makes is deleted right after);
// the door-fitting backup's own member object imports it. The store owns its rows: a new read replaces
// them, CleanImportList deletes them, the end of the process frees the rest.
//
// Import rules shared by all members:
// - a row is sought as it will be written (table number ported, in the variant form also cut to a whole
//   number and its texts trimmed), so importing a file twice adds nothing the second time;
// - a seek passes over the rows this import wrote (CTarmexImportedRows): rows the file holds twice
//   both arrive;
// - a found row is replaced when the user chose to overwrite, else kept whole; any other row is added,
//   and the outcome names the stored rule of its article it now stands beside (CTarmexStoredRules).

#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/DoorFittingWorktype/TarmexWorkTypeHelper.h"
#include "Backup/TarmexBackupHelper.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavBackupClass.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

// The work types of the door-fitting backup's members, ascending.
const CTVector<long>& TarmexWorkTypeBackupNumbers();

namespace TarmexWorkTypeBackup {

// "TARMEXWORKTYPE<N>".
CString BackupName(long lWorkType);
// "CTarmexWorkType<N>Backup".
CString SerialClassName(long lWorkType);
// The source path the member's catch chain adds: ".\Backup\DoorFittingWorktype\TarmexWorkType<N>Backup".
CString SourcePath(long lWorkType);
// The vector tag "TARMEXWORKTYPE<N>" + pszSuffix ("DATA", "ADATA", "BDATA").
std::string VectorTag(long lWorkType, const char* pszSuffix);
// A real Macro or TableNumber of a file's row as the whole number the rules use, the fraction cut
// toward zero; a value that is not finite or lies beyond long is a fault of the file (CEavException).
long WholeNumber(double dValue, const wchar_t* pszColumn);

// Rows held by pointer and owned: a member's class-wide import store, or the copies an export writes.
template <class TRow>
using CRows = CTarmexOwnedRows<TRow>;

// The table number of a row with whole Macro and TableNumber, ported.
template <class TRecord>
void PortTableNumber(TRecord& row)
{
    long lTableNumber = row.GetTableNumber();
    CTarmexPortingOption::GetObjectW().AdjustPortedTableNumber(lTableNumber, row.GetMacro());
    row.SetTableNumber(lTableNumber);
}

// Writes every row of the table TSet reads under strTag, in table order; the copies are freed before the call ends.
template <class TRecord, class TSet>
void WriteTable(CEavSerialize& ser, const std::string& strTag)
{
    CRows<TRecord> rows;
    TSet set;
    set.Open();
    rows.AddAll(set);
    set.Close();
    rows.Serialize(ser, strTag);
}

} // namespace TarmexWorkTypeBackup

// What every member shares: bases, names, description.
template <long N>
class CTarmexWorkTypeBackupBase : public CEavObject, public CEavBackupClass, public CEavSerializable
{
public:
    static constexpr long WorkType = N;

    ~CTarmexWorkTypeBackupBase() override = default;

    const wchar_t* GetRuntimeClassName() const override { return SerialClassName().GetString(); }
    static const CString& SerialClassName()
    {
        static const CString s_strName(TarmexWorkTypeBackup::SerialClassName(N));
        return s_strName;
    }
    const CString& GetSerialClassName() const override { return SerialClassName(); }

    CString GetBackupName() override { return TarmexWorkTypeBackup::BackupName(N); }
    // Taken on the first request, not when the member is made: a member re-created by its name to read
    // a file, or made with the library's classes, touches no database.
    CString GetBackupDescription() override
    {
        if (!m_bDescribed) {
            Init();
            m_bDescribed = true;
        }
        return m_strBackupDescription;
    }
    // A member is imported whole: it offers no entries to choose among.
    CTVector<CString> GetImportList() override { return CTVector<CString>(); }

protected:
    CTarmexWorkTypeBackupBase() = default;
    CTarmexWorkTypeBackupBase(const CTarmexWorkTypeBackupBase&) = default;
    CTarmexWorkTypeBackupBase& operator=(const CTarmexWorkTypeBackupBase&) = default;

    static const wchar_t* Source()
    {
        static const CString s_strSource(TarmexWorkTypeBackup::SourcePath(N));
        return s_strSource.GetString();
    }

private:
    void Init()
    {
        EavCatchChain(Source(), __LINE__, [&] {
            m_strBackupDescription = CTarmexWorkTypeHelper::GetObjectW().GetBackupDescription(
                N, GetBackupName(), TarmexWorkTypeBackupNumbers());
        });
    }

    CString m_strBackupDescription;
    bool m_bDescribed = false;
};

// A member whose work type keeps its rules in one table, WorkType<N>.
template <long N, class TRecord, class TSet>
class CTarmexSingleWorkTypeBackup : public CTarmexWorkTypeBackupBase<N>
{
    using Base = CTarmexWorkTypeBackupBase<N>;

public:
    using Record = TRecord;

    CTarmexSingleWorkTypeBackup() = default;
    ~CTarmexSingleWorkTypeBackup() override = default;

    static CEavSerializable* CreateNewObject() { return new (std::nothrow) CTarmexSingleWorkTypeBackup(); }
    static std::unique_ptr<CEavBackupClass> Create() { return std::make_unique<CTarmexSingleWorkTypeBackup>(); }

    // The rows the last read of a file found (null where an element could not be read).
    static const CTVector<TRecord*>& GetImportRows() { return s_rows.Get(); }

    void CleanImportList() override { s_rows.Clear(); }

    // Writes the rows read last into WorkType<N> (see the shared import rules); vctEntries is not read.
    void Import(CTVector<CString>& /*vctEntries*/, bool bOverwrite) override;

    // Storing: every row of WorkType<N> in table order. Loading: replaces the rows read last.
    void SerializeObject(CEavSerialize& ser) override;

private:
    inline static TarmexWorkTypeBackup::CRows<TRecord> s_rows;
};

// The two forms of a split member. Standard: the B rows carry Macro and TableNumber and are ported.
// Variant: the A rows carry them as real numbers; an A row is written with a whole, ported table number
// and its Article and ReferencPoint without trailing white space; the B rows are written as the file
// holds them.
enum class ETarmexSplitForm
{
    eStandard,
    eVariant,
};

// A member whose work type keeps its rules in WorkType<N>A and WorkType<N>B, joined on WorkNumber.
//
// Import: the A rows are written first; every WorkNumber under which an A row was written is listed,
// the B rows of the listed numbers are deleted, and the file's B rows of them are added (the delete made
// room: several B rows of one number all arrive). A file's WorkNumber that the target's A table uses for
// a row this import does not replace would hand that row's B rows to the file's rule: such a number is
// a collision, and the file's rows under it take a fresh number (one above the largest of both tables
// and of the file), so the target's rules keep their B rows. A B row whose running number (LfdNr) a row
// of an unlisted number holds gets the next free running number instead of moving that row.
// A rule of the file the target holds already, under the file's number or any other (a fresh one an
// earlier restore gave it), is found equal and not written at all (PassOverHeldRules).
template <long N, class TARecord, class TASet, class TBRecord, class TBSet, ETarmexSplitForm eForm>
class CTarmexSplitWorkTypeBackup : public CTarmexWorkTypeBackupBase<N>
{
    using Base = CTarmexWorkTypeBackupBase<N>;

public:
    using RecordA = TARecord;
    using RecordB = TBRecord;

    CTarmexSplitWorkTypeBackup() = default;
    ~CTarmexSplitWorkTypeBackup() override = default;

    static CEavSerializable* CreateNewObject() { return new (std::nothrow) CTarmexSplitWorkTypeBackup(); }
    static std::unique_ptr<CEavBackupClass> Create() { return std::make_unique<CTarmexSplitWorkTypeBackup>(); }

    static const CTVector<TARecord*>& GetImportRowsA() { return s_rowsA.Get(); }
    static const CTVector<TBRecord*>& GetImportRowsB() { return s_rowsB.Get(); }

    // The A rows are deleted before the B rows.
    void CleanImportList() override
    {
        s_rowsA.Clear();
        s_rowsB.Clear();
    }

    void Import(CTVector<CString>& /*vctEntries*/, bool bOverwrite) override;

    // Storing: every row of the A table, then of the B table, each in table order (the A copies are
    // freed before the B table is read). Loading: replaces the rows read last.
    void SerializeObject(CEavSerialize& ser) override;

private:
    // The A row as it will be written.
    static TARecord PrepareA(const TARecord& source)
    {
        TARecord row(source);
        if constexpr (eForm == ETarmexSplitForm::eVariant) {
            long lTableNumber = TarmexWorkTypeBackup::WholeNumber(row.GetTableNumber(), L"TableNumber");
            const long lMacro = TarmexWorkTypeBackup::WholeNumber(row.GetMacro(), L"Macro");
            CTarmexPortingOption::GetObjectW().AdjustPortedTableNumber(lTableNumber, lMacro);
            row.SetTableNumber(static_cast<double>(lTableNumber));
            CString strArticle = row.GetArticle();
            row.SetArticle(strArticle.TrimRight());
            CString strReferencPoint = row.GetReferencPoint();
            row.SetReferencPoint(strReferencPoint.TrimRight());
        }
        return row;
    }

    // The B row as it will be written, but for its WorkNumber.
    static TBRecord PrepareB(const TBRecord& source)
    {
        TBRecord row(source);
        if constexpr (eForm == ETarmexSplitForm::eStandard)
            TarmexWorkTypeBackup::PortTableNumber(row);
        return row;
    }

    // The contents of the B rows of each WorkNumber, sorted: what a rule's A rows are machined with. Rows are
    // what a set reads from its first row on (an opened B table) or the rows of a file.
    using CBContents = std::map<long, std::vector<std::wstring>>;
    static void SortContents(CBContents& mapContents)
    {
        for (auto& [lNumber, vctContents] : mapContents)
            std::sort(vctContents.begin(), vctContents.end());
    }
    static CBContents StoredBContents()
    {
        CBContents mapContents;
        TBSet setB;
        setB.Open();
        for (bool bRow = setB.MoveFirst(); bRow; bRow = setB.MoveNext())
            mapContents[setB.m_data.GetWorkNumber()].push_back(RowContentOf(setB.m_data));
        setB.Close();
        SortContents(mapContents);
        return mapContents;
    }
    static CBContents FileBContents()
    {
        CBContents mapContents;
        for (const TBRecord* pRow : s_rowsB.Get()) {
            if (pRow)
                mapContents[pRow->GetWorkNumber()].push_back(RowContentOf(PrepareB(*pRow)));
        }
        SortContents(mapContents);
        return mapContents;
    }

    // Takes out of vctRowsA, counted found equal, the rules of the file the target holds already under
    // whatever number: a WorkNumber of the file is held where one stored WorkNumber holds each of its A rows
    // with the same values (as many times as the file's number holds it) and B rows that are the file's B
    // rows of it. Each stored rule holds one rule of the file at most, so a rule the file holds twice is held
    // only where the target holds it twice. A restore that gave a colliding rule a fresh number finds it
    // there again, so that a backup restored twice adds nothing the second time.
    void PassOverHeldRules(const std::vector<TARecord>& vctStoredA, std::vector<TARecord>& vctRowsA)
    {
        using CContents = std::map<std::wstring, long>; // A content -> rows of it
        std::map<long, CContents> mapStoredA;            // stored number -> its A rows
        for (const TARecord& row : vctStoredA)
            ++mapStoredA[row.GetWorkNumber()][RowContentOf(row)];
        std::map<long, CContents> mapFileA; // file number -> its A rows
        for (const TARecord& row : vctRowsA)
            ++mapFileA[row.GetWorkNumber()][RowContentOf(row)];

        // The stored numbers by the B rows they are machined with: a file's rule is sought only among those
        // with its own.
        const CBContents mapStoredB = StoredBContents();
        const CBContents mapFileB = FileBContents();
        static const std::vector<std::wstring> s_vctNone;
        auto bRowsOf = [](const CBContents& map, long lNumber) -> const std::vector<std::wstring>& {
            const auto it = map.find(lNumber);
            return it == map.end() ? s_vctNone : it->second;
        };
        std::map<std::vector<std::wstring>, std::vector<long>> mapStoredByB;
        for (const auto& [lNumber, contents] : mapStoredA)
            mapStoredByB[bRowsOf(mapStoredB, lNumber)].push_back(lNumber);

        auto bHolds = [](const CContents& stored, const CContents& file) {
            for (const auto& [strContent, lCount] : file) {
                const auto it = stored.find(strContent);
                if (it == stored.end() || it->second < lCount)
                    return false;
            }
            return true;
        };
        std::set<long> setHeld;    // file numbers
        std::set<long> setHolding; // stored numbers that hold one
        for (const auto& [lNumber, contents] : mapFileA) {
            const auto itCandidates = mapStoredByB.find(bRowsOf(mapFileB, lNumber));
            if (itCandidates == mapStoredByB.end())
                continue;
            for (long lStored : itCandidates->second) {
                if (!setHolding.count(lStored) && bHolds(mapStoredA[lStored], contents)) {
                    setHolding.insert(lStored);
                    setHeld.insert(lNumber);
                    break;
                }
            }
        }
        if (setHeld.empty())
            return;
        // A held rule is found equal whole: its B rows with its A rows.
        for (long lNumber : setHeld) {
            for (size_t n = bRowsOf(mapFileB, lNumber).size(); n > 0; --n)
                this->OutcomeOf().NoteEqual();
        }
        std::erase_if(vctRowsA, [&](const TARecord& row) {
            if (!setHeld.count(row.GetWorkNumber()))
                return false;
            this->OutcomeOf().NoteEqual();
            return true;
        });
    }

    // Gives the rows of every colliding WorkNumber a fresh number (in place) and answers the numbers
    // changed: file number -> number written. A rule moves whole, with and without overwrite: rows of it
    // that the stored rule of its number holds too come with it, so the added rule is machined as the
    // backup has it, never half of it beside the stored rule.
    static std::map<long, long> RenumberCollisions(TASet& setA, std::vector<TARecord>& vctRowsA, bool bOverwrite)
    {
        struct SNumber
        {
            std::vector<long long> vctFound; // rowids of the target rows the file's rows find
            bool bAnyNew = false;            // a file row the target lacks
        };
        std::map<long, SNumber> mapFile;
        long lNext = 1;
        for (const TARecord& row : vctRowsA) {
            SNumber& number = mapFile[row.GetWorkNumber()];
            if (setA.FindData(row))
                number.vctFound.push_back(setA.GetRowId());
            else
                number.bAnyNew = true;
            lNext = std::max(lNext, row.GetWorkNumber() + 1);
        }
        std::map<long, long> mapNumbers;
        TASet setCount;
        setCount.Open();
        for (auto& [lNumber, number] : mapFile) {
            setCount.SetFilterExpr(L"WorkNumber = ?", CDbiParams{CDbiValue(lNumber)});
            const long lStored = setCount.GetRecordCount();
            if (lStored == 0)
                continue;
            std::sort(number.vctFound.begin(), number.vctFound.end());
            const long lReplaced =
                static_cast<long>(std::unique(number.vctFound.begin(), number.vctFound.end()) - number.vctFound.begin());
            const bool bCollision = bOverwrite ? lReplaced < lStored : number.bAnyNew;
            if (bCollision)
                mapNumbers[lNumber] = 0;
        }
        setCount.Close();
        if (mapNumbers.empty())
            return mapNumbers;

        for (const TBRecord* pRow : s_rowsB.Get()) {
            if (pRow)
                lNext = std::max(lNext, pRow->GetWorkNumber() + 1);
        }
        lNext = std::max(lNext, setA.GetNextID(L"WorkNumber"));
        {
            TBSet setB;
            setB.Open();
            lNext = std::max(lNext, setB.GetNextID(L"WorkNumber"));
            setB.Close();
        }
        for (auto& [lNumber, lFresh] : mapNumbers)
            lFresh = lNext++;
        for (TARecord& row : vctRowsA) {
            const auto it = mapNumbers.find(row.GetWorkNumber());
            if (it != mapNumbers.end())
                row.SetWorkNumber(it->second);
        }
        return mapNumbers;
    }

    inline static TarmexWorkTypeBackup::CRows<TARecord> s_rowsA;
    inline static TarmexWorkTypeBackup::CRows<TBRecord> s_rowsB;
};
