#pragma once

// One side of a bar with the joints on it, in order along the bar, and the links of that side (joints
// of profiles that stand on the side without being joined to it).

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/PbzEnums.h"
#include "pbz/PbzSeldomValues.h"

#include <memory>

class CPbzConnection;
class CPbzProfile;

class CPbzConnectionSide : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzConnectionSide)
public:
    CPbzConnectionSide() = default;
    CPbzConnectionSide(CPbzProfile* pProfile, PBZ::EProfileSide eSide) : m_pProfile(pProfile), m_eSide(eSide) {}
    CPbzConnectionSide(const CPbzConnectionSide&) = delete;
    CPbzConnectionSide& operator=(const CPbzConnectionSide&) = delete;

    CPbzProfile* GetProfile() const { return m_pProfile; }
    PBZ::EProfileSide GetProfileSide() const { return m_eSide; }

    // The joints of the side in order along the bar (a copy; empty when none).
    CTVector<CPbzConnection*> GetConnectionCollection() const { return m_vctConnections; }
    // The first and last joint along the bar, or null.
    CPbzConnection* GetFirstConnection() const;
    CPbzConnection* GetLastConnection() const;
    // The links of the side, in order along the bar (a copy).
    CTVector<CPbzConnection*> GetLinkCollection() const { return GetLinks(); }
    // The same lists without a copy, for the library's own walks.
    const CTVector<CPbzConnection*>& GetConnections() const { return m_vctConnections; }
    const CTVector<CPbzConnection*>& GetLinks() const { return m_links.Get().m_vct; }

    // Adds a joint (or a link) and keeps the list ordered by position; equal positions keep the order
    // of adding. The joint is told its side.
    void AddConnection(CPbzConnection* pConnection);
    void AddLink(CPbzConnection* pLink);

    // The joint that follows pConnection along the bar, or null when it is the last or not on the side.
    CPbzConnection* GetNextConnection(const CPbzConnection* pConnection) const;

private:
    CPbzProfile* m_pProfile = nullptr;
    PBZ::EProfileSide m_eSide = PBZ::eSideNone;
    CTVector<CPbzConnection*> m_vctConnections;
    struct SLinks
    {
        CTVector<CPbzConnection*> m_vct;
    };
    CPbzSeldomValues<SLinks> m_links; // few sides have links

    // The bar's next side with joints (the bar keeps its sides as a chain in side-number order).
    friend class CPbzProfile;
    std::unique_ptr<CPbzConnectionSide> m_pNextSide;
};
