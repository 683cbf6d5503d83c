// Record I/O of the calculation programs in the style of their formats:
// edit-descriptor output (record_format.h, and its compiled formats in
// record_writer.h), fixed-column input with implied decimals
// (fixed_record.h), and the sequential reader of text files with its
// free-format (list-directed) reads (record_reader.h, list_read.h).
#pragma once

#include "calc/common/core/fixed_record.h"
#include "calc/common/core/list_read.h"
#include "calc/common/core/record_format.h"
#include "calc/common/core/record_reader.h"
#include "calc/common/core/record_writer.h"
