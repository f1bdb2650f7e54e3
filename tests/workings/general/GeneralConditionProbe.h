#pragma once

// The conditions a general working names when it makes no macro: the dispatcher's machining class of
// its type run on the bar as the job runs it, between the job summary's start and end of the working.

#include "pbz/PbzWorking.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <string>

// The causes in the summary's words ("; " between them) when the working made no machining macro,
// else "made N macro(s)". The summary is emptied first.
inline std::string GeneralConditions(CPbzWorkPiece* pPiece, CPbzWorking& working)
{
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    summary.Reinitialize();
    working.SetExecuted(false);
    summary.WorkingStarted(working);
    CTVector<CTarmexMacro> vctMacros;
    const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindGeneral(working.GetWorkingType());
    EXPECT_NE(pfnEntry, nullptr) << working.GetWorkingType();
    if (pfnEntry)
        pfnEntry(pPiece, &working, vctMacros);
    const std::string strCauses = vctMacros.empty() ? summary.GetPendingCauses().ToUtf8()
                                                    : "made " + std::to_string(vctMacros.size()) + " macro(s)";
    summary.WorkingDone(working, vctMacros);
    summary.Reinitialize();
    return strCauses;
}
