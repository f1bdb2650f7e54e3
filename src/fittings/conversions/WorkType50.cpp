// The conversions of work type 50 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType50Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(50)
