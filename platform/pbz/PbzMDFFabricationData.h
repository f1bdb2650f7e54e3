#pragma once

// CPbzMDFFabricationData: where the host's fabrication data come from and how the machining base
// library reads them again. The loader of the host master data names its file and a reader (SetSource);
// InitFabricationData reads the fabrication data of that file afresh and puts them in place of the ones
// CPbzDBHandling holds. While a fabrication-data import waits for its commit (CPbzMDFBackupHelper), the
// file that import wrote is read instead, so that everything after the import sees what it brings.
// Host thread only.

#include <filesystem>
#include <functional>

class CPbzMDFFabricationData
{
public:
    // Reads the fabrication data of a host master data file and installs them (CPbzDBHandling::
    // SetMDFAluFacades). Throws CEavException naming the file and the fault; nothing is installed then.
    using Reader = std::function<void(const std::filesystem::path& path)>;

    // The host master data file the fabrication data came from, and its reader.
    static void SetSource(const std::filesystem::path& path, Reader fnReader);
    // No host master data: the fabrication data have no file.
    static void ClearSource();
    // The file of SetSource; empty without host master data.
    static const std::filesystem::path& GetSourceFile();

    // Reads the fabrication data again: from the file a pending import wrote, else from the source
    // file. Nothing without host master data. Faults throw CEavException; the data held stay then.
    void InitFabricationData();
};
