/*
 * Writes the JSON to a scratch file, loads it and removes the file.
 */
#include "TestHostData.h"

#include "host/HostDataFile.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

void LoadTestHostData(std::string_view strJson)
{
    // Process id and counter together keep parallel test processes and repeated calls apart.
    static std::atomic<long> s_lNext = 0;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tarmex-host-data-" + std::to_string(::getpid()) + "-" + std::to_string(s_lNext++) + ".json");
    {
        // The inner block closes the stream, so the text is flushed before Load reads it.
        std::ofstream out(path, std::ios::binary);
        out << strJson;
    }
    struct SRemove
    {
        // Removal in a destructor also happens when Load throws.
        const std::filesystem::path& path;
        ~SRemove() { std::filesystem::remove(path); }
    } remove{path};
    CHostDataFile::Load(path);
}
