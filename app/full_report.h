// "buildfullreport": the full culvert analysis report of a project, without any window.
#pragma once

class CQv7CommandLineInfo;
class ESharedMemoryLink;

// Validates and analyses every crossing of the store in order, then writes the report of all of
// them as the link settings' projectFolder + projectName, in their reportType; with
// runReportProgram the report program makes the document. At the first crossing with input
// errors nothing is written and its problems go to standard error. Answers the exit status:
// 0, 1 input errors, 3 the script or the report program failed.
int RunCommandLineReport(const ESharedMemoryLink& a_link);

// The mode as start-up runs it: read the command-line project (status 2 when it cannot be read
// whole), fill the link from the command line, run the report, close the project unsaved.
int RunFullReportMode(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link);
