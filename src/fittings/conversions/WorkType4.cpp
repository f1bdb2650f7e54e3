// The conversions of work type 4 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType4Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(4)
