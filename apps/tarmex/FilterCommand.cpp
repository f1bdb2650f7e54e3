#include "FilterCommand.h"

#include "afx/AtomicFile.h"
#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/RunMark.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/JobInterrupts.h"
#include "eav/MessageBox.h"
#include "job/TarmexFilteredPair.h"
#include "job/TarmexJobFile.h"
#include "jobfilter/PbzFilterSetList.h"
#include "jobfilter/TarmexFileFilter.h"
#include "pbz/PbzSetting2.h"

#include <filesystem>
#include <cstddef>
#include <iostream>
#include <string>

static const wchar_t* const s_pszSource = L".\\FilterCommand.cpp";

namespace {

// Whether the settings name a filter for runs without --filter.
bool HasChosenFilter()
{
    CPbzSetting2 setting(EavSettings::GetCompanyPath() + L"\\PbzAddin", true);
    return setting.HasValue(L"Filtername") && !setting.GetValueAsString(L"Filtername", false, nullptr).IsEmpty();
}

// How many stored filter names the hint lists; the rest is counted.
constexpr size_t s_nListedFilterNames = 100;

// The names of the filters the rules hold, for the user who did not choose one, on one line. The names
// come from the rules, which another workshop's backup may have brought: each is quoted, and a list of
// thousands ends in a count.
std::string StoredFilterNames()
{
    const CTVector<CString> vctNames = CPbzFilterSetList().GetAllFilterNames();
    if (vctNames.empty())
        return "none";
    std::string str;
    for (size_t i = 0; i < vctNames.size() && i < s_nListedFilterNames; ++i)
        str += (i == 0 ? "" : ", ") + QuotedText(vctNames[i]).ToUtf8();
    if (vctNames.size() > s_nListedFilterNames)
        str += " (and " + std::to_string(vctNames.size() - s_nListedFilterNames) + " more)";
    return str;
}

// Whether the target names the source file itself, under whatever spelling ("./a.pbz", a link, a
// second hard link): writing it would destroy the job being read, without the question the proposal asks.
bool IsTheSourceItself(const std::filesystem::path& pathSource, const std::filesystem::path& pathTarget)
{
    std::error_code ec;
    if (CFolderCall::EquivalentNamed(pathSource, pathTarget, ec))
        return true;
    // A target that is not there yet may still resolve to the source's place (a dangling spelling).
    const std::filesystem::path canonicalSource = CFolderCall::WeaklyCanonicalNamed(pathSource, ec);
    return !ec && canonicalSource == CFolderCall::WeaklyCanonicalNamed(pathTarget, ec) && !ec;
}

// What an interrupt leaves of a filter: the target is whole until the filtered job takes its name.
const CJobInterrupts::SWords s_filterInterrupts{
    " ended the filter before its job file stood: the target is left as it was (what the filter left is removed by the next run)\n",
    " held off: the filtered job file is being written; the run ends once it stands\n",
    " held off too: the filtered job file is being written; the run ends once it stands\n",
    " came after the filtered job file stood: it is kept, and the run ends as a filter that wrote it\n",
    " again: the filtered job file stands and is kept; the run ends now\n",
    "the filtered job file now stands: the ",
    " held off came after it stood; it is kept, and the run ends as a filter that wrote it\n",
};

} // namespace

const CJobInterrupts::SWords& FilterInterruptWords() { return s_filterInterrupts; }

int RunFilterCommand(const CFilterOptions& options)
{
    CJobInterrupts::Install(&s_filterInterrupts);
    try {
        SetUpHost(options.host);
        RefuseNameNotUtf8(options.pathSource, L"job file");
        if (options.pathTarget)
            RefuseNameNotUtf8(*options.pathTarget, L"target file");
        if (options.host.pathOut)
            RefuseNameNotUtf8(*options.host.pathOut, L"output folder");
        if (options.pathTarget && IsTheSourceItself(options.pathSource, *options.pathTarget)) {
            std::cerr << "tarmex: error: the target " << ShownPath(*options.pathTarget).ToUtf8() << " is the job file "
                      << ShownPath(std::filesystem::absolute(options.pathSource)).ToUtf8()
                      << " itself, which the filter reads; give another target, or none to be asked whether the source is replaced"
                      << std::endl;
            return eExitError;
        }
        // Read from and written into the files the names lead to, in the folders judged: a link the user named stays
        // that link, to the filtered job; a link on the way of a user who may not write what it leads to is not
        // followed, and a folder swapped later leads nothing of the filter elsewhere. The dialogs the two paths stand
        // for give full paths, and the target is recorded as the last job file.
        const std::filesystem::path pathSourceFile = HoldFileNamedForTheRun(options.pathSource, L"job file", L"nothing was written",
                                                                                    CHeldFolder::EWrite::eRead);
        const std::filesystem::path pathTargetFile =
            options.pathTarget ? HoldFileNamedForTheRun(*options.pathTarget, L"target file", L"nothing was written", CHeldFolder::EWrite::eRead)
                               : std::filesystem::path();
        const CString strSource = CStringFromPath(pathSourceFile);
        const CString strNamedTarget = options.pathTarget ? CStringFromPath(pathTargetFile) : CString();
        // A folder (a link to one included) is refused as what it is, before any bar is read or a leftover judged.
        if (options.pathTarget)
            EavCatchChain(s_pszSource, __LINE__, [&] { CTarmexFilteredPair::RefuseFolderTarget(strNamedTarget); });
        // A filter killed before its file took its name leaves the whole new file under a temporary name beside
        // the file it was to replace: removed here, and told, as the job does with its own. One killed while its
        // pair took its names leaves their journal, which names the job file and the side file it removes: both
        // are judged as one set, so the earlier pair is put back whole.
        for (const CString& strJobFile : {strSource, strNamedTarget}) {
            if (strJobFile.IsEmpty())
                continue;
            const std::filesystem::path pathJob = PathFromCString(strJobFile);
            const std::string strJobName = pathJob.filename().string();
            const std::string strSideName = PathFromCString(GetCompressListFilePath(strJobFile)).filename().string();
            CAtomicFile::RemoveAbandoned(CStringFromPath(pathJob.parent_path()), [&](const CString& strOf) {
                const std::string strName = strOf.ToUtf8();
                return CRunMark::CarriesTarget(strName, strJobName) || CRunMark::CarriesTarget(strName, strSideName);
            });
        }
        // The file rewritten is judged only once a killed run's journal has put back the earlier file, which it kept
        // under a second name of its own.
        if (const CString strRefusal = options.pathTarget
                                           ? CHeldFolder::RefuseSeveralNames(pathTargetFile, *options.pathTarget, L"target file", L"nothing was written")
                                           : CHeldFolder::RefuseSeveralNames(pathSourceFile, options.pathSource, L"job file", L"nothing was written");
            !strRefusal.IsEmpty())
            throw CEavException(strRefusal);
        // A released job file's side file lies in the output folder, which the filter is told as the job was.
        if (options.host.pathOut)
            CTarmexFilteredPair::SetOutputFolder(CStringFromPath(WholePath(*options.host.pathOut)));
        const CString strFilterName = options.strFilterName ? CString::FromUtf8(*options.strFilterName) : CString();
        // The target as the save dialog would give it: a named file is taken as it is; the proposal,
        // the source itself, only after the question the dialog asks before it replaces a file.
        const CPbzFilter::TargetChooser chooseTarget = [&](CString& strTarget) {
            if (options.pathTarget) {
                strTarget = strNamedTarget;
                return true;
            }
            strTarget = strSource;
            // The filtered file waits under its temporary name: a Ctrl-C at the question ends the run, the source
            // as it was.
            const CJobInterrupts::CLetGo letGo;
            return DbiQuestionBox(CEavException::FormatText(L"%s exists already. Replace it?", ShownPath(strTarget)));
        };
        // A named target is proposed, so that the filtered file is written in its folder from the start.
        CString strTarget = strNamedTarget;
        switch (CTarmexFileFilter().FilterFile(strSource, strFilterName, chooseTarget, strTarget)) {
        case CPbzFilter::JobWritten:
            // Escaped as the job's list of files made: a line feed in a name must not make one file two lines.
            std::cout << ShownPath(strTarget).ToUtf8() << std::endl;
            return eExitSuccess;
        case CPbzFilter::JobCancelled:
            std::cerr << "tarmex: the filtered job was not written: the replacement of " << ShownPath(strSource).ToUtf8()
                      << " was declined" << std::endl;
            return eExitCancelled;
        case CPbzFilter::JobFailed:
            break;
        }
        std::cerr << "tarmex: error: " << ShownPath(strSource).ToUtf8() << " was not filtered" << std::endl;
        if (!options.strFilterName && !HasChosenFilter())
            std::cerr << "tarmex: give the filter with --filter NAME; stored filters: " << StoredFilterNames() << std::endl;
        return eExitError;
    } catch (const CEavUserAbortException&) {
        std::cerr << "tarmex: the filter run was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavException& e) {
        return ReportError(e);
    }
}
