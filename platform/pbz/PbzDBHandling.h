#pragma once

// The machining base library's data handling: the dump setting, the system data and the fabrication
// data that its users share. The dump setting is read from the settings on first use and read again
// after Clear; the system and fabrication data are the host's and survive Clear.

#include "pbz/PbzAluFittings.h"
#include "pbz/PbzDumpSetting.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzSystemData.h"

#include <map>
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
    // The fabrication data of the number; an empty record (every value 0 or false) for a number the
    // master data does not have. The host's master data: it survives Clear.
    const CPbzMDFAluFacade* GetObjectMDFAluFacade(long lFabricationDataNo) const;
    // Whether the host data hold the fabrication data of the number.
    bool HasMDFAluFacade(long lFabricationDataNo) const { return m_mapMDFAluFacades.contains(lFabricationDataNo); }
    // Replaces all fabrication data (the loader of the host master data).
    void SetMDFAluFacades(const std::map<long, CPbzMDFAluFacade>& map) { m_mapMDFAluFacades = map; }

    // The host's fittings data (the fitting type of each fitting article). Master data: survives Clear.
    CPbzAluFittings* GetFittingsData() { return &m_AluFittings; }

    // Forgets what was read from the settings, so that the next job reads it afresh.
    void Clear() { m_DumpSetting.reset(); }

    CPbzDBHandling(const CPbzDBHandling&) = delete;
    CPbzDBHandling& operator=(const CPbzDBHandling&) = delete;

private:
    CPbzDBHandling() = default;
    std::optional<CPbzDumpSetting> m_DumpSetting;
    CPbzSystemData m_SystemData;
    std::map<long, CPbzMDFAluFacade> m_mapMDFAluFacades;
    // Fittings data
    CPbzAluFittings m_AluFittings;
};
