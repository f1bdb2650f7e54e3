// The conversions of work type 5 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType5Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(5)
