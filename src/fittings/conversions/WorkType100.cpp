// The conversions of work type 100 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType100Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(100)
