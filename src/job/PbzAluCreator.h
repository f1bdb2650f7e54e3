#pragma once

// CPbzAluCreator: the system's job creator, which the host's machining framework drives through the
// operations of CPbzCreator (Init, StartJob, per plane PartsAnalyse and WorkOnPlaneParts, EndJob,
// ClearDBHandling). One creator carries one job at a time: Init starts every job afresh.
//
// The road of a job: StartJob builds the head line; WorkOnPlaneParts makes one part record per machined
// bar of the plane, lets the dispatcher add its macros, completes, turns and groups it and adds it to the
// job; EndJob asks whether to run the current output filter, writes the ".pbz" job file and its ".cmp"
// side file (CreateJob), runs the filter over a temporary copy and splits over-long bars. Every file
// made is recorded in CPbzCreator::s_vctGeneratedFilenames.
//
// Not copyable (the base is not): the creator owns its machine model.

#include "afx/HeldFolder.h"
#include "job/TarmexJobData.h"
#include "job/TarmexJobFilePair.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzSetFileNames.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFileException;
class CPbzSavedBars;
class CTarmexMachine;
class CTarmexSettingsData;

class CPbzAluCreator : public CPbzCreator
{
    DECLARE_RUNTIME_CLASS(CPbzAluCreator)
public:
    // Takes the machine type of the settings, the add-in's valid use cases and the automatic test mode
    // ("MCAutoTest" 1) once; the job knows its creator. Touches the rule database (settings, use cases).
    CPbzAluCreator();
    ~CPbzAluCreator() override;

    // Operations the base drives ------------------------------------------------------------------------
    // Start of a job: the job is emptied (parts, batch, groups; its options read anew) and the
    // max-length flag cleared; the rule databases are checked (a missing, empty or unreadable one fails
    // the job, named, before anything is written); the previous machine model is deleted and the
    // factory makes a new one for the settings' current machine type (when the settings hold no row
    // for it, the user is told once and the model runs on the row's initial values); the once-only
    // messages are forgotten; the host's working members start afresh with the "MissingTVOption" of
    // the creator's machine type.
    void Init() override;
    // The job head text: product name, a blank and the build number (no build number in automatic test
    // mode); also the first text of the job info.
    void StartJob() override;
    // Sets up the progress bar for the bars of the current plane and lets the plane analyse its parts.
    void PartsAnalyse() override;
    // Works on the bars of the current plane (see the class comment).
    void WorkOnPlaneParts() override;
    // Ends the job: machine name on the head, bar codes to the host, the filter question, the files.
    // True when the job file was written (whatever the filter run and the length split gave); false for
    // an empty job, a file that could not be written, or a failed filter run or length split (the user
    // has been told; only the files actually made are recorded).
    bool EndJob() override;
    // Releases the rule tables, then the base's data.
    void ClearDBHandling() override;

    // Host queries --------------------------------------------------------------------------------------
    // The fitting type of a text number: door-fitting types, door-fitting rules, window catalogue in
    // this order; 0 for a number of 0 or less.
    long GetFittingTypeIDFromTexNo(long& lTextNo) override;
    // Window kinds: the catalogue's type of the article (-1 when none; lTextNo unchanged). Other kinds:
    // lTextNo receives the article's fitting type text number, the result is its fitting type.
    // The text numbers of both queries are read from the rules once per article until the hub's clean-up.
    long GetFittingTypeID(CString strArticle, long lKind, long& lTextNo) override;
    // lTextNo receives the article's door-handle text number (-1 when none), the result its fitting type.
    long GetDoorHandleFittingTypeID(CString strArticle, long& lTextNo) override;
    CEavAttrList GetBoltData(CString strArticle) override;
    CEavAttrList GetLockData(CString strArticle) override;
    // The outer welt of the rebate profile for the opening direction.
    double GetRebateWeltOuter(CString strArticle, long lOpeningDirection) override;
    // Nothing.
    void DuringCheckMatPotItem() override;

    // The job's (optimisation number, bar code) pairs and working counts go to the host's optimisation.
    void SetOptimizeListToOptimization();
    // Loads the add-in's valid use cases and hands them to the base.
    void SetValidUseCases();

    // Job output ----------------------------------------------------------------------------------------
    // Writes the job file and, when identical parts were grouped, the side file. strWritePath receives
    // the file written, strFinalPath where the job file finally belongs (empty when the written file is
    // already its final place). False, the user told and nothing recorded, when a name or folder is not
    // usable or a file cannot be written completely.
    bool CreateJob(bool bRunFilter, CString& strWritePath, CString& strFinalPath);
    // Reads the job file strSource, splits every bar longer than the maximum standing length and writes
    // strTarget. False when the source cannot be read or the target not written. pSaved, when given,
    // receives what the target holds of the source's bars.
    bool SplitForMaxLength(const CString& strSource, const CString& strTarget, bool bWriteAll, CPbzSavedBars* pSaved = nullptr);
    // Appends to the base's list of generated files.
    void AddFilename(CString strName);
    void AddFilenames(std::vector<CString> vctNames);

    // For the run: the output folder instead of the settings row's (or the automatic test's) folder.
    // Empty: the settings decide.
    void SetOutputDirectory(const CString& strDirectory) { m_strOutputDirectoryOverride = strDirectory; }
    // Makes the folder the job file will go to (that of SetOutputDirectory, else the automatic test's or
    // the settings row's) when it is missing, so that a folder the job could not have refuses the job
    // before it runs, and answers it whole. Throws CEavException naming the folder whole and the system's
    // reason, or the link another user planted on the way to it, and a folder that is not set at all
    // (an empty OutputDirectory), so that the job never runs only to find it has nowhere to go.
    CString MakeOutputFolder() const;

    // State ---------------------------------------------------------------------------------------------
    // The machine model of the current job; null before the first Init.
    CTarmexMachine* GetTarmexMachine() const { return m_pTarmexMachine.get(); }
    CTarmexJobData& GetJobData() { return m_Job; }
    bool IsAutomaticTestMode() const { return m_bAutomaticTestMode; }
    void SetMaxLengthOptionActiv() { m_bMaxLengthOptionActiv = true; }
    bool IsMaxLengthOptionActiv() const { return m_bMaxLengthOptionActiv; }

    // The dump: the base's.
    void TransferContent(CEavDataTransfer& transfer) override;

private:
    // Adds one completed part, and the parts split from it, to the job in output order.
    void SplitAndAddData(CTarmexPartData& part);
    // The settings row of the creator's machine type.
    CTarmexSettingsData GetSettingsRow() const;
    // The folder the job file goes to, without trailing backslashes; empty when none is set.
    CString OutputFolder(const CTarmexSettingsData& row) const;
    // The question whether to run the filter strFilterName; its description from the stored filters.
    CString BuildFilterQuestion(const CString& strFilterName) const;
    // Runs the current filter from the temporary job file into the final one; pSaved receives what that
    // holds of the temporary file's bars.
    bool RunFilter(const CString& strSource, const CString& strTarget, bool bWriteAll, CPbzSavedBars* pSaved);
    // What the final job file holds of each record the job wrote (CTarmexJobData::GetWrittenRecords), after
    // the filter run (pFiltered, what it kept of the job's records) or the length split (pSplit, what it
    // kept of the file it read), or both: a flag s_nStands a record the file holds, s_nMachined one of
    // them with a machining line. Empty where the files read back hold other bars than were written
    // (nothing can be told record by record then).
    static constexpr std::uint8_t s_nStands = 1;
    static constexpr std::uint8_t s_nMachined = 2;
    std::vector<std::uint8_t> RecordsHeld(const CPbzSavedBars* pFiltered, const CPbzSavedBars* pSplit) const;
    // Gives the pair what the final job file holds of the records the job wrote (vctHeld, RecordsHeld's; empty:
    // cannot be told), and the side file's list written again for the records that stand, for the pair to decide
    // the side file's fate (CTarmexJobFilePair::DecideSide). False, the user told, when it cannot be written.
    bool DecideSideFile(const std::vector<std::uint8_t>& vctHeld);
    // Whose the side name of a released job is (CTarmexJobFilePair::DecideSideNameOwner), told as the pair tells
    // it; false, told, where the job must not be made (or the name cannot be looked at).
    bool DecideSideNameOwner();
    // Tells the summary what the final job file holds of the records the job wrote: a record the filter
    // run or the length split left out (vctHeld, RecordsHeld's), and a record the file holds without any
    // machining line. pHeld null: the job file written is the final one.
    void TellWhatTheJobFileHolds(const std::vector<std::uint8_t>* pHeld, bool bFiltered);
    // After the filter run (nKind 0) or the length split (1) failed: keeps the file the step read
    // (strSource) beside strFinalPath for the user and answers the message (the step's fault strCause,
    // where the file is kept). bResultNotSaved: the step did its work, only its result was not saved.
    // A numbered job's kept file keeps the job's number.
    CString KeepAfterFailedStep(const CString& strSource, const CString& strFinalPath, size_t nKind, const CString& strCause,
                                bool bResultNotSaved);
    // Writes the job file and the side file (when strSidePath is not empty) once, under their temporary
    // names strStagedJob and strStagedSide; false when a file cannot be made or written, and then neither
    // is left. Sets bDiskFull when the disk was full, strFault to the message naming file and cause, and
    // strFaultFile to the file that could not be written (as the user knows it, by its final name).
    // strFinalJob: the file the job file becomes (strJobPath itself, or the final file of a job file written
    // first in the temporary folder), which a fault names.
    bool WriteJobFiles(const CString& strStagedJob, const CString& strJobPath, const CString& strFinalJob, const CString& strStagedSide,
                       const CString& strSidePath, bool& bDiskFull, CString& strFault, CString& strFaultFile);
    // Why a file in a held folder could not be made or written, by the name the user knows: strShown, and the
    // folder that was removed or renamed meanwhile where that is the cause.
    CString DescribeWriteFault(const CString& strFile, const CString& strShown, const CFileException& fault) const;
    // Publishes the pending pair (m_Pair): its staged job file and side file take their names together, and
    // what became of the side file under the side name (an earlier one goes where the pair does not replace it)
    // is told as the pair tells it.
    // A numbered name that another run took meanwhile gives way to the next free number (strJobPath receives
    // the name taken). False, the user told and nothing left, when that fails.
    bool PublishPendingJob(CString& strJobPath);
    // After the filter run or the length split wrote the final job file staged in the pair: the side file's fate
    // decided by what the file holds (vctHeld, RecordsHeld's; DecideSideFile), then the pair published and recorded and the summary told
    // what the file holds. A file the last step (last, what it saved) wrote without any bar is no job: nothing
    // is published, the summary names the bars, the user is told, and the answer is false, as on a failure.
    bool PublishFinalJobFile(const std::vector<std::uint8_t>& vctHeld, const CPbzSavedBars& last, CString& strFinalPath,
                             bool bFiltered);
    // Whether the filter run (bFiltered) or the length split wrote no bar (last, what it saved): the summary is then
    // told what the file holds of the records (vctHeld) and the user that no job file is made of strFinalPath.
    bool LeftNoBar(const std::vector<std::uint8_t>& vctHeld, const CPbzSavedBars& last, const CString& strFinalPath, bool bFiltered);
    // Records the side file that joined the final job file, then the final job file.
    void RecordFinalJobFile(const CString& strFinalPath);
    // Forgets the job whose files have not taken their names: what the pair staged and the files the run
    // made on the way go, and its reserved job number is given back (a failure to give it back is traced).
    void ForgetPendingJob() noexcept;
    // Makes a folder the job writes into where it is missing and holds it (see CHeldFolder::Hold: its name walked
    // from its first name, each link on the way followed only where its maker may write what it leads to), for
    // the rest of the job; false, the user told, when it is refused or cannot be made.
    // pathFolder becomes the held folder's whole name, which every path of the job is made from: a name with
    // ".." after a link is then never taken by the system again.
    bool HoldFolder(std::filesystem::path& pathFolder, const wchar_t* pszWhat);
    // Warns of every held folder whose name leads elsewhere now than where the job's files were made, and
    // names the job's files there by where they stand.
    void TellWhereFilesStand();
    // Dumps the job when the dump setting has lKind.
    void DumpJob(long lKind, const wchar_t* pszFile);

    std::unique_ptr<CTarmexMachine> m_pTarmexMachine; // owned; renewed at every Init
    CPbzSetFileNames m_FileNames;
    CTarmexJobData m_Job;
    long m_lMachineType = 0;                           // text number of the machine type at construction
    bool m_bAutomaticTestMode = false;
    bool m_bMaxLengthOptionActiv = false;              // a bar is longer than the maximum standing length
    CString m_strOutputDirectoryOverride;              // --out; empty: the settings decide
    CTarmexJobFilePair m_Pair;                         // the job file and side file being written, until published
    bool m_bPendingNumbered = false;                   // the job's files are new: they replace nothing
    CString m_strReservedJobName;                      // its reserved numbered name until the files have it
    std::vector<CHeldFolder> m_vctHeldFolders;         // the folders the job writes into, from their check on
    size_t m_nNamesBeforeJob = 0;                      // the files made before this job, of s_vctGeneratedFilenames
};
