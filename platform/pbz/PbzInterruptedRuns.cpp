#include "pbz/PbzInterruptedRuns.h"

#include "afx/AtomicFile.h"
#include "afx/Path.h"
#include "pbz/PbzMDFRestoreRecord.h"

void CPbzInterruptedRuns::SettleBeforeReading(const std::filesystem::path& hostData, const CString& strMarkDatabase) noexcept
{
    // The file sets of ended runs beside the file and its record, judged by their processes; a record's own
    // set whose process number was given again is settled by the record's lock inside Finish, before it reads.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(hostData, ec);
    const CString strName = CStringFromPath(whole.filename());
    const CString strRecord = CStringFromPath(CPbzMDFRestoreRecord::PathOf(whole).filename());
    CAtomicFile::RemoveAbandoned(CStringFromPath(whole.parent_path()),
                                 [&](const CString& strOf) { return strOf == strName || strOf == strRecord; });
    CPbzMDFRestoreRecord::Finish(hostData);
    CPbzMDFRestoreRecord::RemoveMarksWithoutRecord(strMarkDatabase);
}
