// The conversions of work type 7 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType7Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(7)
