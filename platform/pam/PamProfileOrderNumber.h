#pragma once

// Article-number conversions of the host's profile master, answered from the profiles of the cache.

#include "afx/String.h"
#include "eav/TVector.h"

#include <utility>

class CPamProfileOrderNumber
{
public:
    // The order-number form of the article (of its base article when it is a split article). True and
    // strOut set when the master data has one; false and strOut unchanged otherwise.
    static bool GetWVArtNr(const CString& strArticle, CString& strOut);
    // Cuts a split article down, in place, to the article of the profile it was split from. An article
    // that is no split article stays as it is.
    static void GetArticleNoFromSplitArtilceNo(CString& strArticle);
    // The components of the article's profile whose use case is lUseCase, as pairs of article and use
    // case in master-data order; empty for an unknown article.
    static CTVector<std::pair<CString, long>> GetComponentsOfProfile(const CString& strArticle, long lUseCase);
};
