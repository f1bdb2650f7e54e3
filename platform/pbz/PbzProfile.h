#pragma once

// A profile of the host's construction as the machining base library sees it: article, use case,
// profile type, systems, dimensions, cut angles, rebates and the joints on each side. Every bar of the
// project (CPbzWorkPiece) is one; a joint's connected profile is one too. Values are handed over by the
// host (here: the project loader) and read by the system; nothing of the system changes them.
// Not copyable: joints and sides point back at their profile.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "pam/PamUseCase.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzEnums.h"
#include "pbz/PbzFalz.h"
#include "pbz/PbzSeldomValues.h"
#include "pbz/PbzSharedValue.h"

#include <array>
#include <memory>
#include <optional>

class CPbzField;
class IMatpotLengthData;
class IMatpotSurfaceData;

class CPbzProfile : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzProfile)
public:
    CPbzProfile() = default;
    ~CPbzProfile() override;
    CPbzProfile(const CPbzProfile&) = delete;
    CPbzProfile& operator=(const CPbzProfile&) = delete;

    // Identity and article -------------------------------------------------------------------------
    // The part id of the bar.
    long GetID() const { return m_lID; }
    void SetID(long l) { m_lID = l; }
    // The texts, like every value of SSharedValues below, are held in the block that bars alike share.
    const CString& GetArticleNo() const { return m_shared.Get().m_strArticleNo; }
    void SetArticleNo(const CString& str) { m_shared.Set(&SSharedValues::m_strArticleNo, str); }
    // The second (alternative) article text; empty when the host gives none.
    const CString& GetArticleNo2() const { return m_shared.Get().m_strArticleNo2; }
    void SetArticleNo2(const CString& str) { m_shared.Set(&SSharedValues::m_strArticleNo2, str); }
    // The profile's article: the second article text when it is not empty, else the article number.
    const CString& GetArticle() const { return GetArticleNo2().IsEmpty() ? GetArticleNo() : GetArticleNo2(); }
    const CString& GetProfileName() const { return m_shared.Get().m_strProfileName; }
    void SetProfileName(const CString& str) { m_shared.Set(&SSharedValues::m_strProfileName, str); }

    // Classification ---------------------------------------------------------------------------------
    PamUseCase::EUseCase GetUseCase() const { return m_eUseCase; }
    void SetUseCase(PamUseCase::EUseCase e) { m_eUseCase = e; }
    long GetProfileType() const { return m_shared.Get().m_master.m_lProfileType; }
    void SetProfileType(long l) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_lProfileType = l; }); }
    // The position code (horizontal/vertical and more in its low bits; the host's predicates read it).
    long GetPositionCode() const { return m_lPositionCode; }
    void SetPositionCode(long l) { m_lPositionCode = l; }
    // The leaf number: profiles of one leaf share it.
    long GetLeafNo() const { return m_lLeafNo; }
    void SetLeafNo(long l) { m_lLeafNo = l; }
    bool IsOpenOut() const { return m_bOpenOut; }
    void SetOpenOut(bool b) { m_bOpenOut = b; }
    bool IsDorvikHD() const { return m_bDorvikHD; }
    void SetDorvikHD(bool b) { m_bDorvikHD = b; }
    bool IsSymmetric() const { return m_shared.Get().m_master.m_bSymmetric; }
    void SetSymmetric(bool b) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_bSymmetric = b; }); }
    long GetFabricationDataNo() const { return m_seldom.Get().m_lFabricationDataNo; }
    void SetFabricationDataNo(long l) { m_seldom.Set(&SSeldom::m_lFabricationDataNo, l); }
    // The key of the profile's technical master values in the host.
    long GetTechID() const { return m_seldom.Get().m_lTechID; }
    void SetTechID(long l) { m_seldom.Set(&SSeldom::m_lTechID, l); }
    // The host's subtype number of the profile (on a vent upright 6 means: no locking hole).
    long GetSubType() const { return m_seldom.Get().m_lSubType; }
    void SetSubType(long l) { m_seldom.Set(&SSeldom::m_lSubType, l); }
    // The side indicator of the bar: 1 makes the side-6 rebate the one that faces the opening, any
    // other value the side-4 rebate.
    long GetSideIndicator() const { return m_seldom.Get().m_lSideIndicator; }
    void SetSideIndicator(long l) { m_seldom.Set(&SSeldom::m_lSideIndicator, l); }

    // Systems: the base system id and two alternative ones (0 when not set).
    long GetBaseSystemID() const { return m_shared.Get().m_lBaseSystemID; }
    long GetFirstSystemID() const { return m_shared.Get().m_lFirstSystemID; }
    long GetSecondSystemID() const { return m_shared.Get().m_lSecondSystemID; }
    void SetSystemIDs(long lBase, long lFirst, long lSecond)
    {
        m_shared.Edit([&](SSharedValues& v) {
            v.m_lBaseSystemID = lBase;
            v.m_lFirstSystemID = lFirst;
            v.m_lSecondSystemID = lSecond;
        });
    }
    // The profile's system: the first system id when above 0, else the second when above 0, else the
    // base system id, whatever its value.
    long GetSystem() const;

    // Dimensions in millimetres ----------------------------------------------------------------------
    double GetLength() const { return m_dLength; }
    void SetLength(double d) { m_dLength = d; }
    double GetWidth() const { return m_shared.Get().m_master.m_dWidth; }
    void SetWidth(double d) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_dWidth = d; }); }
    double GetDepth() const { return m_shared.Get().m_master.m_dDepth; }
    void SetDepth(double d) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_dDepth = d; }); }
    // The bar's overall depth, which decides whether a deep facade bar is machined lying flat: the
    // host's value when it gave one (a bar with an add-on part can be deeper than its profile), else
    // the depth.
    double GetOverallDepth() const { return m_shared.Get().m_master.m_optOverallDepth.value_or(GetDepth()); }
    void SetOverallDepth(double d) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_optOverallDepth = d; }); }

    // The values above that come from the profile master data of the bar's article (profile type,
    // symmetry, width, depth, overall depth, height, chamber, outer reinforcement): every bar of an
    // article has the same; they are part of the shared block below.
    struct SMasterValues
    {
        long m_lProfileType = 0;
        bool m_bSymmetric = false;
        double m_dWidth = 0.0;
        double m_dDepth = 0.0;
        std::optional<double> m_optOverallDepth; // none: the depth
        double m_dHeight = 0.0;
        double m_dChamber = 0.0;
        double m_dOutReinforce = 0.0;
    };
    // What every bar of an article cut and coloured alike has the same of: the texts, the article's
    // master values, the systems, the cut angles and the host's length and surface data. A loader hands
    // all such bars one block (SetSharedValues); a setter above gives the bar a changed block of its own.
    // A project of many copies of the same windows holds one block for each bar of the window.
    struct SSharedValues
    {
        CString m_strArticleNo;
        CString m_strArticleNo2;
        CString m_strProfileName;
        SMasterValues m_master;
        long m_lBaseSystemID = 0;
        long m_lFirstSystemID = 0;
        long m_lSecondSystemID = 0;
        std::array<double, 4> m_adCutAngles{};
        std::shared_ptr<IMatpotLengthData> m_pLengthData;
        std::shared_ptr<IMatpotSurfaceData> m_pSurfaceData;
    };
    const SSharedValues& GetSharedValues() const { return m_shared.Get(); }
    // The block that other bars hold too (null: every value at its default).
    void SetSharedValues(std::shared_ptr<const SSharedValues> p) { m_shared.Set(std::move(p)); }
    double GetHeight() const { return m_shared.Get().m_master.m_dHeight; }
    void SetHeight(double d) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_dHeight = d; }); }
    double GetChamber() const { return m_shared.Get().m_master.m_dChamber; }
    void SetChamber(double d) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_dChamber = d; }); }
    double GetOutReinforce() const { return m_shared.Get().m_master.m_dOutReinforce; }
    void SetOutReinforce(double d) { m_shared.Edit([&](SSharedValues& v) { v.m_master.m_dOutReinforce = d; }); }
    double GetOutReinforce2() const { return m_seldom.Get().m_dOutReinforce2; }
    void SetOutReinforce2(double d) { m_seldom.Set(&SSeldom::m_dOutReinforce2, d); }
    double GetInReinforce() const { return m_seldom.Get().m_dInReinforce; }
    void SetInReinforce(double d) { m_seldom.Set(&SSeldom::m_dInReinforce, d); }
    double GetStartRecess() const { return m_seldom.Get().m_dStartRecess; }
    double GetEndRecess() const { return m_seldom.Get().m_dEndRecess; }
    void SetRecesses(double dStart, double dEnd)
    {
        m_seldom.Set(&SSeldom::m_dStartRecess, dStart);
        m_seldom.Set(&SSeldom::m_dEndRecess, dEnd);
    }
    // The profile's dimension along the bar it stands on (what a joined profile takes up of that bar).
    double GetLengthSideDimension() const { return m_seldom.Get().m_dLengthSideDimension; }
    void SetLengthSideDimension(double d) { m_seldom.Set(&SSeldom::m_dLengthSideDimension, d); }
    // The offset the host keeps for the bar's start end (above 0: the bar starts clear of its joint).
    double GetStartOffset() const { return m_seldom.Get().m_dStartOffset; }
    void SetStartOffset(double d) { m_seldom.Set(&SSeldom::m_dStartOffset, d); }
    // Cut angle 1 to 4 in degrees (0 when not cut); another index gives 0.
    double GetCutAngle(int iIndex) const;
    void SetCutAngle(int iIndex, double dAngle);

    // Position in the construction -------------------------------------------------------------------
    // How the profile is turned in the construction.
    PBZ::EPrRotation GetProfileRotation() const { return m_eProfileRotation; }
    void SetProfileRotation(PBZ::EPrRotation e) { m_eProfileRotation = e; }
    // The plane-2 value of the bar: not 0 when the bar lies in a second plane whose macros are turned
    // into the first one by GetPlane2ToPlane1Rotation (-1 or 0: no turn).
    long GetPlane2() const { return m_seldom.Get().m_lPlane2; }
    void SetPlane2(long l) { m_seldom.Set(&SSeldom::m_lPlane2, l); }
    PBZ::EPrRotation GetPlane2ToPlane1Rotation() const { return m_ePlane2ToPlane1Rotation; }
    void SetPlane2ToPlane1Rotation(PBZ::EPrRotation e) { m_ePlane2ToPlane1Rotation = e; }
    // The number of the plane the profile lies in (a bar's first plane); 0 when none. Two joined
    // profiles in different planes translate their sides through the plane-2 values above (the
    // plane marker is GetPlane2, the plane rotation GetPlane2ToPlane1Rotation).
    long GetPlaneNumber() const { return m_lPlaneNumber; }
    void SetPlaneNumber(long l) { m_lPlaneNumber = l; }
    // The side a face of the bar moves to when the bar is turned by eRotation: positions 5 to 8 first
    // swap start and end and left and right, then every quarter turn moves top -> left -> bottom ->
    // right -> top. Position -1 and 4 leave the side as it is.
    static PBZ::EProfileSide ToggleSide(PBZ::EProfileSide eSide, PBZ::EPrRotation eRotation);
    // The field the profile belongs to, or null.
    CPbzField* GetField() const { return m_pField; }
    void SetField(CPbzField* p) { m_pField = p; }
    bool HasTopField() const { return m_bHasTopField; }
    void SetHasTopField(bool b) { m_bHasTopField = b; }
    // True when a side of the profile holds a link.
    bool HasLinkProfile() const;
    // The link number of the profile: the profiles of one linked group share it (0: not linked).
    long GetLinkNo() const { return m_seldom.Get().m_lLinkNo; }
    void SetLinkNo(long l) { m_seldom.Set(&SSeldom::m_lLinkNo, l); }
    // True when a link of a side of this profile joins a profile whose link number is lLinkNo; always
    // false for lLinkNo 0 or below (unlinked profiles share no group).
    bool HasLinkProfile(long lLinkNo) const;

    // Rebates on the long faces (the empty rebate where there is none); left is side 4, right side 6.
    // The fitting workings call a rebate's type, welt, welt depth and direction code its kind, overlap
    // width, depth and overlap side.
    CPbzFalz GetFalz(PBZ::EProfileSide eSide) const;
    CPbzFalz GetFalzLeft() const { return GetFalz(PBZ::eSideLeft); }
    CPbzFalz GetFalzRight() const { return GetFalz(PBZ::eSideRight); }
    void SetFalz(PBZ::EProfileSide eSide, const CPbzFalz& falz);

    // The joints of a side, or null when the side has none.
    CPbzConnectionSide* GetConnectionSide(PBZ::EProfileSide eSide) const;
    // The side, made on first use. REQUIRES: eSide is 1 to 6 (else CEavException).
    CPbzConnectionSide& EnsureConnectionSide(PBZ::EProfileSide eSide);

    // Host automation data ---------------------------------------------------------------------------
    // Length data (rounding flag, cut angles) and surface data of the bar; null when the host gave none.
    IMatpotLengthData* GetLengthData() const { return m_shared.Get().m_pLengthData.get(); }
    void SetLengthData(std::shared_ptr<IMatpotLengthData> p) { m_shared.Set(&SSharedValues::m_pLengthData, std::move(p)); }
    IMatpotSurfaceData* GetSurfaceData() const { return m_shared.Get().m_pSurfaceData.get(); }
    void SetSurfaceData(std::shared_ptr<IMatpotSurfaceData> p) { m_shared.Set(&SSharedValues::m_pSurfaceData, std::move(p)); }

    // Profile code of the door fitting helpers ---------------------------------------------------------
    // A further system value of the bar, the host's profile code (0 when not given).
    long GetProfileCode() const { return m_seldom.Get().m_lProfileCode; }
    void SetProfileCode(long l) { m_seldom.Set(&SSeldom::m_lProfileCode, l); }

private:
    // Ordered so that the small members fill one word together: a project holds a bar for every piece.
    // Values that most bars leave at 0 are in m_seldom.
    long m_lID = 0;
    CPbzSharedValue<SSharedValues> m_shared;
    PamUseCase::EUseCase m_eUseCase = PamUseCase::eUseCaseNone;
    PBZ::EPrRotation m_eProfileRotation = PBZ::eRot0;
    PBZ::EPrRotation m_ePlane2ToPlane1Rotation = PBZ::eRotNone;
    bool m_bOpenOut = false;
    bool m_bDorvikHD = false;
    bool m_bHasTopField = false;
    long m_lPositionCode = 0;
    long m_lLeafNo = 0;
    long m_lPlaneNumber = 0;
    double m_dLength = 0.0;
    CPbzField* m_pField = nullptr;
    // By side number less one; made when a side gets a rebate, since most bars have none.
    std::unique_ptr<std::array<CPbzFalz, 6>> m_pFalz;
    // The sides that hold joints, in side-number order, each owning the next: most bars have one or
    // two, and room for all six would cost more than the sides themselves.
    std::unique_ptr<CPbzConnectionSide> m_pFirstSide;

    struct SSeldom
    {
        long m_lFabricationDataNo = 0;
        long m_lTechID = 0;
        long m_lSubType = 0;
        long m_lSideIndicator = 0;
        long m_lLinkNo = 0;
        double m_dLengthSideDimension = 0.0;
        double m_dStartOffset = 0.0;
        double m_dOutReinforce2 = 0.0;
        double m_dInReinforce = 0.0;
        double m_dStartRecess = 0.0;
        double m_dEndRecess = 0.0;
        long m_lPlane2 = 0;
        long m_lProfileCode = 0; // profile code of the door fitting helpers
    };
    CPbzSeldomValues<SSeldom> m_seldom;
};
