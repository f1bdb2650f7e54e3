#pragma once

// The machining base library's dump setting: a bit set of the diagnostic dumps to write (0x10, 0x20,
// 0x40 the steps of a part's completion, 0x80 the job, 0x100 the job after a filter run) and the folder
// they go to. Read from the settings value "DumpSetting" (long, default 0) and "DumpPath" (text; empty:
// the folder "tarmex-dumps" in the system's temporary folder) under PbzGetSettingsPath().

#include "afx/String.h"

class CPbzDumpSetting
{
public:
    CPbzDumpSetting() = default;
    CPbzDumpSetting(long lSetting, CString strDirectory) : m_lSetting(lSetting), m_strDirectory(std::move(strDirectory)) {}

    // The settings' dump setting and folder (a missing value gives the default). May throw
    // CEavException when the settings file is broken.
    static CPbzDumpSetting ReadFromSettings();

    long GetDumpSetting() const { return m_lSetting; }
    // True when every bit of lKind is set.
    bool IsSet(long lKind) const { return lKind != 0 && (m_lSetting & lKind) == lKind; }
    const CString& GetDirectory() const { return m_strDirectory; }

    // The folder for a dump of kind lKind of the job and item, with a trailing separator, so that the
    // caller appends the file name: <dump folder>/<job id>_<item id>/<kind in hex>/. The folder is made
    // when it is missing; throws CEavException naming it when it cannot be made.
    CString GetDumpPath(long lKind, long lJobID, long lItemID) const;

private:
    long m_lSetting = 0;
    CString m_strDirectory; // empty: the default folder
};
