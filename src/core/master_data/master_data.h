// The values and encodings the master-data record and the tables share,
// gathered for code that needs several of them. Each lives in a header of its
// own; include that one when one is enough.
#pragma once

#include "core/base/amount.h"          // amount text and whole kuruş
#include "core/base/check_field.h"     // `Kontrol`
#include "core/base/load_pair.h"       // "2+1"
#include "core/base/month_names.h"     // month and weekday names, days of the months
#include "core/master_data/origins.h"  // where a lecturer comes from
#include "core/base/process_values.h"  // the values of the run
#include "core/base/teaching_types.h"  // "Normal Öğretim", "II. Öğretim", "Yaz Okulu"
#include "core/base/text_routines.h"
