#include "job/PbzAluCreator.h"

#include "afx/AtomicFile.h"
#include "afx/QuotedText.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/StdioFile.h"
#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "dbi/DbiDatabase.h"
#include "eav/JobInterrupts.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavChainRotation.h"
#include "eav/EavFile.h"
#include "eav/EavPathManager.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"
#include "eav/EavUserMessage.h"
#include "eav/EavVersion.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "host/Brantor2000App.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotLengthData.h"
#include "host/OptFacade.h"
#include "host/OptPbzBarCodeNr.h"
#include "job/TarmexExecuteFilter.h"
#include "job/TarmexJobFile.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/TarmexMachine/TarmexMachineFactory.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterSetList.h"
#include "jobfilter/PbzJob.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzPlane.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSetting2.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzValidUseCase.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingMembers.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "rulesdb/TarmexSettings.h"
#include "rulesdb/TarmexSettingsData.h"
#include "working/PbzWorker.h"
#include "working/TarmexAppearOnceMessages.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexSharedAttrLists.h"
#include "working/TarmexTools.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <unistd.h>

static const wchar_t* const s_pszSource = L".\\PbzAluCreator";

namespace {

namespace fs = std::filesystem;

constexpr long s_lMachineTypeOverwidth = 30342; // the one machine type that splits over-wide bars

// Use cases the job leaves out unless the bar is exempt; 196 only with profile type 417.
constexpr long s_alSkippedUseCases[] = {33, 144, 160, 161, 191, 192};
constexpr long s_lUseCaseCoupling = 196;
constexpr long s_lProfileTypeCoupling = 417;
// With the mullion option: a bar of type 127 is machined through its partner, one of 126 carries it.
constexpr long s_lProfileTypeMullionPartner = 127;
constexpr long s_lProfileTypeMullion = 126;

// Why the job does not produce the bar at all, or nothing when it does.
std::optional<CTarmexJobSummary::ELeftOut> NotProducedCause(const CPbzWorkPiece& piece)
{
    if (piece.GetOptimNumbers().empty())
        return CTarmexJobSummary::eNoOptimisationNumber;
    if (piece.GetLengthData() && piece.GetLengthData()->HasRoundingFlag())
        return CTarmexJobSummary::eRoundingFlag;
    // A bar of no length is no bar to cut, exempt or not. Left out before its workings run, so that no
    // rule row and no layout is blamed for measures that no bar of 0 mm could hold.
    if (piece.GetLength() <= 0.0)
        return CTarmexJobSummary::eZeroLength;
    if (piece.IsExempt())
        return std::nullopt;
    const long lUseCase = static_cast<long>(piece.GetUseCase());
    if (std::find(std::begin(s_alSkippedUseCases), std::end(s_alSkippedUseCases), lUseCase) != std::end(s_alSkippedUseCases) ||
        (lUseCase == s_lUseCaseCoupling && piece.GetProfileType() == s_lProfileTypeCoupling))
        return CTarmexJobSummary::eUseCaseLeftOut;
    return std::nullopt;
}

void Trace(const CString& strText, long lLine)
{
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, lLine);
}

CString AddinPath()
{
    return EavSettings::GetCompanyPath() + L"\\PbzAddin";
}

// A long value of the add-in's key; a failed read is traced ("error GetValueAsLong <name>") and counts as 0.
long ReadAddinLong(const wchar_t* pszName, bool bCreate, long lLine)
{
    try {
        CPbzSetting2 setting(AddinPath(), true);
        return setting.GetValueAsLong(pszName, bCreate, 0);
    } catch (CEavException&) {
        Trace(CString(L"error GetValueAsLong ") + pszName, lLine);
        return 0;
    }
}

// A text value of a settings key; empty when the key or the value is not there.
CString ReadString(const CString& strPath, bool bCreateKey, const wchar_t* pszName)
{
    EavSettings settings;
    if (!settings.Open(strPath, bCreateKey) || !settings.HasValue(pszName))
        return CString();
    return settings.GetValueAsString(pszName, false, nullptr);
}

// The job head holds the field strField (",  " and an id) when it stands there followed by the end of
// the head or the next comma: ",  1" is not held by ",  12".
bool HeadHoldsField(const CString& strHead, const CString& strField)
{
    const std::wstring_view head(strHead.GetString(), static_cast<size_t>(strHead.GetLength()));
    const std::wstring_view field(strField.GetString(), static_cast<size_t>(strField.GetLength()));
    for (size_t nAt = head.find(field); nAt != std::wstring_view::npos; nAt = head.find(field, nAt + 1)) {
        const size_t nEnd = nAt + field.size();
        if (nEnd == head.size() || head[nEnd] == L',')
            return true;
    }
    return false;
}

// A name the settings give for a job file must stay a file name: not empty, not "." or "..", no folder.
bool IsPlainFileName(const CString& strName)
{
    if (strName.IsEmpty() || strName == L"." || strName == L"..")
        return false;
    return strName.Find(L'/') < 0 && strName.Find(L'\\') < 0 && strName.Find(L'\0') < 0;
}

// A folder the settings give with trailing backslashes ("C:\Jobs\\") as the folder itself.
CString TrimFolder(CString strFolder)
{
    strFolder.TrimRight(L"\\/");
    return strFolder;
}

// The refusal of an output folder whose name in the rules' settings row is not UTF-8 text; empty when the
// name is sound. Only the setting can carry such a name: --out's is refused before the job.
CString OutputFolderNameFault(const CString& strDirectory)
{
    return DescribeTextNameNotUtf8(strDirectory, L"output folder", L"OutputDirectory of the rules' settings row");
}

// Why the system's temporary folder cannot be had: the variable that names it and its value (a TMPDIR that does not
// exist or is no folder), or the system's cause.
CString TemporaryFolderFault(const std::error_code& ec)
{
    for (const char* pszVariable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        if (const char* pszValue = std::getenv(pszVariable); pszValue && *pszValue) {
            CString strText;
            strText.Format(L"The temporary folder %s (from %S) cannot be used: %S; the job file was not written",
                           CString::FromUtf8(EscapeControlText(pszValue)).GetString(), pszVariable, ec.message().c_str());
            return strText;
        }
    }
    CString strText;
    strText.Format(L"The system's temporary folder cannot be used: %S; the job file was not written", ec.message().c_str());
    return strText;
}

// Lets the user choose another filter through the host's hook; false when the host attached none.
bool RunFilterChoiceHook()
{
    if (!CTarmexExecuteFilter::IsAttached())
        return false;
    CTarmexExecuteFilter::GetObjectW()->Execute();
    return true;
}

// Why a step after the job file was written (filter run, length split) failed: the cause as the user
// reads it, and whether the step did its work but its result could not be saved (a full disk).
struct SStepFault
{
    CString strCause;
    bool bResultNotSaved = false;
};

// Runs such a step: its failure is traced and described in fault, and it answers false, so that the
// user is told why and where the written file is kept; a cancel of the job passes. The result is
// written under a temporary name (strStagedResult) that means nothing to the user: a cause naming it
// names the final file (strFinalPath) instead.
template <class Step>
bool Attempt(Step&& step, const CString& strStagedResult, const CString& strFinalPath, SStepFault& fault)
{
    fault = SStepFault();
    try {
        return step();
    } catch (CPbzCancelException&) {
        throw;
    } catch (CEavUserAbortException&) {
        throw;
    } catch (CEavException& e) {
        CEavTracer::GetObjectW().Trace(e, true);
        fault.strCause = EavUserMessage(e);
        fault.bResultNotSaved = fault.strCause.Replace(strStagedResult.GetString(), strFinalPath.GetString()) > 0;
        return false;
    }
}

// A message and, on a line of its own, the cause when one is known.
CString WithCause(const CString& strText, const CString& strCause)
{
    return strCause.IsEmpty() ? strText : strText + L"\n" + strCause;
}

// "The file ... was not completely written: <the cause in words, with the system's reason>".
CString DescribeFileFault(const CString& strFile, const CFileException& fault)
{
    // A folder that another run held past the bound: nothing was cut short, and its refusal says so.
    if (fault.m_cause == CFileException::lockViolation && !fault.m_strReason.IsEmpty())
        return fault.m_strReason;
    CString strMessage;
    strMessage.Format(DbiGetText(90344), ShownPath(strFile).GetString(), fault.GetReason().GetString());
    return strMessage;
}

// What a job keeps for the user when its filter run or length split fails: the file the step read, beside
// the final file as "<name>.unfiltered.pbz" or "<name>.unsplit.pbz", never taken for the final file.
constexpr const wchar_t* s_apszKeptKinds[] = {L"unfiltered", L"unsplit"};

CString KeptFilePath(const CString& strFinalPath, const wchar_t* pszKind)
{
    const fs::path pathFinal = PathFromCString(strFinalPath);
    fs::path pathKept = pathFinal.parent_path() / pathFinal.stem();
    pathKept += L"." + std::wstring(pszKind) + pathFinal.extension().wstring();
    return CStringFromPath(pathKept);
}

// Moves the file a failed step read (strSource) to strKept, whole or not at all; answers strKept, or
// empty with the fault in strKeepFault. bReplace false: an existing strKept is refused.
CString KeepForUser(const CString& strSource, const CString& strKept, bool bReplace, CString& strKeepFault)
{
    const fs::path pathSource = PathFromCString(strSource);
    const CString strStaged = CAtomicFile::MakeTemporaryPath(strKept);
    try {
        const int iRenamed = CFolderCall::RenameHeld(pathSource, PathFromCString(strStaged), 0) == 0 ? 0 : errno;
        if (iRenamed == 0) {
            CAtomicFile::MoveTogether({CAtomicFile::SComplete{strStaged, strKept, bReplace}});
        } else if (iRenamed == EXDEV) {
            // The temporary folder lies on another disk: the file is copied whole or not at all.
            CAtomicFile copy(strKept, bReplace);
            const int fdSource = CFolderCall::OpenHeld(pathSource, O_RDONLY | O_CLOEXEC);
            if (fdSource < 0)
                CFileException::ThrowErrno(errno, strSource);
            char achBuffer[65536];
            ssize_t nRead = 0;
            try {
                while ((nRead = ::read(fdSource, achBuffer, sizeof achBuffer)) > 0 || (nRead < 0 && errno == EINTR)) {
                    if (nRead > 0)
                        copy.Write(achBuffer, static_cast<size_t>(nRead));
                }
            } catch (CFileException*) {
                ::close(fdSource);
                throw;
            }
            ::close(fdSource);
            if (nRead < 0)
                CFileException::ThrowErrno(EIO, strSource);
            copy.Commit();
        } else {
            CFileException::ThrowErrno(iRenamed, strKept);
        }
    } catch (CFileException* pException) {
        strKeepFault = DescribeFileFault(strKept, *pException);
        pException->Delete();
        CAtomicFile::RemoveTemporary(strStaged);
        return CString();
    }
    return strKept;
}

// A job file name is taken when the job file, its side file or a file kept for it lies in the folder.
bool IsJobNameTaken(const CString& strJobFile)
{
    auto exists = [](const CString& strPath) { return CNameChange::IsFree(PathFromCString(strPath)) == CNameChange::ELook::eNo; };
    return exists(strJobFile) || exists(GetCompressListFilePath(strJobFile)) ||
           std::any_of(std::begin(s_apszKeptKinds), std::end(s_apszKeptKinds),
                       [&](const wchar_t* pszKind) { return exists(KeptFilePath(strJobFile, pszKind)); });
}

// A whole number as the job's names write it: an optional minus and digits.
bool IsWholeNumberText(std::wstring_view text)
{
    if (!text.empty() && text.front() == L'-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Whether strName is a name a job writes into a job folder: a numbered job file ("Job00001.pbz"), one
// named after job and item ("4711-3.pbz"), their side files and the files kept for them, or the name
// the settings gave this run (strOwnName, the automatic test's) with its side and kept files. Only
// temporary files made for such names are the job's to clean up.
bool IsJobFolderName(const CString& strName, const CString& strOwnName)
{
    if (!strOwnName.IsEmpty()) {
        if (strName == strOwnName || strName == GetCompressListFilePath(strOwnName))
            return true;
        for (const wchar_t* pszKind : s_apszKeptKinds) {
            if (strName == KeptFilePath(strOwnName, pszKind))
                return true;
        }
    }
    std::wstring_view name(strName.GetString(), static_cast<size_t>(strName.GetLength()));
    if (name.size() <= 4)
        return false;
    const std::wstring_view extension = name.substr(name.size() - 4);
    if (extension != L".pbz" && extension != L".cmp")
        return false;
    name.remove_suffix(4);
    for (const wchar_t* pszKind : s_apszKeptKinds) {
        const std::wstring strKind = L"." + std::wstring(pszKind);
        if (extension == L".pbz" && name.size() > strKind.size() && name.substr(name.size() - strKind.size()) == strKind)
            name.remove_suffix(strKind.size());
    }
    if (name.size() > 3 && name.substr(0, 3) == L"Job" && IsWholeNumberText(name.substr(3)) && name[3] != L'-')
        return true;
    const size_t nDash = name.find(L'-', 1);
    return nDash != std::wstring_view::npos && IsWholeNumberText(name.substr(0, nDash)) && IsWholeNumberText(name.substr(nDash + 1));
}

// The temporary files that killed runs of this machine left in the job folder and in the temporary
// folder. Only names the job writes are looked at: the folders are shared with the user's own files and
// other programs, and with runs on other machines, whose files are theirs.
void RemoveAbandonedFiles(const fs::path& pathJobFolder, const CString& strOwnName, const fs::path& pathTempFolder)
{
    // A numbered name ("Job00001.pbz") carries a number its run reserved, which stays unused once it is gone.
    auto isNumbered = [](const CString& strName) {
        const std::wstring_view name(strName.GetString(), static_cast<size_t>(strName.GetLength()));
        return name.size() > 7 && name.substr(0, 3) == L"Job" && (name.ends_with(L".pbz") || name.ends_with(L".cmp")) &&
               IsWholeNumberText(name.substr(3, name.size() - 7)) && name[3] != L'-';
    };
    CAtomicFile::RemoveAbandoned(CStringFromPath(pathJobFolder),
                                 [&](const CString& strName) { return IsJobFolderName(strName, strOwnName); }, isNumbered);
    if (!pathTempFolder.empty()) {
        const CString strTemporaryName = DbiGetText(30548);
        CAtomicFile::RemoveAbandoned(CStringFromPath(pathTempFolder), [&](const CString& strName) { return strName == strTemporaryName; });
    }
}

void TellUser(const CString& strText, long lLine)
{
    Trace(strText, lLine);
    CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strText, MB_ICONERROR);
}

// Records a job file that took its name as the last job. The file is made by then, and whatever could
// refuse the record was looked at before the first file was written: a record that fails all the same
// is a warning that says what was not recorded, and the job stands.
void RecordMadeJobFile(const CPbzSetFileNames& fileNames, const CString& strPath)
{
    try {
        fileNames.SetJobNrAndDirectoryInRegistry(strPath);
    } catch (CEavException& e) {
        CEavTracer::GetObjectW().Trace(e, true);
        CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(
            CEavException::FormatText(L"the job file %s was made, but its folder is not recorded in the settings as the "
                                      L"last job folder (LastJobDirectory): %s",
                                      strPath, e.GetText()),
            MB_ICONWARNING);
    }
}

CString FormatText(long lText, const CString& strArgument)
{
    CString strText;
    strText.Format(DbiGetText(lText), strArgument.GetString());
    return strText;
}

// Fitting lookups of the fitting-rule and catalogue services; the creator's queries keep their order and
// tie-breaks over them.
long DoorFittingTypesGetID(long lTextNo)
{
    return CTarmexDBHandling::GetObjectW()->GetObjectTarmexDoorFittingTypes()->GetID(lTextNo);
}
long DoorFittingsGetFittingTypeIDFromModelTypeTextNo(long lTextNo)
{
    return CTarmexDBHandling::GetObjectDoorFittings()->GetFittingTypeIDFromModelTypeTextNo(lTextNo);
}
// The host asks the fitting type and the door-handle type for every fitting part, and each answer reads
// the rules of many work types; the rules stay as they are during a job, so each article's answer is
// read once and kept in the work-article cache, which the hub's clean-up releases.
template <class Ask>
long RememberedArticleAnswer(CPbzWorkArticleDataCache::EArticleQuery eQuery, const CString& strArticle, Ask&& ask)
{
    CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetPbzWorkArticleDataCache();
    long lAnswer = 0;
    if (!pCache->FindArticleAnswer(eQuery, strArticle, lAnswer)) {
        lAnswer = ask(*CTarmexDBHandling::GetObjectDoorFittings());
        pCache->AddArticleAnswer(eQuery, strArticle, lAnswer);
    }
    return lAnswer;
}
long DoorFittingsGetFittingTypeTextNo(const CString& strArticle)
{
    return RememberedArticleAnswer(CPbzWorkArticleDataCache::eFittingTypeTextNo, strArticle,
                                   [&](CPbzFitting& fitting) { return fitting.GetFittingTypeTextNo(strArticle); });
}
long DoorFittingsGetDoorHandleTextNo(const CString& strArticle)
{
    return RememberedArticleAnswer(CPbzWorkArticleDataCache::eDoorHandleTextNo, strArticle,
                                   [&](CPbzFitting& fitting) { return fitting.GetDoorHandleTextNo(strArticle); });
}
long WindowsFittingsGetFittingType(long lTextNo)
{
    return CTarmexDBHandling::GetObjectWindowsFittings()->GetFittingType(lTextNo);
}
long WindowsFittingsGetFittingType(const CString& strArticle)
{
    return CTarmexDBHandling::GetObjectWindowsFittings()->GetFittingType(strArticle);
}
// Bolt and lock data of the door-fitting rules.
CEavAttrList ToolsGetBoltData(const CString& strArticle) { return CTarmexTools::GetBoltData(strArticle); }
CEavAttrList ToolsGetLockData(const CString& strArticle) { return CTarmexTools::GetLockData(strArticle); }

// "piece 2 \"Blendrahmen rechts\" at /workPieces/1/profileRotation: the job cannot turn the bar into clamping
// position 4 ...": the bar and the place of its value in the project (nIndex in its list of work pieces),
// as `tarmex check` names them.
CString ClampingPositionRefusal(const CPbzWorkPiece& piece, size_t nIndex)
{
    return CEavException::FormatText(L"piece %ld %s at /workPieces/%zu/profileRotation: the job cannot turn the bar into "
                                     L"clamping position %ld (it takes 0 to 3 and 5 to 8)",
                                     piece.GetID(), QuotedText(piece.GetProfileName()), nIndex,
                                     static_cast<long>(piece.GetProfileRotation()));
}

bool StopsTheJob(const CPbzWorkPiece& piece)
{
    return !piece.IsExempt() && !CEavChainRotation::IsValid(piece.GetProfileRotation());
}

// A bar in a clamping position the job cannot turn it into stops the job. Every such bar of the job's
// planes is found before any bar is worked on, and the job is refused once naming each (the first
// hundred, then their count), as a faulty project is: one run tells the user all they must mend. The
// summary counts the refused bars beside those the job would have kept or left out. One look per bar,
// and the names are made only for a refusal.
void RefuseBarsThatStopTheJob(const CPbzProject& project, const CTVector<CPbzPlane*>& vctPlanes)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    auto onJobPlane = [&](const CPbzWorkPiece& piece) {
        return std::any_of(vctPlanes.begin(), vctPlanes.end(), [&](const CPbzPlane* pPlane) { return piece.HasPlane(pPlane->GetPlaneNr()); });
    };
    const auto stops = [&](const CPbzWorkPiece* pPiece) {
        return !NotProducedCause(*pPiece) && StopsTheJob(*pPiece) && onJobPlane(*pPiece);
    };
    if (std::none_of(vctPieces.begin(), vctPieces.end(), stops))
        return;

    constexpr size_t nTold = 100;
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    std::vector<CString> vctLines;
    size_t nStopping = 0;
    for (size_t nIndex = 0; nIndex < vctPieces.size(); ++nIndex) {
        const CPbzWorkPiece& piece = *vctPieces[nIndex];
        if (!onJobPlane(piece))
            continue;
        if (const std::optional<CTarmexJobSummary::ELeftOut> eNotProduced = NotProducedCause(piece)) {
            summary.BarLeftOut(piece, *eNotProduced);
        } else if (StopsTheJob(piece)) {
            summary.BarLeftOut(piece, CTarmexJobSummary::eClampingPosition);
            if (nStopping++ < nTold)
                vctLines.push_back(ClampingPositionRefusal(piece, nIndex));
        } else {
            summary.BarMachined(piece, false);
        }
    }
    summary.JobFileNotMade();
    if (nStopping == 1)
        throw CEavException(vctLines.front() + L"; no job was made", s_pszSource, __LINE__);
    CString strText = CEavException::FormatText(L"%zu bars stand in a clamping position the job cannot turn them into; no job "
                                                L"was made:", nStopping);
    for (const CString& strLine : vctLines)
        strText += L"\n" + strLine;
    if (nStopping > vctLines.size())
        strText += CEavException::FormatText(L"\nand %zu more bars alike", nStopping - vctLines.size());
    throw CEavException(strText, s_pszSource, __LINE__);
}

} // namespace

// Construction, start and end of a job ---------------------------------------------------------------------

CPbzAluCreator::CPbzAluCreator()
{
    m_Job.SetCreator(this);
    SetCreatorKind(1);
    m_lMachineType = CTarmexDBHandling::GetObjectTarmexSettings()->GetTarmexTextNr();
    SetMachineType(m_lMachineType);
    SetValidUseCases();
    try {
        EavSettings settings;
        m_bAutomaticTestMode = settings.Open(EavSettings::GetProductPath(), false) &&
                               settings.GetValueAsLong(L"MCAutoTest", false, 0) == 1;
    } catch (CEavException&) {
        Trace(L"error GetValueAsLong MCAutoTest", __LINE__);
        m_bAutomaticTestMode = false;
    }
}

CPbzAluCreator::~CPbzAluCreator() { ForgetPendingJob(); }

CTarmexSettingsData CPbzAluCreator::GetSettingsRow() const
{
    return CTarmexDBHandling::GetObjectTarmexSettings()->GetData(m_lMachineType);
}

CString CPbzAluCreator::OutputFolder(const CTarmexSettingsData& row) const
{
    CString strDirectory = m_bAutomaticTestMode ? ReadString(EavSettings::GetProductPath(), false, L"MCAutoTestDirectory")
                                                : row.GetOutputDirectory();
    if (!m_strOutputDirectoryOverride.IsEmpty())
        strDirectory = m_strOutputDirectoryOverride;
    return TrimFolder(strDirectory);
}

CString CPbzAluCreator::MakeOutputFolder() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString strDirectory = OutputFolder(GetSettingsRow());
        // An empty folder is a missing setting, never the root or the current directory; the setting that is
        // empty is the one this run reads.
        if (strDirectory.IsEmpty())
            throw CEavException(m_bAutomaticTestMode
                                    ? L"No output folder is set: MCAutoTestDirectory of the product settings is empty (the automatic "
                                      L"test reads it instead of OutputDirectory; --out gives one); no job was made"
                                    : L"No output folder is set: OutputDirectory of the rules' settings row is empty (--out gives "
                                      L"one); no job was made");
        if (const CString strFault = OutputFolderNameFault(strDirectory); !strFault.IsEmpty())
            throw CEavException(strFault);
        // Made and judged here, and held again by whoever writes into it: a job that could make no file must
        // not run and then count its bars as written.
        CHeldFolder held;
        if (const CString strRefusal = held.Hold(PathFromCString(strDirectory), L"output folder", true); !strRefusal.IsEmpty())
            throw CEavException(strRefusal);
        return CStringFromPath(held.GetWhole());
    });
}

void CPbzAluCreator::Init()
{
    // A job starts empty: a creator driven twice must not write the first job's bars again.
    m_Job = CTarmexJobData();
    m_Job.SetCreator(this);
    m_bMaxLengthOptionActiv = false;

    // A broken rules folder fails the job here, named, before any file is written.
    for (const CString& strDatabase : DbiGetLogicalDatabaseNames())
        DbiCheckDatabase(strDatabase);
    if (!GetValidUseCase())
        SetValidUseCases();

    m_pTarmexMachine.reset();
    m_pTarmexMachine.reset(CTarmexMachineFactory::GetObjectW().CreateTarmexMachine());

    // Without a settings row the machine runs on the row's initial values: a maximum depth standing of
    // 0 lays every facade bar flat. The user hears of it once per job, not per bar.
    CTarmexSettings* pSettings = CTarmexDBHandling::GetObjectTarmexSettings();
    const long lMachineType = m_pTarmexMachine->GetType();
    const CTVector<CTarmexSettingsData>& vctRows = pSettings->GetRows();
    const bool bHasRow = std::any_of(vctRows.begin(), vctRows.end(), [&](const CTarmexSettingsData& row) {
        return row.GetTextNrPbz() == lMachineType;
    });
    if (!bHasRow) {
        CString strMessage;
        strMessage.Format(DbiGetText(90300), m_pTarmexMachine->GetName(), lMachineType);
        Trace(strMessage, __LINE__);
        CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strMessage);
    }

    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
    CTarmexJobSummary::GetObjectW().Reinitialize();
    CTarmexSharedAttrLists::GetObjectW().Reinitialize();

    // The creator's machine type is the one it took at construction; a creator made without one
    // follows the settings' current type, as its machine model does.
    const long lSettingsType = m_lMachineType > 0 ? m_lMachineType : lMachineType;
    CPbzWorkingMembers::GetObjectW().Init();
    CPbzWorkingMembers::GetObjectW().SetMissingTVOption(pSettings->GetData(lSettingsType).GetMissingTVOption());
}

void CPbzAluCreator::StartJob()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        Trace(L"CPbzAluCreator::StartJob()", __LINE__);
        const CEavVersion version(CEavPathManager::GetApplicationFileName());
        CString strHead = version.GetProductName() + L" ";
        if (!m_bAutomaticTestMode)
            strHead += ToString(version.GetBuildNo());
        m_Job.SetHead(CTarmexJobHead(strHead));
        m_Job.GetJobInfo().SetInfo(0, strHead);
        RefuseBarsThatStopTheJob(*GetProject(), GetPlanes());
    });
}

void CPbzAluCreator::PartsAnalyse()
{
    // The base's analysis is what the add-in needs; the chain names the add-in in a failure.
    EavCatchChain(s_pszSource, __LINE__, [&] { CPbzCreator::PartsAnalyse(); });
}

void CPbzAluCreator::ClearDBHandling()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The hub is asked afresh: its clean-up deletes the hub object itself.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        // The clean-up released the valid use cases; the next Init loads them again.
        SetValidUseCase(nullptr);
        CPbzCreator::ClearDBHandling();
    });
}

void CPbzAluCreator::TransferContent(CEavDataTransfer& transfer)
{
    CPbzCreator::TransferContent(transfer);
}

// Work on the bars of a plane ------------------------------------------------------------------------------

void CPbzAluCreator::WorkOnPlaneParts()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        Trace(L"CPbzAluCreator::WorkOnPlaneParts()", __LINE__);
        const CTarmexSettingsData row = GetSettingsRow();
        const double dMaxLengthStanding = row.GetMaxLengthStanding();
        const bool bMullion = row.GetMullion();
        const bool bWithRepetition = m_Job.GetWithRepetition();

        CPbzWorkPiece* pPiece = GetFirstWorkPiece();
        if (!pPiece)
            return;

        // The job and item ids join the head once, from the first bar of the project.
        const long lJobID = pPiece->GetJob() ? pPiece->GetJob()->GetJobID() : (GetJob() ? GetJob()->GetJobID() : 0);
        const long lItemID = pPiece->GetItem() ? pPiece->GetItem()->GetItemID() : (GetItem() ? GetItem()->GetItemID() : 0);
        const CString strJob = L",  " + ToString(lJobID);
        const CString strItem = L",  " + ToString(lItemID);
        CTarmexJobHead head = m_Job.GetHead();
        CString strHead = head.GetString();
        if (!HeadHoldsField(strHead, strJob))
            strHead += strJob + strItem;
        else if (!HeadHoldsField(strHead, strItem))
            strHead += strItem;
        head.SetString(strHead);
        m_Job.SetHead(head);

        const IItem* pItem = GetItem();
        if (!pItem)
            throw CEavException(L"CPbzAluCreator::WorkOnPlaneParts() - the project has no item", s_pszSource, __LINE__);

        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        for (; pPiece; pPiece = GetNextWorkPiece()) {
            if (!pPiece->HasPlane(GetCurrentPlaneNr()))
                continue;
            if (const std::optional<CTarmexJobSummary::ELeftOut> eNotProduced = NotProducedCause(*pPiece)) {
                summary.BarLeftOut(*pPiece, *eNotProduced);
                continue;
            }

            StepItProgressDlg(pPiece->GetProfileName());
            CTarmexPartData part(&m_Job);
            part.SetWorkPiece(pPiece);

            // Marked before any machining: the flag holds even when the part is dropped below. A maximum
            // of 0 or less is no limit.
            if (dMaxLengthStanding > 0.0 && pPiece->GetLength() > dMaxLengthStanding)
                SetMaxLengthOptionActiv();

            {
                CPbzWorker worker(pPiece);
                const long lProfileType = pPiece->GetProfileType();
                if (!bMullion || lProfileType != s_lProfileTypeMullionPartner)
                    worker.Go(part);
                if (bMullion && lProfileType == s_lProfileTypeMullion && pPiece->GetPartnerID() != 0) {
                    // The partner's workings are machined on this bar.
                    if (CPbzWorkPiece* pPartner = GetWorkPiece(pPiece->GetPartnerID())) {
                        worker.SetWorkPiece(pPartner);
                        worker.Go(part);
                    } else {
                        Trace(CEavException::FormatText(L"WorkPieceID = %s: partner %s is not in the project; its workings are left out",
                                                        ToString(pPiece->GetID()), ToString(pPiece->GetPartnerID())),
                              __LINE__);
                    }
                }
            }

            // A clamping position the bar cannot be turned into stops the job before any bar is worked on
            // (RefuseBarsThatStopTheJob); no such bar is machined whatever drives the job.
            if (StopsTheJob(*pPiece)) {
                size_t nIndex = 0;
                GetWalkedWorkPiece(&nIndex);
                throw CEavException(ClampingPositionRefusal(*pPiece, nIndex));
            }
            if (!part.Complete(*pItem)) {
                summary.BarLeftOut(*pPiece, CTarmexJobSummary::eNoClampingRow);
                continue;
            }

            if (!m_Job.HasPart(pPiece)) {
                part.AddWorkGroups(pPiece->GetWorkingGroups(), false);
            } else {
                // A bar met in an earlier plane: its earlier records merge into this one.
                if (part.IsEmpty())
                    continue;
                CTVector<CTarmexPartData> vctEarlier;
                m_Job.GetPart(vctEarlier, pPiece);
                m_Job.DeletePart(pPiece);
                for (CTarmexPartData& earlier : vctEarlier) {
                    const long lPosition = earlier.Head().GetFixingPosition();
                    if (lPosition != 0)
                        earlier.Rotate(CEavChainRotation::GetObjectW().Inverse(lPosition), true);
                    CTVector<CTarmexMacro> vctMacros = earlier.GetMacros();
                    part.AddMacros(vctMacros, nullptr);
                }
            }

            // A record without macros goes into the job only on a machine that works from the profile.
            summary.BarMachined(*pPiece, part.IsEmpty() && !m_pTarmexMachine->GetWorkFromProfile());
            const long lRotation = static_cast<long>(m_pTarmexMachine->DetermineRotation(pPiece, part));
            if (lRotation > 0) {
                part.Rotate(lRotation, true);
                part.SetRotated(1);
            }

            if (!bWithRepetition) {
                SplitAndAddData(part);
                continue;
            }

            for (CTarmexPartData& group : m_Job.SplitByOptArticle(std::move(part)))
                SplitAndAddData(group);
        }
    });
}

void CPbzAluCreator::SplitAndAddData(CTarmexPartData& part)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexPartData overwidth(&m_Job);
        CTarmexPartData adapted(&m_Job);
        CTarmexPartData adaptedOverwidth(&m_Job);
        CPbzWorkPiece* pPiece = part.GetWorkPiece();

        if (m_lMachineType == s_lMachineTypeOverwidth && pPiece &&
            CTarmexTools::GetLyingWidth(pPiece, part) > m_pTarmexMachine->GetMaxFeelWidth()) {
            part.AdjustForOverwidth(pPiece->GetProfileType());
            overwidth = part.SplitForOverwidth(pPiece->GetProfileType());
        }
        if (!m_pTarmexMachine->GetCanBottom()) {
            adapted = part.AdaptOfFixingPosition();
            if (!overwidth.IsEmpty())
                adaptedOverwidth = overwidth.AdaptOfFixingPosition();
        }

        // A further segment without macros never reaches the job (see add below), so no job part can
        // stand for it: compared as absent. Otherwise a bar whose second pass came out empty (a macro
        // that demands clamping position 0, as the gasket punch mark's does) would never count into an
        // identical bar's record, though the job writes nothing of that pass.
        const CTarmexPartData absent(&m_Job);
        const auto received = [&](const CTarmexPartData& segment) -> const CTarmexPartData& {
            return segment.IsEmpty() ? absent : segment;
        };
        if (m_Job.SummarizeSegments(part, received(overwidth), received(adapted), received(adaptedOverwidth)))
            return;

        // Records without a length-reducing working first, then those with one.
        const bool bWorkFromProfile = m_pTarmexMachine->GetWorkFromProfile();
        long lPrio = 0;
        auto add = [&](CTarmexPartData& record) {
            record.SetOutputPrio(++lPrio);
            // Each record is added once and not read again.
            m_Job.AddPartData(std::move(record));
        };
        const bool bPartReduces = !part.IsEmpty() && part.HasLengthReduceWorking();
        if (bWorkFromProfile || (!part.IsEmpty() && !bPartReduces))
            add(part);
        CTarmexPartData* apOthers[] = {&overwidth, &adapted, &adaptedOverwidth};
        bool abReduces[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            abReduces[i] = !apOthers[i]->IsEmpty() && apOthers[i]->HasLengthReduceWorking();
            if (!apOthers[i]->IsEmpty() && !abReduces[i])
                add(*apOthers[i]);
        }
        if (!bWorkFromProfile && bPartReduces)
            add(part);
        for (size_t i = 0; i < 3; ++i) {
            if (abReduces[i])
                add(*apOthers[i]);
        }
    });
}

// End of the job and job output -----------------------------------------------------------------------------

bool CPbzAluCreator::EndJob()
{
    const bool bMade = EavCatchChain(s_pszSource, __LINE__, [&] {
        Trace(L"CPbzAluCreator::EndJob() - Start", __LINE__);
        CTarmexJobHead head = m_Job.GetHead();
        head.SetString(head.GetString() + L", " + m_pTarmexMachine->GetName());
        m_Job.SetHead(head);

        m_Job.CreateMapOptNrToPartData();
        SetOptimizeListToOptimization();
        DumpJob(0x80, L"TarmexJobData.xml");

        // The filter question: yes runs the current filter, cancel none; no lets the user choose another
        // filter through the host's hook and asks again while a filter is switched on.
        long lFilterStatus = ReadAddinLong(L"Filterstatus", false, __LINE__);
        bool bRunFilter = false;
        if (lFilterStatus > 0) {
            int iAnswer = DbiMessageBox(BuildFilterQuestion(ReadString(AddinPath(), true, L"Filtername")), MB_YESNOCANCEL,
                                        nullptr, false);
            // Without a hook "no" is simply no: the user has declined the filter.
            while (lFilterStatus > 0 && iAnswer == IDNO && RunFilterChoiceHook()) {
                lFilterStatus = ReadAddinLong(L"Filterstatus", true, __LINE__);
                if (lFilterStatus > 0)
                    iAnswer = DbiMessageBox(BuildFilterQuestion(ReadString(AddinPath(), true, L"Filtername")),
                                            MB_YESNOCANCEL, nullptr, false);
            }
            bRunFilter = lFilterStatus > 0 && iAnswer == IDYES;
        }

        if (m_Job.IsEmpty())
            return false;

        // The final job file of a filter run or length split is made under a temporary name beside its
        // place and joins the side file there only when complete. What has not taken its name when the
        // job ends goes, and so do the files the run made on the way: what the user is to keep of a failed
        // run lies beside the job files. A job number left unused is given back.
        struct SPendingGuard
        {
            CPbzAluCreator& creator;
            ~SPendingGuard() { creator.ForgetPendingJob(); }
        } guard{*this};

        CString strWritePath;
        CString strFinalPath;
        if (!CreateJob(bRunFilter, strWritePath, strFinalPath))
            return false;
        if (!bRunFilter && !m_bMaxLengthOptionActiv) {
            TellWhatTheJobFileHolds(nullptr, false);
            Trace(L"CPbzAluCreator::EndJob() - Finish", __LINE__);
            return true;
        }

        const bool bWriteAll = m_pTarmexMachine->GetWorkFromProfile();
        bool bResult = true;
        SStepFault fault;
        CPbzSavedBars filtered;
        CPbzSavedBars split;
        CString strSource = strWritePath; // the file the next step reads
        if (bRunFilter) {
            if (Attempt([&] { return RunFilter(strSource, m_Pair.GetStagedJob(), bWriteAll, &filtered); }, m_Pair.GetStagedJob(),
                        strFinalPath, fault)) {
                if (m_bMaxLengthOptionActiv) {
                    // A filter that left no bar leaves the split nothing to make a job of.
                    if (LeftNoBar(RecordsHeld(&filtered, nullptr), filtered, strFinalPath, true))
                        return false;
                    // The length split reads the filtered file and writes a file of its own: no staged file is
                    // rewritten in place.
                    strSource = m_Pair.Restage();
                } else {
                    if (!PublishFinalJobFile(RecordsHeld(&filtered, nullptr), filtered, strFinalPath, true))
                        return false;
                    DumpJob(0x100, L"TarmexJobFilterData.xml");
                }
            } else {
                // An unfiltered file in place of the filtered one the user asked for would be taken for
                // it: the job ends here, the unfiltered file kept for the user under a name of its own.
                TellUser(KeepAfterFailedStep(strSource, strFinalPath, 0, fault.strCause, fault.bResultNotSaved), __LINE__);
                return false;
            }
        }
        if (m_bMaxLengthOptionActiv) {
            if (Attempt([&] { return SplitForMaxLength(strSource, m_Pair.GetStagedJob(), bWriteAll, &split); }, m_Pair.GetStagedJob(),
                        strFinalPath, fault)) {
                if (!PublishFinalJobFile(RecordsHeld(bRunFilter ? &filtered : nullptr, &split), split, strFinalPath, bRunFilter))
                    return false;
            } else {
                TellUser(KeepAfterFailedStep(strSource, strFinalPath, 1, fault.strCause, fault.bResultNotSaved), __LINE__);
                bResult = false;
            }
        }

        Trace(L"CPbzAluCreator::EndJob() - Finish", __LINE__);
        return bResult;
    });
    // The summary must not count a bar as written that no job file holds.
    if (!bMade)
        CTarmexJobSummary::GetObjectW().JobFileNotMade();
    else
        TellWhereFilesStand();
    m_vctHeldFolders.clear();
    return bMade;
}

bool CPbzAluCreator::HoldFolder(fs::path& pathFolder, const wchar_t* pszWhat)
{
    // Nothing is made on a name before it was judged: the walk makes what is missing in the folder it judged.
    CHeldFolder held;
    std::string strNotMade;
    CString strFault = held.Hold(pathFolder, pszWhat, true, L"no job was made", &strNotMade);
    if (!strFault.IsEmpty() && !strNotMade.empty()) {
        strFault.Format(DbiGetText(90341), ShownPath(WholePath(pathFolder)).GetString());
        strFault += L" (" + CString::FromUtf8(strNotMade) + L")";
    }
    if (!strFault.IsEmpty()) {
        TellUser(strFault, __LINE__);
        return false;
    }
    pathFolder = held.GetWhole();
    m_vctHeldFolders.push_back(std::move(held));
    return true;
}

void CPbzAluCreator::TellWhereFilesStand()
{
    for (const CHeldFolder& held : m_vctHeldFolders) {
        if (held.IsStillNamed() != CNameChange::ELook::eNo)
            continue;
        // A folder that holds none of the job's files (the temporary folder of a length split or filter
        // run) has nothing to tell: its temporary files are gone.
        bool bHoldsFiles = false;
        for (size_t i = m_nNamesBeforeJob; i < s_vctGeneratedFilenames.size(); ++i)
            bHoldsFiles = bHoldsFiles || WholePath(PathFromCString(s_vctGeneratedFilenames[i]).parent_path()) == held.GetWhole();
        if (!bHoldsFiles)
            continue;
        // The files were made in the folder that was checked; the names the job would tell lead elsewhere
        // now, so the job's files are told where they stand.
        const fs::path pathNow = held.CurrentPath();
        for (size_t i = m_nNamesBeforeJob; !pathNow.empty() && i < s_vctGeneratedFilenames.size(); ++i) {
            const fs::path pathMade = PathFromCString(s_vctGeneratedFilenames[i]);
            if (WholePath(pathMade.parent_path()) == held.GetWhole())
                s_vctGeneratedFilenames[i] = CStringFromPath(pathNow / pathMade.filename());
        }
        CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(
            CEavException::FormatText(L"the %s %s was replaced while the job was written: %s", held.GetWhat(), ShownPath(held.GetWhole()),
                                      pathNow.empty() ? CString(L"where its files stand cannot be told (the folder was removed, or this system cannot name it)")
                                                      : L"its files stand in the folder now named " + ShownPath(pathNow)),
            MB_ICONWARNING);
    }
}

CString CPbzAluCreator::KeepAfterFailedStep(const CString& strSource, const CString& strFinalPath, size_t nKind,
                                            const CString& strCause, bool bResultNotSaved)
{
    // The texts of the filter run and of the length split: the step failed, the kept file lies there.
    constexpr long s_alStepTexts[] = {90345, 90346};
    constexpr long s_alKeptTexts[] = {90347, 90348};
    CString strKeepFault;
    // A numbered kept file is as new as its job file: it replaces nothing.
    const CString strKept = KeepForUser(strSource, KeptFilePath(strFinalPath, s_apszKeptKinds[nKind]), !m_bPendingNumbered, strKeepFault);
    if (!strKept.IsEmpty() && m_bPendingNumbered)
        m_strReservedJobName.Empty(); // the kept file carries the number
    // A step that did its work but could not save its result must not be told as not done.
    if (bResultNotSaved)
        return WithCause(strCause, strKept.IsEmpty() ? strKeepFault : FormatText(s_alKeptTexts[nKind], strKept));
    if (strKept.IsEmpty())
        return WithCause(strCause, strKeepFault);
    return WithCause(FormatText(s_alStepTexts[nKind], strKept), strCause);
}

bool CPbzAluCreator::CreateJob(bool bRunFilter, CString& strWritePath, CString& strFinalPath)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        Trace(L"CPbzAluCreator::CreateJob() - Start", __LINE__);
        strWritePath.Empty();
        strFinalPath.Empty();
        ForgetPendingJob();
        m_vctHeldFolders.clear();
        m_nNamesBeforeJob = s_vctGeneratedFilenames.size();
        const CTarmexSettingsData row = GetSettingsRow();
        const long lJobNameObjectItem = ReadAddinLong(L"JobNameObjectItem", false, __LINE__);
        const bool bRelease = ReadAddinLong(L"Freigabe", false, __LINE__) == 4;

        CString strFileName;
        // A numbered job file is new: its number is reserved and its name never replaces a file. Names
        // the settings give (the automatic test's, job and item) replace their namesake.
        bool bNumbered = false;
        if (m_bAutomaticTestMode) {
            strFileName = ReadString(EavSettings::GetProductPath(), false, L"MCAutoTestPbzFileName");
        } else if (lJobNameObjectItem == 1 || bRelease) {
            const IItem* pItem = GetItem();
            strFileName.Format(L"%ld-%ld.pbz", pItem ? pItem->GetJobID() : 0L, pItem ? pItem->GetItemID() : 0L);
        } else {
            bNumbered = true;
        }
        const CString strDirectory = OutputFolder(row);

        if (!bNumbered && !IsPlainFileName(strFileName)) {
            TellUser(FormatText(90342, strFileName), __LINE__);
            return false;
        }
        // An empty folder is a missing setting, never the root or the current directory.
        if (strDirectory.IsEmpty()) {
            TellUser(m_bAutomaticTestMode ? CString(L"No output folder is set for the automatic test: MCAutoTestDirectory of the product "
                                                    L"settings is empty; the job file was not written")
                                          : DbiGetText(90340),
                     __LINE__);
            return false;
        }
        if (const CString strFault = OutputFolderNameFault(strDirectory); !strFault.IsEmpty()) {
            TellUser(strFault, __LINE__);
            return false;
        }
        // The job's record in the settings must be possible before anything is made: a job refused after
        // its files would be run again by whoever trusts its exit code.
        m_FileNames.CheckRecordable();
        fs::path pathOutput = PathFromCString(strDirectory);
        if (!HoldFolder(pathOutput, L"output folder"))
            return false;
        const CString strInstallDirectory = TrimFolder(ReadString(AddinPath(), true, L"InstallDirectory"));
        const bool bTemporary = bRunFilter || m_bMaxLengthOptionActiv;
        // Without an installation folder the temporary job file goes to the system's temporary folder.
        std::error_code ecTemp;
        const fs::path pathTempFolder =
            strInstallDirectory.IsEmpty() ? CFolderCall::TemporaryFolder(ecTemp) : PathFromCString(strInstallDirectory) / "Temp";
        RemoveAbandonedFiles(pathOutput, bNumbered ? CString() : strFileName, ecTemp ? fs::path() : pathTempFolder);

        if (bNumbered) {
            // Reserved before anything is written: a number that cannot be saved would be given again.
            strFileName = m_FileNames.ReserveTarmexFileName(
                [&](const CString& strName) { return IsJobNameTaken(CStringFromPath(pathOutput / PathFromCString(strName))); });
            m_strReservedJobName = strFileName;
        }
        const CString strOutputFile = CStringFromPath(pathOutput / PathFromCString(strFileName));

        if (bTemporary) {
            const CString strTemporaryName = DbiGetText(30548);
            if (!IsPlainFileName(strTemporaryName)) {
                TellUser(FormatText(90342, strTemporaryName), __LINE__);
                return false;
            }
            // TMPDIR in another encoding would name another folder, and the job would fail naming a temporary.
            if (const CString strFault = ecTemp ? CString() : DescribeNameNotUtf8(pathTempFolder, L"temporary folder");
                !strFault.IsEmpty()) {
                TellUser(strFault, __LINE__);
                return false;
            }
            if (ecTemp) {
                TellUser(TemporaryFolderFault(ecTemp), __LINE__);
                return false;
            }
            fs::path pathFolder = pathTempFolder;
            if (!HoldFolder(pathFolder, L"temporary folder"))
                return false;
            // A name of its own for this run, which a later run of this machine removes once this one has ended.
            strWritePath = CAtomicFile::MakeTemporaryPath(CStringFromPath(pathFolder / PathFromCString(strTemporaryName)));
            strFinalPath = strOutputFile;
            // A release writes under ModelItems/ only the job file it writes straight: the final file of a filter run or
            // length split goes to the output folder, and a user who looks for it under ModelItems/ must learn where.
            if (bRelease)
                CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(
                    CEavException::FormatText(L"the released job file goes to %s in the output folder, not under %s: the %s makes "
                                              L"the final job file there, beside its side file",
                                              ShownPath(strFinalPath),
                                              strInstallDirectory.IsEmpty() ? CString(L"ModelItems/ of InstallDirectory")
                                                                            : ShownPath(PathFromCString(strInstallDirectory) / "ModelItems"),
                                              bRunFilter ? L"filter run" : L"length split"),
                    MB_ICONINFORMATION);
        } else if (bRelease) {
            if (strInstallDirectory.IsEmpty()) {
                TellUser(DbiGetText(90343), __LINE__);
                return false;
            }
            fs::path pathFolder = PathFromCString(CTarmexJobFilePair::ReleasedJobsFolder());
            if (!HoldFolder(pathFolder, L"folder of released jobs"))
                return false;
            RemoveAbandonedFiles(pathFolder, strFileName, fs::path());
            strWritePath = CStringFromPath(pathFolder / PathFromCString(strFileName));
            strFinalPath = strOutputFile;
        } else {
            strWritePath = strOutputFile;
        }

        // Both files are written under temporary names beside their places and take their names together
        // once both are complete. The temporary job file of a filter run or length split is no final file:
        // it is written straight, and the final file joins the side file at the end of the job. The side
        // file's name is the pair's whether or not the job writes one: an earlier side file under it must
        // not stay beside the new job file.
        const CString strSidePath = bTemporary ? GetCompressListFilePath(strFinalPath)
                                               : CTarmexJobFilePair::SidePathOf(strWritePath, CStringFromPath(pathOutput));
        const bool bWithSide = m_Job.HasCompressList();
        m_Pair.Begin(bTemporary ? strFinalPath : strWritePath, strSidePath,
                     bWithSide ? CTarmexJobFilePair::ESide::eWritten : CTarmexJobFilePair::ESide::eNone, !bNumbered);
        m_bPendingNumbered = bNumbered;
        if (bTemporary)
            m_Pair.AddIntermediate(strWritePath);
        // A released job's side name in the output folder may belong to a job file an earlier job left there under
        // the same name: that side file is never this job's to replace or remove.
        if (!bNumbered && !DecideSideNameOwner())
            return false;
        const CString strStagedJob = bTemporary ? strWritePath : m_Pair.GetStagedJob();
        for (;;) {
            bool bDiskFull = false;
            CString strFault;
            CString strFaultFile;
            if (WriteJobFiles(strStagedJob, strWritePath, strFinalPath.IsEmpty() ? strWritePath : strFinalPath, m_Pair.GetStagedSide(),
                              bWithSide ? strSidePath : CString(), bDiskFull, strFault, strFaultFile))
                break;
            if (!bDiskFull)
                return false;
            // Named by the file that could not be written: the side file in the user's folder when that is
            // the full one, not the temporary job file in another folder that still has room.
            const CString strQuestion = DbiGetText(30756) + L" \n(" + strFaultFile + L")\n" + DbiGetText(30551);
            if (!DbiQuestionBox(strQuestion, false)) {
                TellUser(strFault, __LINE__);
                return false;
            }
        }
        // A job file of no bar is no job, as a job that kept no bar before writing.
        if (m_Job.GetWrittenRecords().empty()) {
            TellUser(L"The job file would hold no bar: every bar's record was refused as it was written (see the job summary); no "
                     L"job file was made",
                     __LINE__);
            return false;
        }

        if (!bTemporary) {
            if (!PublishPendingJob(strWritePath))
                return false;
            RecordMadeJobFile(m_FileNames, strWritePath);
            AddFilename(strWritePath);
            if (m_Pair.HasSideFile())
                AddFilename(m_Pair.GetSidePath());
        }
        Trace(L"CPbzAluCreator::CreateJob() - Finish", __LINE__);
        return true;
    });
}

CString CPbzAluCreator::DescribeWriteFault(const CString& strFile, const CString& strShown, const CFileException& fault) const
{
    CString strText = DescribeFileFault(strShown, fault);
    const fs::path pathFolder = WholePath(PathFromCString(strFile).parent_path());
    if (strShown != strFile)
        strText += L" (it is written first in the temporary folder " + ShownPath(pathFolder) + L")";
    for (const CHeldFolder& held : m_vctHeldFolders) {
        if (held.GetWhole() == pathFolder && held.IsStillNamed() == CNameChange::ELook::eNo)
            strText += L"; the " + held.GetWhat() + L" " + ShownPath(held.GetWhole()) + L" was removed or renamed while the job was written";
    }
    return strText;
}

bool CPbzAluCreator::WriteJobFiles(const CString& strStagedJob, const CString& strJobPath, const CString& strFinalJob,
                                   const CString& strStagedSide, const CString& strSidePath, bool& bDiskFull, CString& strFault,
                                   CString& strFaultFile)
{
    bDiskFull = false;
    // A file that cannot be made is told by the name it becomes, never by its temporary name.
    auto tellNotMade = [&](const CString& strFile, const CString& strShown, const CFileException& error) {
        strFault = DescribeWriteFault(strFile, strShown, error);
        strFaultFile = ShownPath(strShown);
        TellUser(strFault, __LINE__);
        return false;
    };
    CStdioFile file;
    CFileException openError(CFileException::none, strStagedJob);
    if (!CEavFile::CreateFileRepeat(strStagedJob, file, 0, openError))
        return tellNotMade(strJobPath, strFinalJob, openError);
    // A fault of a file's own write (a disk that fills mid-file) reaches the handler below as the file fault it
    // is, so that a full disk is asked about wherever it struck: the job data's writers pass it on as a general
    // exception.
    auto writing = [](const CStdioFile& target, const std::function<void()>& fnWrite) { CTarmexJobFilePair::RunWriter(target, fnWrite); };
    CString strCurrent = strJobPath;
    bool bSideWritten = false;
    try {
        writing(file, [&] { m_Job.CreateJob(&file, GetSettingsRow().GetOutPutPbzFile()); });
        if (!strSidePath.IsEmpty()) {
            CStdioFile sideFile;
            if (!CEavFile::CreateFileRepeat(strStagedSide, sideFile, 0, openError)) {
                file.Abort();
                return tellNotMade(strSidePath, strSidePath, openError);
            }
            strCurrent = strSidePath;
            writing(sideFile, [&] { m_Job.CreateCompressListFile(&sideFile, strSidePath); });
            sideFile.Close();
            bSideWritten = true;
            strCurrent = strJobPath;
        }
        WriteJobFileEnd(&file, m_bAutomaticTestMode);
        file.Close();
        return true;
    } catch (CFileException* pException) {
        // Any write or close error fails the job: a file the machine reads must be whole. Neither file
        // has taken its name yet; the side file written already belongs to no job file and goes.
        bDiskFull = pException->m_cause == CFileException::diskFull;
        const CString strShown = strCurrent == strJobPath ? strFinalJob : strCurrent;
        strFault = DescribeWriteFault(strCurrent, strShown, *pException);
        // The folder that is full is the one named: the temporary folder's where the job file is written there.
        strFaultFile = strShown == strCurrent ? ShownPath(strShown)
                                              : ShownPath(strShown) + L", " + ShownPath(PathFromCString(strCurrent).parent_path());
        pException->Delete();
        file.Abort();
        if (bSideWritten)
            CAtomicFile::RemoveTemporary(strStagedSide);
        if (!bDiskFull)
            TellUser(strFault, __LINE__);
        else
            Trace(strFault, __LINE__);
        return false;
    }
}

bool CPbzAluCreator::DecideSideNameOwner()
{
    try {
        const CTarmexJobFilePair::EVerdict eVerdict = m_Pair.DecideSideNameOwner();
        m_Pair.Tell(eVerdict);
        return eVerdict != CTarmexJobFilePair::EVerdict::eRefusedForItsJob;
    } catch (CFileException* pException) {
        const CString strFault = DescribeFileFault(pException->m_strFileName, *pException);
        pException->Delete();
        TellUser(strFault, __LINE__);
        return false;
    }
}

bool CPbzAluCreator::PublishPendingJob(CString& strJobPath)
{
    for (int iAttempt = 0;; ++iAttempt) {
        try {
            CTarmexJobFilePair::EVerdict eSide = CTarmexJobFilePair::EVerdict::eUnchanged;
            {
                // An interrupt waits for the renames alone, not for the folder's lock before them: once the pair
                // stands, the run ends as a job that made it.
                std::optional<CJobInterrupts::CHold> hold;
                eSide = m_Pair.Publish([&] { hold.emplace(); });
                CJobInterrupts::FilesStand();
            }
            m_strReservedJobName.Empty();
            strJobPath = m_Pair.GetJobPath();
            m_Pair.Tell(eSide);
            return true;
        } catch (CFileException* pException) {
            // A run with other settings took the number meanwhile: the next free number is ours.
            if (m_bPendingNumbered && pException->m_lOsError == EEXIST && iAttempt < 100) {
                pException->Delete();
                const fs::path pathFolder = PathFromCString(m_Pair.GetJobPath()).parent_path();
                try {
                    m_strReservedJobName = m_FileNames.ReserveTarmexFileName(
                        [&](const CString& strName) { return IsJobNameTaken(CStringFromPath(pathFolder / PathFromCString(strName))); });
                } catch (CEavException&) {
                    ForgetPendingJob();
                    throw;
                }
                m_Pair.MoveTo(CStringFromPath(pathFolder / PathFromCString(m_strReservedJobName)));
                continue;
            }
            const CString strFault = DescribeFileFault(pException->m_strFileName, *pException);
            pException->Delete();
            // Files a standing journal names are its own: a later run's clean-up takes the pair back. Until
            // then its files may stand under their names, so their number stays used: a gap, never a number
            // that a machine meets twice.
            if (m_Pair.IsJournalStanding()) {
                m_Pair.LeaveToJournal();
                m_strReservedJobName.Empty();
            }
            ForgetPendingJob();
            TellUser(strFault, __LINE__);
            return false;
        }
    }
}

bool CPbzAluCreator::PublishFinalJobFile(const std::vector<std::uint8_t>& vctHeld, const CPbzSavedBars& last, CString& strFinalPath,
                                         bool bFiltered)
{
    if (LeftNoBar(vctHeld, last, strFinalPath, bFiltered) || !DecideSideFile(vctHeld))
        return false;
    if (!PublishPendingJob(strFinalPath))
        return false;
    RecordFinalJobFile(strFinalPath);
    TellWhatTheJobFileHolds(&vctHeld, bFiltered);
    return true;
}

bool CPbzAluCreator::LeftNoBar(const std::vector<std::uint8_t>& vctHeld, const CPbzSavedBars& last, const CString& strFinalPath,
                               bool bFiltered)
{
    // A job file of no bar is no job, whatever step left every bar out: the summary names them, and nothing is
    // published.
    if (!last.GetBlocks().empty())
        return false;
    TellWhatTheJobFileHolds(&vctHeld, bFiltered);
    TellUser(CEavException::FormatText(L"The job file %s would hold no bar: the %s left every bar out (see the job summary); no job "
                                       L"file was made",
                                       ShownPath(strFinalPath), bFiltered ? L"filter run" : L"length split"),
             __LINE__);
    return true;
}

void CPbzAluCreator::RecordFinalJobFile(const CString& strFinalPath)
{
    if (m_Pair.HasSideFile())
        AddFilename(m_Pair.GetSidePath());
    RecordMadeJobFile(m_FileNames, strFinalPath);
    AddFilename(strFinalPath);
}

void CPbzAluCreator::ForgetPendingJob() noexcept
{
    m_Pair.Discard();
    if (!m_strReservedJobName.IsEmpty()) {
        const CString strName = m_strReservedJobName;
        m_strReservedJobName.Empty();
        try {
            m_FileNames.GiveBackTarmexFileName(strName);
        } catch (CEavException& e) {
            // The number stays used: a gap, never a number given twice.
            CEavTracer::GetObjectW().Trace(e, true);
        }
    }
}

bool CPbzAluCreator::SplitForMaxLength(const CString& strSource, const CString& strTarget, bool bWriteAll, CPbzSavedBars* pSaved)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CTarmexSettingsData row = GetSettingsRow();
        const long lType = m_pTarmexMachine->GetType();
        const bool bChangeStartEnd = lType == 30343 || lType == 30345 || lType == 30766;
        // The file is split a bar at a time: the job data and the project are still held, so the job
        // file is never held whole beside them. A bar the model leaves unsplit has been named to the
        // user; the file is written all the same.
        long lInOnePass = 0;
        const bool bSaved = CPbzJob::SplitFile(strSource, strTarget, row.GetMaxLengthStanding(), row.GetMaxLengthOption(),
                                               bChangeStartEnd, bWriteAll, nullptr, &lInOnePass, pSaved);
        // A user who reads that long bars are split must learn why some of them were not.
        if (bSaved && lInOnePass > 0)
            CTarmexJobSummary::GetObjectW().BarsInOnePass(lInOnePass, row.GetMaxLengthStanding());
        return bSaved;
    });
}

void CPbzAluCreator::AddFilename(CString strName)
{
    s_vctGeneratedFilenames.push_back(strName);
}

void CPbzAluCreator::AddFilenames(std::vector<CString> vctNames)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (const CString& strName : vctNames)
            AddFilename(strName);
    });
}

void CPbzAluCreator::DumpJob(long lKind, const wchar_t* pszFile)
{
    // A diagnostic dump that cannot be written is traced; the job goes on.
    EavTraceChain(s_pszSource, __LINE__, [&] {
        const CPbzDumpSetting* pSetting = CPbzDBHandling::GetObjectW()->GetObjectDumpSetting();
        const IItem* pItem = GetItem();
        if (!pSetting || !pSetting->IsSet(lKind) || !pItem)
            return;
        m_Job.DumpToXml(pSetting->GetDumpPath(lKind, pItem->GetJobID(), pItem->GetItemID()) + pszFile);
    });
}

// Host queries ------------------------------------------------------------------------------------------------

long CPbzAluCreator::GetFittingTypeIDFromTexNo(long& lTextNo)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> long {
        if (lTextNo <= 0)
            return 0;
        if (const long lID = DoorFittingTypesGetID(lTextNo); lID > 0)
            return lID;
        if (const long lID = DoorFittingsGetFittingTypeIDFromModelTypeTextNo(lTextNo); lID > 0)
            return lID;
        return WindowsFittingsGetFittingType(lTextNo);
    });
}

long CPbzAluCreator::GetFittingTypeID(CString strArticle, long lKind, long& lTextNo)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> long {
        if (CPbzTools::IsWindow(lKind))
            return WindowsFittingsGetFittingType(strArticle);
        lTextNo = DoorFittingsGetFittingTypeTextNo(strArticle);
        long lCopy = lTextNo;
        return GetFittingTypeIDFromTexNo(lCopy);
    });
}

long CPbzAluCreator::GetDoorHandleFittingTypeID(CString strArticle, long& lTextNo)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> long {
        lTextNo = DoorFittingsGetDoorHandleTextNo(strArticle);
        long lCopy = lTextNo;
        return GetFittingTypeIDFromTexNo(lCopy);
    });
}

CEavAttrList CPbzAluCreator::GetBoltData(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return ToolsGetBoltData(strArticle); });
}

CEavAttrList CPbzAluCreator::GetLockData(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return ToolsGetLockData(strArticle); });
}

double CPbzAluCreator::GetRebateWeltOuter(CString strArticle, long lOpeningDirection)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        return CTarmexDBHandling::GetObjectRebateProfileData()->GetWeltOuter(strArticle, lOpeningDirection);
    });
}

void CPbzAluCreator::DuringCheckMatPotItem() {}

void CPbzAluCreator::SetOptimizeListToOptimization()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::shared_ptr<IOptPbzBarCodeNr> pBarCodes =
            EavGetComApp()->GetFactory()->CreateObjectAs<IOptPbzBarCodeNr>(L"OptPbzBarCodeNr");
        m_Job.HandOverOptimizeListProductionBatch([&](long lNumber, long lBatch) {
            pBarCodes->AddBarCodeNrEntry(lNumber, ToString(lBatch));
            pBarCodes->AddOptNrCount(lNumber, m_Job.HasWorking(lNumber));
        });
        if (IOptFacade* pFacade = GetOptFacade())
            pFacade->SetChangedBarCodeNr(pBarCodes);
    });
}

void CPbzAluCreator::SetValidUseCases()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexDBHandling::GetObjectTarmexValidUseCase()->LoadTarmexUseCases();
        SetValidUseCase(CTarmexDBHandling::GetObjectTarmexValidUseCase());
    });
}

// The output filter -------------------------------------------------------------------------------------------

CString CPbzAluCreator::BuildFilterQuestion(const CString& strFilterName) const
{
    const CPbzFilterSetList filters;
    const CTVector<CString> vctNames = filters.GetAllFilterNames();
    const auto it = std::find(vctNames.begin(), vctNames.end(), strFilterName);
    const long lIndex = it == vctNames.end() ? -1 : static_cast<long>(it - vctNames.begin());
    CString strQuestion;
    // Name and description come from the settings and the rules (another workshop's backup brings them):
    // quoted, so that the question stays one line of a readable length.
    strQuestion.Format(DbiGetText(30550), (QuotedText(strFilterName) + L": " + QuotedText(filters.GetDescription(lIndex))).GetString());
    return strQuestion;
}

bool CPbzAluCreator::RunFilter(const CString& strSource, const CString& strTarget, bool bWriteAll, CPbzSavedBars* pSaved)
{
    CPbzFilter filter;
    return filter.DoJob(strSource, strTarget, false, bWriteAll, pSaved);
}

std::vector<std::uint8_t> CPbzAluCreator::RecordsHeld(const CPbzSavedBars* pFiltered, const CPbzSavedBars* pSplit) const
{
    const size_t nRecords = m_Job.GetWrittenRecords().size();
    // Each step's blocks name the bar of the file it read: the first step read one bar a record the job
    // wrote, the length split after a filter run the filter's blocks.
    const CPbzSavedBars& first = pFiltered ? *pFiltered : *pSplit;
    if (first.GetBarsRead() != nRecords || (pFiltered && pSplit && pSplit->GetBarsRead() != pFiltered->GetBlocks().size())) {
        Trace(L"CPbzAluCreator::RecordsHeld() - the job file read back holds other bars than were written", __LINE__);
        return {};
    }
    std::vector<std::uint8_t> vctHeld(nRecords, 0);
    for (const CPbzSavedBars::SBlock& block : (pSplit ? *pSplit : *pFiltered).GetBlocks()) {
        const std::uint32_t nRecord = pFiltered && pSplit ? pFiltered->GetBlocks()[block.nBar].nBar : block.nBar;
        vctHeld[nRecord] |= s_nStands | (block.bMachiningLine ? s_nMachined : 0);
    }
    return vctHeld;
}

bool CPbzAluCreator::DecideSideFile(const std::vector<std::uint8_t>& vctHeld)
{
    const std::vector<CTarmexJobData::SWrittenRecord>& vctRecords = m_Job.GetWrittenRecords();
    CTarmexJobFilePair::CHeldBars held = vctHeld.empty() ? CTarmexJobFilePair::CHeldBars::CannotBeTold() : CTarmexJobFilePair::CHeldBars();
    for (size_t i = 0; i < vctHeld.size(); ++i)
        held.Bar(vctRecords[i].lRepetition, (vctHeld[i] & s_nStands) != 0);
    try {
        m_Pair.DecideSide(held, [&](CStdioFile& sideFile) {
            std::vector<bool> vctStands(vctHeld.size());
            for (size_t i = 0; i < vctHeld.size(); ++i)
                vctStands[i] = (vctHeld[i] & s_nStands) != 0;
            m_Job.WrittenRecordsStand(vctStands);
            bool bListed = false;
            m_Job.CreateCompressListFile(&sideFile, m_Pair.GetSidePath(), &bListed);
            return bListed;
        });
    } catch (CFileException* pException) {
        const CString strFault = DescribeWriteFault(m_Pair.GetSidePath(), m_Pair.GetSidePath(), *pException);
        pException->Delete();
        TellUser(strFault, __LINE__);
        return false;
    }
    return true;
}

void CPbzAluCreator::TellWhatTheJobFileHolds(const std::vector<std::uint8_t>* pHeld, bool bFiltered)
{
    const std::vector<CTarmexJobData::SWrittenRecord>& vctRecords = m_Job.GetWrittenRecords();
    const CTVector<CTarmexPartData>& vctParts = m_Job.GetParts();
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    auto headOf = [&](const CTarmexJobData::SWrittenRecord& record) {
        CTarmexHead head = vctParts[record.nPart].Head();
        head.SetOptimizeNumber(record.lOptimizeNumber);
        head.SetRepetition(record.lRepetition);
        return head;
    };
    const std::unordered_map<size_t, CString>& mapRefusals = m_Job.GetRecordRefusals();
    if (!pHeld) {
        // In the file's order, as the summary names the first few.
        std::vector<size_t> vctRefused;
        vctRefused.reserve(mapRefusals.size());
        for (const auto& [nRecord, strRefused] : mapRefusals)
            vctRefused.push_back(nRecord);
        std::sort(vctRefused.begin(), vctRefused.end());
        for (size_t nRecord : vctRefused) {
            const CTarmexJobData::SWrittenRecord& record = vctRecords[nRecord];
            summary.RecordWithoutMachiningLine(vctParts[record.nPart].GetWorkPiece(), headOf(record), mapRefusals.at(nRecord));
        }
        return;
    }
    // A file read back otherwise than it was written cannot be told bar by bar: nothing is claimed, and the
    // summary says so.
    if (pHeld->empty()) {
        summary.WrittenCannotBeTold();
        return;
    }
    for (size_t nRecord = 0; nRecord < pHeld->size(); ++nRecord) {
        const CTarmexJobData::SWrittenRecord& record = vctRecords[nRecord];
        const auto itRefused = mapRefusals.find(nRecord);
        CPbzWorkPiece* pPiece = vctParts[record.nPart].GetWorkPiece();
        if (((*pHeld)[nRecord] & s_nStands) == 0)
            summary.RecordLeftOut(pPiece, headOf(record),
                                  itRefused != mapRefusals.end() ? itRefused->second
                                  : bFiltered                   ? CString(L"the filter left its block no machining line")
                                                                : CString(L"its block held no machining line"),
                                  static_cast<long>(record.nRecord), CTarmexJobSummary::eNoMachiningLine);
        else if (((*pHeld)[nRecord] & s_nMachined) == 0 && itRefused != mapRefusals.end())
            summary.RecordWithoutMachiningLine(pPiece, headOf(record), itRefused->second);
    }
}
