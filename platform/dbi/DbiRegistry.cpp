#include "dbi/DbiRegistry.h"

#include "dbi/DbiConnection.h"

std::map<CString, std::shared_ptr<CDbiConnection>>& CDbiRegistry::Map()
{
    static std::map<CString, std::shared_ptr<CDbiConnection>> s_map;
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
