#include "dbi/DbiRegistry.h"

#include "dbi/DbiConnection.h"

std::map<CString, std::shared_ptr<CDbiConnection>>& CDbiRegistry::Map()
{
    // Never destroyed: a connection closed as the program's static objects end would run SQLite (a last
    // checkpoint opens the shared-memory index) through objects already gone. The program closes them while
    // everything lives (DbiCloseAllDatabases); what is still open at exit is closed by the system.
    static auto& s_map = *new std::map<CString, std::shared_ptr<CDbiConnection>>;
    return s_map;
}

std::shared_ptr<CDbiConnection> CDbiRegistry::Find(const CString& strCanonical)
{
    auto it = Map().find(strCanonical);
    return it == Map().end() ? nullptr : it->second;
}

void CDbiRegistry::Store(const CString& strCanonical, const std::shared_ptr<CDbiConnection>& pConnection)
{
    if (pConnection)
        Map()[strCanonical] = pConnection;
    else
        Map().erase(strCanonical);
}

void CDbiRegistry::CloseAll()
{
    Map().clear();
}
