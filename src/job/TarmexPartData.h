#pragma once

// CTarmexPartData: one bar of the job: its head (CTarmexHead) and its machine macros in job-file order,
// with what the job creator and the machine model need to place it on the machine. The job creator
// makes one part per host work piece, fills the head from the piece, lets the dispatcher add the
// macros of the piece's workings, and hands it to the job (CTarmexJobData), which keeps parts by value
// and writes each into the job file.
//
// Within the macro list a comment macro heads the macros of one working or workgroup and states their
// number as "( n )"; the operations that select, move or remove macros keep those counts right.
//
// A value: copies share only the work piece and job pointers, which are never owned.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexHead.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CPbzJobLine;
class CPbzWorking;
class CTarmexMachine;
class IItem;
class CPbzWorkPiece;
class CStdioFile;
class CTarmexJobData;
class CTarmexLineWriter;

// A bar left out of the job file or a macro line that is not what the machine expects, collected
// while the job is written so that the user hears of all of them in one message.
struct STarmexLineFault
{
    CString strProfileName;
    long lOptimizeNumber = 0;
    CString strMacroLine; // empty when the whole bar was left out
    CString strCheck;     // the failed check's text
};

class CTarmexPartData : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexPartData)
public:
    // One bit per side of the bar; the first letter of a macro's reference point names the side.
    enum EWorkOnSideIndikator : long
    {
        eWorkOnStart = 1,   // A
        eWorkOnEnd = 2,     // E
        eWorkOnTop = 4,     // O
        eWorkOnLeft = 8,    // L
        eWorkOnBottom = 16, // U
        eWorkOnRight = 32,  // R, and any other side number
    };

    // An empty part of the job (null for a part of no job).
    explicit CTarmexPartData(CTarmexJobData* pJob = nullptr);
    // A part rebuilt from the lines of one bar of a written job file: the head from the head line and
    // the angle line, then one macro per further line, in order. No work piece, no job.
    // REQUIRES: at least the head line and the angle line (missing ones read as empty lines).
    explicit CTarmexPartData(const CTVector<CPbzJobLine>& vctLines);
    CTarmexPartData(const CTarmexPartData& other) = default;
    CTarmexPartData& operator=(const CTarmexPartData& other) = default;
    CTarmexPartData(CTarmexPartData&& other) noexcept = default;
    CTarmexPartData& operator=(CTarmexPartData&& other) noexcept = default;
    ~CTarmexPartData() override = default;
    // The same as the assignment.
    void Copy(const CTarmexPartData& other) { *this = other; }

    // Accessors -----------------------------------------------------------------------------------------
    // Stores the piece and its id, then fills the head from it (SetHead()).
    void SetWorkPiece(CPbzWorkPiece* pPiece);
    CPbzWorkPiece* GetWorkPiece() const { return m_pWorkPiece; }
    long GetWorkPieceID() const { return m_lWorkPieceID; }
    void SetHead(const CTarmexHead& head) { m_head = head; }
    CTarmexHead GetHead() const { return m_head; }
    // The head without a copy, for callers that only read it.
    const CTarmexHead& Head() const { return m_head; }
    const CTVector<CTarmexMacro>& GetMacros() const { return m_vctMacros; }
    bool IsEmpty() const { return m_vctMacros.empty(); }
    // Gives back the spare room its lists grew with: a part the job keeps is seldom grown again, and a
    // large job keeps tens of thousands of them.
    void Compact()
    {
        m_vctMacros.shrink_to_fit();
        m_vctOptimNumbers.shrink_to_fit();
    }
    const CTVector<long>& GetOptimNumberList() const { return m_vctOptimNumbers; }
    void SetOptimNumberList(CTVector<long> vctNumbers) { m_vctOptimNumbers = std::move(vctNumbers); }
    long GetOptimizeNumber() const { return m_head.GetOptimizeNumber(); }
    long GetAllWorkingIndex() const { return m_lAllWorkingIndex; }
    bool HasNotchWorking() const { return m_bNotchWorking; }
    CTarmexJobData* GetJob() const { return m_pJob; }
    long GetRotated() const { return m_lRotated; }
    void SetRotated(long lRotated) { m_lRotated = lRotated; }
    bool HasMustFixedPosition() const { return m_bMustFixedPosition; }
    void SetHasMustFixedPosition(bool b) { m_bMustFixedPosition = b; }
    long GetOutputPrio() const { return m_lOutputPrio; }
    void SetOutputPrio(long lPrio) { m_lOutputPrio = lPrio; }
    // Which of the job's groups of identical bars this part stands for (0: none yet). Two groups may
    // share an optimisation number (a number the host gave two different bars); the serial keeps their
    // bars apart. Copied with the part, so that every segment and article copy of a bar stays in its group.
    std::uint32_t GetCompressGroup() const { return m_nCompressGroup; }
    void SetCompressGroup(std::uint32_t nGroup) { m_nCompressGroup = nGroup; }

    // The head from the work piece: job and item ids, article and profile name, repetition 1, the
    // surface text, fixing position 0, the length in tenths of a millimetre and the cut angles as the
    // machine sees them (an angle of 0, an uncut end, keeps the default). REQUIRES: a work piece.
    void SetHead();

    // Working indicators -----------------------------------------------------------------------------
    // ORs the side bit of every non-comment macro (number above 0, reference point not empty) into
    // the all-working index and notes notch macros. The index only grows.
    void CreateAllWorkingIndex();
    // True when lIndex has the side's bit.
    bool HasWorkingOfSide(PBZ::EProfileSide eSide, long lIndex) const;

    // Writing --------------------------------------------------------------------------------------------
    // Writes the bar into the job file: head line, angle line and one line per macro, each ended by
    // "\n". A bar whose head or angle line fails its check is left out whole. A faulty macro still
    // writes its line (a fault comment, or fewer measures than announced); when pvctFaults is given,
    // the left-out bar or each faulty macro line is added to it. lRecord: which record of its part
    // this is when the job writes a large group as several (0 for the first), so that the summary
    // counts each left-out record once, and the passes of one bar once. Answers whether the bar was
    // written (false: left out). pstrRefused, when given, gets why a bar written with macros holds no
    // machining line (every one of its macro lines is a fault comment: the rule rows of those macros and
    // their faults), and is emptied otherwise.
    bool WriteJobSegment(CTarmexLineWriter& writer, std::vector<STarmexLineFault>* pvctFaults = nullptr, long lRecord = 0,
                         CString* pstrRefused = nullptr) const;

    // Repetition, comparison and check string -----------------------------------------------------------
    // Appends the numbers (sorted ascending) that the part does not hold yet; held ones keep their place.
    void AddOptimNumberList(std::vector<long> vctNumbers);
    // The head's repetition, then its optimisation number.
    void SetRepetition(long lOptimizeNumber, long lRepetition);
    // Adds lDelta to the head's repetition.
    void ChangeRepetition(long lDelta);
    // Whether other is the same bar as this part: by the job's repetition option the heads' items and
    // objects (option 0), objects only (1) or neither; the lengths, articles, fixing positions and cut
    // angles; the macros one by one (IsEqual). lIndex 1 then stores this part's optimisation number in
    // lOptimizeNumber; lIndex 2 or more demands it.
    bool Summarize(const CTarmexPartData& other, long lIndex, long& lOptimizeNumber) const;
    // How often Summarize ran in this process, so that tests and benchmarks can show that the
    // comparisons of a job grow with its bars, not with the size of its groups of identical bars.
    static long long GetSummarizeCalls() { return s_lSummarizeCalls; }
    // Three check characters over the head, the angle line and every macro.
    CString GetCrossSum() const;
    // The part as the job filter's lines: the head line, the angle line and one line per macro, each
    // parsed; a head or angle line that cannot be built ("ERROR") becomes an invalid line.
    CTVector<CPbzJobLine> ConvertToFilterJobLine() const;

    // Macros and comment groups --------------------------------------------------------------------------
    // Adds one working's macros behind a comment macro naming the working (when the job wants working
    // information and the list holds no comment yet); pWorking is null when the program re-adds macros
    // itself, which adds them as they are. The list may receive the comment at its front.
    void AddMacros(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking);
    // The same for a list the caller gives up: its macros are moved into the part, not copied.
    void AddMacros(CTVector<CTarmexMacro>&& vctMacros, CPbzWorking* pWorking);
    // Appends one macro with the part's job. bCheckFixing marks a working's macro on a bar of the host:
    // the machine model's question for the clamping position it demands stands here and comes with the
    // machine models.
    void AddMacro(CTarmexMacro macro, bool bCheckFixing);
    // Adds the macros of the user's workgroups, each group behind its comment; a group without rows is
    // reported and adds nothing. bAdjusted marks the groups of the piece's adjusted list.
    void AddWorkGroups(const CTVector<long>& vctGroupNumbers, bool bAdjusted);
    // Copies of the macros whose reference point begins with the side's letter, each group of them
    // behind a copy of its comment (with the count of the macros taken when not the whole group).
    CTVector<CTarmexMacro> GetWorkingOfSide(PBZ::EProfileSide eSide) const;
    // Removes the macros whose reference point begins with the side's letter; a comment whose whole
    // group went goes too, others count what stays. A comment that heads nothing any more goes as well.
    void DeleteWorkingOfSide(PBZ::EProfileSide eSide);
    // Removes the macros demanding the clamping position and returns those that do not work from below
    // (reference point not beginning with U), behind copies of their comments.
    CTVector<CTarmexMacro> MoveMustFixingPositionWorkings(PBZ::EPrRotation eRotation);

    // Completion, turning and clamping (TarmexPartDataClamping.cpp) ------------------------------------
    // Completes the part after the dispatcher: the piece's optimisation numbers, its adjusted workgroups
    // (when the job holds no part of the piece yet), the head's optimisation number (the piece's first;
    // a piece without one fails as out of range), then, unless the piece is exempt, the turns into the
    // profile's basic position (a system of kind 0 or 1 by 7 first) and into the article's master
    // fixing position. Dumps the part at the three steps when the dump setting asks (item: the host's
    // item of the dump's name). False when the article has no master position: traced, and shown when
    // the part holds macros; the job leaves the bar out. REQUIRES: a work piece.
    bool Complete(const IItem& item);
    // Turns the head and the reference point of every macro but the comments by lRotation (a clamping
    // position, 0 to 3 or 5 to 8); without bKeepFixingPosition the head's fixing position is 0 after.
    // The all-working index is not rebuilt.
    void Rotate(long lRotation, bool bKeepFixingPosition);
    // Rotate(eRotation, false): into the profile's basic position.
    void DataToBasicProfilePosition(PBZ::EPrRotation eRotation);
    // The all-working index as it would read after turning the part by eRotation (built first when it
    // is 0): 5 to 8 exchange start and end and left and right, then every quarter turn moves the sides
    // one on, top -> left -> bottom -> right -> top.
    long TransformWorkingIndex(PBZ::EPrRotation eRotation);
    // Turns a symmetric bar in fixing position 0 over (by 5) when a macro of restricted working
    // direction would work the wrong way, then corrects the working direction of every such macro.
    void CheckRestrictedWorking();
    // The clamping position the first demanding macro demands, its number into lMacroNumber; -1 and
    // lMacroNumber unchanged when no macro demands one.
    PBZ::EPrRotation GetMustFixedPosition(long& lMacroNumber);
    // Clamps the part for a machine that cannot work from below: in the second flat position of a part
    // the machine laid flat, else in its article's help position (on the PBS machine, 2 for profile
    // types 61 and 383 instead of 1 unless the slot 259 or 266 demands it). A demand the position
    // contradicts is told and the position wins. When the bar has bottom workings still on the bottom
    // in that position, a notch (unless it was laid flat) or a demand for position 0, the bottom
    // workings (and the workings demanding the position, when it is theirs) go into a second pass of
    // the bar, turned into the position, and the part itself stays; otherwise the part is turned into
    // the position. Returns the second pass, or an empty part of the job.
    CTarmexPartData AdaptOfFixingPosition();

    // Splitting (TarmexPartDataClamping.cpp) ---------------------------------------------------------
    // Turns the part over (by 5) when both far cut angles (2 and 4) are 90 or more and one is above;
    // a standing symmetric bar drops its fixing position, any other keeps it. lProfileType is not used.
    void AdjustForOverwidth(long lProfileType);
    // Splits the bar when one far cut angle is above 90 and the other below: this part keeps the
    // workings of one end, the returned second pass (turned over, headed by the comment of text 30732
    // when it holds macros) those of the other; otherwise an empty part and this one unchanged.
    CTarmexPartData SplitForOverwidth(long lProfileType);
    // Turns the part end for end in place: A and E exchanged in every reference point but the comments',
    // measure 0 (the position along the bar of a macro read back from a job line; 0 when missing)
    // becomes the bar length minus it. The head, the comments and the all-working index stay.
    void ChangeStartEndWithXChange();
    // True when a macro shortens the bar (CTarmexTools::IsLengthReduceWorking).
    bool HasLengthReduceWorking();

    // The dump: the head as "PartHead", then every macro as "Macro".
    void TransferContent(CEavDataTransfer& transfer) override;

private:
    // Comment groups: what one walk over the macro list does with each macro.
    struct SGroupWalk
    {
        std::function<bool(const CTarmexMacro&)> fnMatches;
        std::function<bool(const CTarmexMacro&)> fnCopies; // of the matching ones; null: none copied
        bool bErase = false;                               // matching macros leave the part
        bool bSizeOfUncounted = false;                     // a comment without a count heads one macro
        bool bDropEmptyComments = false;                   // comments that head nothing leave the part
    };
    CTVector<CTarmexMacro> WalkCommentGroups(const SGroupWalk& walk);
    // What AddMacros does before the macros join the part: the square cut of a notch against the two
    // partner profiles and the comment naming the working.
    void PrepareWorkingMacros(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking);
    // Removes the macros that have the side's letter anywhere in their reference point.
    void DeleteWorkingOfHalfOfProfile(PBZ::EProfileSide eSide);
    // The count of a comment: its first parenthesised whole number "( n )" (place and length of that
    // text in iStart and iLength); false when it has none.
    static bool FindMacroCount(const CString& strDescription, int& iStart, int& iLength, long& lCount);
    // The description with its "( n )" replaced by "( lCount )"; unchanged when it has no count.
    static CTarmexLine ReplaceMacroCount(const CTarmexLine& description, long lCount);
    static long GetWorkingIndikator(PBZ::EProfileSide eSide);
    // The part keeps the workings of the other end; the returned second pass those of eSide (1 or 2).
    CTarmexPartData SplitStartEnd(PBZ::EProfileSide eSide);
    // Writes the dump of one completion step when the dump setting has the step's bit.
    void DumpCompletionStep(long lKind, const wchar_t* pszStep, const IItem& item);
    // The machine model of the job's creator, or null without job, creator or model.
    CTarmexMachine* GetMachine() const;
    static wchar_t GetSideLetter(PBZ::EProfileSide eSide);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned; null for a part built from job lines
    long m_lWorkPieceID = 0;
    CTarmexHead m_head;
    CTVector<CTarmexMacro> m_vctMacros;    // job-file order, comments included
    CTVector<long> m_vctOptimNumbers;      // the host's optimisation numbers this part stands for
    long m_lAllWorkingIndex = 0;           // side bits; 0 = not built yet
    bool m_bNotchWorking = false;
    CTarmexJobData* m_pJob = nullptr;      // not owned
    long m_lRotated = 0;                   // 1 when the machine model's rotation rule turned the bar
    bool m_bMustFixedPosition = false;     // a macro demands a clamping position
    long m_lOutputPrio = 0;                // order of output among the pieces of one bar
    std::uint32_t m_nCompressGroup = 0;    // the job's group serial; 0 = in no group

    static inline long long s_lSummarizeCalls = 0;
};
