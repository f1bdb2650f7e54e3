#pragma once

// A field of the construction: an opening between profiles (a fixed glazing, a vent, a door leaf) with
// its opening type, code and kind, its door system, the profiles that frame it (outer frame, vents,
// rebate profiles) and the fitting parts that go into it (hinges among them). The project owns fields;
// profiles and joints point at them.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/PbzSeldomValues.h"

#include <map>
#include <optional>
#include <vector>

class CPbzFittingPart;
class CPbzProfile;
class CPbzWorkPiece;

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
    // The host's opening code of the field (which way and on which hand it opens; CPbzTools::
    // IsInwardOpening, IsOutwardOpening, IsDIN_Rechts and IsDIN_Links classify it) and its opening kind
    // (CPbzTools::IsHouseDoor, IsFoldSlidingOpening, IsWindow classify that).
    long GetOpeningCode() const { return m_lOpeningCode; }
    void SetOpeningCode(long l) { m_lOpeningCode = l; }
    long GetOpeningKind() const { return m_lOpeningKind; }
    void SetOpeningKind(long l) { m_lOpeningKind = l; }
    // True for a field with the wide edge (the wider frame edge of the host's field record).
    bool IsWideEdge() const { return m_seldom.Get().m_bWideEdge; }
    void SetWideEdge(bool b) { m_seldom.Set(&SSeldom::m_bWideEdge, b); }
    // The number of leaves of the field.
    long GetLeafCount() const { return m_lLeafCount; }
    void SetLeafCount(long l) { m_lLeafCount = l; }
    // The fitting kind number and the host's type number of the field record.
    long GetFittingKind() const { return m_seldom.Get().m_lFittingKind; }
    void SetFittingKind(long l) { m_seldom.Set(&SSeldom::m_lFittingKind, l); }
    long GetTypeNumber() const { return m_seldom.Get().m_lTypeNumber; }
    void SetTypeNumber(long l) { m_seldom.Set(&SSeldom::m_lTypeNumber, l); }
    // A measure of the field in millimetres (the clear dimension the glass supports are laid out by).
    double GetMeasure() const { return m_seldom.Get().m_dMeasure; }
    void SetMeasure(double d) { m_seldom.Set(&SSeldom::m_dMeasure, d); }
    // The inside height of the handle in millimetres; dDefault when the host gives none.
    double GetKnobInsideHeight(double dDefault) const { return m_seldom.Get().m_dKnobInsideHeight.value_or(dDefault); }
    void SetKnobInsideHeight(double d) { m_seldom.Set(&SSeldom::m_dKnobInsideHeight, d); }

    // The lock of a door leaf: its article (the lock text; empty for a leaf without a lock) and lock
    // type. GetLock answers the article as a copy.
    const CString& GetLockText() const { return m_seldom.Get().m_strLock; }
    CString GetLock() const { return m_seldom.Get().m_strLock; }
    long GetLockType() const { return m_seldom.Get().m_lLockType; }
    void SetLock(const CString& strArticle, long lLockType)
    {
        m_seldom.Set(&SSeldom::m_strLock, strArticle);
        m_seldom.Set(&SSeldom::m_lLockType, lLockType);
    }
    // True for a leaf with a double-vent profile (a two-leaf door's middle profile).
    bool HasDoubleVentProfile() const { return m_seldom.Get().m_bDoubleVentProfile; }
    void SetDoubleVentProfile(bool b) { m_seldom.Set(&SSeldom::m_bDoubleVentProfile, b); }
    // True for a leaf with a bottom-rail profile; bMarked is set to the host's mark of that bottom rail
    // (false for a leaf without one).
    bool HasBottomRailProfile(bool& bMarked) const
    {
        bMarked = m_seldom.Get().m_bBottomRailProfile && m_seldom.Get().m_bBottomRailMarked;
        return m_seldom.Get().m_bBottomRailProfile;
    }
    void SetBottomRailProfile(bool bHas, bool bMarked)
    {
        m_seldom.Set(&SSeldom::m_bBottomRailProfile, bHas);
        m_seldom.Set(&SSeldom::m_bBottomRailMarked, bMarked);
    }
    // The opening direction of the active (bActiveLeaf) or the passive leaf: a text number, 0 when the
    // host gives none.
    long GetOpeningDirection(bool bActiveLeaf) const { return bActiveLeaf ? m_seldom.Get().m_lOpeningDirection : m_seldom.Get().m_lPassiveOpeningDirection; }
    void SetOpeningDirection(long lActive, long lPassive)
    {
        m_seldom.Set(&SSeldom::m_lOpeningDirection, lActive);
        m_seldom.Set(&SSeldom::m_lPassiveOpeningDirection, lPassive);
    }

    // The door system of the field (numbers above 1000 are door systems of their own); bSecond asks for
    // the second leaf's.
    long GetDoorSystem(bool bSecond) const { return bSecond ? m_seldom.Get().m_lDoorSystem2 : m_seldom.Get().m_lDoorSystem; }
    void SetDoorSystem(long l, long l2) { m_seldom.Set(&SSeldom::m_lDoorSystem, l); m_seldom.Set(&SSeldom::m_lDoorSystem2, l2); }

    // Profiles of the field; each may be null.
    CPbzProfile* GetOuterFrame() const { return m_pOuterFrame; }
    void SetOuterFrame(CPbzProfile* p) { m_pOuterFrame = p; }
    CPbzProfile* GetVentFrame() const { return m_pVentFrame; }
    void SetVentFrame(CPbzProfile* p) { m_pVentFrame = p; }

    // The rebate profile of the active leaf (bActiveLeaf) or of the passive one; null when none.
    CPbzProfile* GetRebateProfile(bool bActiveLeaf) const { return bActiveLeaf ? m_seldom.Get().m_pRebateProfile : m_seldom.Get().m_pPassiveRebateProfile; }
    void SetRebateProfiles(CPbzProfile* pActive, CPbzProfile* pPassive)
    {
        m_seldom.Set(&SSeldom::m_pRebateProfile, pActive);
        m_seldom.Set(&SSeldom::m_pPassiveRebateProfile, pPassive);
    }
    // The field's first vent profile of this leaf number and sub use case, or null.
    CPbzProfile* GetVentProfile(long lLeaf, long lSubUseCase) const;
    // Adds a vent profile under its leaf number and sub use case (host order is kept).
    void AddVentProfile(CPbzProfile* p, long lLeaf, long lSubUseCase) { m_vctVentProfiles.push_back({p, lLeaf, lSubUseCase}); }
    // The vent profiles on the left and the right of the field (uprights of a two-leaf field); null when none.
    CPbzProfile* GetLeftVentProfile() const { return m_pLeftVentProfile; }
    CPbzProfile* GetRightVentProfile() const { return m_pRightVentProfile; }
    void SetLeftRightVentProfile(CPbzProfile* pLeft, CPbzProfile* pRight)
    {
        m_pLeftVentProfile = pLeft;
        m_pRightVentProfile = pRight;
    }

    // The fitting parts of the field in host order (not owned).
    const CTVector<CPbzFittingPart*>& GetFittings() const { return m_vctFittings; }
    void AddFitting(CPbzFittingPart* p) { m_vctFittings.push_back(p); }
    // The field's first fitting part of this fitting type and code, or null.
    CPbzFittingPart* GetFitting2(long lFittingType, long lCode) const;
    bool HasFitting2(long lFittingType, long lCode) const { return GetFitting2(lFittingType, lCode) != nullptr; }
    // True when a fitting part of this code holds the text strValue under strKey in its info list.
    bool HasFitting3(long lCode, const CString& strKey, const CString& strValue) const;
    // The hinges of the field in host order (not owned). GetHinge gives the hinge at iIndex (from 0),
    // counting only the hinges that have a working on pProfile when pProfile is given; null when there
    // is no such hinge.
    const CTVector<CPbzFittingPart*>& GetHinges() const { return m_seldom.Get().m_vctHinges; }
    CPbzFittingPart* GetHinge(long iIndex, const CPbzProfile* pProfile) const;
    void AddHinge(CPbzFittingPart* p) { m_seldom.Edit().m_vctHinges.push_back(p); }

    // Threshold, outer frames, type code and side number of the door fitting helpers -------------------
    // The threshold profile of a door field, or null.
    CPbzProfile* GetThresHold() const { return m_seldom.Get().m_pThreshold; }
    void SetThresHold(CPbzProfile* p) { m_seldom.Set(&SSeldom::m_pThreshold, p); }
    // The field's first outer-frame profile of this sub use case, or null.
    CPbzProfile* GetOuterFrame(long lSubUseCase) const;
    // Adds an outer-frame profile under its sub use case (host order is kept).
    void AddOuterFrame(CPbzProfile* p, long lSubUseCase) { m_seldom.Edit().m_vctOuterFrames.push_back({p, lSubUseCase}); }
    // The host's type code of the field (the kind of field record: 32, 15, 25, 50, ...).
    long GetTypeCode() const { return m_seldom.Get().m_lTypeCode; }
    void SetTypeCode(long l) { m_seldom.Set(&SSeldom::m_lTypeCode, l); }
    // The field's side number (1 for the field on the first side of a door).
    long GetSideNumber() const { return m_seldom.Get().m_lSideNumber; }
    void SetSideNumber(long l) { m_seldom.Set(&SSeldom::m_lSideNumber, l); }
    // Door-fitting data of the field ----------------------------------------------------------------
    // The locks of a door leaf, each with its position on the leaf (mm), its number and its attributes
    // ("InstallDistance", "LockType", "LockBoltDistance", "YLockCylinderOffset", ...), in host order.
    void AddLock(double dPosition, long lNumber, const CEavAttrList& attributes)
    {
        m_seldom.Edit().m_vctLocks.push_back({dPosition, lNumber, attributes});
    }
    // The attributes of the lock with that number; empty when no lock has it.
    CEavAttrList GetLockAttr(long lNumber) const;
    // The attributes of the first lock within the geometric tolerance of dPosition, else of the first
    // lock; empty for a leaf without locks.
    CEavAttrList GetLockAttr(double dPosition) const;
    // The lock of a fitting part: by its lock number when its lock-number flag is set, else by its lock
    // position. Empty for a null part.
    CEavAttrList GetLockAttr(const CPbzFittingPart* pPart) const;
    // The field's fitting parts of this fitting type, in host order; with a key, only those whose info
    // list holds strValue under strKey (compared as text).
    CTVector<CPbzFittingPart*> GetFittings(long lFittingType, const CString& strKey, const CString& strValue) const;
    // The rebate profile that lies against the bar in the active (bLeaf) or the passive leaf, or null. The
    // host keeps one per leaf; the bar is its argument and changes nothing here.
    CPbzProfile* GetRebateProfile2(const CPbzWorkPiece* /*pPiece*/, bool bLeaf) const { return GetRebateProfile(bLeaf); }
    // The height-adjustment unit at iIndex (from 0) among those of the field, or null.
    CPbzFittingPart* GetHightAdjustmentUnit(long iIndex) const;
    void AddHightAdjustmentUnit(CPbzFittingPart* p) { m_seldom.Edit().m_vctHightAdjustmentUnits.push_back(p); }
    // The host's variant flag of the field (a leaf of the system's variant design).
    bool IsVariant() const { return m_seldom.Get().m_bVariant; }
    void SetVariant(bool b) { m_seldom.Set(&SSeldom::m_bVariant, b); }
    // The number of the field within its item, as the host shows it to the user.
    long GetNumber() const { return m_seldom.Get().m_lNumber; }
    void SetNumber(long l) { m_seldom.Set(&SSeldom::m_lNumber, l); }

private:
    long m_lID = 0;
    CString m_strOpeningType;
    long m_lOpeningType = 0;
    CPbzProfile* m_pOuterFrame = nullptr;
    CPbzProfile* m_pVentFrame = nullptr;
    long m_lOpeningCode = 0;
    long m_lOpeningKind = 0;
    long m_lLeafCount = 0;
    struct SVentProfile
    {
        CPbzProfile* pProfile;
        long lLeaf;
        long lSubUseCase;
    };
    std::vector<SVentProfile> m_vctVentProfiles;
    CPbzProfile* m_pLeftVentProfile = nullptr;
    CPbzProfile* m_pRightVentProfile = nullptr;
    CTVector<CPbzFittingPart*> m_vctFittings;
    // Window fittings: the field's fitting series, drive and secondary flags, dimensions D1, D2, Dv and
    // Dh (mm; the window fitting working writes Dv and Dh back), fitting variant, vents, double-vent
    // profile, bottom outer frame, the fold-sliding wizard's data and the fitting queries over its parts.
public:
    long GetFittingSeries() const { return m_seldom.Get().m_lFittingSeries; }
    void SetFittingSeries(long l) { m_seldom.Set(&SSeldom::m_lFittingSeries, l); }
    bool HasDrive() const { return m_seldom.Get().m_bDrive; }
    void SetDrive(bool b) { m_seldom.Set(&SSeldom::m_bDrive, b); }
    bool IsSecondary() const { return m_seldom.Get().m_bSecondary; }
    void SetSecondary(bool b) { m_seldom.Set(&SSeldom::m_bSecondary, b); }
    double GetD1() const { return m_seldom.Get().m_dD1; }
    double GetD2() const { return m_seldom.Get().m_dD2; }
    void SetD1D2(double d1, double d2) { m_seldom.Set(&SSeldom::m_dD1, d1); m_seldom.Set(&SSeldom::m_dD2, d2); }
    double GetDv() const { return m_seldom.Get().m_dDv; }
    void SetDv(double d) { m_seldom.Set(&SSeldom::m_dDv, d); }
    double GetDh() const { return m_seldom.Get().m_dDh; }
    void SetDh(double d) { m_seldom.Set(&SSeldom::m_dDh, d); }
    // The fitting variant text ("Zendro, Typ 4", "Typ 1A", ...); empty when none.
    const CString& GetFittingVariantType() const { return m_seldom.Get().m_strFittingVariantType; }
    void SetFittingVariantType(const CString& str) { m_seldom.Set(&SSeldom::m_strFittingVariantType, str); }
    // The vent profiles of the field in host order (those AddVentProfile added).
    CTVector<CPbzProfile*> GetVents() const;
    // The field's double-vent profile, or null.
    CPbzProfile* GetDoubleVentProfile() const { return m_seldom.Get().m_pDoubleVentPiece; }
    void SetDoubleVentProfilePiece(CPbzProfile* p) { m_seldom.Set(&SSeldom::m_pDoubleVentPiece, p); }
    // The bottom outer frame of the field, or null.
    CPbzProfile* GetBottomOuterFrame() const { return m_seldom.Get().m_pBottomOuterFrame; }
    void SetBottomOuterFrame(CPbzProfile* p) { m_seldom.Set(&SSeldom::m_pBottomOuterFrame, p); }
    // The drive's value "fm" (mm).
    double GetFM() const { return m_seldom.Get().m_dFM; }
    void SetFM(double d) { m_seldom.Set(&SSeldom::m_dFM, d); }
    // The slide-opening description of a fold-sliding field as seen from a bar's side indicator; empty
    // when the host gives none for it.
    CString GetSlideOpeningDescr(long lSideIndicator) const;
    void SetSlideOpeningDescr(long lSideIndicator, const CString& str) { m_seldom.Edit().m_mapSlideOpeningDescr[lSideIndicator] = str; }
    // The handle height of a fold-sliding opening the host's wizard made (mm; 0 when none). The bar and
    // the fitting part are the host's selectors; the host gives one value per field here.
    double GetKnobHeightOfWizardCreatedFoldSlidOpening(const CPbzProfile* /*pBar*/, const CPbzFittingPart* /*pPart*/) const
    {
        return m_seldom.Get().m_dWizardKnobHeight;
    }
    void SetKnobHeightOfWizardCreatedFoldSlidOpening(double d) { m_seldom.Set(&SSeldom::m_dWizardKnobHeight, d); }
    // True when a fitting part of this fitting type holds the text strValue under strKey in its info.
    bool HasFitting(long lFittingType, const CString& strKey, const CString& strValue) const;
    // True when a fitting part of the field has this article (exact).
    bool HasFitting4(const CString& strArticle) const;

private:
    struct SOuterFrame
    {
        CPbzProfile* pProfile;
        long lSubUseCase;
    };
    struct SLock
    {
        double dPosition;
        long lNumber;
        CEavAttrList attributes;
    };
    // What only some fields carry: most are fixed glazings and vents without door or window-fitting
    // data, and room for all of it would be most of a field's size.
    struct SSeldom
    {
        long m_lDoorSystem = 0;
        long m_lDoorSystem2 = 0;
        bool m_bWideEdge = false;
        long m_lFittingKind = 0;
        long m_lTypeNumber = 0;
        double m_dMeasure = 0.0;
        std::optional<double> m_dKnobInsideHeight;
        // The lock, the rebate profiles and the hinges of a door leaf
        CString m_strLock;
        long m_lLockType = 0;
        bool m_bDoubleVentProfile = false;
        bool m_bBottomRailProfile = false;
        bool m_bBottomRailMarked = false;
        long m_lOpeningDirection = 0;
        long m_lPassiveOpeningDirection = 0;
        CPbzProfile* m_pRebateProfile = nullptr;
        CPbzProfile* m_pPassiveRebateProfile = nullptr;
        CTVector<CPbzFittingPart*> m_vctHinges;
        // Threshold, outer frames, type code and side number of the door fitting helpers
        CPbzProfile* m_pThreshold = nullptr;
        std::vector<SOuterFrame> m_vctOuterFrames;
        long m_lTypeCode = 0;
        long m_lSideNumber = 0;
        // Window fittings
        long m_lFittingSeries = 0;
        bool m_bDrive = false;
        bool m_bSecondary = false;
        double m_dD1 = 0.0;
        double m_dD2 = 0.0;
        double m_dDv = 0.0;
        double m_dDh = 0.0;
        CString m_strFittingVariantType;
        CPbzProfile* m_pDoubleVentPiece = nullptr;
        CPbzProfile* m_pBottomOuterFrame = nullptr;
        double m_dFM = 0.0;
        std::map<long, CString> m_mapSlideOpeningDescr;
        double m_dWizardKnobHeight = 0.0;
        // Door-fitting data of the field
        std::vector<SLock> m_vctLocks;
        CTVector<CPbzFittingPart*> m_vctHightAdjustmentUnits;
        bool m_bVariant = false;
        long m_lNumber = 0;
    };
    CPbzSeldomValues<SSeldom> m_seldom;
};
