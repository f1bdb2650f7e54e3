#pragma once

// A fitting part of the host's construction (a hinge, a lock, a handle, ...): its article, its type
// and codes, its info list, and the workings it causes. The project owns it; workings point at it.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/PbzEnums.h"

class CPbzField;
class CPbzWorking;

class CPbzFittingPart : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFittingPart)
public:
    CPbzFittingPart() = default;
    explicit CPbzFittingPart(long lID) : m_lID(lID) {}

    long GetID() const { return m_lID; }
    const CString& GetArticle() const { return m_strArticle; }
    void SetArticle(const CString& str) { m_strArticle = str; }
    // Text number of the part's description.
    long GetDescription() const { return m_lDescription; }
    void SetDescription(long l) { m_lDescription = l; }
    // A further text number shown after the description; 0 when not set.
    long GetTextNo() const { return m_lTextNo; }
    void SetTextNo(long l) { m_lTextNo = l; }
    PBZ::EPbzFittingType GetFittingType() const { return m_eFittingType; }
    void SetFittingType(PBZ::EPbzFittingType e) { m_eFittingType = e; }
    // The fitting-part code, a text number used as a code (31415, 31416 select door-closer helpers).
    long GetFittingPartCode() const { return m_lFittingPartCode; }
    void SetFittingPartCode(long l) { m_lFittingPartCode = l; }
    // A further kind number and the sub type of the part (default-fitting choice).
    long GetKind() const { return m_lKind; }
    void SetKind(long l) { m_lKind = l; }
    long GetSubType() const { return m_lSubType; }
    void SetSubType(long l) { m_lSubType = l; }
    // The "TBM" flag and the group number shown in comment macros.
    bool IsTBM() const { return m_bTBM; }
    void SetTBM(bool b) { m_bTBM = b; }
    long GetGroupNo() const { return m_lGroupNo; }
    void SetGroupNo(long l) { m_lGroupNo = l; }
    long GetInstallType() const { return m_lInstallType; }
    void SetInstallType(long l) { m_lInstallType = l; }
    // The fitting type of the part this one connects to (0: none).
    long GetConnFittingType() const { return m_lConnFittingType; }
    void SetConnFittingType(long l) { m_lConnFittingType = l; }
    // True when a connected part (GetConnFittingParts) is of this fitting type.
    bool HasConnFittingType(long lType) const { return GetConnFittingPart(lType) != nullptr; }

    // The field (the leaf) the part is fitted into, or null.
    CPbzField* GetField() const { return m_pField; }
    void SetField(CPbzField* p) { m_pField = p; }

    // Set by the system when a working of the part found its rules.
    bool IsWorked() const { return m_bWorked; }
    void SetWorked(bool b) { m_bWorked = b; }

    // Named values of the host for the part ("InstallDistance", ...).
    const CEavAttrList& GetInfo() const { return m_Info; }
    void SetInfo(const CEavAttrList& info) { m_Info = info; }

    // The host workings caused by this part, in host order (not owned).
    const CTVector<CPbzWorking*>& GetWorkings() const { return m_vctWorkings; }
    void AddWorking(CPbzWorking* pWorking) { m_vctWorkings.push_back(pWorking); }

    // Connected parts and placement of the door fitting helpers ----------------------------------------
    // The parts this one is connected to (a handle's bolt, a cylinder's lock), in host order (not owned).
    const CTVector<CPbzFittingPart*>& GetConnFittingParts() const { return m_vctConnFittingParts; }
    void AddConnFittingPart(CPbzFittingPart* p) { m_vctConnFittingParts.push_back(p); }
    // The first connected part of this fitting type, or null.
    CPbzFittingPart* GetConnFittingPart(long lFittingType) const
    {
        for (CPbzFittingPart* p : m_vctConnFittingParts) {
            if (p->GetFittingType() == lFittingType)
                return p;
        }
        return nullptr;
    }
    // The host's place code of the part (where on the leaf it sits; 0 when not given).
    long GetPlaceCode() const { return m_lPlaceCode; }
    void SetPlaceCode(long l) { m_lPlaceCode = l; }
    // A distance the host gives the part in millimetres, valid only when the flag is set.
    bool HasDistance() const { return m_bDistance; }
    double GetDistance() const { return m_dDistance; }
    void SetDistance(bool bHas, double d)
    {
        m_bDistance = bHas;
        m_dDistance = d;
    }
    // Set for the main part of a group of parts of one kind on a field (a door closer's main part).
    bool IsMainPart() const { return m_bMainPart; }
    void SetMainPart(bool b) { m_bMainPart = b; }
    // Door-fitting data of the part -----------------------------------------------------------------
    // The lock the part belongs to: its position on the leaf (mm, 0 when not given) and its number; the
    // lock-number flag says whether the number identifies the lock (else the position does).
    double GetLockPosition() const { return m_dLockPosition; }
    void SetLockPosition(double d) { m_dLockPosition = d; }
    long GetLockNumber() const { return m_lLockNumber; }
    bool HasLockNumber() const { return m_bHasLockNumber; }
    void SetLockNumber(long lNumber, bool bHasNumber)
    {
        m_lLockNumber = lNumber;
        m_bHasLockNumber = bHasNumber;
    }
    // The placement number of the part among the parts of its kind on the leaf (1 the first).
    long GetPlacementNumber() const { return m_lPlacementNumber; }
    void SetPlacementNumber(long l) { m_lPlacementNumber = l; }

private:
    long m_lID = 0;
    CString m_strArticle;
    long m_lDescription = 0;
    long m_lTextNo = 0;
    PBZ::EPbzFittingType m_eFittingType = PBZ::eFittingTypeNone;
    long m_lFittingPartCode = 0;
    long m_lKind = 0;
    long m_lSubType = 0;
    bool m_bTBM = false;
    long m_lGroupNo = 0;
    long m_lInstallType = 0;
    long m_lConnFittingType = 0;
    CPbzField* m_pField = nullptr;
    bool m_bWorked = false;
    CEavAttrList m_Info;
    CTVector<CPbzWorking*> m_vctWorkings;
    // Connected parts and placement of the door fitting helpers
    CTVector<CPbzFittingPart*> m_vctConnFittingParts;
    long m_lPlaceCode = 0;
    bool m_bDistance = false;
    double m_dDistance = 0.0;
    bool m_bMainPart = false;

    // Window fittings: the part's first flag (set unless the host or a window rule clears it).
public:
    bool GetFirstFlag() const { return m_bFirstFlag; }
    void SetFirstFlag(bool b) { m_bFirstFlag = b; }

private:
    bool m_bFirstFlag = true;

    // Door-fitting data of the part
    double m_dLockPosition = 0.0;
    long m_lLockNumber = 0;
    bool m_bHasLockNumber = false;
    long m_lPlacementNumber = 0;
};
