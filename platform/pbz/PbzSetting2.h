#pragma once

// The machining base library's registry settings: the same store and the same operations as the
// framework's settings (Open(path, create), GetValueAsLong(name, create, default), GetValueAsString,
// SetValue), under the name the machining code uses.

#include "eav/EavSettings.h"

class CPbzSetting2 : public EavSettings
{
public:
    CPbzSetting2() = default;
    // Opens strPath like Open; throws CEavException naming the key when it cannot be opened.
    explicit CPbzSetting2(const CString& strPath, bool bCreate = true);
};

// The key of the machining base library's own values (dump setting, last job), under the company path.
CString PbzGetSettingsPath();
