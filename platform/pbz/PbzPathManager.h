#pragma once

// CPbzPathManager: the folders of the machining software. The machining directory holds what is
// delivered with the machining software beside the rules (its "bin" folder: the table-number update
// script). Host thread only.

#include "afx/String.h"

class CPbzPathManager
{
public:
    // The one path manager of the process.
    static CPbzPathManager* GetPbzObject();

    // The machining directory: the product setting "MachiningDirectory" when it is set and not empty,
    // else the folder of the rules databases. A settings file that cannot be read counts as no setting.
    CString GetPbzDirectory() const;

    CPbzPathManager(const CPbzPathManager&) = delete;
    CPbzPathManager& operator=(const CPbzPathManager&) = delete;

private:
    CPbzPathManager() = default;
};

// The product setting that names the machining directory.
inline constexpr const wchar_t* g_pszSettingMachiningDirectory = L"MachiningDirectory";
