#pragma once

// Host master data given to a test as JSON text: loaded through the host's own loader, from a scratch
// file that is gone again once loaded.

#include <string_view>

// Loads strJson as the host master data (CHostDataFile::Load); throws as that loader does.
void LoadTestHostData(std::string_view strJson);
