#pragma once

// A field of the construction: an opening between profiles (a fixed glazing, a vent, a door leaf) with
// its opening type, its door system and the fitting parts that go into it. The project owns fields;
// profiles and joints point at them.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzFittingPart;
class CPbzProfile;

class CPbzField : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzField)
public:
    CPbzField() = default;
    explicit CPbzField(long lID) : m_lID(lID) {}

    long GetID() const { return m_lID; }
    // The opening type as the host names it, and its number.
    const CString& GetOpeningType() const { return m_strOpeningType; }
    long GetOpeningTypeAsLong() const { return m_lOpeningType; }
    void SetOpeningType(const CString& str, long l) { m_strOpeningType = str; m_lOpeningType = l; }
    // The door system of the field (numbers above 1000 are door systems of their own); bSecond asks for
    // the second leaf's.
    long GetDoorSystem(bool bSecond) const { return bSecond ? m_lDoorSystem2 : m_lDoorSystem; }
    void SetDoorSystem(long l, long l2) { m_lDoorSystem = l; m_lDoorSystem2 = l2; }

    // Profiles of the field; each may be null.
    CPbzProfile* GetOuterFrame() const { return m_pOuterFrame; }
    void SetOuterFrame(CPbzProfile* p) { m_pOuterFrame = p; }
    CPbzProfile* GetVentFrame() const { return m_pVentFrame; }
    void SetVentFrame(CPbzProfile* p) { m_pVentFrame = p; }

    // The fitting parts of the field in host order (not owned).
    const CTVector<CPbzFittingPart*>& GetFittings() const { return m_vctFittings; }
    void AddFitting(CPbzFittingPart* p) { m_vctFittings.push_back(p); }

private:
    long m_lID = 0;
    CString m_strOpeningType;
    long m_lOpeningType = 0;
    long m_lDoorSystem = 0;
    long m_lDoorSystem2 = 0;
    CPbzProfile* m_pOuterFrame = nullptr;
    CPbzProfile* m_pVentFrame = nullptr;
    CTVector<CPbzFittingPart*> m_vctFittings;
};
