// The conversions of work type 20 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType20Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(20)
