#pragma once

// The machining base library's system data: values of the profile systems (the welt) from the profile
// master, and the families of the host's kind numbers (fitting and opening kinds) that the predicates
// of CPbzTools ask about (CPbzTools::IsWindow asks whether a kind is of the family "Window").

#include "afx/String.h"
#include "eav/TVector.h"

#include <map>

class CPbzSystemData
{
public:
    // The welt of the system in millimetres; 0 for an unknown system. bOpenOut asks for the open-out
    // variant's welt, which the master data does not distinguish here.
    double GetSystemWelt(long lSystem, bool bOpenOut) const;
    // The depth of the system in millimetres; 0 for an unknown system.
    double GetSystemDepth(long lSystem) const;
    // The handle distance of the system in millimetres; 0 for an unknown system. The two flags (open-out
    // variant, double vent) select variants that the master data does not distinguish here.
    double GetSystemHandleDistance(long lSystem, bool bOpenOut, bool bDoubleVent) const;
    // The lock-cylinder distance of the system in millimetres; 0 for an unknown system.
    double GetSystemLockCylinderDistance(long lSystem) const;

    // True when the master data puts the kind number into the family (exact family name).
    bool IsKindOfFamily(long lKind, const CString& strFamily) const;
    // Replaces the kind numbers of a family.
    void SetKindFamily(const CString& strFamily, const CTVector<long>& vctKinds);
    const std::map<CString, CTVector<long>>& GetKindFamilies() const { return m_mapKindFamilies; }
    void Reset() { m_mapKindFamilies.clear(); }

private:
    std::map<CString, CTVector<long>> m_mapKindFamilies;
};
