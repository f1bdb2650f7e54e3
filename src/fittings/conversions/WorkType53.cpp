// The conversions of work type 53 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType53Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(53)
