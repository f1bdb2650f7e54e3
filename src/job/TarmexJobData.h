#pragma once

// CTarmexJobData: the whole job while it is built and written: the job head line, the host's texts, the
// options taken once at construction, the parts (bars) in the order added, the production batch the
// host is told about, and the groups of identical parts for the side file.
//
// The job creator owns one for the life of a job: it hands every finished part over through
// SummarizeSegments and AddPartData, and finally writes the job file body (CreateJob) and the side file
// (CreateCompressListFile). A job's cost grows with its parts only: parts are found through indexes by
// work-piece id and by what Summarize compares, never by a scan per part.
//
// A value: copies share only the creator pointer.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexJobHead.h"
#include "job/TarmexJobInfoBase.h"
#include "job/TarmexPartData.h"
#include "job/TarmexPartIdentData.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class CPbzAluCreator;
class IOptFacade;
class CPbzWorkPiece;
class CStdioFile;

class CTarmexJobData : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexJobData)
public:
    // Which heads Summarize compares beyond the bar itself.
    enum ERepOption : long
    {
        eRepItemAndObject = 0, // the same item of the same job
        eRepObject = 1,        // the same job
                               // any other value: any item of any job
    };
    // How a macro that neither macro-number catalogue holds is reported.
    enum EInvalidTablesOption : long
    {
        eInvalidTablesOnceOnly = 1,   // once per job
        eInvalidTablesMessageBox = 2, // in a message box each time its line is built
                                      // any other value: not at all
    };

    // Empty; the options from the add-in value "PbzBearbeitungInfo" (a failed read is traced and
    // counts as 0) and from the settings row of the current machine type.
    CTarmexJobData();
    CTarmexJobData(const CTarmexJobData& other) = default;
    CTarmexJobData& operator=(const CTarmexJobData& other) = default;
    ~CTarmexJobData() override;

    // Creator, head, host texts and options -------------------------------------------------------------
    void SetCreator(CPbzAluCreator* pCreator) { m_pCreator = pCreator; }
    CPbzAluCreator* GetCreator() const { return m_pCreator; }
    void SetHead(const CTarmexJobHead& head) { m_head = head; }
    CTarmexJobHead GetHead() const { return m_head; }
    CTarmexJobInfoBase& GetJobInfo() { return m_jobInfo; }
    // "PbzBearbeitungInfo" is 1: every working's macros get a comment naming the working.
    bool WithExWorkInfo() const { return m_bWithExWorkInfo; }
    bool GetWithRepetition() const { return m_bWithRepetition; }
    long GetRepOption() const { return m_lRepOption; }
    long GetInvalidTablesOption() const { return m_lInvalidTablesOption; }
    // Always empty.
    CString GetCrossSum() const { return CString(); }

    // Parts --------------------------------------------------------------------------------------------
    bool IsEmpty() const { return m_vctParts.empty(); }
    const CTVector<CTarmexPartData>& GetParts() const { return m_vctParts; }
    // The parts to change in place; the job's indexes are rebuilt at their next use.
    CTVector<CTarmexPartData>& GetParts();
    CTVector<CTarmexPartData> GetPartDataList() const { return m_vctParts; }
    // Hands the production batch to fnEntry, one entry (optimisation number, production batch) per
    // optimisation number added, in the order added, and forgets each as it goes, so that the entries
    // and what the host makes of them are not held twice in a large job. The batch is the number of the
    // group the bar was counted into (its own number without repetition); the host is handed it as its
    // label, in decimal.
    void HandOverOptimizeListProductionBatch(const std::function<void(long lNumber, long lBatch)>& fnEntry);

    // Whether the up to four segments of one bar (b to d absent when they have no work piece) are the
    // same as consecutive parts already in the job; then those parts count the bar's optimisation
    // numbers in their repetition. Records the bar's numbers in the production batch and, with
    // repetition, its group of identical parts. Without repetition nothing is summarised.
    bool SummarizeSegments(const CTarmexPartData& a, const CTarmexPartData& b, const CTarmexPartData& c,
                           const CTarmexPartData& d);
    // Appends the part: with repetition the copies of SplitByOptArticle, without repetition one copy
    // per optimisation number.
    void AddPartData(CTarmexPartData& part);
    // The same for a part the caller gives up: with repetition its last copy is the part itself.
    void AddPartData(CTarmexPartData&& part);
    // One copy of the part per optimisation article of its numbers, in ascending article order: the
    // copy's head carries the article, its numbers are those of the article in the part's order, and its
    // repetition is their count under the first of them. A number the optimisation knows no article for
    // counts under the head's article; a number without either is left out, and a part whose numbers
    // are all left out gives no copy. The part is taken by value: a caller that moves it in pays for
    // no copy of its macros when its numbers share one article, as a bar's usually do.
    CTVector<CTarmexPartData> SplitByOptArticle(CTarmexPartData part) const;
    // Copies of the parts made from the piece (same work-piece id, item and job); their number.
    long GetPart(CTVector<CTarmexPartData>& vctParts, CPbzWorkPiece* pPiece) const;
    bool HasPart(CPbzWorkPiece* pPiece) const;
    // Removes the parts made from the piece; the others keep their order.
    void DeletePart(CPbzWorkPiece* pPiece);
    // Which parts carry each optimisation number; HasWorking answers from it.
    void CreateMapOptNrToPartData();
    // The macros (comments included) of the parts carrying the number when the map was made; 0 for a
    // number no part carries.
    long HasWorking(long lOptimizeNumber) const;
    // A copy of the first part with the smallest head optimisation number above lOptimizeNumber, which
    // becomes that number; an empty part and 2147483647 when there is none.
    CTarmexPartData GetPartWithMinOptimNr(long& lOptimizeNumber) const;

    // Writing ------------------------------------------------------------------------------------------
    // Writes the job head line and every bar (sorted by optimisation number, output priority and
    // fixing position unless bKeepOrder). A part that stands for more identical bars than one head
    // line can count (CTarmexHead::s_lMaxRepetition) is written as several records in its place, each
    // of at most that many bars in the order they were counted into it (2,500 as 999, 999 and 502);
    // each record's head carries the optimisation number of its first bar that the head line can carry
    // (RecordHead), and so does the one record of a smaller group. Bars that fail their check
    // are left out; they and faulty macro lines are listed to the user in one message. The file's end
    // is WriteJobFileEnd's.
    void CreateJob(CStdioFile* pFile, bool bKeepOrder);
    // A record the last CreateJob wrote: the bar blocks of the job file, in file order, each of its part
    // (a place in GetParts()) and record (its place among the part's records), with its head's optimisation
    // number and repetition.
    struct SWrittenRecord
    {
        std::uint32_t nPart = 0;
        std::uint32_t nRecord = 0;
        long lOptimizeNumber = 0;
        long lRepetition = 0;
    };
    const std::vector<SWrittenRecord>& GetWrittenRecords() const { return m_vctWrittenRecords; }
    // The written records (places in GetWrittenRecords) that hold no machining line though their bars have
    // macros, and why (every macro line of it a fault comment, CTarmexPartData::WriteJobSegment).
    const std::unordered_map<size_t, CString>& GetRecordRefusals() const { return m_mapRecordRefusals; }
    // Whether a group of identical bars has a part in the job: the side file is written then.
    bool HasCompressList() const;
    // Writes the side file: text 31438, then per group of more than one bar an empty line, the header
    // line of the bar standing in the job file, an empty line and one line per bar of the group. A
    // group that CreateJob writes as several records is listed record by record, each record that
    // stands for more than one bar with its own header line and its own bars. Each header names the
    // bar its record's head line names (RecordHead). A group without a part in the job (its bars were
    // left out) is not listed: no record stands for it; nor is a record the last CreateJob left out
    // (its head or angle line could not be made) or that the final job file does not hold
    // (WrittenRecordsStand), since the job file holds none of its bars. pbListed, when given, tells
    // whether a group was listed.
    void CreateCompressListFile(CStdioFile* pFile, const CString& strUnused, bool* pbListed = nullptr);
    // Which records of GetWrittenRecords the final job file holds (the length split or the filter may have
    // left some out), one flag a record: the side file lists the bars of those only.
    void WrittenRecordsStand(const std::vector<bool>& vctStands);

    // The dump: "JobHead", then every part as "TarmexPartData".
    void TransferContent(CEavDataTransfer& transfer) override;

private:
    void ReadOptions();
    // The creator's optimisation facade, or one that knows no number.
    const IOptFacade& OptFacade() const;
    void SetOptimizeListProductionBatch(const CTarmexPartData& part, const CTarmexPartData* pMatched,
                                        bool bSummarised);
    // The parts in the job file's order: by optimisation number, output priority, clamping position,
    // and else as added.
    void SortPartsForOutput();
    void AppendPart(CTarmexPartData part);
    void EnsureIndexes() const;
    // Indexes the part at iPlace, the last one indexed so far.
    void IndexPart(size_t iPlace) const;
    // The hash of what Summarize compares, so that only parts that may be the same bar are tried.
    std::uint64_t SummarizeKey(const CTarmexPartData& part) const;
    // The job parts the present segments were counted into (in slot order), found as the walk over all
    // parts from the first finds them; false when the walk finds none.
    bool FindSameBar(const CTarmexPartData* const apSegments[4], std::vector<size_t>& vctMatched) const;
    // One attempt of that walk: the segments against the parts from iStart on. On failure iNext is the
    // place the walk goes on from.
    bool MatchSegmentsAt(const CTarmexPartData* const apSegments[4], size_t iStart, std::vector<size_t>& vctMatched,
                         size_t& iNext) const;
    bool BelongsTo(const CTarmexPartData& part, CPbzWorkPiece* pPiece) const;

    CPbzAluCreator* m_pCreator = nullptr;  // not owned
    CTarmexJobHead m_head;
    CTarmexJobInfoBase m_jobInfo;
    CTVector<CTarmexPartData> m_vctParts;  // in the order added (sorted by CreateJob)
    std::deque<std::pair<long, long>> m_deqProductionBatch; // grows without a copy of the whole
    std::map<long, std::vector<size_t>> m_mapOptNrToPartData; // optimisation number -> places in m_vctParts
    bool m_bWithExWorkInfo = false;
    bool m_bWithRepetition = false;
    long m_lRepOption = 0;
    long m_lInvalidTablesOption = 0;
    // A bar of a group as the side file names it: its optimisation number and its head's object, item
    // and profile name as places in m_vctTexts. Thousands of bars share those few texts.
    struct SMember
    {
        long lNumber = 0;
        std::uint32_t nObject = 0;
        std::uint32_t nItem = 0;
        std::uint32_t nProfileName = 0;
    };
    // A group of identical bars for the side file.
    struct SGroup
    {
        // In the order added; a number added again names its last identity (see Members).
        std::vector<SMember> vctMembers;
        // The optimisation numbers of the group's bars in the order they were counted into it, one
        // per bar (as the repetition counts them): where its records begin when it is split.
        std::vector<long> vctBars;
    };
    // The member of the part's head with the number, its texts kept once.
    SMember MemberOf(const CTarmexPartData& part, long lNumber);
    // The group's members by ascending number, one per number (its last identity).
    static std::vector<SMember> Members(const SGroup& group);
    CTarmexPartIdentData IdentityOf(const SMember& member) const;
    // The distinct object, item and profile-name texts of the group members, each held once, and their
    // places by the texts' hashes.
    std::vector<CString> m_vctTexts;
    std::unordered_multimap<size_t, std::uint32_t> m_mapTextPlaces;
    std::uint32_t TextPlace(const CString& strText);
    // The group's bars in counting order when they are as many as the part's repetition, else null
    // (the part's records then all carry its own number).
    const std::vector<long>* BarsOfGroup(const CTarmexPartData& part) const;
    // The optimisation number a record of the bars [nFirst, nFirst + nCount) heads its line with: the
    // first of them that the head line can carry, so that one bar with a number out of range costs
    // only itself; the first bar's when none fits (the record is then left out).
    static long RecordHead(const std::vector<long>& vctBars, size_t nFirst, size_t nCount);

    // (group number, group serial) -> its group. The group number is the optimisation number of the bar
    // in the job file; the serial (CTarmexPartData::GetCompressGroup) tells apart two groups the host gave
    // one number. Ascending by number, then in the order the groups were started.
    std::map<std::pair<long, std::uint32_t>, SGroup> m_mapCompressList;
    std::uint32_t m_nLastGroup = 0;    // the serial the last group started with
    std::uint32_t m_nPendingGroup = 0; // the group a bar not counted into the job starts: its parts join it
    // The parts of m_vctParts in each group serial; a serial none of whose parts went into the job has
    // no entry. A group whose parts were all deleted (a piece machined again on a later plane) is taken
    // over by the next group of its number, as the bars it listed belong to that piece's new parts; a
    // group whose bars were left out is taken over by none.
    std::unordered_map<std::uint32_t, size_t> m_mapPartsInGroup;
    // Whether a part of the group stands in the job.
    bool StandsInJob(std::uint32_t nGroup) const;
    // (group serial, record of its part) -> whether CreateJob wrote it: a record whose head or angle line
    // could not be made is in no job file, and so in no list of the side file.
    std::map<std::pair<std::uint32_t, long>, bool> m_mapRecordWritten;
    std::vector<SWrittenRecord> m_vctWrittenRecords;               // CreateJob's, in file order
    std::unordered_map<size_t, CString> m_mapRecordRefusals;       // place in it -> why it holds no machining line; few
    // A new group serial for the parts at the places given (the job parts a bar was counted into).
    std::uint32_t StartGroup(const std::vector<size_t>& vctPlaces);
    // Counts the part into its group, or out of it.
    void CountIntoGroup(const CTarmexPartData& part);
    void CountOutOfGroup(const CTarmexPartData& part);

    // Indexes over m_vctParts, places in ascending order; rebuilt when m_bIndexValid is false.
    mutable bool m_bIndexValid = false;
    mutable std::unordered_map<long, std::vector<size_t>> m_mapPartsOfPiece;
    mutable std::vector<std::uint64_t> m_vctKeys; // SummarizeKey of every part
    mutable std::unordered_map<std::uint64_t, std::vector<size_t>> m_mapPartsOfKey;
    // The runs of 2, 3 and 4 consecutive parts of one optimisation number, by the hash of their keys:
    // the only places where a bar of as many segments can match all of them.
    static constexpr size_t s_nMaxSegments = 4;
    mutable std::unordered_map<std::uint64_t, std::vector<size_t>> m_amapRunsOfKeys[s_nMaxSegments - 1];
};
