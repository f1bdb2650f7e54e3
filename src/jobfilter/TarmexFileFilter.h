#pragma once

// CTarmexFileFilter: the command that filters an existing job file. The user chooses a ".pbz" file, the
// cached rule data is released (so that the run and everything after it read the database afresh),
// the current filter runs over the file with the work-from-profile flag of a fresh machine model, and
// the user chooses where the result goes. Holds nothing between calls.

#include "eav/EavObject.h"
#include "jobfilter/PbzFilter.h"

class CTarmexFileFilter : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFileFilter)
public:
    CTarmexFileFilter() = default;
    CTarmexFileFilter(const CTarmexFileFilter&) = default;
    ~CTarmexFileFilter() override = default;

    // Runs the command with its open and save dialogs. A cancelled open dialog changes nothing. A
    // failure is shown to the user and traced; the command then returns normally. A user's abort passes
    // on to the host.
    void TarmexFileFilter();

    // The command's road once the source is chosen: releases the cached rule data, reads the machine
    // model's work-from-profile flag, loads the filter named strFilterName (empty: the add-in value
    // "Filtername"; texts 30695, 30696) and runs it over strSource into the target chooseTarget picks
    // (proposing strTarget, or the source where it is empty: the filtered file is written beside the
    // proposal first), showing source and target afterwards. strTarget holds the target written.
    // A failing filter line or database throws CEavException; nothing is written then.
    CPbzFilter::EJobResult FilterFile(const CString& strSource, const CString& strFilterName,
                                      const CPbzFilter::TargetChooser& chooseTarget, CString& strTarget);

    // The open dialog: title text 30658, the last job file ("PfadLetzteTarmexDatei") as initial file.
    // False when the user chose no file.
    static bool ChooseSourceInDialog(CString& strSource);
};
