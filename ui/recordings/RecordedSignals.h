// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One transaction of a recording as the signal files hold a sequence: the recording's own
// SCL and SDA over the transaction's span, each device's side of them as the protocol
// tells it, and the data lane named after its slots. Times start at the beginning of the
// span. Plain C++, no Qt.

#include "export/BusSignals.h"
#include "export/SequenceDescription.h"
#include "ui/recordings/RecordingAnalysis.h"

// index counts from 0, in Decoded.Transactions.
BusSignals RecordedSignals(const RecordingAnalysis& analysis, std::size_t index,
                           const std::string& laneName);

// "Transaction 3 de « ds3231.sr », à 12,345 ms du début : S 0x68 W A 0x0E A P", its
// address and bytes.
SequenceDescription DescribeRecorded(const RecordingAnalysis& analysis, std::size_t index);
