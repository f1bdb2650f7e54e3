#pragma once

// The article administration of the host's profile master: its systems and its use cases.

#include "pam/PamSystemVector.h"
#include "pam/PamUseCaseData.h"

#include <map>

class CPamArticleAdmin
{
public:
    static CPamArticleAdmin* GetObjectW();

    // The systems of the master data.
    const CPamSystemVector& GetSystemVector() const { return m_vctSystems; }
    // Replaces the systems (the loader of the host master data calls it once).
    void SetSystemVector(const CPamSystemVector& vctSystems) { m_vctSystems = vctSystems; }
    // The use cases of the master data, in master-data order.
    const CTVector<CPamUseCaseData>& GetUseCases() const { return m_vctUseCases; }
    // The use case with this number, or null.
    const CPamUseCaseData* FindUseCase(long lUseCase) const;
    void SetUseCases(const CTVector<CPamUseCaseData>& vct) { m_vctUseCases = vct; }
    // The text of a project type number (0 windows and doors, 2 facades, ...); empty for a number the
    // master data does not know.
    CString GetProjectTypeText(long lProjectType) const;
    void SetProjectTypes(const std::map<long, CString>& mapProjectTypes) { m_mapProjectTypes = mapProjectTypes; }
    // Forgets systems, use cases and project types.
    void Reset();

    CPamArticleAdmin(const CPamArticleAdmin&) = delete;
    CPamArticleAdmin& operator=(const CPamArticleAdmin&) = delete;

private:
    CPamArticleAdmin() = default;
    CPamSystemVector m_vctSystems;
    CTVector<CPamUseCaseData> m_vctUseCases;
    std::map<long, CString> m_mapProjectTypes;
};
