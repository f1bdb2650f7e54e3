// The conversions of work type 13 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType13Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(13)
