/*
 * Finds the machining directory anew on each call: the product setting comes first, and the folder
 * of the rules databases stands in when the setting gives nothing.
 */
#include "pbz/PbzPathManager.h"

#include "afx/Path.h"
#include "dbi/DbiDatabase.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"

static const wchar_t* const s_pszSource = L".\\PbzPathManager.cpp";

CPbzPathManager* CPbzPathManager::GetPbzObject()
{
    static CPbzPathManager s_manager;
    return &s_manager;
}

CString CPbzPathManager::GetPbzDirectory() const
{
    try {
        EavSettings settings;
        if (settings.Open(EavSettings::GetProductPath(), false) && settings.HasValue(g_pszSettingMachiningDirectory)) {
            const CString strDirectory = settings.GetValueAsString(g_pszSettingMachiningDirectory, false, nullptr);
            if (!strDirectory.IsEmpty())
                return strDirectory;
        }
    } catch (CEavException& e) {
        CEavTracer::GetObjectW().Trace(e, true);
        // Tracing without rethrowing lets control run on to the return below, so a CEavException
        // from the settings costs the caller only the configured folder.
        CEavTracer::GetObjectW().Trace(L"MachiningDirectory unreadable: the rules folder is taken", s_pszSource, __LINE__);
    }
    return CStringFromPath(DbiGetRulesDataDirectory());
}
