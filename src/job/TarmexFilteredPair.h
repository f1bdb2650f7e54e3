#pragma once

// CTarmexFilteredPair: the road of a filter run over a user's job file (the command's and the dialog's), which
// writes the filtered job file as one pair with its side file (CTarmexJobFilePair). The filter writes no side file:
// filtered in place, the source's side file (beside it, or in the output folder for a released job file) stays where
// it lists none of the bars the filter left out, goes where it lists one or cannot be read as a side file, and is left
// to another job file that owns its name; the same holds for a released job file filtered into the output folder,
// where its side file lies; beside any other target the side file there goes with the publish, unless it is no side
// file of a job file beside it. Holds nothing between calls but the output folder a command gave.

#include "afx/String.h"
#include "jobfilter/PbzFilter.h"

#include <functional>

class CPbzSavedBars;

class CTarmexFilteredPair
{
public:
    // Filters strSource with filter into strTarget (the proposal; the target chosen on return) as one pair with the
    // side file beside it: the job file is written whole under a temporary name first, and only then published with
    // the pair's rules, so that an interrupt or a kill while it is written leaves the target and its side file as
    // they were. The filtered file is written beside the proposal, and chooseTarget is asked once every bar is
    // filtered (as the whole job's filter asked it): a target chosen elsewhere takes a copy of the filtered file.
    // What became of the side file is told. A proposal that is a folder is refused before any bar is read
    // (RefuseFolderTarget's exception passes on). A job file of no bar is no job: chooseTarget is not asked,
    // the bars left out are named, nothing is published, the target is told as it stays (one that stood) or as not
    // made (a new one), and the answer is JobFailed. JobFailed too where the source is no job file or the staged
    // file cannot be created (as CPbzJob::FilterFile), JobCancelled where chooseTarget chose none. fnBeforeWrite
    // and a fault of the filter or the files as for CPbzJob::FilterFile; pSaved, when given, receives what the
    // target holds of the source's bars.
    static CPbzFilter::EJobResult Save(CPbzFilter& filter, const CString& strSource, CString& strTarget,
                                       const CPbzFilter::TargetChooser& chooseTarget, bool bWriteAll,
                                       const std::function<void()>& fnBeforeWrite, CPbzSavedBars* pSaved);

    // Throws CFileException* (EISDIR: "… is a folder, not a file") where strTarget names a folder (or leads to one
    // through a link), which no job file can replace. A name that cannot be looked at is left to the write, which
    // tells why.
    static void RefuseFolderTarget(const CString& strTarget);

    // The output folder in which the side file of a released job file lies (see CTarmexJobFilePair::SidePathOf), as the
    // command was given it for the run; without one, the rules' settings row of the current machine type names it, as
    // for a job (a relative folder counts from the current directory); empty where neither does.
    static void SetOutputFolder(const CString& strFolder);
    static CString OutputFolder();
};
