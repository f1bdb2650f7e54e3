#pragma once

// One profile of the host's profile master, keyed by its article number: profile type, dimensions,
// sides, named measures, components and order-number data. The loader of the host master data makes
// them; CPamComponentLoader::CreateProfile hands out copies that the caller deletes.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/TVector.h"
#include "pam/PamProfileSide.h"

#include <optional>
#include <utility>

class CPamProfile
{
public:
    CPamProfile() = default;
    explicit CPamProfile(CString strArticle) : m_strArticle(std::move(strArticle)) {}
    virtual ~CPamProfile() = default;
    CPamProfile(const CPamProfile&) = default;
    CPamProfile& operator=(const CPamProfile&) = default;

    const CString& GetArticle() const { return m_strArticle; }
    // The host's profile type number (for instance 61); -1 when not set.
    long GetProfileType() const { return m_lProfileType; }
    // Dimensions in millimetres.
    double GetWidth() const { return m_dWidth; }
    double GetDepth() const { return m_dDepth; }
    // The overall depth the master data gives; the depth when it gives none.
    double GetOverallDepth() const { return m_optOverallDepth.value_or(m_dDepth); }
    double GetHeight() const { return m_dHeight; }
    double GetChamber() const { return m_dChamber; }
    double GetOutReinforce() const { return m_dOutReinforce; }
    // A symmetric profile may be clamped either way round.
    bool IsSymmetric() const { return m_bSymmetric; }
    // The order-number conversion of the article; empty when the master data gives none.
    const CString& GetWVArticle() const { return m_strWVArticle; }
    // Article numbers of the pieces this profile is split into (cut down to this article).
    const CTVector<CString>& GetSplitArticles() const { return m_vctSplitArticles; }
    const CPamProfileSideVector& GetProfileSides() const { return m_vctSides; }
    // Named measures and flags of the profile ("dInsertDepth", "lFittingFlags", ...).
    const CEavAttrList& GetMeasures() const { return m_Measures; }
    // Components of the profile: pairs of article and use case, in master-data order.
    const CTVector<std::pair<CString, long>>& GetComponents() const { return m_vctComponents; }

    void SetProfileType(long lType) { m_lProfileType = lType; }
    void SetWidth(double d) { m_dWidth = d; }
    void SetDepth(double d) { m_dDepth = d; }
    void SetOverallDepth(double d) { m_optOverallDepth = d; }
    void SetHeight(double d) { m_dHeight = d; }
    void SetChamber(double d) { m_dChamber = d; }
    void SetOutReinforce(double d) { m_dOutReinforce = d; }
    void SetSymmetric(bool b) { m_bSymmetric = b; }
    void SetWVArticle(const CString& str) { m_strWVArticle = str; }
    void SetSplitArticles(const CTVector<CString>& vct) { m_vctSplitArticles = vct; }
    void SetProfileSides(const CPamProfileSideVector& vct) { m_vctSides = vct; }
    void SetMeasures(const CEavAttrList& measures) { m_Measures = measures; }
    void SetComponents(const CTVector<std::pair<CString, long>>& vct) { m_vctComponents = vct; }

private:
    CString m_strArticle;
    long m_lProfileType = -1;
    double m_dWidth = 0.0;
    double m_dDepth = 0.0;
    std::optional<double> m_optOverallDepth; // none: the depth
    double m_dHeight = 0.0;
    double m_dChamber = 0.0;
    double m_dOutReinforce = 0.0;
    bool m_bSymmetric = false;
    CString m_strWVArticle;
    CTVector<CString> m_vctSplitArticles;
    CPamProfileSideVector m_vctSides;
    CEavAttrList m_Measures;
    CTVector<std::pair<CString, long>> m_vctComponents;
};
