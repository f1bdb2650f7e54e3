#pragma once

// CTarmexJobSummary: what became of a job's bars and workings, so that the user can learn at the end
// of a job why a bar or a working made nothing without reading the trace. The job creator reports each
// bar it looks at (kept, or left out and why), the job file's writer each bar record it had to leave
// out, the dispatcher each working that made no machining macro, and the rule lookups each key that
// found no row. Nothing here is shown during the job; the host asks for the text when the job is over.
//
// One instance per process (GetObjectW), emptied by the job creator at the start of every job like the
// once-only messages. Bars are counted as the job file counts them: a work piece is as many bars as
// it has distinct optimisation numbers (one without any is one bar), a piece on two planes counts
// once, and one kept on any plane is written unless its record is left out at writing. Reporting costs one hash probe per
// bar and per working, and a bar costs a small fixed record: no text is built while the job runs. A
// left-out bar is named from its piece only when the text is asked for, so the pieces reported since
// the last Reinitialize must still live when GetLines is called (the host asks right after the job,
// while its project lives). The counts and GetEmptyJobCause never look at a piece. Host thread only.
// Not copyable.

#include "afx/String.h"
#include "eav/TVector.h"

#include <cstdint>
#include <array>
#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CPbzFittingPart;
class CPbzProfile;
class CPbzWorkPiece;
class CPbzWorking;
class CTarmexHead;
class CTarmexMacro;

class CTarmexJobSummary
{
public:
    // Why a bar is not in the job file, in the order the job meets the causes.
    enum ELeftOut
    {
        eNoOptimisationNumber, // the host's optimisation gave it no number: not produced
        eRoundingFlag,         // the host marked its length as rounded: not produced
        eZeroLength,           // a length of 0: nothing to cut, and no measure of its workings can lie on it
        eUseCaseLeftOut,       // a use case the job never machines (unless the bar is exempt)
        eClampingPosition,     // a clamping position the job cannot turn it into: the job is refused
        eNoClampingRow,        // neither its article nor its profile type has a clamping row
        eNoMacro,              // none of its workings made a machining macro
        eHeadOrAngleFault,     // its head or angle line could not be built
        eNoMachiningLine,      // its block held no machining line, and the length split or the filter, which
                               // writes no such block, left it out
        eLeftOutCount
    };

    // Why a working made no machining macro, other than a rule key that found no row (NoRuleRow).
    enum ECause : std::uint8_t
    {
        eCauseConditions,       // its own conditions did not take the bar; pszName the condition, if known, in
                                // which "{0}".."{3}" stand for al[0]..al[3], "{v}" for dValue, "{p}" for the
                                // article of pProfile, "{f}" for that of pFittingPart and "{t}" for the words of
                                // text number al[0] in the host's text table
        eCauseSystemFamily,     // the bar's system al[0] is not of the family pszName
        eCauseProfileValue,     // the profile value pszName of pProfile (if given) is dValue, which it does not take;
                                // bFlag: it was weighed against the joined profile's value al[0]
        eCauseNoFacadeFileRow,  // the facade file has no row for the article of pProfile and the T-cleat type
                                // number al[0] (0: not named; below 0: the joint names none)
        eCauseNoFittingPart,    // the working has no fitting part (al[0] 1: its fitting part lies in no field)
        eCauseRebateProfile,    // the rebate profile pProfile has no working for opening direction al[0], use case al[1]
        eCauseFittingHelper,    // the helper of its fitting did not take the bar
        eCauseNoDoorFittingRow, // no door-fitting rule row: work type al[0], system al[1], article of pFittingPart;
                                // bFlag: the work type has no criteria rows either
                                // (rows that exist but are not taken are told as the condition that refused them)
        eCauseNoWindowFittingRow, // no window-fittings catalogue row: article of pFittingPart, working type al[0],
                                  // profile type al[1], system al[2], use case al[3]
        eCauseMacroNotOnMachine,  // the machine type al[1] does not take macro al[0]
        eCauseMeasureRefused,     // measure al[2] of rule row al[0] (its CurrentNr; 0 for a row of no number,
                                  // then al[3] is its place among the rows its key found, or below 0 the
                                  // window-fittings Workings ID -al[3]) (macro al[1]) came out
                                  // dValue mm, or its formula failed with the fault pszName (a KeepText); bFlag:
                                  // the bar's rows after it were skipped, pszRows their numbers
        eCauseMacroOffBar         // a placed macro's measure dValue mm lies off the bar of al[0] tenths of a mm
    };
    // One cause as a working reports it: a code and the few numbers it names, the words made only when
    // the summary or the trace is read. pszName is a literal of the code; the pointers are the project's,
    // which must live until the text is asked for (as a left-out bar's piece).
    struct SCause
    {
        ECause eCause = eCauseConditions;
        bool bFlag = false;
        long al[4] = {0, 0, 0, 0};
        double dValue = 0.0;
        const wchar_t* pszName = nullptr;
        const CPbzProfile* pProfile = nullptr;
        const CPbzFittingPart* pFittingPart = nullptr;
        const wchar_t* pszRows = nullptr; // eCauseMeasureRefused: "3103, 3104", the rows skipped (a KeepText)
        std::wstring_view svWords;          // eCauseConditions: the text "{w}" stands for (a literal or KeepWords)
    };

    // The one instance.
    static CTarmexJobSummary& GetObjectW();
    // "rule row 3102": a rule row by its number (CurrentNr), as the rules table and `check` show it; a row
    // of no number (lCurrentNr 0; a fitting catalogue's) by its place among the rows its key found: "its
    // key's rule row 2"; a window-fittings row (lPlace below 0) by its Workings ID, -lPlace: "the
    // window-fittings Workings row of ID 17".
    static CString RuleRowText(long lCurrentNr, long lPlace);
    // "general", "joint", "window fitting", "door fitting" for the working sorts 1 to 4, else
    // "not machined".
    static const wchar_t* GetSortName(long lSort);
    CTarmexJobSummary(const CTarmexJobSummary&) = delete;
    CTarmexJobSummary& operator=(const CTarmexJobSummary&) = delete;

    // Forgets everything: the start of a job.
    void Reinitialize();

    // Bars ------------------------------------------------------------------------------------------
    // The bar goes into the job (bNoMacro false), or is left out for want of any macro unless an
    // earlier plane put it into the job.
    void BarMachined(const CPbzWorkPiece& piece, bool bNoMacro);
    // The bar is left out before it is machined or completed.
    void BarLeftOut(const CPbzWorkPiece& piece, ELeftOut eCause);
    // The writer left out the record of pPiece whose head was head, for strFault; the record stands
    // for head.GetRepetition() identical bars. lRecord is its place among the records its part was
    // written in (a large group is written as several). A record is known by its head's optimisation
    // number and lRecord: one written twice (a retry after a full disk) or once per pass of a bar
    // split in passes counts once, while the records of the piece's other optimisation articles and
    // of a large group each count. The fault is kept (records left out are few); the piece is not
    // copied. eCause: eHeadOrAngleFault, or eNoMachiningLine for a record the job file's last step (the
    // length split or the filter) did not write.
    void RecordLeftOut(const CPbzWorkPiece* pPiece, const CTarmexHead& head, const CString& strFault, long lRecord = 0,
                       ELeftOut eCause = eHeadOrAngleFault);
    // The job file holds the record of pPiece whose head was head without any machining line, for
    // strWhy (every macro line of it a fault comment: which rule rows). Counted by the record's bars
    // like a left-out record, the first few bars named; the piece must live until GetLines.
    void RecordWithoutMachiningLine(const CPbzWorkPiece* pPiece, const CTarmexHead& head, const CString& strWhy);

    // Workings --------------------------------------------------------------------------------------
    // A rule lookup of the working being dispatched found no row for the key (the filter with its
    // values, as the trace writes it); nKeyID tells the key from others without its text (a hash of the
    // filter's values, CTarmexWorkingRuleSet::GetKeyID). Kept for that working until WorkingDone or
    // UnknownWorkingType.
    void NoRuleRow(const CString& strKey, size_t nKeyID);
    // The same miss when WantsRuleKey said no: the working is told as one that missed its rule row all
    // the same, under the keys its type has named already, and the key is counted among the ones the
    // line does not name ("and 5 more keys"). A limit shortens the list of keys, it never turns a missed
    // key into another cause or drops it from the count.
    void NoRuleRow(size_t nKeyID);
    // Whether a rule key that found no row is still worth its text for the working being dispatched:
    // the trace's and the summary's only, so a lookup builds the key's text for neither otherwise (and
    // calls NoRuleRow() instead). After the first few key texts of a working type no more are made for
    // it: a job whose every bar misses the same key makes a handful of texts, not one per bar.
    bool WantsRuleKey() const;
    // The dispatcher begins the working: its type's keys decide WantsRuleKey (one map probe).
    void WorkingStarted(const CPbzWorking& working);
    // The working being dispatched is of a type the program has no name for, and the rules that define
    // it name it pszName (a literal or a KeepText): the summary's line of its type names it so.
    void NameWorkingType(const wchar_t* pszName);
    // The working being dispatched (from WorkingStarted to its end), else null.
    const CPbzWorking* GetStartedWorking() const { return m_pStartedWorking; }
    // The working being dispatched could not make a macro for cause; kept like a missed key. A cause
    // reported by a working that still makes a macro is forgotten, and so is one reported while no
    // working is dispatched (a working driven on its own names pieces the summary may outlive).
    void Cause(const SCause& cause);
    // Cause(eCauseConditions) for the working being dispatched: the condition that did not take the bar,
    // a literal in the user's terms with the placeholders of eCauseConditions, e.g.
    // Condition(L"it needs a joint at the bar's end; the bar has {0} joint(s) there", {lJoints}).
    // The words are made only when the summary or the trace is read.
    void Condition(const wchar_t* pszCondition, std::initializer_list<long> values = {}, double dValue = 0.0,
                   const CPbzProfile* pProfile = nullptr, const CPbzFittingPart* pFittingPart = nullptr);
    // Cause(cause) for a cause that decides alone: the working could never machine the bar, whatever else
    // it met on the way (a system outside the families it works on). The other causes the working being
    // dispatched reported are forgotten, so that none of them, which decide nothing, crowds it out of the
    // summary's line; the rule keys it missed stay.
    void CauseAlone(const SCause& cause);
    // A text a cause names that is no literal (a formula's fault), kept until Reinitialize: the same text
    // is kept once, so a fault that every bar meets costs one text.
    const wchar_t* KeepText(const CString& strText);
    // KeepText as a whole view: a project's text (an article, a name) may hold a NUL, which must not end
    // the words that quote it.
    std::wstring_view KeepWords(std::wstring_view svText);
    // The causes reported for the working being dispatched, in words: the trace's line; empty while it
    // reported none.
    CString GetPendingCauses() const;
    // A macro of the working being dispatched was left out because its measure 1, dMeasure mm from the
    // start of piece, lies off the bar; the working's other macros stand. Counted per working type with
    // the first few measures and bars (a fixed record each: no text is made while the job runs), and
    // kept as the working's cause should it make nothing else. Forgotten while no working is dispatched,
    // like a cause. The piece must live until GetLines, as a left-out bar's.
    void MacroLeftOut(const CPbzWorkPiece& piece, double dMeasure);
    // The macros left out for a measure off their bar since the last Reinitialize.
    long GetMacrosLeftOut() const;
    // The working being dispatched lost lMacros macros to a fault of one of its rule rows: cause (an
    // eCauseMeasureRefused) names the row, its macro and the fault; lMacros counts that row's macro and
    // those of the rows skipped after it. Counted per working type with the first few bars and faults
    // however many macros the working still makes (a fixed record each), and kept as the working's cause
    // should it make none. Forgotten while no working is dispatched, like a cause. The piece must live
    // until GetLines, as a left-out bar's.
    void MacrosLostToRuleRow(const CPbzWorkPiece& piece, const SCause& cause, long lMacros);
    // The macros lost to a fault of their rule rows since the last Reinitialize.
    long GetMacrosLostToRuleRows() const;
    // A rule row of the working being dispatched (lRow its CurrentNr, 0 when it has none) gives macro lMacro
    // the formula strFormula as measure lIndex, beyond the lQuantity measures the macro-number tables give
    // the macro: the macro is made without it. Counted per working type, macro and measure with the first
    // few rows and bars (a fixed record each), so a row met on every bar of an order is one line.
    void MeasureBeyondMacro(const CPbzWorkPiece& piece, long lRow, long lMacro, long lQuantity, long lIndex,
                            const CString& strFormula);
    // The measures left out so since the last Reinitialize.
    long GetMeasuresBeyondMacros() const;
    // A rule row of the working being dispatched (lRow its CurrentNr, 0 when it has none) names macro
    // lMacro of table lTable, which neither macro-number table holds: the macro is written all the same,
    // and the machine gets it without measures. Counted per working type and macro with the first few
    // rows and bars, like a measure beyond its macro.
    void MacroWithoutMeasures(const CPbzWorkPiece& piece, long lRow, long lMacro, long lTable);
    // The macros written so since the last Reinitialize.
    long GetMacrosWithoutMeasures() const;
    // The dispatcher knows no machining class for the working's sort and type.
    void UnknownWorkingType(const CPbzWorking& working);
    // The dispatcher has the working's macros; one without any machining macro (comments do not
    // count) is counted with the keys its lookups missed.
    void WorkingDone(const CPbzWorking& working, const CTVector<CTarmexMacro>& vctMacros);

    // Notes ------------------------------------------------------------------------------------------
    // The job machined the bar otherwise than its user may expect, and the summary says so: pszWords (a
    // literal) with "{0}".."{3}" for the values, "{w}" for svText (a value: any text, NULs included; it
    // is compared, and kept only when the note is first met, so a note met again costs no copy) and
    // "{s}" for pszSo (a literal saying what the working that met it did). Only the first nKeyValues
    // values tell two notes apart; the others are those of the note's first place (a field among many
    // of one fault). A note is found by one hash probe, whatever the job met before, and its bars are
    // counted when the bar is reported kept or left out: a note counts and names the bars it was met on
    // that the job kept or left out for want of any macro, whatever their place, and names those left out. No text is made while the job runs. The piece must live
    // until GetLines, as a left-out bar's.
    void Note(const CPbzWorkPiece& piece, const wchar_t* pszWords, std::initializer_list<long> values = {},
              std::wstring_view svText = {}, size_t nKeyValues = 4, const wchar_t* pszSo = nullptr);
    // The notes since the last Reinitialize, each counted by the bars it was met on.
    long GetNotes() const;
    // The summary names the first s_nNotesPerKind notes of one kind (one pszWords and pszSo: one fault
    // and what one working did for it) with their values; the others of that kind are counted in one line.
    static constexpr size_t s_nNotesPerKind = 5;

    // Names ------------------------------------------------------------------------------------------
    // A text from outside (a name, an article, a description), strGiven, was written into the job or side
    // file with "?" in some place: a control character, a letter the job file's code page (Windows-1252)
    // lacks, or a byte that is no UTF-8 and that the code page leaves undefined; strWritten is what the line holds of it (a field may have cut it). Each distinct text counts
    // once, as one line of the summary that shows the first as the file holds it.
    void TextWrittenWithQuestionMarks(const CString& strGiven, const CString& strWritten);
    // A text from outside, strGiven, is longer than the field pszField (a literal: "article") of iWidth
    // characters that holds it in the job file, which holds strWritten; pPiece is its bar (may be null; it
    // must live until GetLines). Each distinct text of a field counts once (by its hash: a text is kept
    // only while it is among the first few named), one line a field in the order first met, which names
    // the first s_nNotesPerKind texts with their first bars.
    void TextCutToField(const wchar_t* pszField, int iWidth, const CString& strGiven, const CString& strWritten,
                        const CPbzWorkPiece* pPiece);

    // The length split wrote lBars bars longer than the standing length dStanding (mm) in one pass: every
    // macro of theirs lies in the first half. Told once, as one line of the summary.
    void BarsInOnePass(long lBars, double dStanding)
    {
        m_lBarsInOnePass = lBars;
        m_dStandingLength = dStanding;
    }

    // Answers ---------------------------------------------------------------------------------------
    long GetBarsConsidered() const { return m_lBarsConsidered; }
    // The bars considered less those left out (a left-out record counts its identical bars): what the
    // job file holds, or would hold had it been made.
    long GetBarsKept() const;
    // GetBarsKept, or 0 once JobFileNotMade was said: no bar counts as written that no file holds.
    long GetBarsWritten() const;
    // The job made no job file (it held no bar, or its file could not be written): its kept bars are
    // told as not written.
    void JobFileNotMade() { m_bJobFileNotMade = true; }
    // The job file was made, but what it holds of the kept bars could not be told (the file read back after
    // the filter run or the length split held other bars than were written): the summary says so instead of
    // counting the kept bars as written.
    void WrittenCannotBeTold() { m_bWrittenCannotBeTold = true; }
    long GetBarsLeftOut(ELeftOut eCause) const;
    // The summary, one line a string, in our own words: the bar counts, a line per cause that left
    // bars out naming the first few still left out (in the order first met), a line per working type
    // whose macros were left out for a measure off the bar ("N macro(s) left out: ..." naming the first
    // few measures and bars), a line per working type whose rule rows lost macros to a fault (naming the
    // first few bars, rule rows and faults), the notes (per kind the first few and a line counting the
    // rest), a line for the names that lose letters in the job file's code page, then a line per working
    // type and cause that made nothing (the cause that stopped each working first), naming the bar of its
    // first such working and every key it missed (the first few, the rest counted). The lines are for the
    // terminal: the project's and host data's texts they quote have their control characters and
    // bidirectional marks escaped (EscapeControlText), and a NUL in one ends nothing.
    // REQUIRES: every piece reported since the last Reinitialize is still alive.
    std::vector<CString> GetLines() const;
    // Why a job holds no bar, for the message that no job file was made: the causes that left every bar
    // out, or that the job met no bar at all.
    CString GetEmptyJobCause() const;

private:
    CTarmexJobSummary() = default;

    // A piece as the job last reported it: a fixed record, 24 bytes, whatever the piece's names.
    struct SBar
    {
        long lID = 0;                          // the index compares this, never the piece
        const CPbzWorkPiece* pPiece = nullptr; // the piece it was last left out with: its name
        std::uint32_t nBars = 1;               // the bars it is: its distinct optimisation numbers, at least 1
        std::uint8_t eCause = eNoMacro;        // an ELeftOut
        bool bLeftOut = true;                  // until it is reported kept
    };
    // What the writer said of the left-out records of a piece (eHeadOrAngleFault).
    struct SRecord
    {
        // (head optimisation number, place among its part's records) -> identical bars it stood for
        std::map<std::pair<long, long>, long> mapCounts;
        CString strFault; // why a head or angle line failed
    };
    // A cause as the summary names it: a faulty rule row is one cause whatever values it gave, each listed
    // once (the first few, and whether there were more).
    struct SNamedCause
    {
        SCause cause;
        std::vector<double> vctMoreValues;
        bool bMoreValues = false;
    };
    // The workings of one type that made nothing for one cause: the cause that stopped each first (a rule
    // key missed, a condition's words, a kind of cause, whatever numbers it names), counted with its own
    // first bar, so that a line never names the bar of one cause beside the words of another.
    struct SCauseGroup
    {
        long lCount = 0;
        const CPbzWorkPiece* pFirstPiece = nullptr; // the bar of its first working
        bool bKeyMissed = false;       // a working missed a rule row, named in vctKeys or not
        std::vector<CString> vctKeys;  // distinct, the first few
        std::unordered_set<size_t> setKeyIDs; // every distinct key missed, named or not
        std::vector<SNamedCause> vctCauses; // distinct, the first few; the first is the group's own cause
        bool bCauseFirst = false;      // its first working met a cause before any missed key
        bool bOther = false;           // the workings beyond the groups kept, whatever their cause
    };
    struct SWorkingType
    {
        long lCount = 0;
        bool bUnknown = false;
        size_t nKeys = 0;              // distinct key texts named over its groups
        long lKeyTexts = 0;            // key texts made for its workings
        const CPbzWorkPiece* pFirstPiece = nullptr; // the bar of its first working that made nothing
        std::vector<SCauseGroup> vctGroups; // in the order first met
    };
    static constexpr size_t s_nNamedKeys = 3;
    // How much of a rule key the summary shows: its names and values, each value a few words.
    static constexpr size_t s_nShownKeyLength = 400;
    // Cause groups kept per working type; the workings of any further cause share one more.
    static constexpr size_t s_nGroups = 6;
    // The group of the working being dispatched, by the cause that stopped it first, made when new.
    SCauseGroup& GroupOf(SWorkingType& type) const;
    // Macros a working left out while it made others or none: the bar and why (eCauseMacroOffBar or
    // eCauseMeasureRefused).
    struct SLostMacro
    {
        const CPbzWorkPiece* pPiece = nullptr;
        long lWorking = 0; // the dispatch that lost them: its losses to one cause are one entry
        SCause cause;
        long lMacros = 1; // lost for this cause, and for the measures of vctMoreValues
        std::vector<double> vctMoreValues; // eCauseMacroOffBar: the bar's further measures off it, the first few
        bool bMoreValues = false;          // and more than those
    };
    struct SLostMacros
    {
        long lCount = 0;                  // macros
        bool bUnnamed = false;            // a loss the entries of vctFirst do not name
        std::vector<SLostMacro> vctFirst; // the first few losses, each on another bar
        std::set<long> setRows;           // the rule rows whose fault lost them (their numbers; few per table)
    };
    using LostMacrosByType = std::map<std::pair<long, long>, SLostMacros>; // (sort, type), in number order

    static bool IsSameCause(const SCause& a, const SCause& b);
    static CString CauseWords(const SCause& cause, const std::vector<double>& vctMoreValues = {}, bool bMoreValues = false);
    // Whether a and b name the same rule row's fault (the same row, macro, measure and kind of fault),
    // whatever value each bar's measure came out.
    static bool IsSameRowFault(const SCause& a, const SCause& b);
    // Adds cause to the first few of vctCauses: a cause named already is not added again, and the same
    // row's fault adds its values to that row's entry.
    static void AddCause(std::vector<SNamedCause>& vctCauses, const SNamedCause& cause);
    // " (3103, 3104)": the rows a faulty rule row's walk skipped, empty when they are not named.
    static CString SkippedRowsText(const SCause& cause);
    // "; no rule row for a, b; cause; cause", empty without any. A working type that missed a rule row
    // (bKeyMissed) is told so even when no key text was kept, and an unnamed eCauseConditions never
    // follows a missed key: it would only say that the rules found nothing, which the key says.
    // bCauseFirst: the causes stopped the working before any key was missed (a retry's key after a row its
    // data refused), so they lead.
    // lKeys: the distinct keys missed, of which vctKeys names the first few ("and 5 more keys").
    static CString CausesText(const std::vector<CString>& vctKeys, long lKeys, bool bKeyMissed,
                              const std::vector<SNamedCause>& vctCauses, bool bCauseFirst);

    // The position of the piece's bar in m_dequeBars, appended when first met.
    size_t Bar(const CPbzWorkPiece& piece);
    static constexpr size_t s_nNoBar = static_cast<size_t>(-1);
    // The position of the bar of id lID, or s_nNoBar where the job has not reported it.
    size_t FindBar(long lID) const;
    // The slot of m_vctBarSlots that holds the bar of id lID, or the free slot where it would go.
    // REQUIRES: m_vctBarSlots is not empty.
    size_t SlotOfBar(long lID) const;
    void LeaveOut(size_t nBar, const CPbzWorkPiece& piece, ELeftOut eCause);
    // The identical bars a left-out piece stands for: its own bars unless its records were left out at
    // writing, then the bars of those records.
    long CountOf(size_t nBar) const;
    // "piece 7 "Pfosten" (470010)", with the detail its cause names in place of the article.
    CString BarName(size_t nBar) const;
    SWorkingType& WorkingType(const CPbzWorking& working);
    // Ends the report of the working being dispatched.
    void ForgetPending();
    // Counts lMacros lost macros of the working being dispatched into map, naming the first few (a cause
    // the working met before adds to its entry: a row's macro and its mirrored copy are one fault), and
    // keeps the cause as the working's.
    void LoseMacros(LostMacrosByType& map, const CPbzWorkPiece& piece, const SCause& cause, long lMacros);
    // The "N macro(s) left out" lines of map, each loss told by strWhy and its entries.
    void AddLostMacroLines(std::vector<CString>& vctLines, const LostMacrosByType& map, const wchar_t* pszWhy) const;
    static long CountLost(const LostMacrosByType& map);
    // The counts of left-out bars by cause.
    std::vector<long> CountLeftOut() const;

    // A deque grows without the doubling slack or the copy a vector makes of 100,000 bars.
    std::deque<SBar> m_dequeBars;                   // in the order first met
    long m_lBarsConsidered = 0;                      // the bars of m_dequeBars
    bool m_bJobFileNotMade = false;                  // JobFileNotMade was said
    bool m_bWrittenCannotBeTold = false;             // WrittenCannotBeTold was said
    CString m_strFirstNameLosingLetters;             // TextWrittenWithQuestionMarks'
    CString m_strFirstNameLosingLettersWritten;      // what the file holds of it
    std::unordered_set<CString> m_setNamesLosingLetters;
    bool m_bNamesLosingBytes = false; // one of them holds a byte that is no UTF-8, which the code page lacks
    // The texts cut to one field of the head line (TextCutToField's), the first few named.
    struct SCutTexts
    {
        const wchar_t* pszField = nullptr;
        int iWidth = 0;
        std::unordered_set<size_t> setTexts; // the hashes of the distinct texts cut
        struct SNamed
        {
            CString strGiven;
            CString strWritten;
            const CPbzWorkPiece* pPiece = nullptr;
        };
        std::vector<SNamed> vctNamed;
    };
    std::vector<SCutTexts> m_vctCutTexts;            // a field each, in the order first met; few
    // The lines of the texts cut to their fields.
    void AddCutTextLines(std::vector<CString>& vctLines) const;
    long m_lBarsInOnePass = 0;                       // BarsInOnePass'
    double m_dStandingLength = 0.0;
    // Open addressing on the piece id: m_dequeBars position + 1 per slot, 0 for free; a power of two
    // in size, at most half full. A quarter of the memory of a node-based map for the same probe.
    std::vector<std::uint32_t> m_vctBarSlots;
    std::unordered_map<size_t, SRecord> m_mapRecords; // m_dequeBars position -> its left-out record
    // The records the job file holds without any machining line: their bars, the first few named.
    long m_lBarsWithoutMachiningLine = 0;
    std::vector<std::pair<const CPbzWorkPiece*, CString>> m_vctWithoutMachiningLine;
    std::map<std::pair<long, long>, SWorkingType> m_mapWorkingTypes; // (sort, type), in number order
    // What the rule rows of one working type wrote that the machine cannot follow as written (a measure
    // beyond its macro's count, a macro no table knows): counted, with the first few rows and bars.
    struct SRuleRowFault
    {
        long lCount = 0;
        std::set<long> setRows;                      // the rows' numbers (0: a row of none); few per table
        std::array<const CPbzWorkPiece*, 3> apPieces{}; // the first few bars, each another bar
        long lQuantity = 0;
        const wchar_t* pszFormula = nullptr;         // the first row's formula
        // Counts one more, naming the row and the bar while there is room.
        void Add(const CPbzWorkPiece& piece, long lRow);
        // "its rule row 3102", "its rule rows 3102, 3104, 3105 and 1 more", "a rule row its key found" (no number)
        CString RowsText() const;
        // "piece 1 "A", piece 4 "B""
        CString PiecesText() const;
    };
    std::map<std::array<long, 4>, SRuleRowFault> m_mapMeasuresBeyond;    // (sort, type, macro, measure)
    std::map<std::array<long, 4>, SRuleRowFault> m_mapMacrosUnmeasured;  // (sort, type, macro, table)
    LostMacrosByType m_mapMacrosOffBar;
    LostMacrosByType m_mapMacrosLostToRuleRows;
    // A note as first met; its bars are the places that name it.
    struct SNote
    {
        const wchar_t* pszWords = nullptr;
        std::array<long, 4> al{};
        std::wstring_view svText;                   // a KeepWords view
        const wchar_t* pszSo = nullptr;
        std::uint32_t nKind = 0;                    // the first note of its words and pszSo: its kind
        long lLastBarID = 0;                        // the bar it was last met on
        bool bNoBarYet = true;
    };
    // What tells two notes apart: the words (by their text), the key values and the text.
    struct SNoteKey
    {
        const wchar_t* pszWords = nullptr;          // the first pointer met with these words
        std::array<long, 4> al{};                   // the key values, 0 past nKeyValues
        std::wstring_view svText;
        const wchar_t* pszSo = nullptr;             // the first pointer met with these words
        bool operator==(const SNoteKey& other) const = default;
    };
    struct SNoteKeyHash
    {
        size_t operator()(const SNoteKey& key) const noexcept;
    };
    std::vector<SNote> m_vctNotes;                   // Note's, in the order first met
    std::unordered_map<SNoteKey, std::uint32_t, SNoteKeyHash> m_mapNotes; // -> its place in m_vctNotes
    // A literal met at two addresses (two translation units) is one kind of note: each address is
    // turned into the first one met with its text, once.
    std::unordered_map<const wchar_t*, const wchar_t*> m_mapWordsByAddress;
    std::unordered_map<std::wstring_view, const wchar_t*> m_mapWordsByText;
    // The literal first met with the text of psz (null for null).
    const wchar_t* SameLiteral(const wchar_t* psz);
    std::map<std::pair<const wchar_t*, const wchar_t*>, std::uint32_t> m_mapKinds; // (words, so) -> their first note; few
    // (bar id, note): a note met on a bar, once per run of notes on that bar. Whether the bar was kept is
    // asked when the summary is read. A bar the job left out for want of any machining macro is told with
    // its notes, as what a note's fault cost it may be why it is out; a note of a bar left out for another
    // cause, or never reported, is not told, as nothing of that bar reaches the machine whatever the note.
    std::vector<std::pair<long, std::uint32_t>> m_vctNotePlaces;
    // m_vctNotePlaces of the bars the job kept or left out without any macro, as (m_dequeBars position, note).
    std::vector<std::pair<size_t, std::uint32_t>> ToldNotePlaces() const;
    // The bars of each note named so far: how many, the first of them (npos: none), and of those the job
    // left out without any macro how many, the first few named.
    static constexpr size_t s_nLeftOutBarsNamed = 3;
    struct SNoteBars
    {
        long lBars = 0;
        size_t nFirstBar = static_cast<size_t>(-1);
        long lLeftOut = 0;
        std::vector<size_t> vctLeftOut; // the first s_nLeftOutBarsNamed, in the order the job met them
    };
    // The bars of the notes that ToldNotePlaces gives, and of those for which bNote is true as one set
    // (the notes counted on one line).
    SNoteBars BarsOf(const std::vector<std::pair<size_t, std::uint32_t>>& vctPlaces, const std::vector<bool>& vctNote) const;
    std::vector<SNoteBars> NoteBars(const std::vector<std::pair<size_t, std::uint32_t>>& vctPlaces) const;
    // Counts bar nBar into bars; bars are added in ascending order.
    void AddNoteBar(SNoteBars& bars, size_t nBar) const;
    // The lines of the workings that made no machining macro.
    void AddNoMacroLines(std::vector<CString>& vctLines) const;
    // The note lines: per kind in the order first met, its first few notes, then one line counting the rest.
    void AddNoteLines(std::vector<CString>& vctLines) const;
    std::set<CString> m_setKeptWords;                // KeepWords'; a node never moves
    std::set<CString> m_setKeptTexts;                // KeepText's; a node never moves
    std::vector<CString> m_vctPendingKeys;           // missed keys of the working being dispatched
    std::vector<SNamedCause> m_vctPendingCauses;     // other causes of the working being dispatched
    bool m_bPendingCauseFirst = false;               // one of them came before any missed key
    const SWorkingType* m_pStartedType = nullptr;    // the type of the working being dispatched, once listed
    std::map<std::pair<long, long>, const wchar_t*> m_mapTypeNames; // (sort, type) -> NameWorkingType's; few
    // The name of the working type in the summary's lines: its rules' (NameWorkingType) for a type the
    // program does not name, else the program's.
    CString WorkingTypeName(long lSort, long lType) const;
    const CPbzWorking* m_pStartedWorking = nullptr;  // the working being dispatched
    long m_lWorkingsStarted = 0;                     // the dispatches since Reinitialize: the present one's number
    long m_lPendingKeyTexts = 0;                     // key texts made for the working being dispatched
    bool m_bPendingKeyMissed = false;                // the working being dispatched missed a rule row
    std::vector<size_t> m_vctPendingKeyIDs;          // the distinct keys it missed, named or not
};
