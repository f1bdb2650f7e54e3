// The conversions of work type 52 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType52Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(52)
