#pragma once

// The host's optimisation facade (automation interface IOptFacade): the article that each optimisation
// number was optimised under, and the receiver of the job's bar codes.

#include "afx/String.h"
#include "eav/TVector.h"
#include "host/OptPbzBarCodeNr.h"

#include <map>
#include <memory>

class IOptFacade
{
public:
    virtual ~IOptFacade() = default;

    // The article of the optimisation number into strArticle; false (strArticle unchanged) when the
    // optimisation does not know the number.
    bool GetOptArticleByOptimNr(long lOptimNr, CString& strArticle) const;
    void SetOptArticle(long lOptimNr, const CString& strArticle) { m_mapArticles.insert_or_assign(lOptimNr, strArticle); }
    const std::map<long, CString>& GetOptArticles() const { return m_mapArticles; }
    // The optimisation numbers that the optimisation holds under the article (its alternates), in
    // ascending order; empty when the article is none of the optimisation's.
    CTVector<long> AlternatesByArticleNr(const CString& strArticle) const;

    // Takes the bar codes of a job (the last hand-over wins); null until one was handed over.
    void SetChangedBarCodeNr(std::shared_ptr<IOptPbzBarCodeNr> pBarCodes) { m_pBarCodes = std::move(pBarCodes); }
    const IOptPbzBarCodeNr* GetChangedBarCodeNr() const { return m_pBarCodes.get(); }

private:
    std::map<long, CString> m_mapArticles;
    std::shared_ptr<IOptPbzBarCodeNr> m_pBarCodes;
};
