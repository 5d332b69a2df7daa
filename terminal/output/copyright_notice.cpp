/*
 * Defines the two notice lines once, for every text showing them.
 */
#include "terminal/output/copyright_notice.h"

// The order counts: print_distribution_terms puts the first line under its heading and the second
// below the paragraph on Postgres.
const char* const kCopyrightNoticeLines[2] = {
    "Portions Copyright (c) 1996-2001, PostgreSQL Global Development Group",
    "Portions Copyright (c) 1996, Regents of the University of California",
};
