#pragma once

#include "Database.h"

// The history's schema, step by step: "v1" to "v5" build the table "clip" and its
// full-text index "clip_fts"; "v6" only adds indexes for the hot queries; "v7" adds the
// column "html"; "v11" builds the full-text index again with prefix indexes.
namespace Schema {

QList<Migration> migrations();

} // namespace Schema
