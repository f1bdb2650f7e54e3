#pragma once

// The machining base library's data handling: the dump setting and the system data that its users
// share. The dump setting is read from the settings on first use and read again after Clear; the system
// data is the host's and survives Clear.

#include "pbz/PbzDumpSetting.h"
#include "pbz/PbzSystemData.h"

#include <optional>

class CPbzDBHandling
{
public:
    static CPbzDBHandling* GetObjectW();

    // The dump setting (read from the settings on first use). May throw CEavException when the settings
    // file is broken.
    const CPbzDumpSetting* GetObjectDumpSetting();
    // Replaces the dump setting (the host's command line, tests); Clear forgets it again.
    void SetDumpSetting(const CPbzDumpSetting& setting) { m_DumpSetting = setting; }
    CPbzSystemData* GetSystemData() { return &m_SystemData; }

    // Forgets what was read from the settings, so that the next job reads it afresh.
    void Clear() { m_DumpSetting.reset(); }

    CPbzDBHandling(const CPbzDBHandling&) = delete;
    CPbzDBHandling& operator=(const CPbzDBHandling&) = delete;

private:
    CPbzDBHandling() = default;
    std::optional<CPbzDumpSetting> m_DumpSetting;
    CPbzSystemData m_SystemData;
};
