#pragma once

// CPbzFilter: a job filter in memory, a named, ordered list of filter lines stored as the rows of table
// PbzFilterData (logical database "pbzuser1"). It
// - loads the current filter (the add-in value "Filtername") or any filter by name;
// - runs a job file through itself (DoJob): the job is read, every bar block hands its lines to DoLine,
//   the filter's splits are carried out and the job is written;
// - is the engine the bar blocks call per line: DoLine applies the filter lines to one line and queues
//   the lines that take its place (PopLine hands them out); the header variant also sets the split flags
//   of the current bar;
// - lets the host's filter editor read, insert, remove and save its lines.
// A value: the caller owns it (one per run).

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "jobfilter/PbzFilterLine.h"
#include "jobfilter/PbzJobLine.h"

#include <functional>

class CPbzSavedBars;

class CPbzFilter : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilter)
public:
    // What a run of a job file came to.
    enum EJobResult
    {
        JobWritten,   // the filtered job was written to the target
        JobCancelled, // the user chose no target: nothing was written
        JobFailed,    // the source could not be read or is no job file, or the target could not be written
                      // (the file service or the job has told the user)
    };
    // Chooses the target of a run once the job is filtered: sets strTarget (holding the proposal) and
    // answers true, or answers false to write nothing.
    using TargetChooser = std::function<bool(CString& strTarget)>;

    // No lines, an empty queue, all flags clear.
    CPbzFilter() = default;
    CPbzFilter(const CPbzFilter&) = default;
    CPbzFilter& operator=(const CPbzFilter&) = default;
    ~CPbzFilter() override = default;

    // Loading ---------------------------------------------------------------------------------------

    // Loads the filter the add-in value "Filtername" names. No name: text 30695, false.
    bool LoadDefault();
    // Loads the filter named strName (exactly, letter case included) from PbzFilterData, its lines in
    // LineNr order. No such filter: text 30696 and the name, false, and the filter has no lines. A
    // stored line that is no rule and no comment throws (CPbzFilterLine, 63) and leaves the lines as
    // they were.
    bool LoadFromFile(const CString& strName);

    // The run ----------------------------------------------------------------------------------------

    // Filters the job file strSource into strTarget with the current filter (LoadDefault). bAskTarget:
    // the user chooses the target in a save dialog proposing the source, and is shown source and target
    // afterwards (texts 30674, 30675), the target becoming the last job file. bWriteAll writes bars
    // without machining lines too (a bar none of whose blocks is written is named to the user). True when
    // the filtered job was written; on every failure the source stays as it was. A failing filter line
    // throws, naming the line; nothing is written then. pSaved, when given, receives what the target holds
    // of the source's bars (CPbzJob::Save).
    bool DoJob(CString strSource, CString strTarget, bool bAskTarget, bool bWriteAll, CPbzSavedBars* pSaved = nullptr);
    // The run with this filter as loaded: filters strSource a bar at a time into a file beside the target
    // proposed in strTarget (memory bounded by the largest bar, not by the file), lets chooseTarget choose
    // the target (proposing strTarget) once every bar is filtered (with bAnnounce, not where the filter left no bar,
    // which writes nothing: see CTarmexFilteredPair::Save), and writes it there; bAnnounce shows
    // source and target and records the target as the last job file. strTarget holds the target written.
    // Without bAnnounce (the job's own run into its staged file) the file is written where proposed, and
    // chooseTarget answers only whether it is written.
    EJobResult RunJob(const CString& strSource, CString& strTarget, const TargetChooser& chooseTarget,
                      bool bWriteAll, bool bAnnounce, CPbzSavedBars* pSaved = nullptr);
    // The save dialog of a run: title text 31435, the proposal as initial file, the job-file filter.
    static bool ChooseTargetInDialog(CString& strTarget);
    // The file-type list of the job-file dialogs: job files (text 30555) and all files (text 15328).
    static CString GetJobFileDialogFilter();

    // The engine of the bar blocks -------------------------------------------------------------------

    // The machining rules on one line of a bar whose head line is header. A line that is no machining
    // line is queued alone. Otherwise the rules apply in order to the line, a replacement taking its
    // place for the rules after it, until one removes it; the line (unless removed) is queued first,
    // then what the rules added, in order. Answers the number of queued lines (0: removed).
    long DoLine(const CPbzJobLine* pLine, const CPbzJobLine& header);
    // The same on a line the caller gives up: the line itself goes to the queue, without a copy.
    long DoLine(CPbzJobLine&& line, const CPbzJobLine& header);
    // The header rules on a bar's head line: the split rules set the split flags (never cleared here),
    // the add-to-bar rules queue their lines. Answers the number of queued lines.
    long DoLine(const CPbzJobLine* pHeader);
    void PushLine(const CPbzJobLine& line) { m_vctQueue.push_back(line); }
    // The queued line at the read index, which advances; the line moves out of the queue. REQUIRES: fewer
    // pops than DoLine answered.
    CPbzJobLine PopLine();

    void SetSplitAEFlag() { m_bSplitAE = true; }
    void SetSplitRLFlag() { m_bSplitRL = true; }
    bool HasSplitAEFlagSet() const { return m_bSplitAE; }
    bool HasSplitRLFlagSet() const { return m_bSplitRL; }
    void ResetSplitFlags() { m_bSplitAE = m_bSplitRL = false; }
    void SetRemoveFlag() { m_bRemove = true; }
    void SetReplaceFlag() { m_bReplace = true; }

    // The filter editor ------------------------------------------------------------------------------

    long GetSize() const { return m_vctLines.GetSize(); }
    // A copy of line lPos (0 to size - 1).
    CPbzFilterLine GetLine(long lPos) const;
    // Inserts a new empty line (active, no action) or a copy of line before lPos (0 to size).
    void InsertLine(long lPos);
    void InsertLine(const CPbzFilterLine& line, long lPos);
    // Removes line lPos (0 to size - 1).
    void RemoveLine(long lPos);

    // Writes the lines as the rows of filter strName, numbered 0 to n - 1, all with strDescription (when
    // empty, the description the filter has stored, if any). All or nothing: the old rows stay when
    // anything fails. Throws, writing nothing, when an active line has no action.
    void Save(const CString& strName, const CString& strDescription);

    // The name last loaded (empty before).
    const CString& GetFilterName() const { return m_strFilterName; }

private:
    // Empties the queue, clears Remove and Replace, read index 0.
    void ResetFilter();
    // What a fault of line lIndex says about it.
    CString DescribeLine(size_t nIndex) const;
    // "Filter "name", LineNr n: "pattern"", name and pattern quoted for a terminal line.
    static CString DescribeStoredLine(const CString& strFilterName, long lLineNr, const CString& strPattern);

    bool m_bSplitAE = false;                // the current bar is to be split by start and end
    bool m_bSplitRL = false;                // the current bar is to be split by right and left
    bool m_bRemove = false;                 // the last DoLine removed its line
    bool m_bReplace = false;                // a rule just queued the replacement of the working line
    long m_lReadIndex = 0;                  // the next line PopLine hands out
    CTVector<CPbzFilterLine> m_vctLines;    // in LineNr order
    CTVector<CPbzJobLine> m_vctQueue;       // the lines the last DoLine produced
    CString m_strFilterName;                // as last loaded, for the messages of a failing line
};
