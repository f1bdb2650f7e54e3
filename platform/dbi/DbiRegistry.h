#pragma once

// CDbiRegistry: the shared connections, one per logical database, opened on first use. Internal to the
// database layer.

#include "afx/String.h"

#include <map>
#include <memory>

class CDbiConnection;

class CDbiRegistry
{
public:
    // The shared connection of a canonical logical name, or null.
    static std::shared_ptr<CDbiConnection> Find(const CString& strCanonical);
    // Stores pConnection as the shared connection of the name; null forgets the name's connection.
    static void Store(const CString& strCanonical, const std::shared_ptr<CDbiConnection>& pConnection);
    // Forgets every shared connection (each closes when its last user lets it go).
    static void CloseAll();

private:
    static std::map<CString, std::shared_ptr<CDbiConnection>>& Map();
};
