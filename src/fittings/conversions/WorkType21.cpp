// The conversions of work type 21 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType21Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(21)
