#pragma once

// A joint on a bar: where another profile meets it (type, position along the bar, angle), the fields on
// either side, the connectors that hold it and the same joint seen from the other profile. The project
// owns connections; sides, workings and partners point at them.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/ElmJointingType.h"
#include "pbz/PbzConnector.h"
#include "pbz/PbzEnums.h"
#include "pbz/PbzSeldomValues.h"
#include "pbz/PbzSharedValue.h"

class CPbzConnectionSide;
class CPbzField;
class CPbzProfile;

class CPbzConnection : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzConnection)
public:
    CPbzConnection() = default;
    explicit CPbzConnection(long lID) : m_lID(lID) {}

    long GetID() const { return m_lID; }
    // The connection type (jointing-type number; 2 mitre, 101 default, ...).
    CElmJointingType::EJointingType GetConnectionType() const { return m_eConnectionType; }
    void SetConnectionType(CElmJointingType::EJointingType e) { m_eConnectionType = e; }
    // Position of the joint in millimetres from the bar's start (the facade workings' joint distance).
    double GetPosition() const { return m_dPosition; }
    void SetPosition(double d) { m_dPosition = d; }
    // Joint angle in radians (pi/2 is a right angle; the facade workings' horizontal angle); 0 when no
    // profile is joined.
    double GetAngle() const { return m_pConnectedProfile ? m_dAngle : 0.0; }
    void SetAngle(double d) { m_dAngle = d; }
    // The joined element's angle alpha in radians (the bend of a polygon facade at the joint); 0 when
    // the host gives none.
    double GetAlpha() const { return m_seldom.Get().m_dAlpha; }
    void SetAlpha(double d) { m_seldom.Set(&SSeldom::m_dAlpha, d); }
    // The joint's offset in millimetres as the host gives it (0 when it gives none).
    double GetOffset() const { return m_seldom.Get().m_dOffset; }
    void SetOffset(double d) { m_seldom.Set(&SSeldom::m_dOffset, d); }

    // The profile that meets the bar here, or null.
    CPbzProfile* GetConnectedProfile() const { return m_pConnectedProfile; }
    void SetConnectedProfile(CPbzProfile* p) { m_pConnectedProfile = p; }
    // The side of the bar that holds the joint, and that side's number.
    CPbzConnectionSide* GetConnectionSide() const { return m_pConnectionSide; }
    void SetConnectionSide(CPbzConnectionSide* p) { m_pConnectionSide = p; }
    PBZ::EProfileSide GetProfileSide() const;
    // The bar the joint lies on (the owner of the connection side), or null.
    CPbzProfile* GetProfile() const;
    // The profile the joint belongs to: the bar of its side, else (a connection that a working made
    // for itself, on no side) the profile it was made for; null when neither is known.
    CPbzProfile* GetParentProfile() const;
    void SetParentProfile(CPbzProfile* p) { m_seldom.Set(&SSeldom::m_pParentProfile, p); }
    // The sides of the bar before and after the joint's side, as the host records them for the joint
    // (eUndefSide when it gives none); CPbzTools::GetConnectionPrevSide and NextSide answer them.
    PBZ::EProfileSide GetPrevSide() const { return m_seldom.Get().m_ePrevSide; }
    PBZ::EProfileSide GetNextSide() const { return m_seldom.Get().m_eNextSide; }
    void SetPrevNextSide(PBZ::EProfileSide ePrev, PBZ::EProfileSide eNext)
    {
        m_seldom.Set(&SSeldom::m_ePrevSide, ePrev);
        m_seldom.Set(&SSeldom::m_eNextSide, eNext);
    }
    // The same joint seen from the connected profile, or null.
    CPbzConnection* GetPartnerConnection() const { return m_pPartner; }
    void SetPartnerConnection(CPbzConnection* p) { m_pPartner = p; }

    // The fields before (towards the bar's start) and after the joint; each may be null.
    CPbzField* GetFieldBefore() const { return m_seldom.Get().m_pFieldBefore; }
    CPbzField* GetFieldAfter() const { return m_seldom.Get().m_pFieldAfter; }
    void SetFieldBefore(CPbzField* p) { m_seldom.Set(&SSeldom::m_pFieldBefore, p); }
    void SetFieldAfter(CPbzField* p) { m_seldom.Set(&SSeldom::m_pFieldAfter, p); }

    PBZ::EPbzCleatType GetConnectorType() const { return m_eConnectorType; }
    void SetConnectorType(PBZ::EPbzCleatType e) { m_eConnectorType = e; }
    PBZ::EPbzCleatSort GetConnectorSort() const { return m_eConnectorSort; }
    void SetConnectorSort(PBZ::EPbzCleatSort e) { m_eConnectorSort = e; }
    // The connectors of the joint, in host order; valid while the connection lives and is not given others.
    const CTVector<CPbzConnector>& GetConnectors() const { return m_vctConnectors.Get(); }
    void SetConnectors(const CTVector<CPbzConnector>& vct) { m_vctConnectors.Set(vct); }
    // The same with a list that other joints hold too.
    void SetConnectorsShared(std::shared_ptr<const CTVector<CPbzConnector>> p) { m_vctConnectors.Set(std::move(p)); }

    // Gasket depth and sealing rebate of the joint in millimetres.
    double GetGasketDepth() const { return m_seldom.Get().m_dGasketDepth; }
    void SetGasketDepth(double d) { m_seldom.Set(&SSeldom::m_dGasketDepth, d); }
    double GetSealingRebate() const { return m_seldom.Get().m_dSealingRebate; }
    void SetSealingRebate(double d) { m_seldom.Set(&SSeldom::m_dSealingRebate, d); }

    // The T-cleat of a facade joint as the host recorded it: its type (a use case) and its type number
    // (the facade file's TVTypeNr); -1 when the host recorded none (CPbzWorkingMembers answers them).
    long GetTCleatType() const { return m_seldom.Get().m_lTCleatType; }
    void SetTCleatType(long l) { m_seldom.Set(&SSeldom::m_lTCleatType, l); }
    long GetTCleatTypeNr() const { return m_seldom.Get().m_lTCleatTypeNr; }
    void SetTCleatTypeNr(long l) { m_seldom.Set(&SSeldom::m_lTCleatTypeNr, l); }

private:
    // A large project holds a joint for every end of every bar; what only some joints carry is in
    // m_seldom.
    long m_lID = 0;
    CElmJointingType::EJointingType m_eConnectionType = CElmJointingType::eNone;
    PBZ::EPbzCleatType m_eConnectorType = PBZ::eCleatTypeNone;
    double m_dPosition = 0.0;
    double m_dAngle = 0.0;
    CPbzProfile* m_pConnectedProfile = nullptr;
    CPbzConnectionSide* m_pConnectionSide = nullptr;
    CPbzConnection* m_pPartner = nullptr;
    PBZ::EPbzCleatSort m_eConnectorSort = PBZ::eCleatSortNone;
    CPbzSharedValue<CTVector<CPbzConnector>> m_vctConnectors;

    struct SSeldom
    {
        CPbzField* m_pFieldBefore = nullptr; // facade joints only
        CPbzField* m_pFieldAfter = nullptr;
        double m_dAlpha = 0.0;
        double m_dOffset = 0.0;
        double m_dGasketDepth = 0.0;
        double m_dSealingRebate = 0.0;
        long m_lTCleatType = -1;
        long m_lTCleatTypeNr = -1;
        CPbzProfile* m_pParentProfile = nullptr;
        PBZ::EProfileSide m_ePrevSide = PBZ::eUndefSide;
        PBZ::EProfileSide m_eNextSide = PBZ::eUndefSide;
    };
    CPbzSeldomValues<SSeldom> m_seldom;
};
