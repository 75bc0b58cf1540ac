#pragma once
// The report section of one open-channel calculation: name and notes, inputs, the custom
// section's points and the computed results.

#include <memory>
#include <string>

namespace ChannelCalcs {
class EChannelCalcs;
}
class EReportWriter;

// Recomputes the channel silently first. Headings at level + 1 (section), + 2 (inputs,
// results) and + 3 (cross-section points). In collect-rows mode each group of labelled
// values becomes one table with the header "Parameter", "Value", "Units".
// A heading given replaces "Channel Analysis: <name>" (a stream section is known by its
// station, not by its calculation's default name). Empty notes write nothing.
void WriteChannelAnalysisReport(std::shared_ptr<ChannelCalcs::EChannelCalcs> calculation,
                                EReportWriter& writer, int& level,
                                const std::string& heading = std::string());
