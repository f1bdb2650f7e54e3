#pragma once

// One profile system of the host's profile master: its id, name, kind and the families that the
// machining base library's predicates ask about (CPbzTools::IsFacade asks for "Facade", ...).
// A value: copy it freely.

#include "afx/String.h"
#include "eav/TVector.h"

#include <optional>

class CPamSystem
{
public:
    CPamSystem() = default;
    CPamSystem(long lID, CString strName, long lKind) : m_lID(lID), m_strName(std::move(strName)), m_lKind(lKind) {}

    // 0 for the empty record that stands for an unknown system.
    long GetID() const { return m_lID; }
    const CString& GetName() const { return m_strName; }
    // The system kind of the master data; -1 for the empty record.
    long GetKind() const { return m_lKind; }
    // The pseudo open-out system that rule rows of this system's open-out variant are keyed by; the
    // system's own id when it has none.
    long GetPseudoOpenOutSystem() const { return m_lPseudoOpenOutSystem > 0 ? m_lPseudoOpenOutSystem : m_lID; }
    // The welt of the system in millimetres (0 when the master data gives none), and the welt of its
    // open-out variant (the system's welt when the master data gives none of its own).
    double GetWelt() const { return m_dWelt; }
    double GetWeltOpenOut() const { return m_dWeltOpenOut.value_or(m_dWelt); }
    // The QV door system that a door system of the Dorvik family stands for; the system's own id when
    // the master data gives none.
    long GetQVSystem() const { return m_lQVSystem > 0 ? m_lQVSystem : m_lID; }
    // The system's depth, its handle distance and its lock-cylinder distance in millimetres (0 when the
    // master data gives none).
    double GetDepth() const { return m_dDepth; }
    double GetHandleDistance() const { return m_dHandleDistance; }
    double GetLockCylinderDistance() const { return m_dLockCylinderDistance; }

    // True when the master data puts the system into the family (exact, case-sensitive name).
    bool IsOfFamily(const CString& strFamily) const { return m_vctFamilies.Contains(strFamily); }
    const CTVector<CString>& GetFamilies() const { return m_vctFamilies; }

    void SetFamilies(const CTVector<CString>& vctFamilies) { m_vctFamilies = vctFamilies; }
    void SetPseudoOpenOutSystem(long lSystem) { m_lPseudoOpenOutSystem = lSystem; }
    void SetWelt(double dWelt) { m_dWelt = dWelt; }
    void SetWeltOpenOut(std::optional<double> d) { m_dWeltOpenOut = d; }
    void SetQVSystem(long lSystem) { m_lQVSystem = lSystem; }
    void SetDepth(double d) { m_dDepth = d; }
    void SetHandleDistance(double d) { m_dHandleDistance = d; }
    void SetLockCylinderDistance(double d) { m_dLockCylinderDistance = d; }
    // The system group the master data puts the system in (0: none).
    long GetGroup() const { return m_lGroup; }
    void SetGroup(long l) { m_lGroup = l; }
    // The work distance of a door system in millimetres, the depth at which its door fittings are
    // machined (0 when the master data gives none).
    double GetWorkDistance() const { return m_dWorkDistance; }
    void SetWorkDistance(double d) { m_dWorkDistance = d; }

private:
    long m_lID = 0;
    CString m_strName;
    long m_lKind = -1;
    long m_lPseudoOpenOutSystem = 0; // 0: none
    double m_dWelt = 0.0;
    std::optional<double> m_dWeltOpenOut; // none: the welt
    long m_lQVSystem = 0;                 // 0: none
    double m_dDepth = 0.0;
    double m_dHandleDistance = 0.0;
    double m_dLockCylinderDistance = 0.0;
    long m_lGroup = 0;
    CTVector<CString> m_vctFamilies;
    double m_dWorkDistance = 0.0;
};
